#include "DesiDocTest.h"
#include "model/clsAttDoc.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");
using F = clsAttDoc;

class StoredDocuments : public DesiDocTest {
protected:
    StoredDocuments() {
        vb::setNow(QDateTime(QDate(2024, 11, 4), QTime(10, 15, 30)));
        Start::sCmpu = QStringLiteral("PROG-PC");
        Start::sUser = QStringLiteral("prog");
    }

    static clsAttDoc document(const QString& oboz) {
        clsAttDoc set;
        set.let(F::aOboz, oboz);
        set.let(F::aProj, QStringLiteral("ПР1_2"));
        set.let(F::aNaim,
                QStringLiteral("Плата") + CRLF + QStringLiteral("управления") + CRLF + QStringLiteral("верхняя"));
        set.let(F::aMate, QStringLiteral("Загот. 'Ст3'"));
        set.let(F::aMateMCAD, QStringLiteral("Steel"));
        set.let(F::aFirm, QStringLiteral("АО \"Три\""));
        set.let(F::aDesi, QStringLiteral("Иванов"));
        set.let(F::aChec, QStringLiteral("Иванов"));
        set.let(F::aAddb, QStringLiteral("Т. контр."));
        set.let(F::aJob7, QStringLiteral("Гл. инж."));
        set.let(F::aFam7, QStringLiteral("Петров"));
        set.let(F::aDat7, QStringLiteral("01.11.24"));
        set.let(F::aAtop, QStringLiteral("Согласовано"));
        set.let(F::aLit1, QStringLiteral("О1"));
        set.let(F::Stamp5, QStringLiteral("УТВЕРЖДАЮ"));
        set.let(F::aFileNameCAD, QStringLiteral("plata.asm"));
        return set;
    }

    QStringList docus(const QString& columns) {
        return folder.column(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM DOCUS ORDER BY DOCU_ID;"));
    }
};

TEST_F(StoredDocuments, ANewDocumentIsInsertedAndItsValuesEnterTheDictionaries) {
    start();
    clsAttDoc set = document(QStringLiteral("АБВГ.123456.001"));
    EXPECT_TRUE(docs.AttribsToDB(set, QStringLiteral("PC07"), QStringLiteral("u1")));
    EXPECT_EQ(docus(QStringLiteral("OBOZ || '|' || PROJ || '|' || NAIM || '|' || JOB7 || '|' || FAM7 || '|' || DAT7 || "
                                   "'|' || LITE || '|' || TIT_STAMP5 || '|' || CMPU || '|' || IFNULL(USR, 'NULL') || "
                                   "'|' || NOW")),
              QStringList{QStringLiteral("АБВГ.123456.001|ПР1|Плата") + CRLF + QStringLiteral("управления") + CRLF +
                          QStringLiteral("верхняя|Гл. инж.|Петров|01.11.24|О1,,|УТВЕРЖДАЮ|PC07|NULL|20241104101530")});
    EXPECT_EQ(folder.column(QStringLiteral("SELECT PROJ FROM PROJS;")), QStringList{QStringLiteral("ПР1")});
    EXPECT_EQ(folder.column(QStringLiteral("SELECT IFNULL(JOB4, '') || '/' || IFNULL(JOB7, '') FROM JOBS ORDER BY "
                                           "rowid;")),
              (QStringList{QStringLiteral("Т. контр./"), QStringLiteral("/Гл. инж.")}));
    EXPECT_EQ(folder.column(QStringLiteral("SELECT COUNT(FAM1) || COUNT(FAM2) || COUNT(FAM7) FROM FAMIS;")),
              QStringList{QStringLiteral("111")});
    EXPECT_EQ(folder.column(QStringLiteral("SELECT NAIM || '|' || CAD || '|' || CMPU FROM NAIMS;")),
              QStringList{QStringLiteral("Плата управления верхняя|6,18|")});
    // A blank material stores no mechanical-CAD name; the program's own names go with it.
    EXPECT_EQ(folder.column(QStringLiteral("SELECT MATE || '|' || MATEAI || '|' || CMPU || '|' || USR FROM MATES;")),
              QStringList{QStringLiteral("Загот. 'Ст3'||PROG-PC|prog")});
    EXPECT_EQ(folder.column(QStringLiteral("SELECT FIRM FROM FIRMS;")), QStringList{QStringLiteral("АО \"Три\"")});
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join(u'|').toStdString();
}

TEST_F(StoredDocuments, ASecondStoreUpdatesTheSameRow) {
    start();
    clsAttDoc set = document(QStringLiteral("АБВГ.123456.001"));
    ASSERT_TRUE(docs.AttribsToDB(set, QStringLiteral("PC07"), {}));
    folder.exec(QStringLiteral("UPDATE DOCUS SET USR='кто', DOCUS_TT='ТТ';"));
    set.let(F::aAtop, QStringLiteral("Утверждено"));
    EXPECT_TRUE(docs.AttribsToDB(set, QStringLiteral("PC08"), {}));
    EXPECT_EQ(docus(QStringLiteral("DOCU_ID || '|' || ATOP || '|' || NAIM || '|' || CMPU || '|' || USR || '|' || "
                                   "DOCUS_TT")),
              QStringList{QStringLiteral("1|Утверждено|Плата управления верхняя|PC08|кто|ТТ")});

    // Found by project and model file, the row keeps its designation.
    clsAttDoc byFile = document({});
    byFile.let(F::aAtop, QStringLiteral("по файлу"));
    EXPECT_TRUE(docs.AttribsToDB(byFile, {}, {}));
    EXPECT_EQ(docus(QStringLiteral("OBOZ || '|' || ATOP")), QStringList{QStringLiteral("АБВГ.123456.001|по файлу")});
}

TEST_F(StoredDocuments, DuplicatesWithoutRequirementsGoAndTheNewestOfTheRestIsUpdated) {
    const QString injected = QStringLiteral("А' OR '1'='1");
    folder.exec(QStringLiteral("INSERT INTO DOCUS (DOCU_ID, OBOZ, IZME, DOCUS_TT, NOW) VALUES "
                               "(1, ?1, '', NULL, '1'), (2, ?1, '', '', '2'), (3, 'Б', '', NULL, '3'),"
                               "(4, 'В', '1', 'ТТ1', '20240101000000'), (5, 'В', '2', 'ТТ2', '20240301000000'), "
                               "(6, 'В', '', NULL, '20250101000000');"),
                {injected});
    start();
    clsAttDoc quoted = document(injected);
    EXPECT_TRUE(docs.AttribsToDB(quoted, {}, {}));
    clsAttDoc changed = document(QStringLiteral("В"));
    changed.let(F::aAtop, QStringLiteral("новое"));
    EXPECT_TRUE(docs.AttribsToDB(changed, {}, {}));
    EXPECT_EQ(docus(QStringLiteral("DOCU_ID || '|' || OBOZ || '|' || IFNULL(ATOP, '')")),
              (QStringList{QStringLiteral("3|Б|"), QStringLiteral("4|В|"), QStringLiteral("5|В|новое"),
                           QStringLiteral("7|") + injected + QStringLiteral("|Согласовано")}));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(StoredDocuments, ADocumentWithoutIdentityIsRefusedAfterItsDictionaries) {
    start();
    clsAttDoc set = document({});
    set.let(F::aFileNameCAD, {});
    EXPECT_FALSE(docs.AttribsToDB(set, {}, {}));
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("Документ в базу данных не добавлен")});
    EXPECT_TRUE(docus(QStringLiteral("DOCU_ID")).isEmpty());
    EXPECT_EQ(folder.column(QStringLiteral("SELECT PROJ FROM PROJS;")), QStringList{QStringLiteral("ПР1")});
    int rid = 7;
    EXPECT_EQ(docs.DocumIsExist(set, rid), -1);
    EXPECT_EQ(rid, 7);
}

TEST_F(StoredDocuments, AFailedWriteKeepsTheDuplicatesItWouldHaveReplaced) {
    folder.exec(QStringLiteral("INSERT INTO DOCUS (DOCU_ID, OBOZ) VALUES (1, 'Г'), (2, 'Г');"));
    folder.exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON DOCUS BEGIN SELECT RAISE(ABORT, 'отказ'); END;"));
    start();
    clsAttDoc set = document(QStringLiteral("Г"));
    EXPECT_FALSE(docs.AttribsToDB(set, {}, {}));
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("DocuAttribsInsert: отказ")});
    EXPECT_EQ(docus(QStringLiteral("DOCU_ID")), (QStringList{"1", "2"}));
}

TEST_F(StoredDocuments, AStoredRowLoadsBackIntoTheSet) {
    start();
    clsAttDoc stored = document(QStringLiteral("АБВГ.123456.001"));
    stored.let(F::aLit2, QStringLiteral("А"));
    stored.let(F::aIzme, QStringLiteral("2"));
    stored.let(F::aMass, QStringLiteral("0,5"));
    ASSERT_TRUE(docs.AttribsToDB(stored, {}, {}));
    folder.exec(QStringLiteral("INSERT INTO DOCUS (OBOZ, IZME, ATOP) VALUES ('АБВГ.123456.001', '1', 'первое');"));

    clsAttDoc loaded;
    loaded.let(F::aOboz, QStringLiteral("АБВГ.123456.001"));
    loaded.let(F::aIzme, QStringLiteral("2"));
    EXPECT_EQ(docs.AttribsFromDOCUS(loaded, QStringLiteral("Excel")), 1);
    for (F::Field f :
         {F::aNaim, F::aMate, F::aFirm, F::aDesi, F::aAtop, F::aLite, F::Stamp5, F::aMass, F::aFileNameCAD, F::aProj})
        EXPECT_EQ(loaded.get(f), stored.get(f)) << F::info(f).name;
    EXPECT_EQ(loaded.get(F::aJob7), QString()); // not read back

    loaded.let(F::aIzme, QStringLiteral("3"));
    EXPECT_EQ(docs.AttribsFromDOCUS(loaded, QStringLiteral("Excel")), 0);
    EXPECT_EQ(loaded.get(F::aAtop), QStringLiteral("Согласовано")); // unchanged

    clsAttDoc byFile;
    byFile.let(F::aProj, QStringLiteral("ПР1"));
    byFile.let(F::aFileNameCAD, QStringLiteral("plata.asm"));
    EXPECT_EQ(docs.AttribsFromDOCUS(byFile, QStringLiteral("fileai")), 1);
    EXPECT_EQ(byFile.get(F::aOboz), QStringLiteral("АБВГ.123456.001"));
    EXPECT_TRUE(boxes.shown.isEmpty());

    EXPECT_EQ(docs.AttribsFromDOCUS(byFile, QStringLiteral("excel")), -1);
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("AttribsFromDOCUS: Неизвестный вид запроса: excel")});
}

// Every field a store writes comes back from a load under its own column, but for the extra
// signature rows 7 to 9, which are written and never read back.
TEST_F(StoredDocuments, EveryStoredFieldLoadsBackIntoItself) {
    start();
    const QList<F::Field> lines = {F::aNaim1, F::aNaim2, F::aNaim3, F::aTdoc1, F::aTdoc2, F::aTdoc3, F::aMate1,
                                   F::aMate2, F::aMate3, F::aFirm1, F::aFirm2, F::aFirm3, F::aLite};
    const QList<F::Field> notLoaded = {F::aJob1,     F::aJob2,         F::aJob3,     F::aJob4,     F::aJob5,
                                       F::aJob6,     F::aJob7,         F::aJob8,     F::aJob9,     F::aFam7,
                                       F::aFam8,     F::aFam9,         F::aDat7,     F::aDat8,     F::aDat9,
                                       F::aMateMCAD, F::aHatchStyleKO, F::aMateDBSW, F::aDensMCAD, F::aFrmt};
    clsAttDoc stored;
    for (int f = 0; f < F::FieldCount; ++f)
        if (!lines.contains(F::Field(f))) stored.let(F::Field(f), QString::fromLatin1(F::info(F::Field(f)).name));
    ASSERT_TRUE(docs.AttribsToDB(stored, {}, {}));

    clsAttDoc loaded;
    loaded.let(F::aOboz, stored.get(F::aOboz));
    loaded.let(F::aIzme, stored.get(F::aIzme));
    ASSERT_EQ(docs.AttribsFromDOCUS(loaded, QStringLiteral("Excel")), 1);
    for (int i = 0; i < F::FieldCount; ++i) {
        const F::Field f = F::Field(i);
        if (lines.contains(f)) continue;
        EXPECT_EQ(loaded.get(f), notLoaded.contains(f) ? QString() : stored.get(f)) << F::info(f).name;
    }
    EXPECT_EQ(docus(QStringLiteral("JOB7 || FAM8 || DAT9")), QStringList{QStringLiteral("aJob7aFam8aDat9")});
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join(u'|').toStdString();
}

TEST_F(StoredDocuments, LoadingFollowsTheStoredLettersAndNulls) {
    folder.exec(QStringLiteral("INSERT INTO DOCUS (OBOZ, LITE, PROJ, FILEAI) VALUES ('А1', 'О,А1,Б', 'P_X', 'f'), "
                               "('А2', 'О:А1', NULL, NULL), ('А3', NULL, 'Q', 'g'), ('А4', '', 'Q', 'g');"));
    start();
    struct Case {
        const char* oboz;
        QStringList letters;
        const char* proj;
    };
    const Case cases[] = {{"А1", {"О", "А1", "Б"}, "P"}, {"А2", {"О", "А1", ""}, ""}, {"А3", {"", "", ""}, "Q"}};
    for (const Case& c : cases) {
        clsAttDoc set;
        set.let(F::aOboz, QString::fromUtf8(c.oboz));
        set.let(F::aPage, QStringLiteral("9"));
        EXPECT_EQ(docs.AttribsFromDOCUS(set, QStringLiteral("Excel")), 1) << c.oboz;
        EXPECT_EQ((QStringList{set.get(F::aLit1), set.get(F::aLit2), set.get(F::aLit3)}), c.letters) << c.oboz;
        EXPECT_EQ(set.get(F::aProj), QString::fromUtf8(c.proj)) << c.oboz;
        EXPECT_EQ(set.get(F::aPage), QString()) << c.oboz;
    }
    clsAttDoc twice;
    twice.let(F::aProj, QStringLiteral("Q"));
    twice.let(F::aFileNameCAD, QStringLiteral("g"));
    twice.let(F::aNaim, QStringLiteral("как было"));
    EXPECT_EQ(docs.AttribsFromDOCUS(twice, QStringLiteral("FileAI")), 0);
    EXPECT_EQ(twice.get(F::aNaim), QStringLiteral("как было"));
}

TEST_F(StoredDocuments, MassAndScaleAreReadWithoutRemovingAnyRow) {
    folder.exec(QStringLiteral("INSERT INTO DOCUS (OBOZ, MASS, SCAL) VALUES ('А', '1,5', '1:2'), ('Б', '1', '1'), "
                               "('Б', '2', '2');"));
    start();
    QString mass = QStringLiteral("m"), scale = QStringLiteral("s");
    docs.MassScalFromDB(document(QStringLiteral("Б")), mass, scale);
    EXPECT_EQ(mass + scale, QStringLiteral("ms"));
    docs.MassScalFromDB(document(QStringLiteral("А")), mass, scale);
    EXPECT_EQ(mass + u'|' + scale, QStringLiteral("1,5|1:2"));
    EXPECT_EQ(docus(QStringLiteral("COUNT(*)")), QStringList{QStringLiteral("3")});
}

TEST_F(StoredDocuments, FirstUseIsTakenFromTheHighestChangeOfEachDesignation) {
    start();
    TextArray2D empty = docs.PrimaryUsed();
    EXPECT_EQ(rowCount(empty), 1);
    EXPECT_EQ(row(empty, 0), (QStringList{"", ""}));

    folder.exec(QStringLiteral("INSERT INTO DOCUS (DOCU_ID, OBOZ, PERV, IZME) VALUES (1, 'Б', 'Y', '2'), (2, 'Б', 'X', "
                               "'1'), (3, 'А', 'Z', NULL), (4, 'В', '', '1'), (5, 'Г', 'W', 'x');"));
    const TextArray2D used = docs.PrimaryUsed();
    QStringList rows;
    for (int r = 0; r < rowCount(used); ++r)
        rows << row(used, r).join(u'|');
    EXPECT_EQ(rows, (QStringList{"А|Z", "Б|Y", "Б|X", "Г|W", "|"}));

    QFile::remove(folder.dbPath);
    EXPECT_EQ(rowCount(docs.PrimaryUsed()), 0);
}

} // namespace
