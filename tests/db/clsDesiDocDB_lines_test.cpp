/*
 * Checks how a component line is taken apart into name, document and blank note, using the words
 * in NAIMS and the documents in DOCUMS. The constructor fills both tables and calls start(), so a
 * test only supplies text. Several calls change the text passed to them, cutting out what they
 * found, so the tests compare the remaining text as well as the result.
 */
#include "DesiDocTest.h"
#include "core/clsFunc.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

class ComponentLines : public DesiDocTest {
protected:
    // The entries overlap: Резистор begins Резистор SMD, and ОЖ0.467 ТУ shares its start with
    // ОЖ0.467.093 ТУ. The tests need this to show that the longer match wins.
    ComponentLines() {
        folder.exec(QStringLiteral("INSERT INTO NAIMS (NAIM, NAIMS, SECT_VP) VALUES ('Резистор', 'Резисторы', 'Р'), "
                                   "('Резистор SMD', 'Резисторы SMD', 'РС'), ('Кабель', 'Кабели', 'К'), "
                                   "('Диод', 'Диоды', 'Д'), ('Плата', 'Платы', 'П');"));
        folder.exec(QStringLiteral("INSERT INTO DOCUMS (DOCUM, SECT_VP, CODE_VP, SUPP_VP) VALUES "
                                   "('ОЖ0.467.093 ТУ', 'Резисторы', 'К1', 'Завод'), ('ОЖ0.467 ТУ', 'Р2', '', ''), "
                                   "('ГОСТ 7798-70', 'Болты', '', '');"));
        start();
    }
};

TEST_F(ComponentLines, NamesAreFoundByTheirLongestKnownStart) {
    QString plural, sect = QStringLiteral("keep");
    // The search ignores case, and the result has the spelling of the table, not that of the line.
    // Plural and section come from the same row, here Резисторы SMD and РС.
    EXPECT_EQ(docs.NameFromNaim(QStringLiteral("резистор SMD 0805 10 кОм"), plural, sect),
              QStringLiteral("Резистор SMD"));
    EXPECT_EQ(plural + u'|' + sect, QStringLiteral("Резисторы SMD|РС"));
    EXPECT_EQ(docs.NameFromNaim(QStringLiteral("Резистор С2-33"), plural, sect), QStringLiteral("Резистор"));
    sect = QStringLiteral("keep");
    // No known name starts this line, so the result is empty and sect keeps its value; a caller
    // has to check the result before using it.
    EXPECT_EQ(docs.NameFromNaim(QStringLiteral("Транзистор КТ315"), plural, sect), QString());
    EXPECT_EQ(sect, QStringLiteral("keep"));
    EXPECT_EQ(docs.OneToMany(QStringLiteral("диод")), QStringLiteral("Диоды"));
    EXPECT_EQ(docs.OneToMany(QStringLiteral("Транзистор")), QStringLiteral("Транзистор"));

    struct Case {
        const char *given, *expected;
    };
    // A plural is replaced only at the start of the text and only when a blank follows, so
    // Резисторыы stays as it is.
    const Case plurals[] = {
        {"Резисторы SMD 0805", "Резистор SMD 0805"}, // the longer group name of the run
        {"Резисторы С2-33", "Резистор С2-33"},
        {"Кабели МГТФ Кабели", "Кабель МГТФ Кабели"}, // no blank after the second
        {"Платы ПП", "Плата ПП"},                     // equal lengths: only the start
        {"Резисторыы", "Резисторыы"},
    };
    for (const Case& c : plurals) {
        QString text = QString::fromUtf8(c.given);
        docs.PluralToSingular(text);
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.given;
    }
}

TEST_F(ComponentLines, DocumentsAreFoundInLinesAndCutFromTheName) {
    QString sect, code, supp, oper;
    // Case and the missing blank before ту do not matter. The stored spelling is returned together
    // with the section, code and supplier of the row.
    EXPECT_EQ(docs.DocumFromLine(QStringLiteral("Резистор С2-33 оЖ0.467.093ту"), sect, code, supp, oper),
              QStringLiteral("ОЖ0.467.093 ТУ"));
    EXPECT_EQ(sect + u'|' + code + u'|' + supp, QStringLiteral("Резисторы|К1|Завод"));

    QString naim = QStringLiteral("Резисторы С2-33 ож0.467.093 ТУ (Заготовка для R1)");
    QString blank;
    // One call changes three things: the document is cut from naim, the plural Резисторы becomes
    // Резистор, and the note in brackets moves to blank.
    EXPECT_EQ(docs.DocumFromNaim(naim, {}, blank), QStringLiteral("ОЖ0.467.093 ТУ"));
    EXPECT_EQ(naim, QStringLiteral("Резистор С2-33"));
    EXPECT_EQ(blank, QStringLiteral("(Заготовка для R1)"));

    // Through the utility library's link, as the sort key of the name before the document uses it.
    clsFunc func;
    // The link passes the name by reference, so the cut made by DocumFromNaim reaches clsFunc.
    // That is why the name with its document and the bare name give the same sort key. The lambda
    // holds this, so func must not outlive the test.
    func.DesiDocDB([this](QString& sNaim, QString& sSubtitle, QString& sZagot) {
        return docs.DocumFromNaim(sNaim, sSubtitle, sZagot);
    });
    EXPECT_EQ(func.NaimBeforeDocumForSort(QStringLiteral("Болт М6 ГОСТ 7798-70")),
              func.NaimBeforeDocumForSort(QStringLiteral("Болт М6")));

    // The flag chooses the target form: false turns paired quotes and doubled apostrophes into a
    // straight double quote, true turns quotes into two apostrophes.
    EXPECT_EQ(clsDesiDocDB::QuoteCorrection(QStringLiteral("«x» “y” ''z''"), false),
              QStringLiteral("\"x\" \"y\" \"z\""));
    EXPECT_EQ(clsDesiDocDB::QuoteCorrection(QStringLiteral("«x»"), true), QStringLiteral("''x''"));
}

TEST_F(ComponentLines, DocumentsByStandardsAndPatterns) {
    const QStringList arrStd{QStringLiteral("ГОСТ"), QStringLiteral("ОСТ")};
    struct Case {
        const char *naim, *heading, *document, *name;
    };
    // The document is looked for in the name first and in the heading second. When the heading is
    // used, its first word is put before the name in the singular: 1N4148 under "Диоды ГОСТ 1"
    // becomes Диод 1N4148 with ГОСТ 1. A heading without a document is put in front whole.
    const Case cases[] = {
        {"Болт М6 ГОСТ 7798-70", "", "ГОСТ 7798-70", "Болт М6"},
        {"Реле РЭС-10 ТУ 16-523", "", "ТУ 16-523", "Реле РЭС-10"},
        {"Реле РЭС-10 123 ТУ", "", "123 ТУ", "Реле РЭС-10"},
        {"Реле РЭС-10 12ТУ", "", "12ТУ", "Реле РЭС-10"},
        {"РЭС10ТУ", "", "", "РЭС10ТУ"}, // no blank before the last word: the rule does not apply
        {"Разъем X1 фирма Molex", "", "фирма Molex", "Разъем X1"},
        {"Диоды 1N4148 \"NXP\"", "", "\"NXP\"", "Диоды 1N4148"},
        {"1N4148", "Диоды ГОСТ 1", "ГОСТ 1", "Диод 1N4148"},
        {"1N4148", "Диоды без документа", "", "Диод без документа 1N4148"},
    };
    for (const Case& c : cases) {
        QString naim = QString::fromUtf8(c.naim);
        QString blank;
        EXPECT_EQ(docs.DocumByNaim(naim, arrStd, QString::fromUtf8(c.heading), blank), QString::fromUtf8(c.document))
            << c.naim;
        EXPECT_EQ(naim, QString::fromUtf8(c.name)) << c.naim;
    }
    QString naim = QStringLiteral("Болт М6 (Заготовка для вала)");
    QString blank;
    docs.DocumByNaim(naim, arrStd, {}, blank);
    // Unlike DocumFromNaim, this call keeps the blank before the bracket.
    EXPECT_EQ(blank, QStringLiteral(" (Заготовка для вала)"));
    // ГОСТ is the first entry of arrStd, index 0, and the key is 00; the order of the list
    // therefore matters for sorting.
    EXPECT_EQ(docs.AbbrStdPlusNameForSort(arrStd, QStringLiteral("Болт ГОСТ 7798")), QStringLiteral("00"));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

} // namespace
