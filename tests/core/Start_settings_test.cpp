// The settings record read from the store: defaults, fallbacks of invalid values and the
// customer-profile overrides.
#include "core/Start.h"
#include "platform/settings/Settings.h"
#include "platform/system/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kApp = QStringLiteral("ZeltSettingsTest");
const QString kSection = QStringLiteral("Settings");

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Start::sAppEXEName = kApp;
        vb::DeleteSetting(kApp, kSection);
        const char* builtIn[] = {"Title",        "SType", "Addit",    "Docum",   "Note",
                                 "НАИМЕНОВАНИЕ", "Type1", "Supplier", "ProdCode"};
        for (int i = 0; i < 9; ++i)
            Start::arrAttrNames[i] = {QString::fromUtf8(builtIn[i]), QString()};
        setProfile(false, false);
        Start::bFromPC = false;
    }
    void TearDown() override {
        vb::DeleteSetting(kApp, kSection);
        setProfile(false, false);
        Start::bFromPC = false;
    }
    static void setProfile(bool kvem045, bool kvem089) {
        Start::bKvem045 = kvem045;
        Start::bKvem089 = kvem089;
        Start::bKvem = kvem045 || kvem089;
    }
    static void store(const QString& key, const QString& value) { vb::SaveSetting(kApp, kSection, key, value); }
};

TEST_F(SettingsTest, EmptyStoreGivesTheDefaults) {
    Start::AutoTitle = true;
    Start::SpaceBeforeUnit = false;
    Start::LoadSettings();

    using namespace Start;
    EXPECT_EQ(FormPositionStartUp, "0");
    EXPECT_EQ(LastLoadECAD, "4");
    EXPECT_FALSE(ViewNotes);
    EXPECT_EQ(TypeOfRefDes, "RefDesByGOST");
    EXPECT_TRUE(bRefDesByGOST);
    EXPECT_EQ(FirmCodes, "АБВГ");
    EXPECT_EQ(arrFirmCodes, QStringList{"АБВГ"});
    EXPECT_EQ(arrAttrNames[0][1], "Title");
    EXPECT_EQ(arrAttrNames[5][1], "НАИМЕНОВАНИЕ");
    EXPECT_FALSE(AutoTitle);
    EXPECT_TRUE(SpaceBeforeUnit);
    EXPECT_FALSE(EmptyAttrDel);
    EXPECT_TRUE(ConvertValue);
    EXPECT_TRUE(EditValueFCLRZ);
    EXPECT_FALSE(LeaveValueAtDog);
    EXPECT_TRUE(FontItalic);
    EXPECT_EQ(ExcelFontName, "Arial");
    EXPECT_TRUE(HeadGrItalic);
    EXPECT_TRUE(FuncUline);
    EXPECT_EQ(LinesExtWeight, "2");
    EXPECT_EQ(LinesIntWeight, "1");
    EXPECT_TRUE(AddLR);
    EXPECT_EQ(AddLRIfSheetsCountGreateThan, 2);
    EXPECT_TRUE(LogoAdd);
    EXPECT_EQ(RefDesDelim, "...");
    EXPECT_EQ(PERowsAfterGroup, "0");
    EXPECT_FALSE(ShowComponentLocation);
    EXPECT_EQ(TypeComponentLocation, "1");
    EXPECT_EQ(SpTDocForSectDocumentation[20], "");
    EXPECT_EQ(QualSymbOfComponent, "-");
    EXPECT_EQ(QualSymbOfFunctionalGroup, "#");
    EXPECT_EQ(QualSymbOfDevice, "=");
    EXPECT_EQ(SectSp, (std::array<bool, 6>{false, false, false, false, true, false}));
    EXPECT_EQ(VpProductsCount, "1");
    EXPECT_TRUE(VPWithSections);
    EXPECT_EQ(KrrTitOrientation, "1");
    EXPECT_EQ(KrrContForm2, "2+");
    EXPECT_EQ(KrrTocKoliView, "0");
    EXPECT_EQ(KrrForm4Count, "0");
    EXPECT_EQ(LastDocOut, "0");
    EXPECT_EQ(OutPeFor, "2");
    EXPECT_EQ(OutCrFor, "1");
    EXPECT_EQ(ViewChifers, "0");
    EXPECT_FALSE(RenewDateIzme);
}

// Every key is read under its own name: a stored non-default value reaches its field.
TEST_F(SettingsTest, EveryKeyReachesItsField) {
    struct Row {
        const char* key;
        const char* stored;
        std::function<QVariant()> field;
        QVariant expected;
    };
    using namespace Start;
    const Row rows[] = {
        {"FormPositionStartUp", "2", [] { return QVariant(FormPositionStartUp); }, "2"},
        {"FormPositionTarget", "1,2,3,4", [] { return QVariant(FormPositionTarget); }, "1,2,3,4"},
        {"FormPositionLast", "5,6,7,8", [] { return QVariant(FormPositionLast); }, "5,6,7,8"},
        {"LastLoadECAD", "1", [] { return QVariant(LastLoadECAD); }, "1"},
        {"ViewNotes", "1", [] { return QVariant(ViewNotes); }, true},
        {"ViewTitle", "1", [] { return QVariant(ViewTitle); }, true},
        {"TypeOfRefDes", "RefDesAll", [] { return QVariant(bRefDesByGOST); }, false},
        {"NaimToAttrNaim", "2", [] { return QVariant(NaimToAttrNaim); }, "2"},
        {"AttributeName8", "Код", [] { return QVariant(arrAttrNames[8][1]); }, "Код"},
        {"TypeNaimen", "1", [] { return QVariant(TypeNaimen); }, "1"},
        {"ConvertValue", "0", [] { return QVariant(ConvertValue); }, false},
        {"EditValueFCLRZ", "0", [] { return QVariant(EditValueFCLRZ); }, false},
        {"LeaveValueAtDog", "1", [] { return QVariant(LeaveValueAtDog); }, true},
        {"ReliabilityCalculate", "1", [] { return QVariant(ReliabilityCalculate); }, true},
        {"FontItalic", "0", [] { return QVariant(FontItalic); }, false},
        {"HeadGrBold", "1", [] { return QVariant(HeadGrBold); }, true},
        {"HeadGrItalic", "0", [] { return QVariant(HeadGrItalic); }, false},
        {"HeadGrUline", "1", [] { return QVariant(HeadGrUline); }, true},
        {"HeadGrAlign", "2", [] { return QVariant(HeadGrAlign); }, "2"},
        {"FuncBold", "1", [] { return QVariant(FuncBold); }, true},
        {"FuncItalic", "1", [] { return QVariant(FuncItalic); }, true},
        {"FuncUline", "0", [] { return QVariant(FuncUline); }, false},
        {"FuncAlign", "1", [] { return QVariant(FuncAlign); }, "1"},
        {"FuncNumbNotUline", "0", [] { return QVariant(FuncNumbNotUline); }, false},
        {"CustomFields", "0", [] { return QVariant(CustomFields); }, false},
        {"AccountFields", "0", [] { return QVariant(AccountFields); }, false},
        {"LinesExtWeight", "3", [] { return QVariant(LinesExtWeight); }, "3"},
        {"LinesIntWeight", "0", [] { return QVariant(LinesIntWeight); }, "0"},
        {"SpaceAfterComma", "1", [] { return QVariant(SpaceAfterComma); }, true},
        {"SpaceBeforeValue", "0", [] { return QVariant(SpaceBeforeValue); }, false},
        {"SpaceBeforePlusMinus", "0", [] { return QVariant(SpaceBeforePlusMinus); }, false},
        {"SpaceBeforeToler", "0", [] { return QVariant(SpaceBeforeToler); }, false},
        {"SpaceBeforeProc", "0", [] { return QVariant(SpaceBeforeProc); }, false},
        {"SpaceBeforeAddit", "0", [] { return QVariant(SpaceBeforeAddit); }, false},
        {"PedaOnNewPage", "0", [] { return QVariant(PedaOnNewPage); }, false},
        {"AddLR", "0", [] { return QVariant(AddLR); }, false},
        {"AddLRIfSheetsCountGreateThan", "5", [] { return QVariant(AddLRIfSheetsCountGreateThan); }, 5},
        {"LinedLR", "1", [] { return QVariant(LinedLR); }, true},
        {"LogoAdd", "0", [] { return QVariant(LogoAdd); }, false},
        {"LogoPath", "/logo.png", [] { return QVariant(LogoPath); }, "/logo.png"},
        {"PeGrouping", "0", [] { return QVariant(PeGrouping); }, false},
        {"PEEqualsToOneLine", "0", [] { return QVariant(PEEqualsToOneLine); }, false},
        {"RefDesDelim", "—", [] { return QVariant(RefDesDelim); }, "—"},
        {"PERowsAfterGroup", "7", [] { return QVariant(PERowsAfterGroup); }, "7"},
        {"PERowsAfterElem", "3", [] { return QVariant(PERowsAfterElem); }, "3"},
        {"PeSortSubHeads", "1", [] { return QVariant(PeSortSubHeads); }, true},
        {"PEWithFieldZona", "1", [] { return QVariant(PEWithFieldZona); }, true},
        {"ShowComponentLocation", "1", [] { return QVariant(ShowComponentLocation); }, true},
        {"TypeComponentLocation", "0", [] { return QVariant(TypeComponentLocation); }, "0"},
        {"SpTDocForSectDocumentation0", "Сборочный чертеж", [] { return QVariant(SpTDocForSectDocumentation[0]); },
         "Сборочный чертеж"},
        {"SpTDocForSectDocumentation20", "Схема", [] { return QVariant(SpTDocForSectDocumentation[20]); }, "Схема"},
        {"QualSymbOfComponent", " + ", [] { return QVariant(QualSymbOfComponent); }, "+"},
        {"QualSymbOfFunctionalGroup", "##", [] { return QVariant(QualSymbOfFunctionalGroup); }, "##"},
        {"QualSymbOfDevice", "==", [] { return QVariant(QualSymbOfDevice); }, "=="},
        {"SpGrouping", "0", [] { return QVariant(SpGrouping); }, false},
        {"SpNaimByRows", "0", [] { return QVariant(SpNaimByRows); }, false},
        {"SpRefDesByRows", "0", [] { return QVariant(SpRefDesByRows); }, false},
        {"SpOneCmpdRefDes", "0", [] { return QVariant(SpOneCmpdRefDes); }, false},
        {"SpDelimSingleRecrds", "0", [] { return QVariant(SpDelimSingleRecrds); }, false},
        {"SpNoteToSp", "1", [] { return QVariant(SpNoteToSp); }, true},
        {"SectSp0", "1", [] { return QVariant(SectSp[0]); }, true},
        {"SectSp4", "0", [] { return QVariant(SectSp[4]); }, false},
        {"SectSp5", "1", [] { return QVariant(SectSp[5]); }, true},
        {"VpProductsCount", "12", [] { return QVariant(VpProductsCount); }, "12"},
        {"VPWithSections", "0", [] { return QVariant(VPWithSections); }, false},
        {"VPSectOnNewPage", "1", [] { return QVariant(VPSectOnNewPage); }, true},
        {"VPListOfSections", "1", [] { return QVariant(VPListOfSections); }, true},
        {"VPGrouping", "0", [] { return QVariant(VPGrouping); }, false},
        {"VPMultiline", "0", [] { return QVariant(VPMultiline); }, false},
        {"VPFillProdCode", "1", [] { return QVariant(VPFillProdCode); }, true},
        {"VPFillSupplier", "1", [] { return QVariant(VPFillSupplier); }, true},
        {"VPFillKudaVhodit", "1", [] { return QVariant(VPFillKudaVhodit); }, true},
        {"VPSpecifyTopSpec", "1", [] { return QVariant(VPSpecifyTopSpec); }, true},
        {"VPImportDocumToNaim", "1", [] { return QVariant(VPImportDocumToNaim); }, true},
        {"KrrTitOrientation", "0", [] { return QVariant(KrrTitOrientation); }, "0"},
        {"KrrContOrientation", "0", [] { return QVariant(KrrContOrientation); }, "0"},
        {"KrrContForm2", "2", [] { return QVariant(KrrContForm2); }, "2"},
        {"KrrTocKoliView", "1", [] { return QVariant(KrrTocKoliView); }, "1"},
        {"KrrForm4Count", "4", [] { return QVariant(KrrForm4Count); }, "4"},
        {"KrrForm5Count", "25", [] { return QVariant(KrrForm5Count); }, "25"},
        {"KrrNaimWithDocum", "1", [] { return QVariant(KrrNaimWithDocum); }, true},
        {"KrrReplaceEmptyWithDash", "1", [] { return QVariant(KrrReplaceEmptyWithDash); }, true},
        {"LastDocOut", "4", [] { return QVariant(LastDocOut); }, "4"},
        {"OutPeFor", "0", [] { return QVariant(OutPeFor); }, "0"},
        {"OutSpFor", "1", [] { return QVariant(OutSpFor); }, "1"},
        {"OutVpFor", "0", [] { return QVariant(OutVpFor); }, "0"},
        {"OutCrFor", "0", [] { return QVariant(OutCrFor); }, "0"},
        {"OutRcFor", "1", [] { return QVariant(OutRcFor); }, "1"},
        {"ViewChifers", "3", [] { return QVariant(ViewChifers); }, "1"},
        {"RenewDateDesi", "1", [] { return QVariant(RenewDateDesi); }, true},
        {"RenewDateChec", "1", [] { return QVariant(RenewDateChec); }, true},
        {"RenewDateAddi", "1", [] { return QVariant(RenewDateAddi); }, true},
        {"RenewDateNcon", "1", [] { return QVariant(RenewDateNcon); }, true},
        {"RenewDateAppr", "1", [] { return QVariant(RenewDateAppr); }, true},
        {"RenewDateIzme", "1", [] { return QVariant(RenewDateIzme); }, true},
    };
    for (const Row& row : rows)
        store(QString::fromUtf8(row.key), QString::fromUtf8(row.stored));
    Start::LoadSettings();
    for (const Row& row : rows)
        EXPECT_EQ(row.field(), row.expected) << row.key << " stored as " << row.stored;
}

// Stored texts and what the rules make of them, with and without a customer profile.
TEST_F(SettingsTest, RulesFallbacksAndProfiles) {
    enum Profile { None, Kvem045, Kvem089 };
    struct Row {
        Profile profile;
        const char* key;
        const char* stored;
        std::function<QVariant()> field;
        QVariant expected;
    };
    using namespace Start;
    const auto lastLoad = [] { return QVariant(LastLoadECAD); };
    const auto intWeight = [] { return QVariant(LinesIntWeight); };
    const auto sheets = [] { return QVariant(AddLRIfSheetsCountGreateThan); };
    const auto products = [] { return QVariant(VpProductsCount); };
    const auto delim = [] { return QVariant(RefDesDelim); };
    const auto firmCodes = [] { return QVariant(arrFirmCodes); };
    const Row rows[] = {
        {None, "LastLoadECAD", "3", lastLoad, "4"},
        {None, "LastLoadECAD", "5", lastLoad, "5"},
        {None, "LinesIntWeight", "7", intWeight, "2"},
        {None, "LinesIntWeight", "3", intWeight, "3"},
        {None, "AddLRIfSheetsCountGreateThan", "8", sheets, 2},
        {None, "AddLRIfSheetsCountGreateThan", "12", sheets, 2},
        {None, "AddLRIfSheetsCountGreateThan", "0", sheets, 0},
        {None, "AddLRIfSheetsCountGreateThan", "7", sheets, 7},
        {None, "VpProductsCount", "29", products, "29"},
        {None, "VpProductsCount", "30", products, "1"},
        {None, "VpProductsCount", "0", products, "1"},
        {None, "VpProductsCount", "05", products, "1"},
        {None, "KrrForm4Count", "0", [] { return QVariant(KrrForm4Count); }, "0"},
        {None, "KrrForm5Count", "x", [] { return QVariant(KrrForm5Count); }, "0"},
        {None, "RefDesDelim", "…", delim, "-"},
        {None, "AttributeName3", "   ", [] { return QVariant(arrAttrNames[3][1]); }, "Docum"},
        {None, "AttributeName4", " Прим ", [] { return QVariant(arrAttrNames[4][1]); }, " Прим "},
        {None, "FirmCodes", " АБВГ , ДЕЖЗ ", firmCodes, QStringList{"АБВГ", "ДЕЖЗ"}},
        {None, "FirmCodes", "", firmCodes, QStringList{""}},
        {None, "AutoTitle", "1", [] { return QVariant(AutoTitle); }, false},
        {None, "SpaceBeforeUnit", "0", [] { return QVariant(SpaceBeforeUnit); }, true},
        {None, "EmptyAttrDel", "1", [] { return QVariant(EmptyAttrDel); }, false},
        {None, "ViewTitle", "да", [] { return QVariant(ViewTitle); }, true},
        {None, "SectSp1", "да", [] { return QVariant(SectSp[1]); }, false},
        {None, "OutCrFor", "2", [] { return QVariant(OutCrFor); }, "1"},
        {None, "KrrContOrientation", "2", [] { return QVariant(KrrContOrientation); }, "0"},
        {None, "FormPositionStartUp", "3", [] { return QVariant(FormPositionStartUp); }, "0"},
        {Kvem089, "FontItalic", "0", [] { return QVariant(FontItalic); }, true},
        {Kvem089, "HeadGrItalic", "0", [] { return QVariant(HeadGrItalic); }, false},
        {Kvem089, "FirmCodes", "АБВГ", firmCodes, QStringList{"ЭЮЯБ"}},
        {Kvem089, "ExcelFontName", "Times", [] { return QVariant(ExcelFontName); }, "Arial"},
        {Kvem045, "HeadGrItalic", "0", [] { return QVariant(HeadGrItalic); }, true},
        {Kvem045, "AddLRIfSheetsCountGreateThan", "5", sheets, 3},
        {Kvem045, "RefDesDelim", "—", delim, "-"},
        {Kvem045, "LinesIntWeight", "3", intWeight, "1"},
        {Kvem045, "LeaveValueAtDog", "1", [] { return QVariant(LeaveValueAtDog); }, false},
        {Kvem045, "KrrTocKoliView", "0", [] { return QVariant(KrrTocKoliView); }, "1"},
        {Kvem045, "KrrContForm2", "2", [] { return QVariant(KrrContForm2); }, "2+"},
        {Kvem045, "KrrTitOrientation", "1", [] { return QVariant(KrrTitOrientation); }, "0"},
        {Kvem045, "KrrNaimWithDocum", "1", [] { return QVariant(KrrNaimWithDocum); }, false},
        {Kvem045, "AddLR", "0", [] { return QVariant(AddLR); }, true},
        {Kvem045, "LinesExtWeight", "0", [] { return QVariant(LinesExtWeight); }, "2"},
    };
    for (const Row& row : rows) {
        vb::DeleteSetting(kApp, kSection);
        setProfile(row.profile == Kvem045, row.profile == Kvem089);
        store(QString::fromUtf8(row.key), QString::fromUtf8(row.stored));
        Start::LoadSettings();
        EXPECT_EQ(row.field(), row.expected) << row.key << " stored as " << row.stored << ", profile " << row.profile;
    }
}

TEST_F(SettingsTest, EmptyAttrDelNeedsAPreviousLoadFromPcad) {
    store("EmptyAttrDel", "1");
    Start::bFromPC = true;
    Start::LoadSettings();
    EXPECT_TRUE(Start::EmptyAttrDel);
}

TEST_F(SettingsTest, InstalledFontTestIgnoresBlanksAndCase) {
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    const QString installed = families.first();
    const QString variant = QString(installed).remove(u' ').toUpper();

    store("ExcelFontName", variant);
    Start::LoadSettings();
    EXPECT_EQ(Start::ExcelFontName, variant);

    store("ExcelFontName", "No Such Font 12345");
    Start::LoadSettings();
    EXPECT_EQ(Start::ExcelFontName, "Arial");
}

// A font of that family, without glyphs, makes the name an installed one for this process.
TEST_F(SettingsTest, InstalledIsocpeurPrintsAsArialNarrow) {
    const int font = QFontDatabase::addApplicationFont(QStringLiteral(ZELT_FIXTURES_DIR "/fonts/isocpeur.ttf"));
    ASSERT_GE(font, 0);
    const std::pair<const char*, const char*> cases[] = {
        {"ISOCPEUR", "Arial Narrow"},
        {"isocpeur", "isocpeur"},   // installed, but not the exact name
        {"ISOC PEUR", "ISOC PEUR"}, // likewise
    };
    for (const auto& [stored, expected] : cases) {
        store("ExcelFontName", stored);
        Start::LoadSettings();
        EXPECT_EQ(Start::ExcelFontName, expected) << stored;
    }
    QFontDatabase::removeApplicationFont(font);
}

TEST_F(SettingsTest, ResetGivesWhatAnEmptyStoreGives) {
    store("VpProductsCount", "7");
    store("FirmCodes", "ДЕЖЗ");
    Start::LoadSettings();
    Start::ResetSettings();
    EXPECT_EQ(Start::VpProductsCount, "1");
    EXPECT_EQ(Start::arrFirmCodes, QStringList{"АБВГ"});
    EXPECT_FALSE(Start::AutoTitle);
    EXPECT_TRUE(Start::SpaceBeforeUnit);
}

// A store that cannot be written ends nothing: its first failure is said once, and the values it
// did not take hold for the rest of the run, also when the record is read again.
TEST_F(SettingsTest, AStoreThatCannotBeWrittenIsSaidOnce) {
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    const std::pair<const char*, std::function<void(const QString&)>> stores[] = {
        {"the file is a folder", [](const QString&) { QDir().mkpath(vb::settingsFilePath(kApp)); }},
        {"the folder is a file",
         [](const QString& config) {
             QFile file(config + QStringLiteral("/zelt"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         }},
    };
    for (const auto& [name, spoil] : stores) {
        SCOPED_TRACE(name);
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        spoil(config.path());
        Start::bSettingsUnsavedSaid = false;
        Start::unsavedSettings.clear();
        vb::MsgBoxRecorder boxes;
        Start::StoreSetting(kApp, kSection, QStringLiteral("LastLoadECAD"), QStringLiteral("1"));
        Start::StoreSetting(kApp, kSection, QStringLiteral("ViewNotes"), QStringLiteral("1"));
        ASSERT_EQ(boxes.prompts().size(), 1) << boxes.prompts().join(u'\n').toStdString();
        EXPECT_TRUE(boxes.prompts()[0].startsWith(QStringLiteral("Настройки не будут сохранены: ")));
        EXPECT_TRUE(boxes.prompts()[0].contains(config.path()));
        Start::LoadSettings();
        EXPECT_EQ(Start::LastLoadECAD, QStringLiteral("1"));
        EXPECT_TRUE(Start::ViewNotes);
    }
    qputenv("XDG_CONFIG_HOME", home);
    Start::bSettingsUnsavedSaid = false;
    Start::unsavedSettings.clear();
}

TEST(IsValidCount, OneToTwentyNine) {
    const std::pair<const char*, bool> cases[] = {{"1", true},   {"9", true},    {"10", true},  {"29", true},
                                                  {"30", false}, {"0", false},   {"05", false}, {"", false},
                                                  {"1a", false}, {"290", false}, {" 5", false}};
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(Start::IsValidCount(QString::fromUtf8(text)), valid) << text;
}

} // namespace
