#include "DesiDocTest.h"
#include "model/clsAttDoc.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");
using F = clsAttDoc;

class ComputerSettings : public DesiDocTest {
protected:
    QStringList setts(const QString& columns) {
        return folder.column(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM SETTS ORDER BY rowid;"));
    }
};

TEST_F(ComputerSettings, EmptyFieldsTakeTheComputersDefaults) {
    folder.exec(QStringLiteral("INSERT INTO SETTS (CMPU, DESI, CHEC, NAIM, LITE, ICUS, ATOP) VALUES "
                               "('PC07', 'Иванов', 'Петров', 'Плата' || char(13) || char(10) || 'управления', "
                               "'А,1:Б', 'Г', NULL);"));
    start();
    clsAttDoc set;
    set.let(F::aDesi, QStringLiteral("Сидоров"));
    set.let(F::aLit3, QStringLiteral("В"));
    set.let(F::aAtop, QStringLiteral("свой"));
    docs.AttribsGetByDefault(set, QStringLiteral("PC07"), false);
    EXPECT_EQ(set.get(F::aDesi), QStringLiteral("Сидоров"));
    EXPECT_EQ(set.get(F::aChec), QStringLiteral("Петров"));
    EXPECT_EQ(set.get(F::aNaim), QStringLiteral("Плата") + CRLF + QStringLiteral("управления"));
    EXPECT_EQ((QStringList{set.get(F::aLit1), set.get(F::aLit2), set.get(F::aLit3)}), (QStringList{"А1", "Б", "В"}));
    EXPECT_EQ(set.get(F::aIcus), QStringLiteral("Г"));
    EXPECT_EQ(set.get(F::aAtop), QStringLiteral("свой"));

    clsAttDoc kvem;
    docs.AttribsGetByDefault(kvem, QStringLiteral("PC07"), true);
    EXPECT_EQ(kvem.get(F::aIcus), QStringLiteral("В"));

    // A new computer gets its row and nothing else.
    clsAttDoc fresh;
    docs.AttribsGetByDefault(fresh, QStringLiteral("PC'08"), true);
    EXPECT_EQ(fresh.get(F::aIcus), QString());
    docs.AttribsGetByDefault(fresh, {}, true);
    EXPECT_EQ(setts(QStringLiteral("CMPU")), (QStringList{"PC07", "PC'08"}));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ComputerSettings, ColumnNamesMatchExactlyAndFailuresCloseTheConnection) {
    folder.exec(QStringLiteral("ALTER TABLE SETTS DROP COLUMN DESI;"));
    folder.exec(QStringLiteral("ALTER TABLE SETTS ADD desi TEXT;"));
    folder.exec(QStringLiteral("INSERT INTO SETTS (CMPU, desi, PERV) VALUES ('PC', 'Иванов', 'АБВГ.1');"));
    start();
    clsAttDoc set;
    docs.AttribsGetByDefault(set, QStringLiteral("PC"), false);
    EXPECT_EQ(set.get(F::aDesi), QString()); // letter case counts
    EXPECT_EQ(set.get(F::aPerv), QStringLiteral("АБВГ.1"));
    // Two rows of one computer: nothing is loaded or written.
    folder.exec(QStringLiteral("INSERT INTO SETTS (CMPU, PERV) VALUES ('PC', 'другое');"));
    clsAttDoc twice;
    docs.AttribsGetByDefault(twice, QStringLiteral("PC"), false);
    EXPECT_EQ(twice.get(F::aPerv), QString());
    EXPECT_EQ(docs.AttribSetByDefault(QStringLiteral("PERV"), QStringLiteral("x"), QStringLiteral("PC")), -1);
    // The connection the call opened is closed on the failure path as well.
    folder.exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON SETTS BEGIN SELECT RAISE(ABORT, 'отказ'); END;"));
    EXPECT_THROW(docs.AttribsGetByDefault(set, QStringLiteral("PC9"), false), vb::Error);
    bool bConn = false;
    QString fn, ffn;
    EXPECT_TRUE(docs.ConnIsExist(bConn, fn, ffn));
    EXPECT_TRUE(bConn);
    docs.ConnEnd(bConn);
}

TEST_F(ComputerSettings, SettingsAreStoredAndReadPerComputer) {
    start();
    EXPECT_EQ(docs.SaveSettingDB(QStringLiteral("OBOZ"), QStringLiteral("АБВГ'1"), QStringLiteral("PC1")), 1);
    EXPECT_EQ(docs.SaveSettingDB(QStringLiteral("OBOZ"), QStringLiteral("АБВГ'2"), QStringLiteral("PC1")), 1);
    EXPECT_EQ(docs.AttribSetByDefault(QStringLiteral("DESI"), QStringLiteral("Иванов"), QStringLiteral("PC2")), 1);
    EXPECT_EQ(docs.AttribSetByDefault(QStringLiteral("DESI"), QStringLiteral("Петров"), QStringLiteral("PC2")), 1);
    EXPECT_EQ(setts(QStringLiteral("CMPU || '|' || IFNULL(OBOZ, '') || '|' || IFNULL(DESI, '')")),
              (QStringList{"PC1|АБВГ'2|", "PC2||Петров"}));
    EXPECT_EQ(docs.GetSettingDB(QStringLiteral("oboz"), QStringLiteral("PC1")), QStringLiteral("АБВГ'2"));
    EXPECT_EQ(docs.GetSettingDB(QStringLiteral("OBOZ"), QStringLiteral("PC2")), QString());
    EXPECT_EQ(docs.GetSettingDB(QStringLiteral("OBOZ"), QStringLiteral("PC3")), QString());
    EXPECT_EQ(setts(QStringLiteral("COUNT(*)")), QStringList{"2"});
    EXPECT_TRUE(boxes.shown.isEmpty());

    EXPECT_EQ(docs.SaveSettingDB(QStringLiteral("NO_COLUMN"), QStringLiteral("x"), QStringLiteral("PC4")), -1);
    EXPECT_EQ(docs.GetSettingDB(QStringLiteral("NO_COLUMN"), QStringLiteral("PC1")), QString());
    EXPECT_EQ(docs.AttribSetByDefault(QStringLiteral("NO_COLUMN"), QStringLiteral("x"), QStringLiteral("PC4")), -1);
    EXPECT_EQ(boxes.prompts(),
              (QStringList{QStringLiteral("SaveSettingDB: Недопустимое имя столбца: NO_COLUMN") + CRLF +
                               QStringLiteral("sSQL1 = UPDATE SETTS SET NO_COLUMN=? WHERE CMPU=?;"),
                           QStringLiteral("GetSettingDB: Недопустимое имя столбца: NO_COLUMN") + CRLF +
                               QStringLiteral("sSQL = SELECT NO_COLUMN FROM SETTS WHERE CMPU=?;"),
                           QStringLiteral("AttribSetByDefault: Недопустимое имя столбца: NO_COLUMN") + CRLF +
                               QStringLiteral("sSQL = UPDATE SETTS SET NO_COLUMN=? WHERE CMPU=?;")}));
    // Nothing of a refused store stays, the new computer's row included.
    EXPECT_EQ(setts(QStringLiteral("COUNT(*)")), QStringList{"2"});
}

class UsersAndMessages : public DesiDocTest {};

TEST_F(UsersAndMessages, WorkersAndAdministratorsAreReadAndKept) {
    folder.exec(
        QStringLiteral("INSERT INTO USERS (LOGIN, LAST_NAME, DEPARTMENT, WORKER, ZELT_ADMIN) VALUES "
                       "('ivanov', 'Иванов', ' О1 ', 1, 0), ('petrov', 'Петров', 'О2', -1, 1), "
                       "('petrov2', 'Петров', 'О2', 1, 0), ('x', '', '', 1, 0), ('sid', 'Сидоров', '', 0, 1);"));
    start();
    EXPECT_EQ(docs.ExtractWorkers(), (QStringList{"Иванов", "Петров"}));
    EXPECT_EQ(docs.AdminsFromDB(QStringLiteral("ZELT_ADMIN")), (QStringList{"petrov", "sid"}));
    EXPECT_EQ(docs.AdminsFromDB({}), QStringList{QString()});

    const QStringList wanted{QStringLiteral("IVANOV"), QString(), QStringLiteral("o'brien")};
    EXPECT_EQ(docs.AdminsToDB(wanted, QStringLiteral("ZELT_ADMIN"), QStringLiteral("PC"), QStringLiteral("u1")),
              (QStringList{"ivanov", "o'brien"}));
    EXPECT_EQ(wanted[2], QStringLiteral("o'brien"));
    EXPECT_EQ(
        folder.column(QStringLiteral("SELECT LOGIN || '|' || ZELT_ADMIN || '|' || CMPU || '|' || USR || '|' || "
                                     "length(NOW) FROM USERS WHERE LOGIN IN ('sid', 'o''brien') ORDER BY LOGIN;")),
        (QStringList{"o'brien|1|PC|u1|14", "sid|0|PC|u1|14"}));
    EXPECT_TRUE(docs.AdminsToDB(wanted, QStringLiteral("ZELT_ADMIN=1 --"), {}, {}).isEmpty());
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("AdminsToDB: Недопустимое имя столбца: ZELT_ADMIN=1 --")});
}

TEST_F(UsersAndMessages, WithoutTheWorkerColumnNoWorkerIsListed) {
    folder.exec(QStringLiteral("ALTER TABLE USERS DROP COLUMN WORKER;"));
    folder.exec(QStringLiteral("INSERT INTO USERS (LOGIN, LAST_NAME) VALUES ('a', 'А');"));
    start();
    EXPECT_EQ(docs.ExtractWorkers(), QStringList{QString()});
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(UsersAndMessages, LoginsTranslateToSurnamesAndBack) {
    start();
    QString group = QStringLiteral("keep");
    EXPECT_EQ(docs.LoginToSurname(QStringLiteral("ivanov"), group), QStringLiteral("ivanov"));
    EXPECT_EQ(docs.SurnameToLogin(QStringLiteral("Иванов")), QStringLiteral("Иванов"));
    EXPECT_EQ(rowCount(docs.LoginAndSurname()), 0);
    EXPECT_EQ(docs.LoginToSurname(QStringLiteral("  "), group), QStringLiteral("  "));
    EXPECT_EQ(group, QString());

    folder.exec(QStringLiteral("INSERT INTO USERS (LOGIN, LAST_NAME, DEPARTMENT) VALUES ('ivanov', 'Иванов', ' О1 '), "
                               "('b', 'Петров', 'О2'), ('a', 'Петров', 'О3'), (NULL, 'Никто', '');"));
    EXPECT_EQ(rowCount(docs.LoginAndSurname()), 3);
    group = QStringLiteral("keep");
    EXPECT_EQ(docs.LoginToSurname(QStringLiteral(" IVANOV "), group), QStringLiteral(" Иванов "));
    EXPECT_EQ(group, QStringLiteral("О1"));
    group = QStringLiteral("keep");
    EXPECT_EQ(docs.LoginToSurname(QStringLiteral("nobody"), group), QStringLiteral("nobody"));
    EXPECT_EQ(group, QStringLiteral("keep"));
    EXPECT_EQ(docs.SurnameToLogin(QStringLiteral("петров")), QStringLiteral("a"));
}

TEST_F(UsersAndMessages, MessagesArePostedAndRemovedPerApplicationAndUser) {
    start();
    EXPECT_EQ(docs.AppMessageToDB(QStringLiteral("App'1"), QStringLiteral("Сообщение 'в кавычках'"),
                                  QStringLiteral("PC1"), QStringLiteral("u1")),
              1);
    EXPECT_EQ(docs.AppMessageToDB(QStringLiteral("App'1"), QStringLiteral("Второе"), QStringLiteral("PC2"),
                                  QStringLiteral("u1")),
              1);
    EXPECT_EQ(docs.AppMessageToDB(QStringLiteral("App'1"), QStringLiteral("Чужое"), QStringLiteral("PC1"),
                                  QStringLiteral("u2")),
              1);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT MESS FROM APP_MESS WHERE rowid=1;")),
              QStringList{"Сообщение 'в кавычках'"});
    EXPECT_EQ(docs.AppMessageDelDB(QStringLiteral("App'1"), QStringLiteral("PC9"), QStringLiteral("u1")), 2);
    EXPECT_EQ(docs.AppMessageDelDB(QStringLiteral("App' OR '1'='1"), {}, QStringLiteral("u2")), 0);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT MESS FROM APP_MESS;")), QStringList{"Чужое"});
}

} // namespace
