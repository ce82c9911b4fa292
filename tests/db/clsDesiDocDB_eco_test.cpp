/*
 * Runs the change notice and settings calls of clsDesiDocDB against a real database and compares
 * what they return, what they write to their output arguments and which rows they leave. Rows are
 * usually inserted through folder first, then start() is called, then docs is questioned. Message
 * boxes collect in boxes.shown, so a test can demand silence or an exact text. Output arguments
 * are often preloaded with a marker such as -7 or "keep", which shows whether a call wrote to them
 * at all.
 */
#include "DesiDocTest.h"
#include "common/TimeBound.h"
#include "model/clsAttDoc.h"

#include <QElapsedTimer>

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString kOboz = QStringLiteral("АБВГ.123456.001 СБ");

// Numbers a notice by joining its eight parts, and remembers the calls.
class JoiningNumberer : public EcoAttrObject {
public:
    // Empty parts stay visible as neighbouring slashes: code АБВГ, number 7 and year 23 with the
    // rest empty give АБВГ/7///23///. A result in this shape proves that the numberer was asked,
    // since the class itself writes АБВГ.7-23.
    QString EcoByParts(const QString& sCode, const QString& sNumb, const QString& sNKit, const QString& sCkit,
                       const QString& sYY, const QString& sZhio, const QString& sSuff, const QString& sDsp) override {
        calls << QStringList{sCode, sNumb, sNKit, sCkit, sYY, sZhio, sSuff, sDsp}.join(u'/');
        return calls.last();
    }
    QStringList calls;
};

class ChangeNotices : public DesiDocTest {
protected:
    // Notices 1 and 3 open, 2 and 5 issued, 9 without code.
    void notices() {
        // VYPD separates open from issued. NULL in row 1 and a text that is no date in row 3 both
        // leave the notice open; a readable date makes 2 and 5 issued. Ids 0 and 4 are unused, so
        // lists indexed by id have gaps, and the lists expected below depend on exactly these ids.
        folder.exec(
            QStringLiteral("INSERT INTO ECO_ATTR (ECO_ID, CODE, NUMB, YY, CKIT, VYPD, PAGES, AUTHORS, ADMINS) VALUES "
                           "(1, 'АБВГ', '10', '24', '', NULL, '1-3', 'Иванов, Петров', ''),"
                           "(2, 'АБВГ', '7', '23', '', '05.06.2023', '', 'Иванов', ''),"
                           "(3, 'АБВГ.12', '11', '24', '', 'не дата', '', 'Петрова,Иванов', 'Сидоров%'),"
                           "(5, 'АБВГ.12', '3', '22', '', '01.02.2024', '', '', ''),"
                           "(9, NULL, '1', '24', '', NULL, '', 'Иванов', '');"));
    }
};

TEST_F(ChangeNotices, TheClassNumbersANoticeFromFiveParts) {
    struct Case {
        const char *code, *numb, *nkit, *ckit, *yy, *expected;
    };
    // The shape of the code picks the layout. АБВГ.1А takes a dash before the number and leaves
    // the year out; АБВГ.12 takes a dot and puts the year after a dash, which disappears with an
    // empty year. The suffix .2/3 is written when ckit is 3 or 10, but not when it is 1 or empty;
    // the 10 would catch a test of the first digit alone. Small letters or four digits after the
    // dot give an empty string.
    const Case cases[] = {
        {"АБВГ.1А", "12", "2", "3", "24", "АБВГ.1А-12.2/3"},
        {"АБВГ.1А", "12", "2", "1", "24", "АБВГ.1А-12"},
        {"АБВГ.1А", "12", "2", "", "24", "АБВГ.1А-12"},
        {"АБВГ.1А", "12", "2", "10", "24", "АБВГ.1А-12.2/10"},
        {"АБВГ.12", "345", "", "", "24", "АБВГ.12.345-24"},
        {"АБВГ.12", "345", "2", "3", "24", "АБВГ.12.345.2/3-24"},
        {"АБВГ", "7", "", "", "", "АБВГ.7"},
        {"АБ_Г.123", "7", "", "", "", "АБ_Г.123.7"},
        {"абвг.12", "7", "", "", "24", ""},
        {"АБВГ.1234", "7", "", "", "24", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(docs.EcoByParts(QString::fromUtf8(c.code), QString::fromUtf8(c.numb), QString::fromUtf8(c.nkit),
                                  QString::fromUtf8(c.ckit), QString::fromUtf8(c.yy)),
                  QString::fromUtf8(c.expected))
            << c.code << " " << c.ckit;
}

TEST_F(ChangeNotices, ListsAreIndexedByNoticeAndFilteredByWholeUserNames) {
    notices();
    start();
    JoiningNumberer numberer;
    // With false and true the issued notices come back, each at the index of its ECO_ID: 2 and 5
    // are filled, the gaps are empty strings, and the list ends after six elements. The user никто
    // is in no row, so the result also shows that the user filter plays no part for issued
    // notices.
    const QStringList view = docs.ECO_EcoList(&numberer, false, true, QStringLiteral("никто"));
    EXPECT_EQ(view, (QStringList{"", "", "АБВГ/7///23///", "", "", "АБВГ.12/3///22///"}));

    struct Case {
        const char* user;
        QList<int> listed;
    };
    // An empty user lists all open notices that have a code. Otherwise the name must match as a
    // whole, so Петр does not find Петров, though the complete field "Иванов, Петров" does match.
    // Both AUTHORS and ADMINS are searched. The signs % and _ are plain characters here, not
    // wildcards: Сидоров% finds row 3 by its literal text, Сидоров_ finds nothing.
    const Case cases[] = {
        // "Петрова,Иванов": a name after a comma without a blank is none of the forms.
        {"", {1, 3}},     {"Иванов", {1}}, {"Петров", {1}},         {"Петр", {}}, {"Петрова", {3}}, {"Сидоров%", {3}},
        {"Сидоров_", {}}, {"%", {}},       {"Иванов, Петров", {1}},
    };
    for (const Case& c : cases) {
        const QStringList edit = docs.ECO_EcoList(nullptr, true, true, QString::fromUtf8(c.user));
        QList<int> listed;
        // An element sits at the index of its notice, so the indices of the non-empty elements are
        // the ids that were listed.
        for (int i = 0; i < edit.size(); ++i)
            if (!edit[i].isEmpty()) listed << i;
        EXPECT_EQ(listed, c.listed) << c.user;
    }
    // For open notices, false as third argument appends AUTHORS after three blanks. With no
    // numberer passed, the class builds АБВГ.10-24 itself.
    EXPECT_EQ(docs.ECO_EcoList(nullptr, true, false, {}).value(1), QStringLiteral("АБВГ.10-24   Иванов, Петров"));
    // Every notice: one element, the last in number order, from CODE and NUMB alone.
    EXPECT_EQ(docs.ECO_EcoList(nullptr, false, false, {}), QStringList{QStringLiteral("АБВГ.12.11")});
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ChangeNotices, AnIdOutsideTheListableRangeFailsWithTheListBox) {
    for (const char* id : {"-1", "1000001"}) {
        folder.exec(QStringLiteral("DELETE FROM ECO_ATTR;"));
        // The id becomes a list index, so -1 and 1000001 cannot be placed. The notice with id 2 is
        // handled first and leaves indices 0 to 2, which is why the list has three elements when
        // the call stops.
        folder.exec(QStringLiteral("INSERT INTO ECO_ATTR (ECO_ID, CODE, NUMB, VYPD) VALUES (2, 'АБВГ', '1', NULL), "
                                   "(%1, 'АБВГ', '2', NULL);")
                        .arg(QLatin1String(id)));
        docs.ThisAppPath(folder.appPath);
        // Cleared in each round, so that the count of one below belongs to this id alone.
        boxes.shown.clear();
        const QStringList list = docs.ECO_EcoList(nullptr, true, false, {});
        EXPECT_EQ(list.size(), 3) << id; // the rows before the failure
        ASSERT_EQ(boxes.shown.size(), 1) << id;
        EXPECT_TRUE(boxes.shown[0].prompt.startsWith(QStringLiteral("ECO_EcoList: "))) << id;
    }
}

TEST_F(ChangeNotices, ADocumentTakesTheNextChangeNumberOncePerOpenNotice) {
    notices();
    folder.exec(QStringLiteral("INSERT INTO ECO_ATTR (ECO_ID, CODE, NUMB, VYPD) VALUES (6, 'АБВГ', '8', '01.01.2024'), "
                               "(7, 'АБВГ', '9', '01.02.2024');"));
    start();
    int nIzme = -7;
    QElapsedTimer timer;
    timer.start();
    // ECO_CONT is still empty, so the row gets CONT_ID 0 and the document gets change 1. Notice 2
    // is already issued and does not block the next insert.
    EXPECT_EQ(docs.ECO_ContentInsert(2, nullptr, kOboz, nIzme, QStringLiteral("PC"), QStringLiteral("u")), 1);
    EXPECT_EQ(nIzme, 1);
    // These rows bypass the class to set up the next number. The document now has changes 1, 2, 3
    // and 1000; the 1000 is passed over and the next change is 4. CONT_ID simply follows the
    // highest one present, 9, and becomes 10.
    folder.exec(
        QStringLiteral("INSERT INTO ECO_CONT (CONT_ID, ECO_ID, OBOZ, IZME) VALUES (7, 6, ?1, 2), (8, 7, ?1, 3), "
                       "(9, 7, ?1, 1000);"),
        {kOboz});
    EXPECT_EQ(docs.ECO_ContentInsert(1, nullptr, kOboz, nIzme, {}, {}), 1);
    EXPECT_EQ(nIzme, 4);
    // A hang guard: both inserts take well under half a second.
    EXPECT_LT(timer.elapsed(), test::msBound(10000));
    EXPECT_EQ(folder.column(QStringLiteral("SELECT CONT_ID || '|' || ECO_ID || '|' || IZME FROM ECO_CONT WHERE CONT_ID "
                                           "IN (0, 10);")),
              (QStringList{"0|2|1", "10|1|4"}));
    // The prompts compared below are the complete list of boxes, so nothing may have been shown up
    // to here.
    EXPECT_TRUE(boxes.shown.isEmpty());

    nIzme = -7;
    // Notice 1 is open and already holds the document, so both inserts are refused with -1 and
    // nIzme keeps its marker. The second line of advice differs: notice 3 is told to have the
    // document removed from the other notice, notice 1 that it can change a document just once.
    EXPECT_EQ(docs.ECO_ContentInsert(3, nullptr, kOboz, nIzme, {}, {}), -1);
    EXPECT_EQ(docs.ECO_ContentInsert(1, nullptr, kOboz, nIzme, {}, {}), -1);
    EXPECT_EQ(nIzme, -7);
    const QString head = QStringLiteral("Запись об изменении \"") + kOboz + u'"' + CRLF +
                         QStringLiteral("уже имеется в извещении \"АБВГ.10-24\".") + CRLF;
    EXPECT_EQ(boxes.prompts(),
              (QStringList{head + QStringLiteral("Для включения в текущее извещение данный документ") + CRLF +
                               QStringLiteral("должен быть удален из извещения \"АБВГ.10-24\"."),
                           head + QStringLiteral("Документ может быть изменен извещением единожды.")}));

    // The designation is found although it is given with two blanks and stored with one. The
    // answer joins change number, notice number and pages with three blanks, and again takes
    // change 4 rather than 1000.
    EXPECT_EQ(docs.LastIzmEcoPgs(QStringLiteral("АБВГ.123456.001  СБ")), QStringLiteral("4   АБВГ.10-24   1-3"));
    int last = -7;
    // Nothing matches this document, so the result is 0 deleted rows and last is left alone.
    EXPECT_EQ(docs.ECO_ContentDelete(1, QStringLiteral("АБВГ.123456.001 РЭ"), last), 0);
    EXPECT_EQ(last, -7);
    // After the row with change 4 is gone, last receives the highest remaining ordinary change, 3;
    // the 1000 in notice 7 is ignored here too.
    EXPECT_EQ(docs.ECO_ContentDelete(1, kOboz, last), 1);
    EXPECT_EQ(last, 3);
    // The list has one entry per content row, so a document with two rows in a notice appears
    // twice.
    EXPECT_EQ(docs.ECO_ListObozByEcoID(7), (QStringList{kOboz, kOboz}));
}

TEST_F(ChangeNotices, AnnulledOpenAndFiveThousandTests) {
    notices();
    folder.exec(QStringLiteral("INSERT INTO ECO_CONT (CONT_ID, ECO_ID, OBOZ, IZME) VALUES (1, 1, 'А', 999), "
                               "(2, 2, 'Б', 1000), (3, 1, 'В', 5000), (4, 3, 'В', 5000), (5, 2, 'Г', -1);"));
    start();
    // The boundary lies between 999, which is still an ordinary change, and 1000, which counts as
    // annulled. The change -1 counts as annulled as well, and a document without rows does not.
    EXPECT_FALSE(docs.ECO_ObozIsAnn(QStringLiteral("А")));
    EXPECT_TRUE(docs.ECO_ObozIsAnn(QStringLiteral("Б")));
    EXPECT_TRUE(docs.ECO_ObozIsAnn(QStringLiteral("Г")));
    EXPECT_FALSE(docs.ECO_ObozIsAnn(QStringLiteral("Д")));

    QString sEco = QStringLiteral("keep");
    int count = -1;
    // А has a single row, in notice 1 with change 999. The answer is false: count is set to 0,
    // while sEco keeps its old text.
    EXPECT_FALSE(docs.ECO_ObozIsEdit2(1, sEco, QStringLiteral("А"), count));
    EXPECT_EQ(sEco + QString::number(count), QStringLiteral("keep0"));
    JoiningNumberer global;
    // ECO_ObozIsEdit2 has no numberer argument and takes it from this global pointer. The object
    // is local to the test, so the pointer must be set back to null before the test ends, or later
    // calls would use a destroyed object.
    Start::oAttEcoGlobal = &global;
    EXPECT_TRUE(docs.ECO_ObozIsEdit2(3, sEco, QStringLiteral("В"), count));
    Start::oAttEcoGlobal = nullptr;
    EXPECT_EQ(sEco, QStringLiteral("АБВГ.12/11///24///"));
    EXPECT_EQ(count, 2); // the row 3 counts as well

    int ecoId = 0;
    // The numberer is an argument in this variant; null makes the class build the number itself.
    // The id of the open notice comes back next to its number.
    EXPECT_TRUE(docs.ECO_ObozIsEdit(nullptr, QStringLiteral("А"), sEco, ecoId));
    EXPECT_EQ(sEco + u'|' + QString::number(ecoId), QStringLiteral("АБВГ.10-24|1"));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ChangeNotices, WithoutRowsOrDatabaseTheNeutralValuesComeSilently) {
    start();
    EXPECT_EQ(docs.LastIzmEcoPgs(kOboz), QString());
    // "Nothing found" is a list with one empty string, not an empty list, so its size cannot be
    // used to tell whether there were rows.
    EXPECT_EQ(docs.ECO_ListObozByEcoID(3), QStringList{QString()});
    EXPECT_EQ(docs.ECO_EcoList(nullptr, true, false, {}), QStringList{QString()});
    // With the file gone, ECO_EcoList does return an empty list, while ECO_ListObozByEcoID stays
    // with its single empty string. Callers have to cope with both forms.
    QFile::remove(folder.dbPath);
    EXPECT_EQ(docs.ECO_ListObozByEcoID(0), QStringList{QString()});
    EXPECT_TRUE(docs.ECO_EcoList(nullptr, true, false, {}).isEmpty());
    int nIzme = -7;
    EXPECT_EQ(docs.ECO_ContentInsert(1, nullptr, kOboz, nIzme, {}, {}), -1);
    EXPECT_FALSE(docs.ECO_ObozIsAnn(kOboz));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

class NoticeSettings : public DesiDocTest {
protected:
    NoticeSettings() {
        // The column is added before the rows because the INSERT names it. The row with an empty
        // USR holds the common settings. O''Brien is SQL spelling for O'Brien, so a user name with
        // an apostrophe is covered. In the yes/no columns -1 means yes, 0 no, and NULL is the
        // failing case.
        folder.exec(QStringLiteral("ALTER TABLE ECO_SETT ADD PREFIX TEXT;"));
        folder.exec(QStringLiteral("INSERT INTO ECO_SETT (SETT_ID, USR, B_INDEP_NUMB_PI, B_INDEP_NUMB_PR, PREFIX) "
                                   "VALUES (1, '', -1, 0, 'общий'), (2, 'O''Brien', 0, NULL, 'свой');"));
        folder.exec(
            QStringLiteral("INSERT INTO PRODS (PROD, ECO_CODE) VALUES ('Изделие \"А\"', 'АБВГ'), ('Б', NULL);"));
        folder.exec(
            QStringLiteral("INSERT INTO PROJS (PROJ, PRODS, LITE, ALIT, STATUS) VALUES ('ПР1', 'Изделие', 'О1', "
                           "'А', 'rev'), ('ПР2', '', 'О', '', 'old');"));
    }
    // The global instance is released here rather than at the end of the test, so it also goes
    // when an ASSERT leaves the test early.
    ~NoticeSettings() override { Start::oDesiDocDB.reset(); }
};

TEST_F(NoticeSettings, SettingsAreReadFromTheCommonOrTheUsersRow) {
    start();
    // An empty user reads the common row, and the case of the column name does not matter. An
    // unknown user gets an empty string; there is no fall back to the common row.
    EXPECT_EQ(docs.ECO_GetValEcoSett(QStringLiteral("PREFIX"), {}), QStringLiteral("общий"));
    EXPECT_EQ(docs.ECO_GetValEcoSett(QStringLiteral("prefix"), QStringLiteral("O'Brien")), QStringLiteral("свой"));
    EXPECT_EQ(docs.ECO_GetValEcoSett(QStringLiteral("PREFIX"), QStringLiteral("никто")), QString());
    EXPECT_TRUE(docs.ECO_bGetValEcoSett(QStringLiteral("B_INDEP_NUMB_PI"), {}));
    EXPECT_FALSE(docs.ECO_bGetValEcoSett(QStringLiteral("B_INDEP_NUMB_PI"), QStringLiteral("O'Brien")));
    EXPECT_TRUE(boxes.shown.isEmpty());

    // NULL cannot be read as yes or no: the call returns false and shows a box that ends with the
    // statement it ran.
    EXPECT_FALSE(docs.ECO_bGetValEcoSett(QStringLiteral("B_INDEP_NUMB_PR"), QStringLiteral("O'Brien")));
    // The column name becomes part of the statement and cannot be bound like the user, so a text
    // that is no plain column name is refused with a box and an empty result.
    EXPECT_EQ(docs.ECO_GetValEcoSett(QStringLiteral("USR FROM USERS --"), {}), QString());
    const QStringList prompts = boxes.prompts();
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_TRUE(prompts[0].startsWith(QStringLiteral("ECO_bGetValEcoSett: ")));
    EXPECT_TRUE(prompts[0].endsWith(QStringLiteral("sSQL =SELECT \"B_INDEP_NUMB_PR\" FROM ECO_SETT WHERE USR=?;")));
    EXPECT_EQ(prompts[1], QStringLiteral("sSQL = ") + CRLF + CRLF +
                              QStringLiteral("ECO_GetValEcoSett: Недопустимое имя столбца: USR FROM USERS --"));
}

TEST_F(NoticeSettings, ProductCodesProjectsAndLetters) {
    Start::oDesiDocDB = std::make_unique<clsDesiDocDB>();
    Start::oDesiDocDB->ThisAppPath(folder.appPath);
    start();
    // Both flags start opposite to the common settings row (-1 and 0), so a call that left them
    // untouched would fail the test. They are set again below for an unknown product, where just
    // the code stays empty.
    bool pi = false, pr = true;
    EXPECT_EQ(docs.ECO_CodeByProduct(QStringLiteral("Изделие \"А\""), pi, pr), QStringLiteral("АБВГ"));
    EXPECT_TRUE(pi);
    EXPECT_FALSE(pr);
    pi = false;
    pr = true;
    EXPECT_EQ(docs.ECO_CodeByProduct(QStringLiteral("нет"), pi, pr), QString());
    EXPECT_TRUE(pi && !pr);
    EXPECT_EQ(docs.ECO_EcoCodeByProd(QStringLiteral("Изделие \"А\"")), QStringLiteral("АБВГ"));
    EXPECT_EQ(docs.ECO_ProductByProject(QStringLiteral("ПР1")), QStringLiteral("Изделие"));
    EXPECT_EQ(docs.ECO_ProductByProject(QStringLiteral("ПР2")), QString());

    clsAttDoc set;
    set.LiteProj = QStringLiteral("x");
    // The project is found in small letters too. For ПР2, whose STATUS is 'old', both fields
    // become empty although the row holds the letter О, so values from the earlier call do not
    // survive.
    docs.LiteFromDB(set, QStringLiteral("пр1"));
    EXPECT_EQ(set.LiteProj + u'|' + set.AlitProj, QStringLiteral("О1|А"));
    docs.LiteFromDB(set, QStringLiteral("ПР2"));
    EXPECT_EQ(set.LiteProj + u'|' + set.AlitProj, QStringLiteral("|"));
    EXPECT_TRUE(boxes.shown.isEmpty());

    // The product exists but its ECO_CODE is NULL. That is reported with a box, and the result is
    // still an empty string.
    EXPECT_EQ(docs.ECO_EcoCodeByProd(QStringLiteral("Б")), QString());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].prompt.startsWith(QStringLiteral("ECO_EcoCodeByProd: ")));
}

} // namespace
