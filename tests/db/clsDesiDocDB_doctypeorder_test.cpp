#include "DesiDocTest.h"

namespace {

class DocumentTypeOrder : public DesiDocTest {
protected:
    DocumentTypeOrder() {
        folder.exec(QStringLiteral("DELETE FROM TDOCS;"));
        folder.exec(
            QStringLiteral("INSERT INTO TDOCS (TDOC_ID, TDOC, CDOC, NUMB, WDOC, SPDS) VALUES "
                           "(1, 'Перечень элементов', 'ПЭ3', '000', '105', 0), (2, 'Схема', 'Э3', '000', '104', 0), "
                           "(3, 'Схема', 'Э4', '000', '103', 0), (4, 'Спецификация', 'СП', '000', '102', 1);"));
    }

    // A list of `rows` types whose weights run backwards, ids from 1.
    static TextArray2D typeList(int rows) {
        TextArray2D list(0, 13, 0, rows - 1);
        for (int r = 0; r < rows; ++r) {
            list(0, r) = QString::number(r + 1);
            list(12, r) = QStringLiteral("%1").arg(rows - r, 4, 10, QLatin1Char('0'));
        }
        return list;
    }
};

TEST_F(DocumentTypeOrder, ASortByWeightKeepsRowsWhole) {
    TextArray2D list = typeList(12);
    list(6, 3) = QStringLiteral("тип 4");
    clsDesiDocDB::SortTDocByWeight(list, 0, 11);
    QStringList weights;
    for (int r = 0; r < 12; ++r)
        weights << list(12, r);
    EXPECT_TRUE(std::is_sorted(weights.begin(), weights.end()));
    EXPECT_EQ(list(0, 8) + u'|' + list(6, 8), QStringLiteral("4|тип 4"));
}

TEST_F(DocumentTypeOrder, PlacesFollowTheWeightsOrOneTypeTakesItsOwn) {
    folder.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 5 UNION ALL SELECT i + 1 FROM n WHERE i < 1001) INSERT "
                               "INTO TDOCS (TDOC_ID, TDOC) SELECT i, 'Т' || i FROM n;"));
    start();
    TextArray2D list = typeList(1001);
    EXPECT_EQ(docs.DocTypeShift({}, QStringLiteral("777"), list), 1001);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT NUMB FROM TDOCS WHERE TDOC_ID IN (1001, 992, 1, 2) ORDER BY "
                                           "TDOC_ID;")),
              (QStringList{"1000", "999", "009", "000"}));
    TextArray2D none;
    EXPECT_EQ(docs.DocTypeShift(QStringLiteral("2"), QStringLiteral("X42"), none), 1);
    EXPECT_EQ(docs.DocTypeShift(QStringLiteral("1 OR 1=1"), QStringLiteral("X43"), none), 0);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT COUNT(*) FROM TDOCS WHERE NUMB IN ('X42', 'X43');")),
              QStringList{"1"});

    EXPECT_EQ(docs.DocTypeFavToDB(QStringLiteral("012"), true), 1);
    EXPECT_EQ(docs.DocTypeFavToDB(QStringLiteral("5000"), true), 0);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT TDOC_ID FROM TDOCS WHERE FAVOUR=1;")), QStringList{"12"});
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(docs.DocTypeFavToDB(QStringLiteral("40000"), true), -1);
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("DocTypeFavToDB: Переполнение")});
}

TEST_F(DocumentTypeOrder, CodesAndTypeNamesTranslate) {
    // A list entry carries its code: no database needed.
    EXPECT_EQ(docs.DocumCodeByDocumType(QStringLiteral("Схема   Э3"), {}), QStringLiteral("Э3"));
    start();
    EXPECT_EQ(docs.DocumCodeByDocumType(QStringLiteral("перечень элементов"), QStringLiteral("x")),
              QStringLiteral("ПЭ3"));
    EXPECT_EQ(docs.DocumCodeByDocumType(QStringLiteral("Схема"), QStringLiteral("Э4")), QStringLiteral("Э4"));
    EXPECT_EQ(docs.DocumCodeByDocumType(QStringLiteral("Схема"), {}), QString());
    EXPECT_EQ(docs.DocumCodeByDocumType(QStringLiteral("Схема' OR '1'='1"), QStringLiteral("x")), QString());
    EXPECT_EQ(docs.DocumTypeByDocumCode(QStringLiteral("ПЭ3.1"), false), QStringLiteral("Перечень элементов"));
    EXPECT_EQ(docs.DocumTypeByDocumCode(QStringLiteral(".ПЭ3"), false), QString());
    EXPECT_EQ(docs.DocumTypeByDocumCode(QStringLiteral("СП"), true), QStringLiteral("Спецификация"));
    EXPECT_EQ(docs.DocumTypeByDocumCode(QStringLiteral("Э3"), true), QString());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

} // namespace
