#include "DesiDocTest.h"

namespace {

const QString kNot = QStringLiteral("•");

class Dictionaries : public DesiDocTest {
protected:
    int documentRow(const QString& docum) {
        for (int r = 0; r <= docs.documsCache().UBound(2); ++r)
            if (docs.documsCache()(0, r) == docum) return r;
        return -1;
    }
};

TEST_F(Dictionaries, DrawingWordsAreReadAsTheyStand) {
    start();
    EXPECT_EQ(row(docs.ExtractDrawWords(), 0), (QStringList{"", "", ""}));
    folder.exec(QStringLiteral("INSERT INTO DRAW_WORDS (\"FULL\", ABBR, FULL_GOST) VALUES ('чертеж', NULL, 'Чертёж'), "
                               "('сборочный', 'сб.', 'сборочный');"));
    const TextArray2D words = docs.ExtractDrawWords();
    EXPECT_EQ(rowCount(words), 2);
    EXPECT_EQ(row(words, 0), (QStringList{"Чертёж", "", "чертеж"}));
    folder.exec(QStringLiteral("DROP TABLE DRAW_WORDS;"));
    EXPECT_EQ(rowCount(docs.ExtractDrawWords()), 1);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(Dictionaries, OneGivenValueIsWrittenAndMirrored) {
    folder.exec(QStringLiteral("INSERT INTO PRODUCTS (PRODUCT, PROD_SUPP) VALUES ('Блок', 'Завод');"));
    start();
    const QString key = QStringLiteral("ТУ 'А' 1");
    // A new document: inserted, the cache reloaded.
    EXPECT_TRUE(docs.SectCodeSuppTechOperToDB(key, QStringLiteral("Резисторы"), kNot, kNot, kNot, kNot, kNot, kNot));
    const int r = documentRow(key);
    ASSERT_GE(r, 0);
    EXPECT_EQ(docs.documsCache()(1, r), QStringLiteral("Резисторы"));
    // Present: updated, only the cached column changes (the key found ignoring letter case).
    EXPECT_TRUE(docs.SectCodeSuppTechOperToDB(QStringLiteral("ту 'а' 1"), kNot, kNot, QStringLiteral("Поставщик"), kNot,
                                              kNot, kNot, kNot));
    EXPECT_EQ(docs.documsCache()(3, r), QStringLiteral("Поставщик"));
    EXPECT_TRUE(
        docs.SectCodeSuppTechOperToDB(QStringLiteral("Блок"), kNot, kNot, kNot, QStringLiteral(""), kNot, kNot, kNot));
    EXPECT_EQ(docs.GetProductSupp(QStringLiteral("Блок")), QString());
    EXPECT_TRUE(docs.SectCodeSuppTechOperToDB(QStringLiteral("Блок"), kNot, kNot, kNot, kNot, QStringLiteral("Пайка"),
                                              kNot, kNot));
    EXPECT_EQ(docs.GetProductTech(QStringLiteral("Блок")), QStringLiteral("Пайка"));
    EXPECT_EQ(docs.GetProductTech(QStringLiteral("блок")), QString());
    // A purchased item's documents: the new row is found again by its name.
    EXPECT_TRUE(docs.SectCodeSuppTechOperToDB(key, kNot, kNot, kNot, kNot, kNot, QStringLiteral("РЭ"), kNot));
    EXPECT_TRUE(docs.SectCodeSuppTechOperToDB(key, kNot, kNot, kNot, kNot, kNot, QStringLiteral("РЭ2"), kNot));
    EXPECT_EQ(folder.column(QStringLiteral("SELECT PRCH || '|' || OPER_DOCS FROM PRCHS;")), QStringList{key + "|РЭ2"});
    EXPECT_EQ(docs.documsCache()(4, r), QStringLiteral("РЭ2"));
    EXPECT_TRUE(boxes.shown.isEmpty());

    EXPECT_FALSE(docs.SectCodeSuppTechOperToDB(key, kNot, kNot, kNot, kNot, kNot, kNot, kNot));
    EXPECT_FALSE(
        docs.SectCodeSuppTechOperToDB(key, QStringLiteral("a"), QStringLiteral("b"), kNot, kNot, kNot, kNot, kNot));
    EXPECT_FALSE(docs.SectCodeSuppTechOperToDB({}, QStringLiteral("a"), kNot, kNot, kNot, kNot, kNot, kNot));
    EXPECT_EQ(boxes.prompts(),
              (QStringList{QStringLiteral("SectCodeSuppTechOperToDB: \r\rНе задано значение"),
                           QStringLiteral("SectCodeSuppTechOperToDB: \r\rЗадано более одного значения")}));
}

TEST_F(Dictionaries, DocumentsAndNamesAreAddedOnceOrRenamed) {
    start();
    EXPECT_EQ(docs.DocumToDB(QStringLiteral("ГОСТ 'x'"), {}), 1);
    EXPECT_EQ(docs.DocumToDB(QStringLiteral("гост 'X'"), {}), 1); // rewritten as given
    EXPECT_EQ(docs.DocumToDB(QStringLiteral("ОСТ 1"), QStringLiteral("нет такого")), -1);
    EXPECT_EQ(docs.DocumToDB(QStringLiteral("ОСТ 1"), QStringLiteral("ГОСТ 'X'")), 1);
    EXPECT_EQ(docs.DocumToDB({}, {}), 0);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT DOCUM FROM DOCUMS;")), QStringList{"ОСТ 1"});
    EXPECT_EQ(docs.documsCache()(0, 0), QStringLiteral("ОСТ 1"));

    EXPECT_EQ(docs.NameToDB(QStringLiteral("Резистор"), QStringLiteral("Резисторы"), {}), 1);
    EXPECT_EQ(docs.NameToDB(QStringLiteral("Конденсатор"), QStringLiteral("Конденсаторы"), QStringLiteral("резистор")),
              1);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT NAIM_ID || '|' || NAIM || '|' || NAIMS FROM NAIMS;")),
              QStringList{"1|Конденсатор|Конденсаторы"});
    EXPECT_EQ(docs.naimsCache()(1, 0), QStringLiteral("Конденсаторы"));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

} // namespace
