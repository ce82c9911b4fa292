#include "DbTestSupport.h"
#include "common/TimeBound.h"
#include "db/clsDesiDocDB.h"

#include <QElapsedTimer>
#include <chrono>
#include <future>
#include <sqlite3.h>
#include <thread>

namespace {

const QString CRLF = QStringLiteral("\r\n");

int rows(const TextArray2D& cache) {
    return cache.UBound(2) - cache.LBound(2) + 1;
}

QStringList row(const TextArray2D& cache, int r) {
    QStringList texts;
    for (int c = 0; c <= cache.UBound(1); ++c)
        texts << cache(c, r);
    return texts;
}

class DocumentDatabase : public DbTest {
protected:
    DocumentDatabase() { Start::sVersion = QStringLiteral("1.00.0"); }
    void start() { docs.ThisAppPath(folder.appPath); }

    DbFolder folder;
    clsDesiDocDB docs;
};

TEST_F(DocumentDatabase, StartUpLoadsFollowTheRowConventionsOfTheCaches) {
    folder.exec(
        QStringLiteral("INSERT INTO MASKS (MASK, SP, PE, OP) VALUES ('xx', '1', '2', '3'), ('Xy', '', '4', ''), "
                       "('ab', NULL, NULL, NULL), ('', '9', '9', '9');"));
    folder.exec(QStringLiteral("INSERT INTO NAIMS (NAIM, NAIMS) VALUES ('Резистор', ''), ('', 'Диоды');"));
    folder.exec(QStringLiteral("INSERT INTO DOCUMS (DOCUM, SECT_VP, CODE_VP, SUPP_VP) VALUES ('ТУ 2', 'Р', 'К', 'П'), "
                               "('ТУ 1', NULL, NULL, NULL);"));
    start();

    ASSERT_EQ(rows(docs.maskCache()), 4);
    // Ordered by MASK with letter case ignored.
    EXPECT_EQ(docs.maskCache()(10, 0) + u' ' + docs.maskCache()(10, 1) + u' ' + docs.maskCache()(10, 2),
              QStringLiteral("ab xx Xy"));
    EXPECT_EQ(row(docs.maskCache(), 1).mid(0, 4), (QStringList{"1", "", "", "2"}));
    EXPECT_EQ(row(docs.maskCache(), 1)[9], QStringLiteral("3"));
    EXPECT_EQ(row(docs.maskCache(), 3), QStringList(11, QString()));

    EXPECT_EQ(rows(docs.naimsCache()), 10001); // no name with a plural
    EXPECT_EQ(row(docs.naimsCache(), 0), QStringList(3, QString()));

    ASSERT_EQ(rows(docs.documsCache()), 2);
    EXPECT_EQ(row(docs.documsCache(), 0), (QStringList{"ТУ 1", "", "", "", ""}));
    EXPECT_EQ(row(docs.documsCache(), 1), (QStringList{"ТУ 2", "Р", "К", "П", ""}));
    EXPECT_EQ(rows(docs.productsCache()), 10001);
    EXPECT_EQ(rows(docs.registryCache()), 1);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(DocumentDatabase, NamesCacheGrowsPastItsPresizeWithOneEmptyRow) {
    const QString fill = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                        "INSERT INTO NAIMS (NAIM, NAIMS) SELECT printf('N%05d', i), 'x' FROM n;");
    folder.exec(fill.arg(10000));
    start();
    EXPECT_EQ(rows(docs.naimsCache()), 10000);
    EXPECT_EQ(docs.naimsCache()(0, 9999), QStringLiteral("N10000"));

    folder.exec(QStringLiteral("INSERT INTO NAIMS (NAIM, NAIMS) VALUES ('N99999', 'x');"));
    start();
    EXPECT_EQ(rows(docs.naimsCache()), 10002);
    EXPECT_EQ(docs.naimsCache()(0, 10000), QStringLiteral("N99999"));
    EXPECT_EQ(docs.naimsCache()(0, 10001), QString());
}

// A load after the start-up takes the cache's own last row as its limit, and one that reads
// nothing, or fails, leaves the rows the cache holds.
TEST_F(DocumentDatabase, ReloadsKeepTheirCachesRowsUnlessTheyReadNewOnes) {
    const auto documents = [&] {
        QStringList first;
        for (int r = 0; r <= docs.documsCache().UBound(2); ++r)
            first << docs.documsCache()(0, r);
        return first;
    };
    folder.exec(QStringLiteral("INSERT INTO DOCUMS (DOCUM) VALUES ('ТУ 1'), ('ТУ 2'), ('ТУ 3');"));
    start();
    EXPECT_EQ(rows(docs.maskCache()), 1);
    EXPECT_EQ(documents(), (QStringList{"ТУ 1", "ТУ 2", "ТУ 3"}));

    folder.exec(QStringLiteral("INSERT INTO DOCUMS (DOCUM) VALUES ('ТУ 4'), ('ТУ 5');"));
    docs.ExtractFromDOCUMS();
    EXPECT_EQ(documents(), (QStringList{"ТУ 1", "ТУ 2", "ТУ 3", "ТУ 4", "ТУ 5", ""}));

    folder.exec(QStringLiteral("DELETE FROM DOCUMS;"));
    docs.ExtractFromDOCUMS();
    EXPECT_EQ(documents(), (QStringList{"ТУ 1", "ТУ 2", "ТУ 3", "ТУ 4", "ТУ 5", ""}));

    folder.exec(QStringLiteral("INSERT INTO DOCUMS (DOCUM) VALUES ('ГОСТ 1');"));
    folder.exec(QStringLiteral("DROP INDEX DOCUMS_DOCUM;"));
    folder.exec(QStringLiteral("ALTER TABLE DOCUMS DROP COLUMN SUPP_VP;"));
    docs.ExtractFromDOCUMS();
    EXPECT_EQ(documents(), (QStringList{"ТУ 1", "ТУ 2", "ТУ 3", "ТУ 4", "ТУ 5", ""}));
    EXPECT_EQ(boxes.shown.size(), 1);
}

TEST_F(DocumentDatabase, RegisteredDesignationsAreBuiltFromTheirParts) {
    folder.exec(QStringLiteral("INSERT INTO REGISTRY (REG_ID, INDE, FIRM, CODE, NUMB, ISPO, NAIM, DATA, DESI) VALUES "
                               "(7, 'П1', 'ПРСТ', '468157', '012', '00', 'Блок', '2024.03.05', 'Иванов'),"
                               "(8, 'П1', 'ПРСТ', '468157', '013', '01', 'Плата', '', ''),"
                               "(9, 'П2', 'RU.ПРСТ', '468157', '012', '', 'Узел', '', ''),"
                               "(10, 'П2', 'АБВГ', '301111', '001', NULL, NULL, NULL, NULL),"
                               "(11, 'П3', 'ПРСТ', '468157', '', '', 'без номера', '', '');"));
    start();
    ASSERT_EQ(rows(docs.registryCache()), 4);
    // Latin sorts before Cyrillic.
    const QStringList expected[] = {
        {"П2", "RU.ПРСТ.468157012", "Узел", "", "", "RU.ПРСТ", "468157", "012", "9"},
        {"П2", "АБВГ.301111.001", "", "", "", "АБВГ", "301111", "001", "10"},
        {"П1", "ПРСТ.468157.012", "Блок", "Иванов", "2024.03.05", "ПРСТ", "468157", "012", "7"},
        {"П1", "ПРСТ.468157.013-01", "Плата", "", "", "ПРСТ", "468157", "013", "8"},
    };
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(row(docs.registryCache(), r), expected[r]) << r;
    EXPECT_TRUE(docs.TableIsExist(QStringLiteral("registry")));
    EXPECT_FALSE(docs.TableIsExist(QStringLiteral("REGISTRY2")));
}

TEST_F(DocumentDatabase, MissingColumnCostsOneBoxAndKeepsThePresizedCache) {
    folder.exec(QStringLiteral("INSERT INTO DOCUMS (DOCUM) VALUES ('ТУ 1');"));
    folder.exec(QStringLiteral("DROP INDEX DOCUMS_DOCUM;"));
    folder.exec(QStringLiteral("ALTER TABLE DOCUMS DROP COLUMN SUPP_VP;"));
    folder.exec(QStringLiteral("DROP TABLE REGISTRY;"));
    start();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].prompt.startsWith(QStringLiteral("ExtractFromDOCUMS:") + CRLF));
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Зельт 1.00.0"));
    EXPECT_EQ(rows(docs.documsCache()), 10001);
    EXPECT_EQ(rows(docs.registryCache()), 1);
    EXPECT_GT(rows(docs.docTypeCache()), 1); // the later loads still ran
}

TEST_F(DocumentDatabase, DocumentTypesOfTheSeedAreLookedUpWithSheetSuffixes) {
    folder.exec(QStringLiteral("INSERT INTO TDOCS (TDOC_ID, TDOC, CDOC, SP, WDOC, SPDS) VALUES "
                               "(90, 'Рабочий чертеж', 'ПЭ3', '', '000', -1), (91, 'Спецификация КМ', 'КМ', '', "
                               "'990', 1);"));
    start();
    struct Case {
        const char* code;
        bool found;
        const char* codeDoc;
        const char* oneLine;
        const char* multiLine; // "|" stands for a line break
    };
    const Case cases[] = {
        {"ПЭ3", true, "ПЭ3", "Перечень элементов", "Перечень|элементов"},
        {"пэ3", true, "пэ3", "Перечень элементов", "Перечень|элементов"},
        {"ПЭ3-ЛУ", true, "ПЭ3-ЛУ", "Перечень элементов. Лист утверждения", "Перечень|элементов.|Лист утверждения"},
        {"ПЭ3-УД", true, "ПЭ3-УД", "Перечень элементов. Удостоверяющий лист",
         "Перечень|элементов.|Удостоверяющий лист"},
        {"ПЭ3-УЛ-ЛУ", true, "ПЭ3-УЛ", "Перечень элементов. Удостоверяющий лист",
         "Перечень|элементов.|Удостоверяющий лист"},
        {"ПЭ3.1", true, "ПЭ3", "Перечень элементов", "Перечень|элементов"},
        {"ПЭ3/2", true, "ПЭ3", "Перечень элементов", "Перечень|элементов"},
        {"СБ", true, "СБ", "Сборочный чертеж", "Сборочный|чертеж"},
        {"-ЛУ", false, "", "", ""},
        {"", false, "", "", ""}, // the seed types without a code answer no empty code
        {"/1", false, "", "", ""},
        {"КМ", false, "", "", ""}, // a type of the other document system
        {"ХХ", false, "", "", ""},
    };
    for (const Case& c : cases) {
        QString codeDoc = QStringLiteral("old"), oneLine = QStringLiteral("old"), multiLine = QStringLiteral("old");
        EXPECT_EQ(docs.ThisCodeDoc(QString::fromUtf8(c.code), codeDoc, oneLine, multiLine), c.found) << c.code;
        EXPECT_EQ(codeDoc, QString::fromUtf8(c.codeDoc)) << c.code;
        EXPECT_EQ(oneLine, QString::fromUtf8(c.oneLine)) << c.code;
        EXPECT_EQ(multiLine.replace(CRLF, QStringLiteral("|")), QString::fromUtf8(c.multiLine)) << c.code;
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(DocumentDatabase, ABadBreakListCostsOnlyItsRowTheLineBreaks) {
    folder.exec(QStringLiteral("UPDATE TDOCS SET SP='9,' WHERE CDOC='ПЭ3';"));
    folder.exec(QStringLiteral("UPDATE TDOCS SET SP='x' WHERE CDOC='СБ';"));
    start();
    ASSERT_EQ(boxes.prompts().size(), 1);
    const QString prompt = boxes.prompts()[0];
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("DocTypeFromDB: "))) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("Перечень элементов (SP = \"9,\")"))) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("Сборочный чертеж (SP = \"x\")"))) << prompt.toStdString();

    QString code, one, multi;
    EXPECT_TRUE(docs.ThisCodeDoc(QStringLiteral("ПЭ3"), code, one, multi));
    EXPECT_EQ(multi, QStringLiteral("Перечень элементов"));
    EXPECT_TRUE(docs.ThisCodeDoc(QStringLiteral("Э3"), code, one, multi)); // the other rows are kept
    EXPECT_EQ(boxes.prompts().size(), 1);
}

TEST_F(DocumentDatabase, BrokenDictionariesEmptyTheTypeCacheWithTheirBoxes) {
    struct Case {
        const char* arrange;
        const char* box;
    };
    const Case cases[] = {
        {"UPDATE TDOCS SET SPDS=1;", "DocTypeFromDB: "},
        {"DROP TABLE TDOCS;", "DocTypeFromDB: "},
    };
    for (const Case& c : cases) {
        DbFolder broken;
        broken.exec(QString::fromUtf8(c.arrange));
        clsDesiDocDB db;
        boxes.shown.clear();
        db.ThisAppPath(broken.appPath);
        EXPECT_EQ(boxes.prompts().size(), 1) << c.arrange;
        EXPECT_TRUE(boxes.prompts().value(0).startsWith(QString::fromUtf8(c.box))) << c.arrange;
        EXPECT_EQ(rows(db.docTypeCache()), 0) << c.arrange;

        QString code, one, multi;
        EXPECT_FALSE(db.ThisCodeDoc(QStringLiteral("ПЭ3"), code, one, multi));
        EXPECT_TRUE(boxes.prompts().value(1).startsWith(QStringLiteral("ThisCodeDoc:") + CRLF + CRLF)) << c.arrange;
    }
}

TEST_F(DocumentDatabase, NoDatabaseFileLeavesThePresizedCachesSilently) {
    QFile::remove(folder.dbPath);
    start();
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(rows(docs.maskCache()), 10001);
    EXPECT_EQ(rows(docs.naimsCache()), 10001);
    EXPECT_EQ(rows(docs.docTypeCache()), 0);
    QString code, one, multi;
    EXPECT_FALSE(docs.ThisCodeDoc(QStringLiteral("ПЭ3"), code, one, multi));
    EXPECT_EQ(boxes.shown.size(), 1);
    EXPECT_FALSE(QFile::exists(folder.dbPath));
}

TEST_F(DocumentDatabase, AFileThatIsNoDatabaseGetsTheConnectionBox) {
    QFile file(folder.dbPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, 'x'));
    file.close();
    start();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(
        boxes.shown[0].prompt,
        QStringLiteral("Не удалось открыть базу данных:") + CRLF + CRLF +
            QStringLiteral("Не удалось открыть базу данных %1: файл не является базой данных").arg(folder.dbPath));
    EXPECT_EQ(rows(docs.naimsCache()), 10001);
}

// A database another program holds locked is said in the user's words, naming the file, after a
// moment's wait rather than many seconds.
TEST_F(DocumentDatabase, ALockedDatabaseIsSaidAtOnce) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(folder.dbPath).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    QElapsedTimer timer;
    timer.start();
    start();
    // A hang guard at ten times the start's one-second wait for another's lock.
    EXPECT_LT(timer.elapsed(), test::msBound(10000));
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(boxes.shown[0].prompt, QStringLiteral("Не удалось открыть базу данных:") + CRLF + CRLF +
                                         QStringLiteral("Не удалось открыть базу данных %1: база данных занята другой "
                                                        "программой (ожидание 1 с)")
                                             .arg(folder.dbPath));
}

// Two programs adding to one database at once both add: the one that read before its first change
// waits for the other's unit to end instead of being refused at that change.
TEST_F(DocumentDatabase, TwoUnitsWritingAtOnceBothWrite) {
    std::promise<void> held;
    std::thread first([&] {
        db::DbConnection c;
        c.open(folder.dbPath);
        c.transaction([&] {
            c.execute(QStringLiteral("INSERT INTO DOCUMS (DOCUM, SECT_VP) VALUES ('first', '');"));
            held.set_value();
            // The write is held while the second unit reads and then changes.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        });
    });
    held.get_future().wait();
    db::DbConnection second;
    second.open(folder.dbPath);
    EXPECT_NO_THROW(second.transaction([&] {
        {
            db::Rows count = second.query(QStringLiteral("SELECT COUNT(*) FROM DOCUMS;"));
            count.next();
        }
        second.execute(QStringLiteral("INSERT INTO DOCUMS (DOCUM, SECT_VP) VALUES ('second', '');"));
    }));
    first.join();
    EXPECT_EQ(folder.column(QStringLiteral("SELECT DOCUM FROM DOCUMS ORDER BY DOCUM;")),
              (QStringList{"first", "second"}));
}

TEST_F(DocumentDatabase, RecordsCountGivesTheIdentifierOfASingleRow) {
    folder.exec(QStringLiteral("INSERT INTO DOCUMS (DOCUM_ID, DOCUM, SECT_VP) VALUES (41, 'ГОСТ 7798-70', 'Болты'), "
                               "(42, 'O''Brien spec', 'A'), (43, 'O''Brien spec', 'B');"));
    start();
    int rid = -5;
    EXPECT_EQ(docs.RecordsCount(QStringLiteral("DOCUMS"), QStringLiteral("DOCUM"), QStringLiteral("гост 7798-70"), {},
                                {}, {}, {}, rid),
              1);
    EXPECT_EQ(rid, 41);
    rid = -5;
    EXPECT_EQ(docs.RecordsCount(QStringLiteral("DOCUMS"), QStringLiteral("DOCUM"), QStringLiteral("O'Brien spec"), {},
                                {}, {}, {}, rid),
              2);
    EXPECT_EQ(docs.RecordsCount(QStringLiteral("DOCUMS"), QStringLiteral("DOCUM"), QStringLiteral("O'Brien spec"),
                                QStringLiteral("SECT_VP"), QStringLiteral("B"), {}, {}, rid),
              1);
    EXPECT_EQ(rid, 43);
    EXPECT_EQ(docs.RecordsCount(QStringLiteral("DOCUMS"), QStringLiteral("DOCUM"), QString(), {}, {}, {}, {}, rid), -1);
    EXPECT_EQ(docs.RecordsCount(QStringLiteral("DOCUMS"), QStringLiteral("DOCUM' OR '1'='1"), QStringLiteral("x"), {},
                                {}, {}, {}, rid),
              -1);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].prompt.startsWith(QStringLiteral("RecordsCount: ")));
    EXPECT_TRUE(boxes.shown[0].prompt.endsWith(QStringLiteral("DOCUMSDOCUM' OR '1'='1x")));
}

TEST_F(DocumentDatabase, ListsOfOneDictionaryColumnByKind) {
    folder.exec(QStringLiteral("DELETE FROM TDOCS;"));
    folder.exec(QStringLiteral("INSERT INTO TDOCS (TDOC, CDOC, WDOC, SPDS) VALUES ('Схема', 'Э3', '101', 0), "
                               "('Схема', 'Э1', '102', 0), ('Чертеж', NULL, '201', 0), ('Ведомость', 'ВП', '3011', 0), "
                               "('Раздел', 'АР', '900', 1), (NULL, 'ПЗ', '202', 0);"));
    start();
    const auto cad = std::get<QStringList>(docs.DocTypeFromDB(QStringLiteral("TDOC"), true, false, false, false));
    EXPECT_EQ(cad, (QStringList{"", "Схема   Э3", "Схема   Э1", "Чертеж"}));
    const auto spds = std::get<QStringList>(docs.DocTypeFromDB(QStringLiteral("CDOC"), false, false, false, true));
    EXPECT_EQ(spds, (QStringList{"", "АР"}));
    const auto all = std::get<QStringList>(docs.DocTypeFromDB(QStringLiteral("WDOC"), false, false, false, false));
    EXPECT_EQ(all, (QStringList{"101", "102", "201", "202", "3011", "900"}));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

} // namespace
