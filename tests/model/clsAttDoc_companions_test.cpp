#include "model/clsAttDoc.h"

#include "clsAttDoc_test.h"

#include <gtest/gtest.h>

namespace {

using F = clsAttDoc::Field;
using C = clsAttDoc::Companions;

QString nameOf(F field) {
    return QString::fromLatin1(clsAttDoc::info(field).name);
}

QString codeOf(F field) {
    for (const clsAttDoc::CodeRead& code : clsAttDoc::codeReads())
        if (code.field == field) return QString::fromLatin1(code.code);
    return {};
}

TEST(clsAttDocCompanions, NewSetIsEmptyExceptThePageNumber) {
    const clsAttDoc set;
    for (int i = 0; i < clsAttDoc::FieldCount; ++i) {
        const F f = F(i);
        SCOPED_TRACE(nameOf(f).toStdString());
        const QString expected = f == F::aPage ? QStringLiteral("1") : f == F::aLite ? QStringLiteral(",,") : QString();
        EXPECT_EQ(set.get(f), expected);
        if (clsAttDoc::hasFirst(f)) {
            EXPECT_EQ(set.getFirst(f), expected);
        }
        if (clsAttDoc::hasFlag(f)) {
            EXPECT_FALSE(set.modified(f));
        }
        if (clsAttDoc::hasRef(f)) {
            EXPECT_EQ(set.getRef(f), expected);
        }
    }
}

// One row per field family: the companions it has and its code.
struct FamilyCase {
    F field;
    C companions;
    const char* code;
};

class clsAttDocFamily : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(clsAttDocFamily, FollowsTheCompanionRule) {
    const FamilyCase& c = GetParam();
    clsAttDoc set;
    EXPECT_EQ(clsAttDoc::info(c.field).companions, c.companions);
    EXPECT_EQ(codeOf(c.field), QString::fromLatin1(c.code));
    if (c.code[0] != '\0') {
        EXPECT_EQ(set.memberGet(QStringLiteral("A_") + QString::fromLatin1(c.code)).toString(),
                  QString::fromLatin1(c.code));
    }

    set.let(c.field, QStringLiteral("Петров"));
    EXPECT_EQ(set.get(c.field), QStringLiteral("Петров"));
    if (c.companions == C::ValueOnly) {
        EXPECT_EQ(errorNumber([&] { set.letFirst(c.field, QStringLiteral("x")); }), 438);
        EXPECT_EQ(errorNumber([&] { set.getRef(c.field); }), 438);
        return;
    }

    if (clsAttDoc::hasRef(c.field)) set.letRef(c.field, QStringLiteral("=список!R7C12"));
    set.letFirst(c.field, QStringLiteral("Иванов"));
    EXPECT_EQ(set.get(c.field), QStringLiteral("Иванов"));
    EXPECT_EQ(set.getFirst(c.field), QStringLiteral("Иванов"));
    if (c.companions == C::FirstOnly) {
        EXPECT_EQ(errorNumber([&] { set.modified(c.field); }), 438);
        return;
    }
    EXPECT_FALSE(set.modified(c.field));
    set.let(c.field, QStringLiteral("иванов"));
    EXPECT_TRUE(set.modified(c.field)) << "letter case counts";

    if (!clsAttDoc::hasRef(c.field)) {
        EXPECT_EQ(errorNumber([&] { set.letRef(c.field, QStringLiteral("x")); }), 438);
        return;
    }
    EXPECT_EQ(set.getRef(c.field), QStringLiteral("иванов")) << "the loaded-copy write emptied the reference";
    set.letRef(c.field, QStringLiteral("=список!R7C12"));
    EXPECT_EQ(set.getRef(c.field), QStringLiteral("=список!R7C12"));
    EXPECT_EQ(set.get(c.field), QStringLiteral("иванов"));
    set.letRef(c.field, QStringLiteral(" "));
    EXPECT_EQ(set.getRef(c.field), QStringLiteral(" ")) << "a blank reference is a reference";
}

INSTANTIATE_TEST_SUITE_P(
    Families, clsAttDocFamily,
    ::testing::Values(FamilyCase{F::aIzme, C::Full, "IZME"}, FamilyCase{F::aDesi, C::Full, "DESI"},
                      FamilyCase{F::aAppd, C::Full, "APPD"}, FamilyCase{F::ObozLU, C::Full, "OBLU"},
                      FamilyCase{F::aOboz, C::Full, "OBOZ"}, FamilyCase{F::aLit1, C::Full, "L1"},
                      FamilyCase{F::aInpo, C::Full, "INPO"}, FamilyCase{F::aIcus, C::Full, "ICUS"},
                      FamilyCase{F::TitDepa, C::Full, ""}, FamilyCase{F::Stamp3, C::Full, ""},
                      FamilyCase{F::Postd2, C::Full, ""}, FamilyCase{F::TitYes, C::NoRef, ""},
                      FamilyCase{F::aIzmk, C::NoRef, "IZMK"}, FamilyCase{F::aTcon, C::NoRef, "TCON"},
                      FamilyCase{F::aJob4, C::NoRef, ""}, FamilyCase{F::aDat8, C::NoRef, ""},
                      FamilyCase{F::aPags, C::NoRef, "PAGS"}, FamilyCase{F::aFrmt, C::NoRef, "FRMT"},
                      FamilyCase{F::aNaim2, C::FirstOnly, "NAIM2"}, FamilyCase{F::aTdoc3, C::FirstOnly, "TDOC3"},
                      FamilyCase{F::aMateMCAD, C::FirstOnly, ""}, FamilyCase{F::aFile, C::ValueOnly, ""},
                      FamilyCase{F::aShee, C::ValueOnly, ""}, FamilyCase{F::aForm, C::ValueOnly, ""},
                      FamilyCase{F::aFileNameCAD, C::ValueOnly, ""}));

TEST(clsAttDocCodes, CodesWithoutFieldsKeepTheirTexts) {
    const clsAttDoc set;
    ASSERT_EQ(clsAttDoc::codeReads().size(), 64u);
    for (const char* code : {"INDE", "IZME2", "IZMK2", "IZML2", "NDOC2", "IZMD2", "APLU", "L3", "MASS"})
        EXPECT_EQ(set.memberGet(QStringLiteral("A_") + QString::fromLatin1(code)).toString(),
                  QString::fromLatin1(code));
}

TEST(clsAttDocCompanions, PageLoadedCopyTakesEmptyAsOneAndKeepsItsReference) {
    clsAttDoc set;
    set.letRef(F::aPage, QStringLiteral("=список!R3C40"));
    set.letFirst(F::aPage, QString());
    EXPECT_EQ(set.get(F::aPage), QStringLiteral("1"));
    EXPECT_EQ(set.getFirst(F::aPage), QStringLiteral("1"));
    EXPECT_FALSE(set.modified(F::aPage));
    EXPECT_EQ(set.getRef(F::aPage), QStringLiteral("=список!R3C40"));
}

// Every stored text gets a marker; Clear must empty exactly the ones it does not keep.
TEST(clsAttDocClear, KeepsExactlyTheTextsItDoesNotReset) {
    clsAttDoc set;
    for (int i = 0; i < clsAttDoc::FieldCount; ++i) {
        const F f = F(i);
        const QString name = nameOf(f);
        if (f == F::aLite) {
            set.letRef(f, name + "Ref");
            continue;
        }
        if (clsAttDoc::hasFirst(f)) set.letFirst(f, name + "First");
        set.let(f, f == F::aDensMCAD ? QStringLiteral("7,85") : name);
        if (clsAttDoc::hasRef(f)) set.letRef(f, name + "Ref");
    }
    for (QString clsAttDoc::*text :
         {&clsAttDoc::WhereUsed, &clsAttDoc::CodeDoc, &clsAttDoc::LiteProj, &clsAttDoc::TrueMass, &clsAttDoc::TrueScal,
          &clsAttDoc::AlitProj, &clsAttDoc::TitAppr, &clsAttDoc::TitAgre, &clsAttDoc::TitHead, &clsAttDoc::TitReli})
        set.*text = QStringLiteral("marker");

    set.Clear();

    EXPECT_EQ(set.WhereUsed, QString());
    EXPECT_EQ(set.TitAppr + set.TitAgre + set.TitHead + set.TitReli, QString());
    EXPECT_EQ(set.CodeDoc + set.LiteProj + set.TrueMass + set.TrueScal + set.AlitProj,
              QStringLiteral("markermarkermarkermarkermarker"));

    const QStringList keptValues{"aNaim1", "aNaim2", "aNaim3", "aFrmt"};
    const QStringList keptFirsts{"aNaim1", "aNaim2", "aNaim3", "aTdoc1", "aTdoc2", "aTdoc3", "aMate1",
                                 "aMate2", "aMate3", "aFirm1", "aFirm2", "aFirm3", "aFrmt"};
    const auto titlePage = [](F f) { return f <= F::Postd5; };
    for (int i = 0; i < clsAttDoc::FieldCount; ++i) {
        const F f = F(i);
        const QString name = nameOf(f);
        SCOPED_TRACE(name.toStdString());
        const QString reset = f == F::aPage ? QStringLiteral("1") : QString();
        if (f == F::aLite) {
            EXPECT_EQ(set.get(f), QStringLiteral(",,"));
            EXPECT_EQ(set.getRef(f), QStringLiteral("aLiteRef"));
            continue;
        }
        EXPECT_EQ(set.get(f), keptValues.contains(name) ? name : reset);
        if (f == F::aMate) { // its loaded copy falls back to the kept loaded copies of its lines
            EXPECT_EQ(set.getFirst(f), QStringLiteral("aMate1First\r\naMate2First\r\naMate3First"));
        } else if (clsAttDoc::hasFirst(f)) {
            EXPECT_EQ(set.getFirst(f), titlePage(f) || keptFirsts.contains(name) ? name + "First" : reset);
        }
        if (clsAttDoc::hasRef(f)) {
            EXPECT_EQ(set.getRef(f), titlePage(f) || f == F::aPage ? name + "Ref" : reset);
        }
    }
}

} // namespace
