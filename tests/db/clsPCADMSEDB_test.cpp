#include "DbTestSupport.h"
#include "db/clsPCADMSEDB.h"
#include "platform/vb/VbClock.h"

#include <QFileDevice>
#include <QFileInfo>
#include <tuple>

namespace {

const QString CRLF = QStringLiteral("\r\n");

class ComponentLibrary : public DbTest {
protected:
    ComponentLibrary() {
        lib.ThisAppPath(folder.appPath);
        vb::setNow(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 0)));
    }
    ~ComponentLibrary() override {
        vb::resetNow();
        clsPCADMSEDB::dbPanel = nullptr;
        clsPCADMSEDB::inputBox = nullptr;
    }

    bool isOpen() {
        bool bConn = false;
        QString fn, ffn;
        lib.ConnIsExist(bConn, fn, ffn, false);
        const bool wasOpen = !bConn;
        lib.ConnEnd(bConn, false);
        return wasOpen;
    }

    DbFolder folder;
    clsPCADMSEDB lib;
};

TEST_F(ComponentLibrary, NestedOperationsShareTheConnectionAndOnlyTheOpenerClosesIt) {
    QStringList panel;
    clsPCADMSEDB::dbPanel = [&](bool connected, const std::optional<QString>& tooltip) {
        panel << QStringLiteral("%1 %2").arg(connected ? "conn" : "not_conn", tooltip.value_or(QStringLiteral("-")));
    };
    bool bConn = false;
    QString fnDB, ffnDB;
    ASSERT_TRUE(lib.ConnIsExist(bConn, fnDB, ffnDB, true));
    EXPECT_TRUE(bConn);
    EXPECT_EQ(fnDB, QStringLiteral("BAZA.db"));

    EXPECT_EQ(lib.NameToDB(QStringLiteral("Резистор")), 1); // runs RecordsCount and the names reload inside
    bool innerConn = true;
    EXPECT_TRUE(lib.ConnIsExist(innerConn, fnDB, ffnDB, true));
    EXPECT_FALSE(innerConn);
    lib.ConnEnd(innerConn, true);
    EXPECT_TRUE(isOpen());

    lib.ConnEnd(bConn, true);
    EXPECT_FALSE(bConn);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(panel, (QStringList{QStringLiteral("conn ") + folder.dbPath, QStringLiteral("not_conn -")}));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ComponentLibrary, NamesWithApostropheAndOtherLetterCaseAreStoredOnceAsWritten) {
    const QString name = QStringLiteral("Гальванометр д'Арсонваля");
    EXPECT_EQ(lib.NameToDB(name), 1);
    EXPECT_EQ(lib.NameToDB(name), -1);
    EXPECT_EQ(lib.NameToDB(QStringLiteral("ГАЛЬВАНОМЕТР Д'АРСОНВАЛЯ")), -1);
    EXPECT_EQ(
        lib.RecordsCount(QStringLiteral("NAIMS"), QStringLiteral("NAIM"), QStringLiteral("гальванометр д'арсонваля")),
        1);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT NAIM FROM NAIMS;")), QStringList{name});
    EXPECT_EQ(lib.NamesFromDB(), QStringList{name});
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ComponentLibrary, EmptyNamesTableGivesNoNames) {
    lib.ExtractFromNAIMS(false);
    lib.ExtractFromDOCUMS(false);
    EXPECT_TRUE(lib.NamesFromDB().isEmpty());
    EXPECT_TRUE(lib.DocumsFromDB().isEmpty());
}

TEST_F(ComponentLibrary, NameFromNaimTakesTheLongestKnownRunOfLeadingWords) {
    folder.exec(QStringLiteral("INSERT INTO NAIMS (NAIM, NAIMS, SECT_VP) VALUES ('Резистор', 'Резисторы', 'A'), "
                               "('Резистор переменный', 'Резисторы переменные', 'B'), ('Микросхема', '', '');"));
    lib.ExtractFromNAIMS(false);
    struct Case {
        const char* naim;
        const char* name;
        const char* section;
    };
    const Case cases[] = {
        {"Резистор переменный СП3-19а", "Резистор переменный", "B"},
        {"Резистор С2-33", "Резистор", "A"},
        {"резистор С2-33", "Резистор", "A"},
        {"РЕЗИСТОР  переменный", "Резистор", "A"}, // two blanks: an empty word breaks the run
        {"Микросхема 1533ЛА3", "Микросхема", ""},
        {"Дроссель ДМ-0,1", "Дроссель", "unchanged"},
        {"", "", "unchanged"},
    };
    for (const Case& c : cases) {
        QString section = QStringLiteral("unchanged");
        EXPECT_EQ(lib.NameFromNaim(QString::fromUtf8(c.naim), section), QString::fromUtf8(c.name)) << c.naim;
        EXPECT_EQ(section, QString::fromUtf8(c.section)) << c.naim;
    }
}

TEST_F(ComponentLibrary, DocumentsAreAddedOnceWithTheirMessages) {
    EXPECT_EQ(lib.DocumToDB(QStringLiteral("ОЖ0.467.093 ТУ")), 1);
    EXPECT_EQ(lib.DocumsFromDB(), QStringList{QStringLiteral("ОЖ0.467.093 ТУ")});
    EXPECT_EQ(lib.DocumToDB(QStringLiteral("ож0.467.093 ту")), -1);
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("Документ уже имеется в базе данных")});
}

TEST_F(ComponentLibrary, SectionForAKnownNameUpdatesTableAndCache) {
    folder.exec(QStringLiteral("INSERT INTO NAIMS (NAIM, NAIMS) VALUES ('Катушка д''индуктивности', 'Катушки');"));
    lib.ExtractFromNAIMS(false);
    EXPECT_TRUE(lib.SectVPToDB(QStringLiteral("Дроссели"), QStringLiteral("Катушка д'индуктивности")));
    QString section;
    lib.NameFromNaim(QStringLiteral("Катушка д'индуктивности 10 мкГн"), section);
    EXPECT_EQ(section, QStringLiteral("Дроссели"));
    EXPECT_EQ(folder.column(QStringLiteral("SELECT SECT_VP FROM NAIMS;")), QStringList{QStringLiteral("Дроссели")});
}

TEST_F(ComponentLibrary, SectionForAnUnknownNameAsksForThePlural) {
    QStringList asked;
    std::optional<QString> answer = QStringLiteral("  ");
    clsPCADMSEDB::inputBox = [&](const QString& prompt, const QString& title, const QString& offered) {
        asked << prompt << title << offered;
        return answer;
    };
    EXPECT_FALSE(lib.SectVPToDB(QStringLiteral("Дроссели"), QStringLiteral("Дроссель")));
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Название \"Дроссель\"") + CRLF +
                                      QStringLiteral("в базе даных (БД) отсутствует") + CRLF +
                                      QStringLiteral("Для добавления названия в БД") + CRLF +
                                      QStringLiteral("укажите его во множественном числе"),
                                  QStringLiteral("Добавление названия в базу данных"), QStringLiteral("Дроссели")}));
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("Раздел ВП не назначен") + CRLF + CRLF +
                                           QStringLiteral("sSQL = UPDATE NAIMS SET SECT_VP =? WHERE NAIM =?;")});
    EXPECT_TRUE(folder.column(QStringLiteral("SELECT NAIM FROM NAIMS;")).isEmpty());

    answer = QStringLiteral(" Дроссели ");
    EXPECT_TRUE(lib.SectVPToDB(QStringLiteral("Дроссели"), QStringLiteral("Дроссель")));
    EXPECT_EQ(folder.column(QStringLiteral("SELECT NAIM || '|' || NAIMS || '|' || SECT_VP FROM NAIMS;")),
              QStringList{QStringLiteral("Дроссель|Дроссели|Дроссели")});
    EXPECT_EQ(lib.NamesFromDB(), QStringList{QStringLiteral("Дроссель")});
}

class SectionList : public ComponentLibrary {
protected:
    SectionList() {
        folder.exec(QStringLiteral("DELETE FROM PRCHGRS;"));
        folder.exec(QStringLiteral("INSERT INTO PRCHGRS (PRCHGR, PRCHGR_ORDER) VALUES ('Резисторы', '0000'), "
                                   "('Конденсаторы', '0001'), ('Микросхемы', '0002');"));
        folder.exec(QStringLiteral("INSERT INTO NAIMS (NAIM, NAIMS, SECT_VP) VALUES ('Конденсатор', 'Конденсаторы', "
                                   "'Конденсаторы');"));
    }
    QStringList stored() {
        return folder.column(
            QStringLiteral("SELECT PRCHGR_ORDER || ' ' || PRCHGR FROM PRCHGRS ORDER BY PRCHGR_ORDER, PRCHGR;"));
    }
};

TEST_F(SectionList, DeletedSectionsGoAndTheRestAreRenumbered) {
    // The deleted section stands first after the user's reordering, away from its stored place.
    lib.SectVPUpdate({QStringLiteral("     Конденсаторы"), QStringLiteral("Микросхемы"), QStringLiteral("Резисторы"),
                      QStringLiteral("Реле")});
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("0000 Микросхемы"), QStringLiteral("0001 Резисторы"),
                                     QStringLiteral("0002 Реле")}));
    EXPECT_EQ(folder.column(QStringLiteral("SELECT SECT_VP FROM NAIMS;")), QStringList{QString()});
    EXPECT_EQ(lib.ExtractFromField(QStringLiteral("PRCHGRS"), QStringLiteral("PRCHGR"), {},
                                   QStringLiteral("PRCHGR_ORDER"), false),
              (QStringList{QStringLiteral("Микросхемы"), QStringLiteral("Резисторы"), QStringLiteral("Реле")}));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(SectionList, AFailingStatementLeavesTheListAsItWas) {
    const QStringList before = stored();
    folder.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON PRCHGRS BEGIN SELECT RAISE(ABORT, "
                               "'refused'); END;"));
    lib.SectVPUpdate({QStringLiteral("Микросхемы"), QStringLiteral("     Конденсаторы"), QStringLiteral("Резисторы"),
                      QStringLiteral("Реле")});
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT SECT_VP FROM NAIMS;")), QStringList{QStringLiteral("Конденсаторы")});
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].prompt.startsWith(QStringLiteral("SectVPEdit: ")));
    EXPECT_TRUE(boxes.shown[0].prompt.endsWith(
        QStringLiteral("sSQL = INSERT INTO PRCHGRS (PRCHGR_ORDER,PRCHGR) VALUES (?,?);")));
}

TEST_F(ComponentLibrary, ExtractFromFieldGivesOneEmptyTextForNoValues) {
    EXPECT_EQ(lib.ExtractFromField(QStringLiteral("USERS"), QStringLiteral("LOGIN"), {}, {}, false),
              QStringList{QString()});
    EXPECT_EQ(lib.ExtractFromField(QStringLiteral("USERS"), QStringLiteral("LOGIN; DROP TABLE USERS"), {}, {}, false),
              QStringList());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].prompt.startsWith(QStringLiteral("ExtractFromField: ")));
}

TEST_F(ComponentLibrary, AdministratorsMatchLoginsIgnoringCaseAndOldTrueValues) {
    EXPECT_EQ(lib.AdminsFromDB(), QStringList{QString()});
    folder.exec(QStringLiteral("INSERT INTO USERS (LOGIN, ZELT_ADMIN) VALUES ('ivanov', 0), ('sidorov', -1);"));
    EXPECT_EQ(lib.AdminsFromDB(), QStringList{QStringLiteral("sidorov")});

    const QStringList stored = lib.AdminsToDB({QStringLiteral("IVANOV"), QString(), QStringLiteral("o'neill")},
                                              QStringLiteral("PC-7"), QStringLiteral("admin"));
    EXPECT_EQ(stored, (QStringList{QStringLiteral("ivanov"), QStringLiteral("o'neill")}));
    EXPECT_EQ(folder.column(QStringLiteral("SELECT LOGIN || ' ' || ZELT_ADMIN || ' ' || CMPU || ' ' || USR || ' ' "
                                           "|| NOW FROM USERS ORDER BY LOGIN;")),
              (QStringList{QStringLiteral("ivanov 1 PC-7 admin 05.03.2024 9:07:00"),
                           QStringLiteral("o'neill 1 PC-7 admin 05.03.2024 9:07:00"),
                           QStringLiteral("sidorov 0 PC-7 admin 05.03.2024 9:07:00")}));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ComponentLibrary, CardsAndPropertiesByComponentKind) {
    const CardsTable cards = lib.ArrayCards();
    ASSERT_FALSE(cards.isEmpty());
    EXPECT_EQ(cards[0].size(), 34);
    EXPECT_EQ(cards[0][0], QStringLiteral("1"));
    EXPECT_EQ(cards[0][32], QStringLiteral("3"));
    EXPECT_EQ(cards[3][32], QStringLiteral("6"));
    EXPECT_EQ(cards[3][1], QStringLiteral("Напряжение питания, В"));
    EXPECT_EQ(cards[3][33], QStringLiteral("Карта рабочих режимов микросхем интегральных цифровых"));

    EXPECT_EQ(lib.ArrayProperties(false), PropertiesTable{QStringList(34, QString())});

    const QString pc = QStringLiteral("PC"), user = QStringLiteral("u");
    EXPECT_EQ(lib.FailureRateUpdate(QStringLiteral("r 12 a"), QStringLiteral("0,05"), pc, user), 1);
    EXPECT_EQ(lib.CardNumberUpdate(QStringLiteral("R12a"), QStringLiteral("1"), pc, user), 1);
    EXPECT_EQ(lib.PropNtdUpdate(QStringLiteral("R12A"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("70"),
                                pc, user),
              1);
    EXPECT_EQ(lib.ArrayProperties(false)[0][3], QStringLiteral("70"));

    EXPECT_EQ(lib.CardNumberUpdate(QStringLiteral("r12a"), QStringLiteral("2"), pc, user), 1);
    PropertiesTable properties = lib.ArrayProperties(false);
    ASSERT_EQ(properties.size(), 1);
    EXPECT_EQ(properties[0][0], QStringLiteral("R12A"));
    EXPECT_EQ(properties[0][3], QString()); // a new card empties the values
    EXPECT_EQ(properties[0][32], QStringLiteral("2"));
    EXPECT_EQ(properties[0][33], QStringLiteral("0,05"));

    // A value for another card number adds a row under that card number.
    EXPECT_EQ(lib.PropNtdUpdate(QStringLiteral("R12A"), QStringLiteral("1"), QStringLiteral("31"),
                                QStringLiteral("д'5"), pc, user),
              1);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT COMPONENT || '|' || IFNULL(CARD_NUMB, 'NULL') || '|' || "
                                           "IFNULL(\"31\", '') FROM PCBFRS ORDER BY CARD_NUMB;")),
              (QStringList{QStringLiteral("R12A|1|д'5"), QStringLiteral("R12A|2|")}));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ComponentLibrary, AWriteOfSeveralStatementsIsStoredWholeOrNotAtAll) {
    folder.exec(QStringLiteral("INSERT INTO USERS (LOGIN, ZELT_ADMIN) VALUES ('ivanov', 1);"));
    struct Case {
        const char* trigger; // refuses the statement that comes after the first write
        std::function<void(clsPCADMSEDB&)> operation;
        const char* member;
        const char* stored; // the table as it was before
        QStringList before;
    };
    const Case cases[] = {
        {"BEFORE UPDATE ON PCBFRS",
         [](clsPCADMSEDB& l) { EXPECT_EQ(l.FailureRateUpdate(QStringLiteral("R1"), QStringLiteral("5"), {}, {}), -1); },
         "FailureRateUpdate: ",
         "SELECT COMPONENT FROM PCBFRS;",
         {}},
        {"BEFORE UPDATE ON PCBFRS",
         [](clsPCADMSEDB& l) { EXPECT_EQ(l.CardNumberUpdate(QStringLiteral("R1"), QStringLiteral("2"), {}, {}), -1); },
         "CardNumberUpdate: ",
         "SELECT COMPONENT FROM PCBFRS;",
         {}},
        {"BEFORE INSERT ON USERS",
         [](clsPCADMSEDB& l) { EXPECT_EQ(l.AdminsToDB({QStringLiteral("petrov")}, {}, {}), QStringList()); },
         "AdminsToDB: ",
         "SELECT LOGIN || ' ' || ZELT_ADMIN FROM USERS;",
         {QStringLiteral("ivanov 1")}},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        folder.exec(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                        .arg(QLatin1String(c.trigger)));
        c.operation(lib);
        EXPECT_EQ(folder.column(QString::fromUtf8(c.stored)), c.before) << c.member;
        ASSERT_EQ(boxes.shown.size(), 1) << c.member;
        EXPECT_TRUE(boxes.shown[0].prompt.startsWith(QString::fromUtf8(c.member))) << c.member;
        EXPECT_FALSE(isOpen()) << c.member;
        folder.exec(QStringLiteral("DROP TRIGGER refuse;"));
    }
}

TEST_F(ComponentLibrary, ComponentKindWithApostropheIsFoundAgain) {
    EXPECT_EQ(lib.FailureRateUpdate(QStringLiteral("d'r 1"), QStringLiteral("1"), {}, {}), 1);
    EXPECT_EQ(lib.FailureRateUpdate(QStringLiteral("D'R1"), QStringLiteral("2"), {}, {}), 1);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT COMPONENT || ' ' || FR FROM PCBFRS;")),
              QStringList{QStringLiteral("D'R1 2")});
}

TEST_F(ComponentLibrary, ParameterNumbersOutsideTheCardAreRefused) {
    for (const char* number : {"0", "32", "01", "1 OR 1=1"}) {
        EXPECT_EQ(lib.PropNtdUpdate(QStringLiteral("R1"), QStringLiteral("1"), QString::fromUtf8(number),
                                    QStringLiteral("x"), {}, {}),
                  -1)
            << number;
    }
    ASSERT_EQ(boxes.shown.size(), 4);
    EXPECT_TRUE(boxes.shown[0].prompt.startsWith(QStringLiteral("CardNtdUpdate: ")));
    EXPECT_TRUE(folder.column(QStringLiteral("SELECT COMPONENT FROM PCBFRS;")).isEmpty());
}

TEST_F(ComponentLibrary, DesignatorLettersAndComponentTypes) {
    EXPECT_TRUE(lib.ByChar(QStringLiteral("VLU"), QStringLiteral("R")).contains(QStringLiteral("10 кОм") + CRLF));
    EXPECT_EQ(lib.ByChar(QStringLiteral("VLU"), QStringLiteral("QQ")), QString());
    EXPECT_EQ(lib.ByChar(QStringLiteral("NTE"), QStringLiteral("R")), QString());

    EXPECT_EQ(lib.RecordIsInsert(QStringLiteral("PCBCHARS"), QStringLiteral("CHR"), QStringLiteral("r"),
                                 QStringLiteral("PC"), QStringLiteral("u")),
              -1);
    EXPECT_EQ(lib.RecordIsInsert(QStringLiteral("PCBCHARS"), QStringLiteral("CHR"), QStringLiteral("ZZ"),
                                 QStringLiteral("PC"), QStringLiteral("u")),
              1);
    EXPECT_EQ(lib.AttrListUpdate(QStringLiteral("PCBCHARS"), QStringLiteral("zz"), QStringLiteral("NTE"),
                                 QStringLiteral("Кварц 'А'"), QStringLiteral("PC"), QStringLiteral("u")),
              1);
    EXPECT_EQ(lib.ByChar(QStringLiteral("NTE"), QStringLiteral("ZZ")), QStringLiteral("Кварц 'А'"));

    // The kind of a letter code is the first of its titles; a row the load added has none. A code
    // of both tables gives the standard's kind while designators are read by the standard and the
    // other table's while all are read; a code of no circuit element gives none.
    const bool eskd = Start::bRefDesByGOST;
    for (const auto& [letter, byStandard, all] : {std::tuple{"L", "Дроссель", "Дроссель"},
                                                  {"R", "Резистор", "Резистор"},
                                                  {"ZQ", "Резонатор кварцевый", "Резонатор кварцевый"},
                                                  {"BQ", "Пьезоэлемент", "Пьезоэлемент"},
                                                  {"U", "Преобразователь", "Микросхема"},
                                                  {"Q", "Выключатель", "Транзистор"},
                                                  {"LED", "Светодиод", "Светодиод"},
                                                  {"MH", "", ""},
                                                  {"ZZ", "", ""},
                                                  {"QQ", "", ""},
                                                  {"", "", ""}})
        for (const bool standard : {true, false}) {
            Start::bRefDesByGOST = standard;
            EXPECT_EQ(lib.KindByChar(QString::fromUtf8(letter)), QString::fromUtf8(standard ? byStandard : all))
                << letter << (standard ? " by the standard" : " all");
        }
    Start::bRefDesByGOST = eskd;

    EXPECT_EQ(lib.TypeAdd(QStringLiteral("C0805_X7R"), QStringLiteral("PC"), QStringLiteral("u")), 1);
    EXPECT_EQ(lib.TypeAdd(QStringLiteral("C0805_X7R"), QStringLiteral("PC"), QStringLiteral("u")), -1);
    EXPECT_EQ(lib.TypeAdd(QStringLiteral("_SOT23"), QStringLiteral("PC"), QStringLiteral("u")), 1);
    EXPECT_EQ(lib.TypeAdd(QString(), QStringLiteral("PC"), QStringLiteral("u")), -1);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT TYP || '|' || TYP1 || '|' || CMPU || '|' || NOW FROM PCBTYPES "
                                           "ORDER BY TYP;")),
              (QStringList{QStringLiteral("_SOT23||PC|05.03.2024 9:07:00"),
                           QStringLiteral("C0805_X7R|C0805|PC|05.03.2024 9:07:00")}));
    EXPECT_EQ(lib.TitleByType(QStringLiteral("C0805_X7R")), QString());

    EXPECT_EQ(lib.ByChar(QStringLiteral("VLU FROM USERS --"), QStringLiteral("R")), QString());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].prompt.startsWith(QStringLiteral("ByChar: ")));
}

// A database the last release made: its schema without the table of other standards' codes, the
// seventeen letter codes it seeded, a user's edits, and the rows its loads added.
TEST_F(ComponentLibrary, ADatabaseMadeBeforeKeepsTheUsersLettersAndGainsTheNewOnes) {
    folder.exec(QStringLiteral("DROP TABLE FOREIGNCHARS;"));
    folder.exec(QStringLiteral("DELETE FROM PCBCHARS WHERE CHR NOT IN ('C', 'R', 'RP', 'L', 'DA', 'DD', 'VD', 'VT', "
                               "'HL', 'K', 'FU', 'SA', 'SB', 'T', 'XP', 'XS', 'ZQ');"));
    folder.exec(QStringLiteral("PRAGMA user_version = 0;"));
    folder.exec(QStringLiteral("UPDATE PCBCHARS SET TIT = 'Резистор С2-33', CMPU = 'PC' WHERE CHR = 'R';"));
    folder.exec(QStringLiteral("UPDATE PCBCHARS SET VLU = '22 пФ', CMPU = 'PC' WHERE CHR = 'C';"));
    // Rows the loads added (a code and its audit), one of them given a value list by the user.
    folder.exec(QStringLiteral("INSERT INTO PCBCHARS (CHR, VLU, CMPU, USR, NOW) VALUES ('X', 'Вилка 1', 'PC', 'u', "
                               "'01.02.2024 9:00:00'), ('LED', NULL, 'PC', 'u', '01.02.2024 9:00:00');"));
    const QStringList before = folder.column(QStringLiteral("SELECT CHR FROM PCBCHARS ORDER BY CHR;"));

    lib.LetterTablesUpToDate();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join(u'\n').toStdString();
    const auto field = [&](const char* column, const char* chr) {
        return folder.column(QStringLiteral("SELECT %1 FROM PCBCHARS WHERE CHR = ?;").arg(QLatin1String(column)),
                             {QString::fromUtf8(chr)});
    };
    // The user's rows as the user left them; a row the loads added gains only its title.
    EXPECT_EQ(field("TIT", "R"), QStringList{QStringLiteral("Резистор С2-33")});
    EXPECT_EQ(field("VLU", "C"), QStringList{QStringLiteral("22 пФ")});
    EXPECT_EQ(field("TIT", "X"), QStringList{QStringLiteral("Соединитель") + CRLF + QStringLiteral("Вилка") + CRLF +
                                             QStringLiteral("Розетка")});
    EXPECT_EQ(field("VLU", "X"), QStringList{QStringLiteral("Вилка 1")});
    EXPECT_EQ(field("TIT", "LED"), QStringList{QString()});
    // Every code of the new seed, the old ones once each.
    const QStringList after = folder.column(QStringLiteral("SELECT CHR FROM PCBCHARS ORDER BY CHR;"));
    for (const QString& chr : before)
        EXPECT_EQ(after.count(chr), 1) << chr.toStdString();
    for (const char* chr : {"A", "BQ", "G", "GB", "HG", "S", "U", "XT", "ZL"})
        EXPECT_EQ(field("TIT", chr).size(), 1) << chr;
    EXPECT_EQ(folder.column(QStringLiteral("SELECT ESKD FROM FOREIGNCHARS WHERE CHR = 'U';")),
              QStringList{QStringLiteral("DA, DD")});
    EXPECT_EQ(folder.column(QStringLiteral("PRAGMA user_version;")), QStringList{QStringLiteral("1")});

    // The user's title wins over both tables; a seeded one does not.
    EXPECT_TRUE(lib.KindsByChar(QStringLiteral("R")).byUser);
    EXPECT_FALSE(lib.KindsByChar(QStringLiteral("X")).byUser);
    EXPECT_EQ(lib.KindsByChar(QStringLiteral("LED")).foreign, QStringList{QStringLiteral("Светодиод")});

    // Brought up to date once: a title the user empties afterwards stays empty.
    folder.exec(QStringLiteral("UPDATE PCBCHARS SET TIT = NULL WHERE CHR = 'X';"));
    lib.LetterTablesUpToDate();
    EXPECT_EQ(field("TIT", "X"), QStringList{QString()});
}

// A database the user may only read stays as it was made, and is read without a box.
TEST_F(ComponentLibrary, ADatabaseOnlyReadKeepsItsTablesAndTellsNothing) {
    folder.exec(QStringLiteral("DROP TABLE FOREIGNCHARS;"));
    folder.exec(QStringLiteral("PRAGMA user_version = 0;"));
    QFile::setPermissions(folder.dbPath, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    lib.LetterTablesUpToDate();
    EXPECT_EQ(lib.KindByChar(QStringLiteral("R")), QStringLiteral("Резистор"));
    EXPECT_TRUE(lib.KindsByChar(QStringLiteral("U")).foreign.isEmpty());
    QFile::setPermissions(folder.dbPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join(u'\n').toStdString();
    EXPECT_EQ(folder.column(QStringLiteral("PRAGMA user_version;")), QStringList{QStringLiteral("0")});
}

class DatabaseTrouble : public DbTest {
protected:
    DbFolder folder;
    clsPCADMSEDB lib;
};

TEST_F(DatabaseTrouble, MissingFileGivesNeutralValuesSilently) {
    QFile::remove(folder.dbPath);
    lib.ThisAppPath(folder.appPath);
    bool bConn = true;
    QString fn, ffn;
    EXPECT_FALSE(lib.ConnIsExist(bConn, fn, ffn, false));
    EXPECT_FALSE(bConn);
    EXPECT_EQ(lib.NameToDB(QStringLiteral("Резистор")), -1);
    EXPECT_EQ(lib.ExtractFromField(QStringLiteral("USERS"), QStringLiteral("LOGIN"), {}, {}, false),
              QStringList{QString()});
    EXPECT_TRUE(lib.ArrayCards().isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.dbPath));
}

TEST_F(DatabaseTrouble, AFileThatIsNoDatabaseIsNotOpened) {
    QFile file(folder.dbPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray("a text file, not a database\n").repeated(8));
    file.close();
    lib.ThisAppPath(folder.appPath);
    QString fn, ffn;
    EXPECT_FALSE(lib.ADODB_ConnectedODBC(folder.appPath, fn, ffn));
    EXPECT_EQ(lib.AdminsFromDB(), QStringList{QString()});
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(DatabaseTrouble, AReadOnlyFileIsReadAndEveryWriteReportsItsFailure) {
    folder.exec(QStringLiteral("INSERT INTO NAIMS (NAIM) VALUES ('Резистор');"));
    ASSERT_TRUE(QFile::setPermissions(folder.dbPath, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    lib.ThisAppPath(folder.appPath);
    lib.ExtractFromNAIMS(false);
    EXPECT_EQ(lib.NamesFromDB(), QStringList{QStringLiteral("Резистор")});
    EXPECT_EQ(lib.NameToDB(QStringLiteral("Конденсатор")), -1);
    EXPECT_EQ(lib.MaskToDB(QStringLiteral("ab\r\ncd"), QStringLiteral("PE"), {}, {}), -1);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_TRUE(boxes.shown[0].prompt.startsWith(QStringLiteral("NameToDB:") + CRLF));
    EXPECT_TRUE(boxes.shown[1].prompt.startsWith(QStringLiteral("MaskToDB: ")));
    EXPECT_TRUE(boxes.shown[1].prompt.contains(QStringLiteral("sSQL = INSERT INTO MASKS")));
}

} // namespace
