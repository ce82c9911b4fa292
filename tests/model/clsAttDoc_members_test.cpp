#include "model/clsAttDoc.h"

#include "clsAttDoc_test.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using F = clsAttDoc::Field;

QStringList words(const char* text) {
    return QString::fromLatin1(text).split(' ', Qt::SkipEmptyParts);
}

QStringList withSuffixes(const QStringList& names, const QStringList& suffixes) {
    QStringList result;
    for (const QString& name : names)
        for (const QString& suffix : suffixes)
            result << name + suffix;
    return result;
}

// Members read and written by name.
QStringList writableNames() {
    return withSuffixes(words("TitDepa TitCode TitMark TitYear Stamp0 Stamp1 Stamp2 Stamp3 Stamp4 Stamp5 Post0 Post1 "
                              "Post2 Post3 Post4 Post5 Postf0 Postf1 Postf2 Postf3 Postf4 Postf5 Postd0 Postd1 Postd2 "
                              "Postd3 Postd4 Postd5 aPerv aProj aSpra aIzme aIzml aNdoc aIzmd aDesi aChec aAddb aAddf "
                              "aNcon aAppr aDesd aChed aAddd aNcod aAppd aAtop aAlit aAdoc aIcus aOboz ObozLU aNaim "
                              "aLit1 aLit2 aLit3 aPage aFirm aInpo aInpd aInvz aIndu aIndd"),
                        {"", "First", "Ref"}) +
           withSuffixes(words("TitYes aIzmk aJob1 aJob2 aJob3 aJob4 aJob5 aJob6 aJob7 aJob8 aJob9 aTcon aFam7 aFam8 "
                              "aFam9 aTcod aDat7 aDat8 aDat9 aTdoc aMate aMass aScal aPags aFrmt aNaim1 aNaim2 aNaim3 "
                              "aTdoc1 aTdoc2 aTdoc3 aMate1 aMate2 aMate3 aMateMCAD aFirm1 aFirm2 aFirm3"),
                        {"", "First"}) +
           words("aFile aShee aHatchStyleKO aMateDBSW aDensMCAD aForm aFileNameCAD aLiteRef WhereUsed CodeDoc LiteProj "
                 "TrueMass TrueScal AlitProj TitAppr TitAgre TitHead TitReli mPostd0 mPostd0First mPostd0Ref mPostd1 "
                 "mPostd1First mPostd1Ref mPostd2 mPostd2First mPostd2Ref mPostd3 mPostd3First mPostd3Ref mPostd4 "
                 "mPostd4First mPostd4Ref mPostd5 mPostd5First mPostd5Ref");
}

// Members read by name only.
QStringList readOnlyNames() {
    return withSuffixes(words("TitDepa TitCode TitMark TitYear Stamp0 Stamp1 Stamp2 Stamp3 Stamp4 Stamp5 Post0 Post1 "
                              "Post2 Post3 Post4 Post5 Postf0 Postf1 Postf2 Postf3 Postf4 Postf5 Postd0 Postd1 Postd2 "
                              "Postd3 Postd4 Postd5 aPerv aProj aSpra aIzme aIzml aNdoc aIzmd aDesi aChec aAddb aAddf "
                              "aNcon aAppr aDesd aChed aAddd aNcod aAppd aAtop aAlit aAdoc aIcus aOboz ObozLU aNaim "
                              "aLit1 aLit2 aLit3 aPage aFirm aInpo aInpd aInvz aIndu aIndd TitYes aIzmk aJob1 aJob2 "
                              "aJob3 aJob4 aJob5 aJob6 aJob7 aJob8 aJob9 aTcon aFam7 aFam8 aFam9 aTcod aDat7 aDat8 "
                              "aDat9 aTdoc aMate aMass aScal aPags aFrmt aLite"),
                        {"Modified"}) +
           words("aLite aLiteFirst ObozIzmeNaim aNaimMultiLine aNaimSingleLine aNaimForDB NaimCrLf aTdocDB TdocCrLf "
                 "aMateForDB MateCrLf aFirmForDB FirmCrLf") +
           withSuffixes({"A_"}, words("PROJ INDE PERV SPRA IZME IZMK IZML NDOC IZMD IZME2 IZMK2 IZML2 NDOC2 IZMD2 DESI "
                                      "CHEC TCON ADDB ADDF NCON APPR DESD CHED TCOD ADDD NCOD APPD APLU OBLU OBOZ NAIM "
                                      "NAIM1 NAIM2 NAIM3 TDOC TDOC1 TDOC2 TDOC3 MATE MATE1 MATE2 MATE3 LITE L1 L2 L3 "
                                      "MASS SCAL PAGE PAGS FIRM FIRM1 FIRM2 FIRM3 FRMT INPO INPD INVZ INDU INDD ATOP "
                                      "ALIT ADOC ICUS"));
}

TEST(clsAttDocMembers, EveryWritableNameReadsBackWhatItWasGiven) {
    for (const QString& name : writableNames()) {
        clsAttDoc set;
        set.memberLet(name, QStringLiteral("5"));
        EXPECT_EQ(set.memberGet(name).toString(), QStringLiteral("5")) << name.toStdString();
    }
    const QStringList six{"0", "1", "2", "3", "4", "5"};
    for (const char* view : {"Stamp", "Post", "Postf", "Postd"}) {
        clsAttDoc set;
        set.memberLet(QString::fromLatin1(view), six);
        EXPECT_EQ(set.memberGet(QString::fromLatin1(view)).toStringList(), six) << view;
    }
}

TEST(clsAttDocMembers, ReadOnlyNamesResolveAndRefuseWrites) {
    clsAttDoc set;
    for (const QString& name : readOnlyNames()) {
        EXPECT_EQ(errorNumber([&] { set.memberGet(name); }), 0) << name.toStdString();
        EXPECT_EQ(errorNumber([&] { set.memberLet(name, QStringLiteral("x")); }), 438) << name.toStdString();
    }
    EXPECT_EQ(set.memberGet(QStringLiteral("aLiteModified")).typeId(), QMetaType::Bool);
    EXPECT_EQ(set.memberGet(QStringLiteral("A_L1")).toString(), QStringLiteral("L1"));
}

// No field has a companion beyond those its family lists: a stray reference or changed flag would
// let the writer or the database reach a member the rest of the system does not expect.
TEST(clsAttDocMembers, FieldsHaveExactlyTheCompanionsOfTheirFamily) {
    const QStringList listed = writableNames() + readOnlyNames();
    const QSet<QString> known(listed.cbegin(), listed.cend());
    const clsAttDoc set;
    for (int i = 0; i < clsAttDoc::FieldCount; ++i) {
        const QString field = QString::fromLatin1(clsAttDoc::info(F(i)).name);
        for (const char* suffix : {"", "First", "Modified", "Ref"}) {
            const QString name = field + QString::fromLatin1(suffix);
            const bool resolves = errorNumber([&] { set.memberGet(name); }) == 0;
            EXPECT_EQ(resolves, known.contains(name)) << name.toStdString();
        }
    }
}

TEST(clsAttDocMembers, NamesReachTheSameStorageAsTheFields) {
    clsAttDoc set;
    set.memberLet(QStringLiteral("aProj"), QStringLiteral("АБ_1"));
    EXPECT_EQ(set.get(F::aProj), QStringLiteral("АБ"));
    set.memberLet(QStringLiteral("aIzmlRef"), QStringLiteral("=список!R2C9"));
    EXPECT_EQ(set.getRef(F::aIzml), QStringLiteral("=список!R2C9"));
    EXPECT_EQ(set.getRef(F::aIzme), QString());
    set.memberLet(QStringLiteral("aLit2First"), QStringLiteral("А"));
    EXPECT_EQ(set.get(F::aLite), QStringLiteral(",А,"));
    set.memberLet(QStringLiteral("mPostd3First"), QStringLiteral("01.02.24"));
    EXPECT_EQ(set.getFirst(F::Postd3), QStringLiteral("01.02.24"));
    set.memberLet(QStringLiteral("aNaim"), QStringLiteral("Блок\r\nпитания"));
    EXPECT_EQ(set.memberGet(QStringLiteral("aNaimForDB")).toString(), QStringLiteral("Блок питания"));
    set.memberLet(QStringLiteral("WhereUsed"), QStringLiteral("АБВГ.001"));
    set.memberCall(QStringLiteral("Clear"));
    EXPECT_EQ(set.WhereUsed, QString());
    EXPECT_EQ(set.get(F::aNaim), QString());
}

// The registry reader hands over cell values as they are; a number must land as its Russian text.
TEST(clsAttDocMembers, ValuesGivenByNameBecomeTheirText) {
    clsAttDoc set;
    set.memberLet(QStringLiteral("aMass"), 0.25);
    EXPECT_EQ(set.get(F::aMass), QStringLiteral("0,25"));
    set.memberLet(QStringLiteral("aPagsFirst"), 12.0);
    EXPECT_EQ(set.getFirst(F::aPags), QStringLiteral("12"));
    set.memberLet(QStringLiteral("aIzme"), 3);
    EXPECT_EQ(set.get(F::aIzme), QStringLiteral("3"));
    set.memberLet(QStringLiteral("WhereUsed"), QVariant());
    EXPECT_EQ(set.WhereUsed, QString());
}

TEST(clsAttDocMembers, UnknownNamesAndMissingCompanionsFail) {
    clsAttDoc set;
    for (const char* name : {"aizme", "AIZME", "aTdocRef", "aFileFirst", "aNaim1Modified", "aJob7Ref", "A_XYZ", ""})
        EXPECT_EQ(errorNumber([&] { set.memberGet(QString::fromLatin1(name)); }), 438) << name;
    EXPECT_EQ(errorNumber([&] { set.memberCall(QStringLiteral("aIzme")); }), 438);
    EXPECT_EQ(errorNumber([&] { set.memberGet(QStringLiteral("Clear")); }), 438);
}

} // namespace
