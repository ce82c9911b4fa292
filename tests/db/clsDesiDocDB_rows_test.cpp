/*
 * Checks the general members that work on a table and column named by the caller, and the database
 * backup. Table and column names cannot be bound as SQL parameters, so they must pass a name check
 * and are refused with a message; values may hold quotes and must still match as plain text. Tests
 * seed through folder.exec, call start(), act through docs, then read the tables directly and look
 * at the messages in boxes. The backup tests inspect the folder 333 instead, with the clock pinned
 * where a file name is compared.
 */
#include "DesiDocTest.h"
#include "common/FullDisk.h"

#include <QFileInfo>

namespace {

// Pasted between quotes into a WHERE clause this would read FIRM='А' OR '1'='1', true for every
// row. Treated as a value it equals just the one row that stores it.
const QString kInjected = QStringLiteral("А' OR '1'='1");

class RowOperations : public DesiDocTest {};

TEST_F(RowOperations, NamesOutsideTheSchemaAreRefusedBeforeAnyStatement) {
    // A real row gives the refused conditions something to hit: had '1=1 OR JOB4' been run, this
    // row would be gone.
    folder.exec(QStringLiteral("INSERT INTO JOBS (JOB4) VALUES ('Нач. отд.');"));
    start();
    // act makes the call and checks its return value; box is the prefix the message must have,
    // which is the name of the refusing member.
    struct Case {
        const char* call;
        std::function<void()> act;
        const char* box;
    };
    const Case cases[] = {
        {"RecordsIsExist", [&] { EXPECT_FALSE(docs.RecordsIsExist(QStringLiteral("JOBS; DROP TABLE JOBS"))); },
         "RecordsIsExist: "},
        {"RecordIsDelete",
         [&] { EXPECT_EQ(docs.RecordIsDelete(QStringLiteral("JOBS"), QStringLiteral("1=1 OR JOB4"), 1), -1); },
         "RecordIsDelete: "},
        {"RecordDeleteByVal",
         [&] { EXPECT_EQ(docs.RecordDeleteByVal(QStringLiteral("JOBS"), QStringLiteral("JOB4 OR 1"), QString()), -1); },
         "RecordDeleteByVal: "},
        {"FieldUpdate",
         [&] {
             // A refused update returns 0, whereas the refused deletions above return -1.
             EXPECT_EQ(docs.FieldUpdate(QStringLiteral("JOBS"), QStringLiteral("JOB4"), QStringLiteral("x"),
                                        QStringLiteral("JOB4<>'' OR JOB4"), 0, QStringLiteral("y")),
                       0);
         },
         "FieldUpdate: "},
        {"ExtractFromField",
         [&] {
             // A refused query gives a list with one empty string, not an empty list. The order
             // column is checked like the others, so a subquery is no valid order.
             EXPECT_TRUE(docs.ExtractFromField(QStringLiteral("JOBS"), QStringLiteral("JOB4"),
                                               QStringLiteral("(SELECT 1)"), {}, {}, false) == QStringList{QString()});
         },
         "ExtractFromField: "},
        {"IDFromDB",
         [&] {
             // The '--' would turn the rest of the statement into a comment, dropping the FROM and
             // WHERE that follow the column.
             EXPECT_EQ(docs.IDFromDB(QStringLiteral("NAIMS"), QStringLiteral("NAIM_ID FROM NAIMS --"),
                                     QStringLiteral("NAIM"), QStringLiteral("x")),
                       -1);
         },
         "IDFromDB: "},
        {"ColumnIsExist",
         [&] {
             EXPECT_FALSE(docs.ColumnIsExist(QStringLiteral("JOBS"), QStringLiteral("X; DROP TABLE JOBS"),
                                             QStringLiteral("TEXT")));
         },
         "ColumnIsExist: "},
        {"ColumnIsExist type",
         [&] {
             // With a type given, a missing column is added, so the type text also ends up in a
             // statement and has its own check.
             EXPECT_FALSE(docs.ColumnIsExist(QStringLiteral("JOBS"), QStringLiteral("JOB5"),
                                             QStringLiteral("TEXT; DROP TABLE JOBS")));
         },
         "ColumnIsExist: "},
        {"CreateTable",
         [&] {
             EXPECT_FALSE(docs.CreateTable(QStringLiteral("NEW TABLE"), QStringLiteral("A TEXT"), QStringLiteral("A")));
         },
         "CreateTable: "},
        {"CreateTable key",
         [&] {
             // The key text closes the bracket of the key list early and starts a further clause;
             // the table name and columns are valid here, so the refusal must come from the key.
             EXPECT_FALSE(docs.CreateTable(QStringLiteral("NEW_TABLE"), QStringLiteral("A TEXT"),
                                           QStringLiteral("A), CHECK (1")));
         },
         "CreateTable: "},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that exactly one message can be tied to this call.
        boxes.shown.clear();
        c.act();
        // ASSERT instead of EXPECT, because the next lines read shown[0], which must exist.
        ASSERT_EQ(boxes.shown.size(), 1) << c.call;
        EXPECT_TRUE(boxes.shown[0].prompt.startsWith(QString::fromUtf8(c.box))) << c.call;
        // The stem without its ending matches the differently inflected messages.
        EXPECT_TRUE(boxes.shown[0].prompt.contains(QStringLiteral("Недопустим")))
            << c.call << boxes.shown[0].prompt.toStdString();
    }
    // Beyond the return values, the data and schema must be untouched: the row keeps its text,
    // JOBS its four columns, and neither NEW TABLE nor NEW_TABLE exists.
    EXPECT_EQ(folder.column(QStringLiteral("SELECT JOB4 FROM JOBS;")), QStringList{QStringLiteral("Нач. отд.")});
    EXPECT_EQ(folder.column(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('JOBS');")),
              QStringList{QStringLiteral("4")});
    EXPECT_TRUE(folder.column(QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE 'NEW%';")).isEmpty());
}

TEST_F(RowOperations, WithoutADatabaseEveryMemberGivesItsNeutralValueSilently) {
    // Removed before start(), so there is no database to connect to.
    QFile::remove(folder.dbPath);
    start();
    EXPECT_FALSE(docs.RecordsIsExist(QStringLiteral("JOBS")));
    // The neutral value differs by member: the lookups, the deletion and TextInToDB give -1, while
    // AttrToDB and FieldUpdate give 0. Callers that test for one must not assume the other.
    EXPECT_EQ(docs.RecordIsExist(QStringLiteral("JOBS"), QStringLiteral("JOB4"), QStringLiteral("x")), -1);
    EXPECT_EQ(docs.RecordIsDelete(QStringLiteral("JOBS"), QStringLiteral("JOB4"), 1), -1);
    EXPECT_EQ(docs.AttrToDB(QStringLiteral("JOBS"), QStringLiteral("JOB4"), QStringLiteral("x")), 0);
    EXPECT_EQ(docs.FieldUpdate(QStringLiteral("JOBS"), QStringLiteral("JOB4"), QStringLiteral("x"),
                               QStringLiteral("JOB7"), 0, QStringLiteral("y")),
              0);
    EXPECT_EQ(docs.TextInToDB(QStringLiteral("FIRMS"), QStringLiteral("FIRM"), QStringLiteral("CAD"),
                              QStringLiteral("x"), {}, {}, {}),
              -1);
    // Without a database the list is truly empty, unlike the single empty string returned for a
    // refused name or for no match.
    EXPECT_TRUE(docs.ExtractFromField(QStringLiteral("JOBS"), QStringLiteral("JOB4"), {}, {}, {}, false).isEmpty());
    EXPECT_EQ(
        docs.IDFromDB(QStringLiteral("NAIMS"), QStringLiteral("NAIM_ID"), QStringLiteral("NAIM"), QStringLiteral("x")),
        -1);
    EXPECT_FALSE(docs.ColumnIsExist(QStringLiteral("JOBS"), QStringLiteral("JOB4"), {}));
    // The backup does nothing at all here: no message, and the folder 333 is not even created.
    docs.BackupDB(QStringLiteral("exit"), QStringLiteral("BAZA.db"), {}, {});
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.appPath + QStringLiteral("/333")));
}

TEST_F(RowOperations, AQuotedValueSelectsOnlyItsOwnRows) {
    // The placeholder fills the first row; the other two would be caught as well if the value were
    // read as SQL.
    folder.exec(QStringLiteral("INSERT INTO FIRMS (FIRM) VALUES (?), ('ООО Альфа'), ('ООО Бета');"), {kInjected});
    start();
    EXPECT_EQ(docs.RecordIsExist(QStringLiteral("FIRMS"), QStringLiteral("FIRM"), kInjected), 1);
    // Letter case is ignored in the column name and in the value. SQLite's own case folding covers
    // ASCII letters only, so matching Cyrillic text needs more than its built-in comparison.
    EXPECT_EQ(docs.RecordIsExist(QStringLiteral("FIRMS"), QStringLiteral("firm"), QStringLiteral("ооо альфа")), 1);
    // Update and deletion each report the number of rows hit: 1 out of 3.
    EXPECT_EQ(docs.FieldUpdate(QStringLiteral("FIRMS"), QStringLiteral("CAD"), QStringLiteral("7"),
                               QStringLiteral("FIRM"), 0, kInjected),
              1);
    EXPECT_EQ(docs.RecordDeleteByVal(QStringLiteral("FIRMS"), QStringLiteral("FIRM"), kInjected), 1);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT FIRM FROM FIRMS ORDER BY FIRM;")),
              (QStringList{QStringLiteral("ООО Альфа"), QStringLiteral("ООО Бета")}));
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join(u'|').toStdString();
}

TEST_F(RowOperations, UpdatesSelectRowsByIdByValueOrByColumnValuePairs) {
    folder.exec(QStringLiteral("INSERT INTO REGISTRY (REG_ID, FIRM, CODE, NUMB, NAIM) VALUES (1, 'АБВГ', '123456', "
                               "'001', 'a'), (2, 'АБВГ', '123456', '002', 'b'), (3, 'ДЕЖЗ', '123456', '001', 'c');"));
    start();
    // A non-zero id selects by number, and the text argument is left empty.
    EXPECT_EQ(docs.FieldUpdate(QStringLiteral("REGISTRY"), QStringLiteral("NAIM"), QStringLiteral("по id"),
                               QStringLiteral("REG_ID"), 2, {}),
              1);
    // An id of 0 switches to comparing the column with the text. Three rows share the code, so 3
    // are changed, including the row just renamed by id.
    EXPECT_EQ(docs.FieldUpdate(QStringLiteral("REGISTRY"), QStringLiteral("NAIM"), QStringLiteral("по коду"),
                               QStringLiteral("CODE"), 0, QStringLiteral("123456")),
              3);
    // Pairs are joined with AND: row 1 also has NUMB 001, but just row 3 has FIRM ДЕЖЗ too.
    EXPECT_EQ(docs.FieldUpdate(
                  QStringLiteral("REGISTRY"), QStringLiteral("NAIM"), QStringLiteral("пара"),
                  {{QStringLiteral("FIRM"), QStringLiteral("ДЕЖЗ")}, {QStringLiteral("NUMB"), QStringLiteral("001")}}),
              1);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT NAIM FROM REGISTRY ORDER BY REG_ID;")),
              (QStringList{QStringLiteral("по коду"), QStringLiteral("по коду"), QStringLiteral("пара")}));
}

TEST_F(RowOperations, AttrToDBAddsANewValueOnce) {
    start();
    const QString jobs = QStringLiteral("JOBS"), job7 = QStringLiteral("JOB7");
    // An empty value is not stored and returns 0, the same result as for a value already present.
    EXPECT_EQ(docs.AttrToDB(jobs, job7, {}), 0);
    // Quotes and the pattern characters '[', '%' and '*' must compare literally: the same text
    // given again is recognised and adds nothing.
    EXPECT_EQ(docs.AttrToDB(jobs, job7, QStringLiteral("Гл. инж. 'проекта' [%*]")), 1);
    EXPECT_EQ(docs.AttrToDB(jobs, job7, QStringLiteral("Гл. инж. 'проекта' [%*]")), 0);
    // Each column is its own list.
    EXPECT_EQ(docs.AttrToDB(jobs, QStringLiteral("JOB8"), QStringLiteral("Гл. инж. 'проекта' [%*]")), 1);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT COUNT(*) FROM JOBS;")), QStringList{QStringLiteral("2")});
    // A count that cannot be taken is no "present".
    EXPECT_EQ(docs.AttrToDB(jobs, QStringLiteral("JOB5"), QStringLiteral("x")), -1);
}

TEST_F(RowOperations, TextInToDBKeepsOneRowPerOneLineText) {
    vb::setNow(QDateTime(QDate(2024, 11, 4), QTime(9, 5, 7)));
    // Three rows equal but for letter case, with different CAD values that show later which row
    // was kept.
    folder.exec(
        QStringLiteral("INSERT INTO FIRMS (FIRM, CAD) VALUES ('АО Три', '1'), ('ао три', '2'), ('АО Три', '3');"));
    start();
    const QString firms = QStringLiteral("FIRMS"), firm = QStringLiteral("FIRM"), cad = QStringLiteral("CAD");
    // Text that is blank after trimming is refused with -1 and adds no row.
    EXPECT_EQ(docs.TextInToDB(firms, firm, cad, QStringLiteral("  \r\n "), QStringLiteral("1"), {}, {}), -1);
    // Outer spaces are cut and the line break becomes one space, so this is stored as 'ООО "Д'Арт"
    // плюс'. The next call, with that one-line form, therefore finds the same row instead of
    // adding another.
    EXPECT_EQ(docs.TextInToDB(firms, firm, cad, QStringLiteral(" ООО \"Д'Арт\"\r\nплюс "), QStringLiteral("4"),
                              QStringLiteral("PC07"), QStringLiteral("u1")),
              1);
    EXPECT_EQ(docs.TextInToDB(firms, firm, cad, QStringLiteral("ООО \"Д'Арт\" плюс"), QStringLiteral("5"), {}, {}), 1);
    // A text held three times (letter case ignored) keeps its first row, brought up to date.
    EXPECT_EQ(docs.TextInToDB(firms, firm, cad, QStringLiteral("АО Три"), QStringLiteral("9"), {}, {}), 1);
    // Ordering by rowid shows that the first of the three rows survived, with CAD now 9. The
    // second row's CMPU is empty because the later call passed no computer name and overwrote
    // 'PC07'.
    EXPECT_EQ(folder.column(QStringLiteral("SELECT FIRM || '|' || CAD || '|' || CMPU || '|' || NOW FROM FIRMS ORDER "
                                           "BY rowid;")),
              (QStringList{QStringLiteral("АО Три|9||20241104090507"),
                           QStringLiteral("ООО \"Д'Арт\" плюс|5||20241104090507")}));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(RowOperations, ExtractFromFieldListsAColumnDistinctOrWithItsOrder) {
    // The NULL surname must not appear in the results; the repeated 'Б' tells distinct lists from
    // full ones.
    folder.exec(QStringLiteral("INSERT INTO USERS (LOGIN, LAST_NAME, DEPARTMENT) VALUES ('b', 'Б', 'О1'), ('a', 'А', "
                               "'О1'), ('c', 'Б', 'О2'), ('d', NULL, 'О1');"));
    start();
    const QString users = QStringLiteral("USERS"), last = QStringLiteral("LAST_NAME");
    // Without an order column the values are distinct. Below, with LOGIN as order and true as the
    // last argument, repeats stay: logins a, b, c give А, Б, Б.
    EXPECT_EQ(docs.ExtractFromField(users, last, {}, {}, {}, false), (QStringList{"А", "Б"}));
    EXPECT_EQ(docs.ExtractFromField(users, last, QStringLiteral("LOGIN"), {}, {}, true), (QStringList{"А", "Б", "Б"}));
    EXPECT_EQ(docs.ExtractFromField(users, last, {}, QStringLiteral("DEPARTMENT"), QStringLiteral("О1"), false),
              (QStringList{"А", "Б"}));
    // A filter that matches nothing gives one empty string, so callers cannot take a list size of
    // 1 as proof of a match.
    EXPECT_EQ(docs.ExtractFromField(users, last, {}, QStringLiteral("DEPARTMENT"), QStringLiteral("О'9"), false),
              QStringList{QString()});
    // Searching for an empty text gives -1, the same as not found.
    EXPECT_EQ(docs.IDFromDB(QStringLiteral("NAIMS"), QStringLiteral("NAIM_ID"), QStringLiteral("NAIM"), {}), -1);
}

TEST_F(RowOperations, SchemaChangesTakePlainNamesAndListedTypes) {
    start();
    const QString jobs = QStringLiteral("JOBS");
    // With an empty type this just asks, ignoring letter case. The next call shows that asking for
    // a missing column does not add it; naming a type does, and then returns true.
    EXPECT_TRUE(docs.ColumnIsExist(jobs, QStringLiteral("job4"), {}));
    EXPECT_FALSE(docs.ColumnIsExist(jobs, QStringLiteral("JOB5"), {}));
    EXPECT_TRUE(docs.ColumnIsExist(jobs, QStringLiteral("JOB5"), QStringLiteral("CHAR(50)")));
    EXPECT_TRUE(docs.ColumnAdd(jobs, QStringLiteral("JOB6 TEXT")));
    // An unknown table gives false without a message, as the check on boxes at the end confirms.
    EXPECT_FALSE(docs.ColumnAdd(QStringLiteral("NO_TABLE"), QStringLiteral("A TEXT")));
    // Columns made at run time serve like the schema's own.
    EXPECT_EQ(docs.AttrToDB(jobs, QStringLiteral("JOB6"), QStringLiteral("Инженер")), 1);

    EXPECT_TRUE(docs.CreateTable(QStringLiteral("STORES"), QStringLiteral("STOR_ID INTEGER, NAME TEXT(40)"),
                                 QStringLiteral("STOR_ID")));
    // The name differs from STORES in letter case alone, so it counts as existing: the result is
    // false, and silent.
    EXPECT_FALSE(docs.CreateTable(QStringLiteral("stores"), QStringLiteral("A TEXT"), QStringLiteral("A")));
    // False here means that the table has no rows; after the insert the same call gives true.
    EXPECT_FALSE(docs.RecordsIsExist(QStringLiteral("STORES")));
    folder.exec(QStringLiteral("INSERT INTO STORES VALUES (1, 'a');"));
    EXPECT_TRUE(docs.RecordsIsExist(QStringLiteral("STORES")));
    EXPECT_EQ(docs.RecordIsDelete(QStringLiteral("STORES"), QStringLiteral("STOR_ID"), 1), 1);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join(u'|').toStdString();
}

TEST_F(RowOperations, BackupCopiesTheDatabaseUnderTheTimeUserAndOccasion) {
    vb::setNow(QDateTime(QDate(2024, 11, 4), QTime(10, 15, 30)));
    const QString data = folder.root.path() + QStringLiteral("/DATA");
    // Moves the database into its own folder before anything is opened by docs. dbPath must
    // follow, since the seeding and start() work from it. The copies are then expected in 333
    // beside the moved file.
    QDir().mkpath(data);
    QFile::rename(folder.dbPath, data + QStringLiteral("/BAZA.db"));
    folder.dbPath = data + QStringLiteral("/BAZA.db");
    folder.exec(QStringLiteral("INSERT INTO FIRMS (FIRM) VALUES ('копия');"));

    // Called before start(): nothing is copied and no message appears.
    docs.BackupDB(QStringLiteral("exit"), QStringLiteral("BAZA.db"), QStringLiteral("U1"), QStringLiteral("pc07"));
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/333"))); // no connection yet

    start();
    // The computer name is put in capitals in the file name: 'pc07' becomes 'PC07'.
    docs.BackupDB(QStringLiteral("exit"), QStringLiteral("BAZA.db"), QStringLiteral("U1"), QStringLiteral("pc07"));
    // Without a computer name the user is left out too, so the name holds just the time and the
    // occasion.
    docs.BackupDB(QStringLiteral("start"), QStringLiteral("BAZA.db"), QStringLiteral("U1"), {});
    EXPECT_EQ(QDir(data + QStringLiteral("/333")).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("BAZA_2024.11.04_10.15.30_U1_PC07_exit.db"),
                           QStringLiteral("BAZA_2024.11.04_10.15.30_start.db")}));
    // A second DbFolder pointed at the copy reads it as a database, which proves more than the
    // presence of a file: the seeded row has to be in it.
    DbFolder copy;
    copy.dbPath = data + QStringLiteral("/333/BAZA_2024.11.04_10.15.30_start.db");
    EXPECT_EQ(copy.column(QStringLiteral("SELECT FIRM FROM FIRMS;")), QStringList{QStringLiteral("копия")});
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// Name parts holding separators stay inside the name: the copy never leaves the backup folder.
TEST_F(RowOperations, BackupNamePartsStayInTheBackupFolder) {
    vb::setNow(QDateTime(QDate(2024, 11, 4), QTime(10, 15, 30)));
    start();
    docs.BackupDB(QStringLiteral("../x"), QStringLiteral("BAZA.db"), QStringLiteral("../../U1"),
                  QStringLiteral("pc\\07"));
    // Each slash or backslash becomes '_' while dots stay: '../../U1' gives '.._.._U1', 'pc\07'
    // gives 'PC_07' and '../x' gives '.._x'.
    EXPECT_EQ(QDir(folder.appPath + QStringLiteral("/333")).entryList(QDir::Files),
              QStringList{QStringLiteral("BAZA_2024.11.04_10.15.30_.._.._U1_PC_07_.._x.db")});
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(RowOperations, AFailedBackupIsReported) {
    start();
    // A plain file takes the folder's name, so the folder cannot be created.
    QFile blocker(folder.appPath + QStringLiteral("/333"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    docs.BackupDB(QStringLiteral("exit"), QStringLiteral("BAZA.db"), {}, {});
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("Папка для создания резервной копии БД недоступна")});

    // The blocker has to go, or the next call would fail on the folder again and never reach the
    // missing source file.
    QFile::remove(blocker.fileName());
    boxes.shown.clear();
    docs.BackupDB(QStringLiteral("exit"), QStringLiteral("NONE.db"), {}, {});
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].prompt.startsWith(QStringLiteral("BackupDB: ")));
    // The failed copy leaves no file behind, not even an empty one.
    EXPECT_TRUE(QDir(folder.appPath + QStringLiteral("/333")).isEmpty());

    // A full disk: the box names the copy and the reason, and no part of it stays.
    vb::setNow(QDateTime(QDate(2024, 11, 4), QTime(10, 15, 30)));
    boxes.shown.clear();
    {
        // Limits file size to 4096 bytes, less than the copy needs, so writing breaks off midway.
        // The inner block ends the limit before the checks run.
        testing_support::FileSizeLimit full(4096);
        docs.BackupDB(QStringLiteral("exit"), QStringLiteral("BAZA.db"), {}, {});
    }
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("BackupDB: Не удалось записать файл ") + folder.appPath +
                                           QStringLiteral("/333/BAZA_2024.11.04_10.15.30_exit.db: файл больше, чем "
                                                          "позволено")});
    EXPECT_EQ(testing_support::folderEntries(folder.appPath + QStringLiteral("/333")), QStringList());
}

} // namespace
