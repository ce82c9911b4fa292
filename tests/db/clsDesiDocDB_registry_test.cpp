/*
 * Checks how designations are registered, looked up, numbered and listed, using a real database
 * and the calls on docs. A test seeds tables through folder.exec, calls start(), acts through
 * docs, then compares return values, the rows read back with folder.column and the messages
 * collected in boxes. Seeding comes before start() where a test relies on the cached registry,
 * since a row inserted later is not in that cache. Tests whose expected rows hold a timestamp pin
 * the clock with vb::setNow first.
 */
#include "DesiDocTest.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

class DesignationRegistry : public DesiDocTest {
protected:
    // Reads the table with plain SQL, so the check does not depend on the cache that docs keeps.
    // IFNULL is needed because joining NULL with || gives NULL, which would lose the whole line of
    // a row without a name.
    QStringList registry() {
        return folder.column(QStringLiteral("SELECT FIRM || '.' || CODE || '.' || NUMB || '|' || IFNULL(NAIM, '') FROM "
                                            "REGISTRY ORDER BY REG_ID;"));
    }
};

// Registration cuts the execution and the document code: 'АБВГ.123456.001-01 СБ' is stored, and
// returned, as 'АБВГ.123456.001'.
TEST_F(DesignationRegistry, RegisteringKeepsOrganisationCodeAndNumberOnce) {
    vb::setNow(QDateTime(QDate(2024, 11, 4), QTime(10, 15, 30)));
    start();
    EXPECT_EQ(docs.ObozToRegistry(QStringLiteral("АБВГ.123456.001-01 СБ"), QStringLiteral("Блок 'Б'"),
                                  QStringLiteral("П1"), {}, QStringLiteral("прим."), QStringLiteral("PC07"),
                                  QStringLiteral("u1")),
              QStringLiteral("АБВГ.123456.001"));
    // The two stamps differ in layout: DATA is year first without time, NOW is day first with
    // time. The quotes in the name must arrive unchanged.
    EXPECT_EQ(folder.column(QStringLiteral("SELECT INDE || '|' || FIRM || '|' || CODE || '|' || NUMB || '|' || NAIM || "
                                           "'|' || DATA || '|' || NOW FROM REGISTRY;")),
              QStringList{QStringLiteral("П1|АБВГ|123456|001|Блок 'Б'|2024.11.04|04.11.2024 10:15:30")});
    EXPECT_TRUE(boxes.shown.isEmpty());

    // Three refusals, each returning an empty string: a designation already present, one in lower
    // case that breaks the format, and an empty one. The empty one shows no message, so two
    // prompts are expected for three calls.
    EXPECT_EQ(docs.ObozToRegistry(QStringLiteral("АБВГ.123456.001"), {}, {}, {}, {}, {}, {}), QString());
    EXPECT_EQ(docs.ObozToRegistry(QStringLiteral("абвг.123456.001"), {}, {}, {}, {}, {}, {}), QString());
    EXPECT_EQ(docs.ObozToRegistry({}, {}, {}, {}, {}, {}, {}), QString());
    // The outer parentheses keep the preprocessor from splitting the macro arguments at the commas
    // inside the braces.
    EXPECT_EQ(boxes.prompts(),
              (QStringList{QStringLiteral("Обозначение 'АБВГ.123456.001' зарегистрировано ранее"),
                           QStringLiteral("Обозначение 'абвг.123456.001' не соответствует ГОСТ 2.201") + CRLF +
                               QStringLiteral("Обозначение не будет зарегистрированно")}));
    QString naim, proj;
    // 3 is the result for a malformed designation; the lookup itself shows no message, unlike
    // registration.
    EXPECT_EQ(docs.ObozIsRegistered(QStringLiteral("абвг.123456.001"), {}, naim, proj), 3);
    EXPECT_EQ(registry().size(), 1);
}

TEST_F(DesignationRegistry, ARowAddedSinceTheCacheWasLoadedIsNotRegisteredTwice) {
    start();
    // Inserted after start(), so the loaded cache does not know the row. The refusal below
    // therefore has to come from the table itself.
    folder.exec(QStringLiteral("INSERT INTO REGISTRY (FIRM, CODE, NUMB) VALUES ('АБВГ', '123456', '002');"));
    EXPECT_EQ(docs.ObozToRegistry(QStringLiteral("АБВГ.123456.002"), {}, {}, {}, {}, {}, {}), QString());
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("Обозначение 'АБВГ.123456.002' зарегистрировано ранее")});
    EXPECT_EQ(registry().size(), 1);
}

TEST_F(DesignationRegistry, ALookupFindsTheProductOrItsBaseDesignation) {
    // Row order matters: 002 stands twice, first as the base with an empty ISPO, then as execution
    // 03. П2 is the one row with DESI filled, and the cases that expect 2 are those that land on
    // it.
    folder.exec(QStringLiteral("INSERT INTO REGISTRY (INDE, FIRM, CODE, NUMB, ISPO, NAIM, DESI) VALUES "
                               "('П1', 'АБВГ', '123456', '001', '', 'Плата управления', ''),"
                               "('П2', 'АБВГ', '123456', '002', '', 'Блок', 'Иванов'),"
                               "('П3', 'АБВГ', '123456', '002', '03', 'Блок-03', '');"));
    start();
    // One lookup and its expected outcome. naimFromRegistry is the registered name when it differs
    // from the given one, and empty when there is no difference to report.
    struct Case {
        const char* oboz;
        const char* naim;
        int result;
        const char* naimFromRegistry;
        const char* proj;
    };
    const Case cases[] = {
        {"АБВГ.123456.001-01 СБ", "Плата", 1, "", "П1"}, // by the base, a document code: no name check
        {"АБВГ.123456.001", "Плата", 1, "Плата управления", "П1"},
        {"абвг.123456.001", "Плата", 3, "keep", "keep"},
        {"АБВГ.123456.001", "Плата (Все исполнения)", 1, "", "П1"},
        {"АБВГ.123456.001", "Плата управления", 1, "", "П1"},
        {"АБВГ.123456.002", "Блок", 2, "", "П2"},
        {"АБВГ.123456.002-03", "Блок-03", 2, "Блок", "П2"}, // the base's row comes first
        {"АБВГ.123456.009", "x", 0, "", ""},
    };
    for (const Case& c : cases) {
        // Both outputs start as "keep" so that an untouched string can be told from a cleared one.
        // A malformed designation leaves them alone, while a well-formed but unregistered one
        // (009) empties both.
        QString naim = QStringLiteral("keep"), proj = QStringLiteral("keep");
        EXPECT_EQ(docs.ObozIsRegistered(QString::fromUtf8(c.oboz), QString::fromUtf8(c.naim), naim, proj), c.result)
            << c.oboz;
        EXPECT_EQ(naim, QString::fromUtf8(c.naimFromRegistry)) << c.oboz;
        EXPECT_EQ(proj, QString::fromUtf8(c.proj)) << c.oboz;
    }
}

// The proposal is the greatest NUMB of the same FIRM and CODE plus one, padded to three digits.
TEST_F(DesignationRegistry, TheNextNumberFollowsTheLastOfTheSameOrganisationAndCode) {
    // 007 is inserted before 003, so the answer 008 must come from the greatest number and not
    // from the latest row. ЯЯЯЯ shares the code 123456 but counts separately: 042 gives 043.
    folder.exec(QStringLiteral("INSERT INTO REGISTRY (FIRM, CODE, NUMB) VALUES ('АБВГ', '123456', '007'), "
                               "('АБВГ', '123456', '003'), ('ЯЯЯЯ', '123456', '042'), ('АБВГ', '654321', '999');"));
    start();
    // The first index is the column and the second the row, both bounds inclusive: two columns,
    // four rows. Column 0 holds the request and column 1 receives the proposal.
    TextArray2D arrOboz(0, 1, 0, 3);
    arrOboz(0, 0) = QStringLiteral("АБВГ.123456.");
    arrOboz(0, 1) = QStringLiteral("АБВГ.111111.001");
    // This request already has a full number, so its answer cell must keep what it held.
    arrOboz(1, 1) = QStringLiteral("как было");
    arrOboz(0, 2) = QStringLiteral("АБВГ.654321.");
    // A tail that is not a number counts as a missing one, so this row still gets a proposal.
    arrOboz(0, 3) = QStringLiteral("ЯЯЯЯ.123456.x");
    docs.GetNewOboz(arrOboz);
    EXPECT_EQ(row(arrOboz, 0)[1], QStringLiteral("АБВГ.123456.008"));
    EXPECT_EQ(row(arrOboz, 1)[1], QStringLiteral("как было"));
    EXPECT_EQ(row(arrOboz, 2)[1], QString()); // no fourth digit
    EXPECT_EQ(row(arrOboz, 3)[1], QStringLiteral("ЯЯЯЯ.123456.043"));
}

TEST_F(DesignationRegistry, ANameChangesOnTheOneRegisteredRow) {
    folder.exec(QStringLiteral("INSERT INTO REGISTRY (FIRM, CODE, NUMB, NAIM) VALUES ('АБВГ', '123456', '001', 'x'), "
                               "('АБВГ', '123456', '002', 'y');"));
    start();
    // A document code or an unregistered number gives false and changes nothing. An execution
    // suffix is accepted below: '001-01' renames the base row 001.
    EXPECT_FALSE(docs.NaimToRegistry(QStringLiteral("АБВГ.123456.001 СБ"), QStringLiteral("z")));
    EXPECT_FALSE(docs.NaimToRegistry(QStringLiteral("АБВГ.123456.003"), QStringLiteral("z")));
    EXPECT_TRUE(docs.NaimToRegistry(QStringLiteral("АБВГ.123456.001-01"), QStringLiteral("Узел \"А'\"")));
    EXPECT_EQ(registry(),
              (QStringList{QStringLiteral("АБВГ.123456.001|Узел \"А'\""), QStringLiteral("АБВГ.123456.002|y")}));
    QString naim, proj;
    // Asks with a name that differs from the stored one, because the lookup hands back the
    // registered name only on a mismatch.
    EXPECT_EQ(docs.ObozIsRegistered(QStringLiteral("АБВГ.123456.001"), QStringLiteral("z"), naim, proj), 1);
    EXPECT_EQ(naim, QStringLiteral("Узел \"А'\"")); // the cache was reloaded
}

// Storing a list does two jobs: DOCUS rows with a known designation are renamed and others are
// added, then designations the registry lacks are registered.
TEST_F(DesignationRegistry, StoredDocumentsTakeTheirNamesAndTheRegistryItsMissingDesignations) {
    vb::setNow(QDateTime(QDate(2024, 11, 4), QTime(10, 15, 30)));
    // Two rows share one designation and differ in IZME; both must take the new name.
    folder.exec(
        QStringLiteral("INSERT INTO DOCUS (DOCU_ID, OBOZ, NAIM, IZME) VALUES (5, 'АБВГ.123456.001', 'old', '1'), "
                       "(6, 'АБВГ.123456.001', 'old', '2');"));
    folder.exec(QStringLiteral("INSERT INTO REGISTRY (FIRM, CODE, NUMB) VALUES ('АБВГ', '123456', '001');"));
    start();
    TextArray2D arrDocs(0, 1, 0, 2);
    arrDocs(0, 0) = QStringLiteral("АБВГ.123456.001");
    arrDocs(1, 0) = QStringLiteral("Блок 'новый'");
    arrDocs(0, 1) = QStringLiteral("АБВГ.123456.002 СБ");
    arrDocs(1, 1) = QStringLiteral("Узел");
    // Not a designation in the registry's format: it is stored in DOCUS but gets no registry row.
    arrDocs(0, 2) = QStringLiteral("XYZ-1");
    arrDocs(1, 2) = QStringLiteral("Прочее");
    EXPECT_EQ(docs.DocsToDB(arrDocs, QStringLiteral("PC07"), QStringLiteral("u1")), 1);
    // Renamed rows keep their empty NOW, while added rows are stamped and numbered on from the
    // highest DOCU_ID: 6 is followed by 7 and 8.
    EXPECT_EQ(folder.column(QStringLiteral("SELECT DOCU_ID || '|' || OBOZ || '|' || NAIM || '|' || IFNULL(NOW, '') "
                                           "FROM DOCUS ORDER BY DOCU_ID;")),
              (QStringList{QStringLiteral("5|АБВГ.123456.001|Блок 'новый'|"),
                           QStringLiteral("6|АБВГ.123456.001|Блок 'новый'|"),
                           QStringLiteral("7|АБВГ.123456.002 СБ|Узел|20241104101530"),
                           QStringLiteral("8|XYZ-1|Прочее|20241104101530")}));
    // 001 was registered before and stays nameless, as the list does not rename registry rows.
    // '002 СБ' enters as plain 002 with its name.
    EXPECT_EQ(registry(), (QStringList{QStringLiteral("АБВГ.123456.001|"), QStringLiteral("АБВГ.123456.002|Узел")}));
    QString naim, proj;
    // The new designation is found at once, without another start().
    EXPECT_EQ(docs.ObozIsRegistered(QStringLiteral("АБВГ.123456.002"), {}, naim, proj), 1);

    // With an empty designation in the first row the call returns 0, and the registry keeps its
    // two rows.
    arrDocs(0, 0).clear();
    EXPECT_EQ(docs.DocsToDB(arrDocs, {}, {}), 0);
    EXPECT_EQ(registry().size(), 2);
}

TEST_F(DesignationRegistry, AFailingDocumentLeavesTheWholeListUnwritten) {
    // The trigger rejects the second document's registry row after the first, valid one. ABORT
    // undoes just the failing statement, so the earlier writes vanish only if the whole list is
    // rolled back.
    folder.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON REGISTRY WHEN NEW.NAIM='плохо' BEGIN SELECT "
                               "RAISE(ABORT, 'отказ'); END;"));
    start();
    TextArray2D arrDocs(0, 1, 0, 1);
    arrDocs(0, 0) = QStringLiteral("АБВГ.123456.001");
    arrDocs(1, 0) = QStringLiteral("хорошо");
    arrDocs(0, 1) = QStringLiteral("АБВГ.123456.002");
    arrDocs(1, 1) = QStringLiteral("плохо");
    EXPECT_EQ(docs.DocsToDB(arrDocs, {}, {}), 0);
    // The box joins the member's name with the text raised by the trigger.
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("DocsToDB: отказ")});
    // DOCUS is empty as well, so both tables are covered by the same rollback.
    EXPECT_TRUE(folder.column(QStringLiteral("SELECT OBOZ FROM DOCUS;")).isEmpty());
    EXPECT_TRUE(registry().isEmpty());
}

class DesignationLists : public DesiDocTest {
protected:
    // Joins each row's columns with '|' for comparison. A trailing '|' thus means an empty last
    // column, and '||||' is a row of five empty ones.
    QStringList listed(const TextArray2D& list) {
        QStringList rows;
        for (int r = 0; r < rowCount(list); ++r)
            rows << row(list, r).join(u'|');
        return rows;
    }
};

// SP holds a comma-separated list of 1-based break positions. In 'Плата управления' position 6 is
// the space, which gives way to the line break; a position on a letter puts the break before it.
TEST_F(DesignationLists, ANameGetsTheLineBreaksRememberedForIt) {
    folder.exec(QStringLiteral("INSERT INTO NAIMS (NAIM_ID, NAIM, SP) VALUES (3, 'Плата управления', ?);"),
                {QStringLiteral("6")});
    start();
    struct Case {
        const char* positions;
        QString expected;
    };
    // '3,6' runs in two steps: breaking at 3 gives 'Пл', CR, LF, 'ата управления', where the sixth
    // character is now 'т', so the second break falls before it. A position past the end (40)
    // appends a break, while 0 and an empty entry add none.
    const Case cases[] = {
        {"6", QStringLiteral("Плата") + CRLF + QStringLiteral("управления")},
        {"6,40", QStringLiteral("Плата") + CRLF + QStringLiteral("управления") + CRLF},
        {"6,", QStringLiteral("Плата") + CRLF + QStringLiteral("управления")},
        // The second position counts in the text broken once.
        {"3,6", QStringLiteral("Пл") + CRLF + QStringLiteral("а") + CRLF + QStringLiteral("та управления")},
        {"0", QStringLiteral("Плата управления")},
        {"", QStringLiteral("Плата управления")},
    };
    for (const Case& c : cases) {
        // Rewrites the one row after start(), so each call has to read the current SP.
        folder.exec(QStringLiteral("UPDATE NAIMS SET SP=?;"), {QString::fromUtf8(c.positions)});
        int id = -5;
        // The search ignores letter case, and the result carries the stored spelling with a
        // capital 'П'.
        EXPECT_EQ(docs.TextFromDBWidthCrLf(QStringLiteral("NAIMS"), QStringLiteral("NAIM"), QStringLiteral("SP"),
                                           QStringLiteral("плата управления"), id),
                  c.expected)
            << c.positions;
        EXPECT_EQ(id, 3);
    }
    int id = -5;
    // The quotes belong to the searched text, so no row matches: the text comes back as given and
    // id keeps its starting value.
    EXPECT_EQ(docs.TextFromDBWidthCrLf(QStringLiteral("NAIMS"), QStringLiteral("NAIM"), QStringLiteral("SP"),
                                       QStringLiteral("Плата' OR '1'='1"), id),
              QStringLiteral("Плата' OR '1'='1"));
    EXPECT_EQ(id, -5);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(DesignationLists, RegisteredDesignationsAreListedByKind) {
    folder.exec(QStringLiteral("INSERT INTO NAIMS (NAIM_ID, NAIM, SP) VALUES (4, 'Плата управления', '6');"));
    // Codes decide the kind here: 468157 is listed as an assembly, 761111 as a part, and 411111
    // both as an assembly and as a complex.
    folder.exec(QStringLiteral("INSERT INTO REGISTRY (INDE, FIRM, CODE, NUMB, NAIM) VALUES "
                               "('П1', 'АБВГ', '468157', '001', 'Плата управления'),"
                               "('П2', 'АБВГ', '761111', '001', 'Корпус'),"
                               "('П3', 'АБВГ', '411111', '002', 'Комплекс связи'),"
                               "('П4', 'АБВГ', '469999', '', 'Без номера');"));
    start();
    TextArray2D list;
    QString proj;
    docs.ExtractObozNaim(list, QStringLiteral("Сборочные единицы"), proj, false);
    // The columns are NAIM_ID (0 when NAIMS lacks the name), designation, name, name with its line
    // breaks, and an empty one. Order follows the designation, so 411111 precedes 468157. П4 has
    // no number and is not listed; the list ends with a blank row.
    EXPECT_EQ(listed(list), (QStringList{QStringLiteral("0|АБВГ.411111.002|Комплекс связи|Комплекс связи|"),
                                         QStringLiteral("4|АБВГ.468157.001|Плата управления|Плата") + CRLF +
                                             QStringLiteral("управления|"),
                                         QStringLiteral("||||")}));
    EXPECT_EQ(proj, QStringLiteral("П4"));
    // The same array is passed again and its previous rows are replaced, not extended.
    docs.ExtractObozNaim(list, QStringLiteral("Детали"), proj, false);
    EXPECT_EQ(listed(list), QStringList{QStringLiteral("0|АБВГ.761111.001|Корпус|Корпус|")});
    docs.ExtractObozNaim(list, QStringLiteral("Комплексы"), proj, false);
    EXPECT_EQ(listed(list), QStringList{QStringLiteral("0|АБВГ.411111.002|Комплекс связи|Комплекс связи|")});
    // Without a kind three rows come back, as many as there are numbered designations.
    docs.ExtractObozNaim(list, {}, proj, false);
    EXPECT_EQ(rowCount(list), 3);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(DesignationLists, StoredDocumentsServeWhenTheRegistryHasNoneOfTheKind) {
    // Near misses surround row 1: a name with 'комплекс' inside a longer word, a document code, a
    // part's code, an empty name and a text that is no designation. Row 1 itself has a line break
    // that must come out as a single space.
    folder.exec(QStringLiteral("INSERT INTO DOCUS (DOCU_ID, OBOZ, NAIM) VALUES "
                               "(1, 'АБВГ.468157.001', 'Комплекс' || char(13) || char(10) || ' измерительный'),"
                               "(2, 'АБВГ.468157.002', 'Подкомплекс питания'),"
                               "(3, 'АБВГ.468157.003 СБ', 'Комплекс сборочный'),"
                               "(4, 'АБВГ.761111.004', 'Корпус'),"
                               "(5, 'АБВГ.468157.005', ''),"
                               "(6, 'Эскиз 1', 'Набросок');"));
    folder.exec(QStringLiteral("INSERT INTO REGISTRY (FIRM, CODE, NUMB, NAIM) VALUES ('АБВГ', '761111', '001', 'x');"));
    start();
    TextArray2D list;
    QString proj;
    // The registry holds just a part, so complexes are taken from DOCUS. The first column is then
    // DOCU_ID, not NAIM_ID.
    docs.ExtractObozNaim(list, QStringLiteral("Комплексы"), proj, false);
    EXPECT_EQ(listed(list),
              QStringList{QStringLiteral("1|АБВГ.468157.001|Комплекс измерительный|Комплекс измерительный|")});
    docs.ExtractObozNaim(list, QStringLiteral("Сборочные единицы"), proj, true);
    EXPECT_EQ(rowCount(list), 2);
    // Called directly, this skips the registry, which does hold a part (761111.001) that would
    // otherwise be listed.
    docs.ExtractObozNaimFromDocus(list, QStringLiteral("Детали"));
    EXPECT_EQ(listed(list), QStringList{QStringLiteral("4|АБВГ.761111.004|Корпус|Корпус|")});
    // No kind: every stored designation without a document code.
    docs.ExtractObozNaimFromDocus(list, {});
    // Rows 1, 2 and 4 remain: 3 has a document code, 5 no name, and 6 is not a designation.
    EXPECT_EQ(rowCount(list), 3);
    EXPECT_TRUE(boxes.shown.isEmpty());

    docs.ExtractObozNaim(list, QStringLiteral("Изделия"), proj, false);
    // An unknown kind is reported, and the array is still left with one blank row instead of the
    // earlier content.
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("ExtractObozNaim: Неизвестный вид изделий: Изделия")});
    EXPECT_EQ(listed(list), QStringList{QStringLiteral("||||")});
}

} // namespace
