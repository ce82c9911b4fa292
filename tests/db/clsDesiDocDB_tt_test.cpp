#include "DesiDocTest.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

class Requirements : public DesiDocTest {
protected:
    // Reserved rows 1 to 11, then points of groups 1, 10, 1.2 and 2.
    void library() {
        folder.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 11) "
                           "INSERT INTO TTS (TT_ID, TT, GRP_NUMB, FAVOR) SELECT i, 'резерв', '1', i = 3 FROM n;"));
        folder.exec(QStringLiteral("INSERT INTO TTS (TT_ID, TT, GRP_NUMB, GRP_NAME, DESCRIPTION, FAVOR) VALUES "
                                   "(12, 'Б пункт', '1', '', 'о', 1), (13, 'А пункт', '10', NULL, '', 0),"
                                   "(14, 'В пункт', '1.2', '12', '', 0), (15, 'Г пункт', '2', NULL, '', 0),"
                                   "(16, NULL, '1', NULL, '', 0), (17, NULL, '10', 'Группа десять', '', 0),"
                                   "(18, NULL, '2', 'Группа два', '', 0), (19, 'Д [%] пункт', '1%', NULL, '', 0);"));
    }

    QStringList rows(const TextArray2D& table) {
        QStringList texts;
        for (int r = 0; r < rowCount(table); ++r)
            texts << row(table, r).join(u'|');
        return texts;
    }
};

TEST_F(Requirements, PointsAreListedByGroupPrefixWithoutReservedRows) {
    library();
    start();
    EXPECT_EQ(rows(docs.TTGroups()), (QStringList{"10|Группа десять", "2|Группа два"}));
    EXPECT_EQ(rows(docs.TTPointsFromDB(QStringLiteral("1"))),
              (QStringList{"13|А пункт|10|", "12|Б пункт|1|о", "14|В пункт|1.2|", "19|Д [%] пункт|1%|"}));
    EXPECT_EQ(rows(docs.TTPointsFromDB(QStringLiteral("1%"))), QStringList{"19|Д [%] пункт|1%|"});
    EXPECT_EQ(rows(docs.TTPointsFromDB(QStringLiteral("3"))), QStringList{""});
    EXPECT_EQ(rows(docs.TTFavoritesFromDB()), (QStringList{"3|резерв|1", "12|Б пункт|1"}));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(Requirements, APointIsAddedOnceEditedByIdAndDeletedOnlyAboveTheReservedIds) {
    start();
    int rid = 0;
    // An empty library numbers its first point past the reserved ids.
    EXPECT_EQ(docs.TTPointInToDB(QStringLiteral("Точка 'один' [*]"), rid, QStringLiteral("1"), QStringLiteral("о")), 1);
    EXPECT_EQ(rid, 12);
    int again = 0;
    EXPECT_EQ(docs.TTPointInToDB(QStringLiteral("Точка 'один' [*]"), again, QStringLiteral("2"), {}), -1);
    EXPECT_EQ(again, 0);
    int five = 5;
    EXPECT_EQ(docs.TTPointInToDB(QStringLiteral("Точка два"), five, QStringLiteral("2"), {}), 1);
    EXPECT_EQ(five, 5);
    EXPECT_EQ(docs.TTPointInToDB(QStringLiteral("Точка один"), rid, QStringLiteral("9"), QStringLiteral("новое")), 1);
    EXPECT_EQ(
        folder.column(QStringLiteral("SELECT TT_ID || '|' || TT || '|' || GRP_NUMB || '|' || DESCRIPTION FROM TTS "
                                     "ORDER BY TT_ID;")),
        (QStringList{"12|Точка один|1|новое", "13|Точка два|2|"}));

    folder.exec(QStringLiteral("INSERT INTO TTS (TT_ID, TT) VALUES (4, 'резерв');"));
    int reserved = 4;
    EXPECT_EQ(docs.TTPointInToDB({}, reserved, {}, {}), 0);
    EXPECT_EQ(docs.TTPointInToDB({}, rid, {}, {}), 1);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT TT_ID FROM TTS ORDER BY TT_ID;")), (QStringList{"4", "13"}));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(Requirements, StoragesAreRenumberedAsOneChange) {
    library();
    folder.exec(
        QStringLiteral("INSERT INTO TTSTORS (STOR_NUMB, STOR_NAME) VALUES ('ST07', 'Семь'), ('ST12', 'Двенадцать'), "
                       "('XX', 'нет');"));
    folder.exec(QStringLiteral("UPDATE TTS SET ST07 = 5 WHERE TT_ID = 15;"));
    folder.exec(QStringLiteral("INSERT INTO TTS (TT_ID, TT, GRP_NUMB) VALUES (20, 'Б пункт', '3');"));
    start();
    EXPECT_EQ(docs.TTSaveStorageInToDB({QStringLiteral("Б пункт"), QStringLiteral("В пункт")}, QStringLiteral("07")),
              3);
    EXPECT_EQ(rows(docs.TTStorageFromDB(7)), (QStringList{"12|Б пункт|1", "20|Б пункт|3", "14|В пункт|1.2"}));
    EXPECT_EQ(rows(docs.TTStorageFromDB(12)), QStringList{"||"});
    EXPECT_EQ(rows(docs.TTStorageNameFromDB()), (QStringList{"ST07|Семь|", "ST12|Двенадцать|"}));
    EXPECT_EQ(docs.TTStorageNameUpdate(QStringLiteral("ST12"), QStringLiteral("Д'вен")), 1);

    EXPECT_EQ(docs.TTSaveStorageInToDB({QStringLiteral("А пункт")}, QStringLiteral("07 = 0, TT")), 0);
    EXPECT_EQ(docs.TTSaveStorageInToDB({QString(), QStringLiteral("А пункт")}, QStringLiteral("07")), 0);
    EXPECT_EQ(rows(docs.TTStorageFromDB(7)), QStringList{"||"});

    // A failing entry leaves the storage as it was.
    folder.exec(QStringLiteral("UPDATE TTS SET ST07 = 1 WHERE TT_ID = 13;"));
    folder.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF ST07 ON TTS WHEN NEW.ST07 = 2 BEGIN SELECT "
                               "RAISE(ABORT, 'отказ'); END;"));
    EXPECT_EQ(docs.TTSaveStorageInToDB({QStringLiteral("Г пункт"), QStringLiteral("Б пункт")}, QStringLiteral("07")),
              0);
    EXPECT_EQ(rows(docs.TTStorageFromDB(7)), QStringList{"13|А пункт|10"});
    EXPECT_EQ(boxes.prompts(),
              (QStringList{QStringLiteral("TTSaveStorageInToDB: Недопустимое имя столбца: ST07 = 0, TT"),
                           QStringLiteral("TTSaveStorageInToDB: отказ")}));
}

TEST_F(Requirements, GroupsAndFavouritesChangeByPointText) {
    library();
    start();
    TextArray2D points(0, 3, 0, 2);
    points(1, 0) = QStringLiteral("А пункт");
    points(2, 0) = QStringLiteral("3");
    points(1, 1) = QStringLiteral("Д [%] пункт");
    points(2, 1) = QStringLiteral("3");
    points(2, 2) = QStringLiteral("не дойдёт");
    EXPECT_EQ(docs.TTPointsGroupChange(points), 2);
    EXPECT_EQ(rows(docs.TTPointsFromDB(QStringLiteral("3"))), (QStringList{"13|А пункт|3|", "19|Д [%] пункт|3|"}));
    EXPECT_EQ(docs.TTFavoriteChange(QStringLiteral("А пункт"), 0), 1);
    EXPECT_EQ(docs.TTFavoriteChange(QStringLiteral("Б пункт"), 2), 1);
    EXPECT_EQ(docs.TTFavoriteChange({}, 0), 0);
    EXPECT_EQ(rows(docs.TTFavoritesFromDB()), (QStringList{"3|резерв|1", "13|А пункт|3"}));
}

TEST_F(Requirements, ADocumentsRequirementsAreStoredAndListedByKey) {
    folder.exec(QStringLiteral("INSERT INTO DOCUS (OBOZ, IZME, NAIM, MATE) VALUES ('АБВГ.436111.001', '', 'Плата' || "
                               "char(13) || char(10) || 'печатная', 'Ст3'), ('АБВГ.436111', '', 'Б', '');"));
    start();
    const QString tt = QStringLiteral("1. Пункт 'а'") + CRLF + QStringLiteral("2. Пункт б");
    EXPECT_EQ(docs.TTToDOCUS(QStringLiteral("АБВГ.436111.001"), {}, {}, tt), 1);
    EXPECT_EQ(docs.TTToDOCUS(QStringLiteral("АБВГ.436111"), {}, {}, QStringLiteral("x")), 1);
    // A change without a row gets one, found again by the next call.
    EXPECT_EQ(docs.TTToDOCUS(QStringLiteral("АБВГ.436111.001"), {}, QStringLiteral("2"), QStringLiteral("изм")), 1);
    EXPECT_EQ(docs.TTToDOCUS(QStringLiteral("АБВГ.436111.001"), {}, QStringLiteral("2"), QStringLiteral("изм 2")), 1);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT COUNT(*) FROM DOCUS;")), QStringList{"3"});
    EXPECT_EQ(docs.TTToDOCUS(QStringLiteral("А"), {}, {}, {}), 0);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(docs.TTToDOCUS({}, {}, {}, QStringLiteral("x")), 0);
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("Обозначение не задано") + CRLF +
                                           QStringLiteral("ТТ не будут добавлены в базу данных")});

    TextArray2D byOboz, byNaim, byMate;
    docs.TTFromDOCUS(byOboz, byNaim, byMate);
    EXPECT_EQ(rows(byOboz), (QStringList{"АБВГ.436111|x", ".436111|" + tt, ".436111|изм 2"}));
    EXPECT_EQ(rows(byNaim), (QStringList{"Б|x", "Плата печатная|" + tt}));
    EXPECT_EQ(rows(byMate), QStringList{"Ст3|" + tt});
}

TEST_F(Requirements, WithoutADatabaseNothingIsWrittenOrShown) {
    QFile::remove(folder.dbPath);
    start();
    int rid = 0;
    EXPECT_EQ(docs.TTPointInToDB(QStringLiteral("x"), rid, {}, {}), -1);
    EXPECT_EQ(rowCount(docs.TTGroups()), 0);
    EXPECT_EQ(docs.TTToDOCUS(QStringLiteral("А"), {}, {}, QStringLiteral("x")), 0);
    TextArray2D byOboz, byNaim, byMate;
    docs.TTFromDOCUS(byOboz, byNaim, byMate);
    EXPECT_EQ(rows(byMate), QStringList{"|"});
    EXPECT_TRUE(boxes.shown.isEmpty());
}

} // namespace
