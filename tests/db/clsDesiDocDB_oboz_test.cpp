/*
 * Checks how ObozFromString splits a free text into product number, document code, document type
 * name, product name and change number. The dictionary TDOCS decides which endings are codes, so
 * the fixture adds one type of its own. Each text goes through parse(), which gathers the result
 * and the eight output arguments in one struct for comparison. Separate tests cover texts without
 * a designation and a missing database.
 */
#include "DbTestSupport.h"
#include "db/clsDesiDocDB.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Holds the return value and the eight output arguments of one call, so that a case can be
// compared field by field.
struct Parsed {
    QString result, prod, code, oneLine, multiLine, naimen, withSpace, izme, izmRnd;
};

class DesignationParser : public DbTest {
protected:
    DesignationParser() {
        // The code 1М begins with a digit, so in ПРСТ.468157.0121М it runs straight on from the
        // digits of the number and only the dictionary can tell where the code starts.
        folder.exec(QStringLiteral("INSERT INTO TDOCS (TDOC_ID, TDOC, CDOC, SP, WDOC, SPDS) VALUES (99, 'Документ "
                                   "1М', '1М', '', '399', 0);"));
        docs.ThisAppPath(folder.appPath);
    }
    Parsed parse(const QString& text, const QString& withSpace = QStringLiteral("kept")) {
        Parsed p;
        // The marker shows whether the call wrote withSpace; the other outputs start empty.
        p.withSpace = withSpace;
        p.result =
            docs.ObozFromString(text, p.prod, p.code, p.oneLine, p.multiLine, p.naimen, p.withSpace, p.izme, p.izmRnd);
        p.multiLine.replace(CRLF, QStringLiteral("|"));
        return p;
    }

    // Members are destroyed in reverse order, so declaring folder before docs keeps the folder
    // alive for as long as docs exists.
    DbFolder folder;
    clsDesiDocDB docs;
};

TEST_F(DesignationParser, WorkedExamples) {
    struct Case {
        const char* input;
        const char* prod;
        const char* code;
        const char* oneLine;
        const char* multiLine; // "|" stands for a line break
        const char* naimen;
        const char* izme;
        const char* izmRnd;
        const char* result;
    };
    // A code written directly after the number gives the type name with its line breaks, one
    // written after a blank gives it on a single line. The change comes from a bracket behind the
    // code or from "изм. 3" in the name, which keeps that text; without one izme is 0 and izmRnd
    // empty. In "Плата(2) сборка" the bracket is dropped and not taken as a change. Ё lies outside
    // the Unicode range А to Я, and ЁРСТ.715432.003 gets Спецификация where ПРСТ gets Чертеж
    // детали.
    const Case cases[] = {
        {"ПРСТ.468157.012СБ", "ПРСТ.468157.012", "СБ", "Сборочный чертеж", "Сборочный|чертеж", "", "0", "",
         "ПРСТ.468157.012СБ"},
        {"ПРСТ.468157.012ПЭ3(2)", "ПРСТ.468157.012", "ПЭ3", "Перечень элементов", "Перечень|элементов", "", "2", "(2)",
         "ПРСТ.468157.012ПЭ3"},
        {" ПРСТ.468157.012  ПЭ3  Блок питания", "ПРСТ.468157.012", "ПЭ3", "Перечень элементов", "Перечень элементов",
         "Блок питания", "0", "", "ПРСТ.468157.012ПЭ3"},
        {"ПРСТ.468157.012 ПЭ3(1) Блок питания", "ПРСТ.468157.012", "ПЭ3", "Перечень элементов", "Перечень элементов",
         "Блок питания", "1", "(1)", "ПРСТ.468157.012ПЭ3"},
        {"ПРСТ.468157.012 Блок питания изм. 3", "ПРСТ.468157.012", "", "Спецификация", "Спецификация",
         "Блок питания изм. 3", "3", "(3)", "ПРСТ.468157.012"},
        {"ПРСТ.715432.003", "ПРСТ.715432.003", "", "Чертеж детали", "Чертеж детали", "", "0", "", "ПРСТ.715432.003"},
        {"ЁРСТ.715432.003", "ЁРСТ.715432.003", "", "Спецификация", "Спецификация", "", "0", "", "ЁРСТ.715432.003"},
        {"ПРСТ.468157.012XY", "ПРСТ.468157.012", "", "Спецификация", "Спецификация", "XY", "0", "", "ПРСТ.468157.012"},
        // No code after the sub-number mark: the types without a code do not answer it.
        {"ПРСТ.468157.012/1А", "ПРСТ.468157.012", "", "Спецификация", "Спецификация", "/1А", "0", "",
         "ПРСТ.468157.012"},
        {"ПРСТ.468157.012ПЭ3-ЛУ", "ПРСТ.468157.012", "ПЭ3-ЛУ", "Перечень элементов. Лист утверждения",
         "Перечень|элементов.|Лист утверждения", "", "0", "", "ПРСТ.468157.012ПЭ3-ЛУ"},
        {"ПРСТ.468157.012 1М", "ПРСТ.468157.012", "1М", "Документ 1М", "Документ 1М", "", "0", "", "ПРСТ.468157.0121М"},
        {"ПРСТ.468157.0121М", "ПРСТ.468157.012", "1М", "Документ 1М", "Документ 1М", "", "0", "", "ПРСТ.468157.0121М"},
        {"ПРСТ.468157.012 1М(3)", "ПРСТ.468157.012", "1М", "Документ 1М", "Документ 1М", "", "3", "(3)",
         "ПРСТ.468157.0121М"},
        {"ПРСТ.468157.0121M-УД", "ПРСТ.468157.012", "1М-УД", "Документ 1М. Удостоверяющий лист",
         "Документ 1М. Удостоверяющий лист", "", "0", "", "ПРСТ.468157.0121М-УД"},
        {"ПРСТ.468157.012ОП.2", "ПРСТ.468157.012", "ОП.2", "Опись папки № 2", "Опись папки", "", "0", "",
         "ПРСТ.468157.012ОП.2"},
        {"ПРСТ.468157.012пэ3", "ПРСТ.468157.012", "пэ3", "Перечень элементов", "Перечень|элементов", "", "0", "",
         "ПРСТ.468157.012пэ3"},
        {"ПРСТ.468157.012 Плата(2) сборка", "ПРСТ.468157.012", "", "Спецификация", "Спецификация", "Плата сборка", "0",
         "", "ПРСТ.468157.012"},
        {"ПРСТ.468157", "ПРСТ.468157", "", "Спецификация", "Спецификация", "", "0", "", "ПРСТ.468157"},
        {"ПРСТ.468157СБ", "ПРСТ.468157", "СБ", "Сборочный чертеж", "Сборочный|чертеж", "", "0", "", "ПРСТ.468157СБ"},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(QString::fromUtf8(c.input));
        const QString input = QString::fromUtf8(c.input);
        EXPECT_EQ(p.prod, QString::fromUtf8(c.prod)) << c.input;
        EXPECT_EQ(p.code, QString::fromUtf8(c.code)) << c.input;
        EXPECT_EQ(p.oneLine, QString::fromUtf8(c.oneLine)) << c.input;
        EXPECT_EQ(p.multiLine, QString::fromUtf8(c.multiLine)) << c.input;
        EXPECT_EQ(p.naimen, QString::fromUtf8(c.naimen)) << c.input;
        EXPECT_EQ(p.izme, QString::fromUtf8(c.izme)) << c.input;
        EXPECT_EQ(p.izmRnd, QString::fromUtf8(c.izmRnd)) << c.input;
        EXPECT_EQ(p.result, QString::fromUtf8(c.result)) << c.input;
        // The blank is written even when no code was found, so withSpace then ends with a blank.
        EXPECT_EQ(p.withSpace, p.prod + u' ' + p.code) << c.input;
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(DesignationParser, GivingUpKeepsWhatWasSetBefore) {
    // None of these texts contains a product number. The call returns an empty string and leaves
    // withSpace alone, so the result is what tells a caller whether the designation was read.
    for (const char* text : {"", "   ", "Плата", "(1)"}) {
        const Parsed p = parse(QString::fromUtf8(text));
        EXPECT_EQ(p.result, QString()) << text;
        EXPECT_EQ(p.withSpace, QStringLiteral("kept")) << text;
        EXPECT_EQ(p.prod + p.code + p.oneLine + p.multiLine, QString()) << text;
    }
    // The change number is read before the call gives up, so izme can be set although the result
    // is empty.
    const Parsed bracket = parse(QStringLiteral("(1)"));
    EXPECT_EQ(bracket.izme, QStringLiteral("1"));
    EXPECT_EQ(bracket.izmRnd, QStringLiteral("1)"));
    // The same holds for the name: the words after the first one are already in naimen when the
    // call stops.
    const Parsed named = parse(QStringLiteral("Плата управления"));
    EXPECT_EQ(named.naimen, QStringLiteral("управления"));
}

TEST_F(DesignationParser, WithoutDictionaryEveryLookupReportsAndNoCodeIsFound) {
    QFile::remove(folder.dbPath);
    // A new object is used after the file is removed, so nothing that docs may have loaded earlier
    // can answer the lookups.
    clsDesiDocDB empty;
    empty.ThisAppPath(folder.appPath);
    Parsed p;
    p.result = empty.ObozFromString(QStringLiteral("ПРСТ.468157.012ПЭ3 Блок"), p.prod, p.code, p.oneLine, p.multiLine,
                                    p.naimen, p.withSpace, p.izme, p.izmRnd);
    // The product number is recognised by its form and needs no table. Only the code ПЭ3 is lost,
    // because no lookup can confirm it.
    EXPECT_EQ(p.result, QStringLiteral("ПРСТ.468157.012"));
    EXPECT_EQ(p.code, QString());
    EXPECT_EQ(boxes.shown.size(), 2); // the second word, then the code part of the first
    for (const QString& prompt : boxes.prompts())
        EXPECT_TRUE(prompt.startsWith(QStringLiteral("ThisCodeDoc:")));
}

} // namespace
