#include "model/clsAttDoc.h"

#include <gtest/gtest.h>

namespace {

using F = clsAttDoc::Field;

// A write of document type, material or organisation splits the text into three lines; the
// one-line form and the line-break positions follow from them.
struct LinesCase {
    const char* given;
    const char* stored;
    const char* line1;
    const char* line2;
    const char* line3;
    const char* oneLine;
    const char* crLf;
};

class clsAttDocThreeLines : public ::testing::TestWithParam<std::tuple<F, LinesCase>> {};

TEST_P(clsAttDocThreeLines, WriteSplitsTheTextIntoItsLines) {
    const auto [field, c] = GetParam();
    clsAttDoc set;
    set.let(field, QString::fromUtf8(c.given));
    EXPECT_EQ(set.get(field), QString::fromUtf8(c.stored));
    EXPECT_EQ(set.get(F(field + 1)), QString::fromUtf8(c.line1));
    EXPECT_EQ(set.get(F(field + 2)), QString::fromUtf8(c.line2));
    EXPECT_EQ(set.get(F(field + 3)), QString::fromUtf8(c.line3));
    const QString oneLine = field == F::aTdoc ? set.aTdocDB() : field == F::aMate ? set.aMateForDB() : set.aFirmForDB();
    EXPECT_EQ(oneLine, QString::fromUtf8(c.oneLine));
    const QString crLf = field == F::aTdoc ? set.TdocCrLf() : field == F::aMate ? set.MateCrLf() : set.FirmCrLf();
    EXPECT_EQ(crLf, QString::fromUtf8(c.crLf));

    set.letFirst(field, QString::fromUtf8(c.given));
    EXPECT_EQ(set.getFirst(field), QString::fromUtf8(c.given)) << "the loaded copy keeps the text as given";
    EXPECT_FALSE(set.modified(field));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, clsAttDocThreeLines,
    ::testing::Combine(::testing::Values(F::aTdoc, F::aMate, F::aFirm),
                       ::testing::Values(LinesCase{"Ведомость\r\nпокупных", "Ведомость\r\nпокупных", "Ведомость",
                                                   "покупных", "", "Ведомость покупных", "10"},
                                         LinesCase{"A\r\nB\r\nC\r\nD", "A\r\nB\r\nC\r\nD", "A", "B", "C D", "A B C D",
                                                   "2,5"},
                                         LinesCase{"A\nB\nC\nD", "A\r\nB\r\nC\nD", "A", "B", "C D", "A B C D", "2,5"},
                                         LinesCase{"  Сталь   45 \r\n ГОСТ  1050 ", "  Сталь   45 \r\n ГОСТ  1050 ",
                                                   "Сталь 45", "ГОСТ 1050", "", "Сталь 45 ГОСТ 1050", "14"},
                                         LinesCase{"Один", "Один", "Один", "", "", "Один", ""},
                                         LinesCase{"", "", "", "", "", "", ""})));

TEST(clsAttDocThreeLines, EmptyValueReadsItsLinesJoined) {
    clsAttDoc set;
    set.let(F::aFirm, QString());
    set.let(F::aFirm2, QStringLiteral("ООО Ромашка"));
    EXPECT_EQ(set.get(F::aFirm), QStringLiteral("\r\nООО Ромашка"));
    EXPECT_EQ(set.getRef(F::aFirm), QString()) << "the reference falls back to the stored text";
    set.let(F::aMate1, QStringLiteral("A"));
    set.let(F::aMate3, QStringLiteral("C"));
    EXPECT_EQ(set.get(F::aMate), QStringLiteral("A\r\nC"));
}

TEST(clsAttDocName, ChangedFlagComparesOneLineForms) {
    clsAttDoc set;
    set.letFirst(F::aNaim, QStringLiteral("Блок\r\nпитания"));
    set.let(F::aNaim, QStringLiteral("Блок  питания "));
    EXPECT_FALSE(set.modified(F::aNaim));
    set.let(F::aNaim, QStringLiteral("блок питания"));
    EXPECT_TRUE(set.modified(F::aNaim));
    EXPECT_EQ(set.aNaimForDB(), QStringLiteral("блок питания"));

    set.let(F::aNaim, QStringLiteral("Плата\r\nуправления"));
    EXPECT_EQ(set.aNaimMultiLine(), QStringLiteral("Плата\r\nуправления"));
    EXPECT_EQ(set.aNaimSingleLine(), QStringLiteral("Плата управления"));
    EXPECT_EQ(set.NaimCrLf(), QStringLiteral("6"));
    set.let(F::aNaim, QStringLiteral("Плата"));
    EXPECT_EQ(set.NaimCrLf(), QString());
}

struct CaptionCase {
    const char* oboz;
    const char* izme;
    const char* naim;
    const char* caption;
};

class clsAttDocCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(clsAttDocCaption, JoinsDesignationChangeAndName) {
    clsAttDoc set;
    set.let(F::aOboz, QString::fromUtf8(GetParam().oboz));
    set.let(F::aIzme, QString::fromUtf8(GetParam().izme));
    set.let(F::aNaim, QString::fromUtf8(GetParam().naim));
    EXPECT_EQ(set.ObozIzmeNaim(), QString::fromUtf8(GetParam().caption));
}

INSTANTIATE_TEST_SUITE_P(Texts, clsAttDocCaption,
                         ::testing::Values(CaptionCase{"АБВГ.469535.001ПЭ3", "3", "Плата\r\nуправления",
                                                       "АБВГ.469535.001ПЭ3(3) Плата управления"},
                                           CaptionCase{"АБВГ.469535.001", "", "Блок", "АБВГ.469535.001 Блок"},
                                           CaptionCase{"", "", "", ""}));

// A blank ("Заготовка") has no MCAD material: the name is hidden while the material says so, but
// no read may destroy it.
TEST(clsAttDocMaterial, BlankHidesTheMcadNameWithoutLosingIt) {
    clsAttDoc set;
    set.let(F::aMateMCAD, QStringLiteral("Steel 45"));
    set.let(F::aMate, QStringLiteral("заГОТовка АБВГ.001"));
    EXPECT_EQ(set.get(F::aMateMCAD), QString());
    EXPECT_EQ(set.aMateForDB(), QStringLiteral("заГОТовка АБВГ.001"));
    EXPECT_TRUE(set.modified(F::aMate));
    set.let(F::aMate, QStringLiteral("Сталь 45"));
    EXPECT_EQ(set.get(F::aMateMCAD), QStringLiteral("Steel 45"));

    set.let(F::aMate, QStringLiteral(" Заготовка"));
    EXPECT_EQ(set.get(F::aMateMCAD), QString()) << "the one-line form begins with the word";
    set.let(F::aMate, QStringLiteral("Лист заготовки"));
    EXPECT_EQ(set.get(F::aMateMCAD), QStringLiteral("Steel 45"));
}

TEST(clsAttDocMaterial, DensityReadsOnlyNumbers) {
    clsAttDoc set;
    for (const char* number : {"7,85", "-1", "12", "0,5"}) {
        set.let(F::aDensMCAD, QString::fromUtf8(number));
        EXPECT_EQ(set.get(F::aDensMCAD), QString::fromUtf8(number));
    }
    for (const char* text : {"сталь", "7,85 г/см3", ""}) {
        set.let(F::aDensMCAD, QString::fromUtf8(text));
        EXPECT_EQ(set.get(F::aDensMCAD), QString()) << text;
    }
}

} // namespace
