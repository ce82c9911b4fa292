/*
 * Checks the lists of materials and purchased products: how they are selected, headed and sorted,
 * how new names and marks are written, and how record tables are built for them. The tests fill
 * MATES, PRCHS and NAIMS directly, call docs, and compare either the returned lists or the rows
 * left in the tables. Order is part of the expected result except where the database leaves it
 * open, and duplicates in the tables are covered as well.
 */
#include "DesiDocTest.h"
#include "model/clsAttDoc.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

class Materials : public DesiDocTest {
protected:
    // Joins the cells of each row with a bar, so that a whole table can be compared as a list and
    // empty cells stay visible.
    static QStringList rows(const TextArray2D& table) {
        QStringList texts;
        for (int r = 0; r < rowCount(table); ++r)
            texts << row(table, r).join(u'|');
        return texts;
    }
};

TEST_F(Materials, MaterialListsAreHeadedByTheCaptionsOfTheOtherLists) {
    // Медь is stored twice to show where duplicates are merged, and FREQUENT holds both 1 and -1,
    // which count alike as frequent.
    folder.exec(
        QStringLiteral("INSERT INTO MATES (MATE_ID, MATE, FREQUENT, NOW, MATEAI) VALUES "
                       "(1, 'Сталь 45', 1, '2', 'Steel'), (2, 'Медь', 0, '1', NULL), (3, 'Латунь', 0, '2', 'Steel'), "
                       "(4, 'Медь', 0, '3', NULL), (5, 'Бронза', -1, '1', NULL);"));
    start();
    const QString mates = QStringLiteral("MATES"), mate = QStringLiteral("MATE");
    // Without a flag and without an assigned name the infrequent materials come, sorted and
    // without duplicates. Three captions always stand before the names in these lists, so names
    // start at index 3.
    EXPECT_EQ(docs.FrequentMatesFromDB(mates, mate, false, false, false, {}),
              (QStringList{clsDesiDocDB::ASSIGNED_MATES(), clsDesiDocDB::FREQUENT_MATES(),
                           clsDesiDocDB::INFREQUENT_MATES(), "Латунь", "Медь"}));
    // The first flag selects the frequent materials, here 1 and -1, even though an assigned name
    // is given.
    EXPECT_EQ(docs.FrequentMatesFromDB(mates, mate, true, false, false, QStringLiteral("Steel")).mid(2),
              (QStringList{clsDesiDocDB::INFREQUENT_MATES(), "Бронза", "Сталь 45"}));
    // The last flag sorts by NOW and then by name, takes in frequent and infrequent materials
    // alike, and keeps both rows of Медь: Бронза and Медь have 1, Латунь and Сталь 45 have 2, the
    // other Медь has 3.
    EXPECT_EQ(docs.FrequentMatesFromDB(mates, mate, true, false, true, {}).mid(3),
              (QStringList{"Бронза", "Медь", "Латунь", "Сталь 45", "Медь"}));
    // The assigned list comes without any flag, its names in the order the database gives.
    QStringList assigned = docs.FrequentMatesFromDB(mates, mate, false, false, false, QStringLiteral("Steel"));
    // Sorting starts behind the three captions, whose order is part of the check.
    std::sort(assigned.begin() + 3, assigned.end());
    EXPECT_EQ(assigned, (QStringList{clsDesiDocDB::LAST_ALL_MATES(), clsDesiDocDB::FREQUENT_MATES(),
                                     clsDesiDocDB::INFREQUENT_MATES(), "Латунь", "Сталь 45"}));
    EXPECT_EQ(docs.MateObozByMateAI(QStringLiteral("нет")), QStringList{QString()});
    QString density = QStringLiteral("x");
    // The row has no density, so the marker x must be replaced by an empty string.
    EXPECT_EQ(docs.MateMCADByObozMate(QStringLiteral("Латунь"), density), QStringLiteral("Steel"));
    EXPECT_EQ(density, QString());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(Materials, NamesAreWrittenOnceWithTheirBreaksAndMarks) {
    folder.exec(QStringLiteral("INSERT INTO PRCHS (PRCH, SP) VALUES ('Реле РЭС-10', '7'), ('Реле РЭС-10', '7');"));
    start();
    // The result 3 counts the names handled, including Реле РЭС-10, which is already there and
    // gets no further row. The new relay is stored on one line with a blank, and its break goes to
    // SP as position 5.
    EXPECT_EQ(
        docs.PrchMateToDB({QStringLiteral("Реле РЭС-10"), QStringLiteral("Реле") + CRLF + QStringLiteral("РЭС-22")},
                          {QStringLiteral("Сталь 'А'")}),
        3);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT PRCH || '|' || SP FROM PRCHS ORDER BY rowid;")),
              (QStringList{"Реле РЭС-10|7", "Реле РЭС-10|7", "Реле РЭС-22|5"}));
    EXPECT_EQ(docs.FrequentMateToDB(QStringLiteral("MATES"), QStringLiteral("MATE"), QStringLiteral("Сталь 'А'"), true),
              1);
    // Both duplicate rows carry the name and both are marked, hence 2.
    EXPECT_EQ(
        docs.FrequentMateToDB(QStringLiteral("PRCHS"), QStringLiteral("PRCH"), QStringLiteral("Реле РЭС-10"), true), 2);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT COUNT(*) FROM PRCHS WHERE FREQUENT=1;")), QStringList{"2"});

    clsAttDoc set;
    set.let(clsAttDoc::aMate, QStringLiteral("Сталь 'А'"));
    // Without a value in aMateMCAD there is nothing to write: the call returns -1 and shows no
    // box.
    EXPECT_EQ(docs.MateMCADToDB(set), -1);
    set.let(clsAttDoc::aMateMCAD, QStringLiteral("Steel A"));
    set.let(clsAttDoc::aDensMCAD, QStringLiteral("7,8"));
    EXPECT_EQ(docs.MateMCADToDB(set), 1);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT MATEAI || '|' || DENSAI FROM MATES;")), QStringList{"Steel A|7,8"});
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(Materials, RecordTablesAndTheOrderOfStandardProducts) {
    folder.exec(QStringLiteral("INSERT INTO NAIMS (NAIM, NAIMS) VALUES ('Болт', 'Болты'), ('Винт', 'Винты');"));
    // Row 5 names no standard and row 6 starts with Заготовка; the first appears only in the list
    // of other products, the second in neither list.
    folder.exec(QStringLiteral("INSERT INTO PRCHS (PRCH_ID, PRCH, SP) VALUES "
                               "(1, 'Болт М10 ГОСТ 7798-70', ''), (2, 'Болт М8 ГОСТ 7798-70', ''), "
                               "(3, 'Винт М3 ГОСТ 17473-80', ''), (4, 'Болт М8 ГОСТ 7796-70', ''), "
                               "(5, 'Реле РЭС-10', '5'), (6, 'Заготовка ГОСТ 1', '');"));
    folder.exec(
        QStringLiteral("INSERT INTO MATES (MATE_ID, MATE, MATEGR, UNIT) VALUES (1, 'Сталь', ' Металлы ', 'кг'), "
                       "(2, 'Клей', NULL, 'г'), (3, 'Загот. Сталь', NULL, 'кг');"));
    start();
    const QStringList arrStd{QStringLiteral("ГОСТ")};
    TextArray2D rec;
    docs.StanPrchMateFromDB(QStringLiteral("PRCHS"), QStringLiteral("PRCH"), QStringLiteral("SP"), rec, arrStd, true,
                            {});
    // The columns are id, group, name, name with breaks, and unit. Sorting goes by product name,
    // then by document, then by size: ГОСТ 7796 comes before 7798, and М8 before М10 because sizes
    // compare as numbers, not as text.
    EXPECT_EQ(rows(rec), (QStringList{"4||Болт М8 ГОСТ 7796-70|Болт М8 ГОСТ 7796-70|",
                                      "2||Болт М8 ГОСТ 7798-70|Болт М8 ГОСТ 7798-70|",
                                      "1||Болт М10 ГОСТ 7798-70|Болт М10 ГОСТ 7798-70|",
                                      "3||Винт М3 ГОСТ 17473-80|Винт М3 ГОСТ 17473-80|"}));
    docs.StanPrchMateFromDB(QStringLiteral("PRCHS"), QStringLiteral("PRCH"), QStringLiteral("SP"), rec, arrStd, false,
                            {});
    EXPECT_EQ(rows(rec), QStringList{"5||Реле РЭС-10|Реле" + CRLF + "РЭС-10|"});
    // Другие материалы stands for materials without a group, so the filter finds Клей, whose
    // MATEGR is NULL. Загот. Сталь has no group either but is left out.
    docs.StanPrchMateFromDB(QStringLiteral("MATES"), QStringLiteral("MATE"), QStringLiteral("SP"), rec, arrStd, false,
                            QStringLiteral("Другие материалы"));
    EXPECT_EQ(rows(rec), QStringList{"2|Другие материалы|Клей|Клей|г"});
    docs.StanPrchMateFromDB(QStringLiteral("MATES"), QStringLiteral("MATE"), QStringLiteral("SP"), rec, arrStd, false,
                            {});
    // An empty filter returns all groups, and the blanks around Металлы are trimmed.
    EXPECT_EQ(rows(rec), (QStringList{"2|Другие материалы|Клей|Клей|г", "1|Металлы|Сталь|Сталь|кг"}));
    folder.exec(QStringLiteral("DELETE FROM PRCHS;"));
    docs.StanPrchMateFromDB(QStringLiteral("PRCHS"), QStringLiteral("PRCH"), QStringLiteral("SP"), rec, arrStd, true,
                            {});
    // An empty result is one row of five empty cells, so the row count alone does not show that
    // nothing was found.
    EXPECT_EQ(rows(rec), QStringList{"||||"});
    EXPECT_TRUE(boxes.shown.isEmpty());
}

} // namespace
