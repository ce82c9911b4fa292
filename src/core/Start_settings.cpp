// The settings record: every key of section "Settings" with its default, its rule, the field it
// fills and the value a customer profile forces, in the order the keys are read.
#include "core/Start.h"

#include "core/SettingsStored.h"
#include "platform/error/VbError.h"
#include "platform/settings/Settings.h"
#include "platform/vb/VbString.h"

#include <QFontDatabase>
#include <QHash>
#include <algorithm>
#include <exception>
#include <utility>
#include <variant>
#include <vector>

namespace Start {

namespace {

enum class Rule {
    Flag,          // True unless the text is "0"
    Flag1,         // True only for "1"
    Text,          // kept as stored
    OneOf,         // kept when listed, otherwise the fallback
    Count,         // kept when IsValidCount, otherwise the fallback
    Trimmed,       // blanks trimmed at both ends
    NotBlank,      // blank after trimming: the default; otherwise kept untrimmed
    AlwaysFalse,   // read, then False whatever was stored
    AlwaysTrue,    // read, then True whatever was stored
    FromPCad,      // True when not "0" and the previous load came from P-CAD
    RefDesType,    // kept, and bRefDesByGOST set from it
    FirmCodeList,  // blanks removed, split into arrFirmCodes
    FontName,      // profile fonts, then the installed-font test
    HeadingItalic, // Flag; the Kvem045 profile copies FontItalic
    SheetsCount,   // one digit "0" to "7", otherwise "2"; as a number
};

using Field = std::variant<bool*, QString*, int*>;

struct Key {
    QString key;
    QString defaultValue;
    Rule rule;
    Field field;
    QStringList allowed = {};
    QString fallback = {};
    const char* kvem = nullptr;           // forced under either Kvem profile; the key is not read then
    const QString* defaultFrom = nullptr; // a default that is only known at load time
};

QString settingsSection() {
    return QStringLiteral("Settings");
}

std::vector<Key> buildKeys() {
    const QStringList c012{"0", "1", "2"};
    const QStringList c01{"0", "1"};
    const QStringList c12{"1", "2"};
    const QStringList c013{"0", "1", "3"};
    const QStringList c1to7{"1", "2", "3", "4", "5", "6", "7"};
    using R = Rule;

    std::vector<Key> k{
        {"FormPositionStartUp", "0", R::OneOf, &FormPositionStartUp, c012, "0"},
        {"FormPositionTarget", "", R::Text, &FormPositionTarget},
        {"FormPositionLast", "", R::Text, &FormPositionLast},
        {"LastLoadECAD", "4", R::OneOf, &LastLoadECAD, {"1", "2", "4", "5", "6"}, "4"},
        {"ViewNotes", "0", R::Flag, &ViewNotes},
        {"ViewTitle", "0", R::Flag, &ViewTitle},
        {"TypeOfRefDes", "RefDesByGOST", R::RefDesType, &TypeOfRefDes},
        {"FirmCodes", "АБВГ", R::FirmCodeList, &FirmCodes, {}, {}, "ЭЮЯБ"},
        {"NaimToAttrNaim", "0", R::OneOf, &NaimToAttrNaim, c012, "0"},
    };
    for (int i = 0; i < int(arrAttrNames.size()); ++i)
        k.push_back({"AttributeName" + QString::number(i),
                     {},
                     R::NotBlank,
                     &arrAttrNames[i][1],
                     {},
                     {},
                     nullptr,
                     &arrAttrNames[i][0]});
    k.insert(k.end(),
             {
                 {"TypeNaimen", "0", R::OneOf, &TypeNaimen, c01, "0"},
                 {"AutoTitle", "1", R::AlwaysFalse, &AutoTitle},
                 {"UntitledByLetter", "1", R::Flag, &UntitledByLetter},
                 {"EmptyAttrDel", "0", R::FromPCad, &EmptyAttrDel},
                 {"ConvertValue", "1", R::Flag, &ConvertValue},
                 {"EditValueFCLRZ", "1", R::Flag1, &EditValueFCLRZ},
                 {"LeaveValueAtDog", "0", R::Flag1, &LeaveValueAtDog, {}, {}, "0"},
                 {"ReliabilityCalculate", "0", R::Flag, &ReliabilityCalculate},

                 {"FontItalic", "1", R::Flag, &FontItalic, {}, {}, "1"},
                 {"ExcelFontName", "Arial", R::FontName, &ExcelFontName},
                 {"HeadGrBold", "0", R::Flag, &HeadGrBold},
                 {"HeadGrItalic", "1", R::HeadingItalic, &HeadGrItalic},
                 {"HeadGrUline", "0", R::Flag, &HeadGrUline},
                 {"HeadGrAlign", "0", R::OneOf, &HeadGrAlign, c12, "0"},
                 {"FuncBold", "0", R::Flag, &FuncBold},
                 {"FuncItalic", "0", R::Flag, &FuncItalic},
                 {"FuncUline", "1", R::Flag, &FuncUline},
                 {"FuncAlign", "0", R::OneOf, &FuncAlign, c12, "0"},
                 {"FuncNumbNotUline", "1", R::Flag, &FuncNumbNotUline},
                 {"CustomFields", "1", R::Flag, &CustomFields},
                 {"AccountFields", "1", R::Flag, &AccountFields},
                 {"LinesExtWeight", "2", R::OneOf, &LinesExtWeight, c013, "2", "2"},
                 {"LinesIntWeight", "1", R::OneOf, &LinesIntWeight, c013, "2", "1"},
                 {"SpaceAfterComma", "0", R::Flag, &SpaceAfterComma},
                 {"SpaceBeforeValue", "1", R::Flag, &SpaceBeforeValue},
                 {"SpaceBeforeUnit", "1", R::AlwaysTrue, &SpaceBeforeUnit},
                 {"SpaceBeforePlusMinus", "1", R::Flag, &SpaceBeforePlusMinus},
                 {"SpaceBeforeToler", "1", R::Flag, &SpaceBeforeToler},
                 {"SpaceBeforeProc", "1", R::Flag, &SpaceBeforeProc},
                 {"SpaceBeforeAddit", "1", R::Flag, &SpaceBeforeAddit},
                 {"PedaOnNewPage", "1", R::Flag, &PedaOnNewPage},
                 {"AddLR", "1", R::Flag, &AddLR, {}, {}, "1"},
                 {"AddLRIfSheetsCountGreateThan", "2", R::SheetsCount, &AddLRIfSheetsCountGreateThan, {}, {}, "3"},
                 {"LinedLR", "0", R::Flag, &LinedLR},
                 {"LogoAdd", "1", R::Flag, &LogoAdd},
                 {"LogoPath", "", R::Text, &LogoPath},

                 {"PeGrouping", "1", R::Flag, &PeGrouping},
                 {"PEEqualsToOneLine", "1", R::Flag, &PEEqualsToOneLine},
                 {"RefDesDelim", "...", R::OneOf, &RefDesDelim, {"-", "—", "..."}, "-", "-"},
                 {"PERowsAfterGroup", "0", R::OneOf, &PERowsAfterGroup, c1to7, "0"},
                 {"PERowsAfterElem", "0", R::OneOf, &PERowsAfterElem, c1to7, "0"},
                 {"PeSortSubHeads", "0", R::Flag, &PeSortSubHeads},
                 {"PEWithFieldZona", "0", R::Flag, &PEWithFieldZona},
                 {"ShowComponentLocation", "0", R::Flag1, &ShowComponentLocation},
                 {"TypeComponentLocation", "1", R::OneOf, &TypeComponentLocation, c01, "1"},
             });
    for (int i = 0; i < int(SpTDocForSectDocumentation.size()); ++i)
        k.push_back({"SpTDocForSectDocumentation" + QString::number(i), "", R::Text, &SpTDocForSectDocumentation[i]});
    k.insert(k.end(), {
                          {"QualSymbOfComponent", "-", R::Trimmed, &QualSymbOfComponent},
                          {"QualSymbOfFunctionalGroup", "#", R::Trimmed, &QualSymbOfFunctionalGroup},
                          {"QualSymbOfDevice", "=", R::Trimmed, &QualSymbOfDevice},
                          {"SpGrouping", "1", R::Flag, &SpGrouping},
                          {"SpNaimByRows", "1", R::Flag, &SpNaimByRows},
                          {"SpRefDesByRows", "1", R::Flag, &SpRefDesByRows},
                          {"SpOneCmpdRefDes", "1", R::Flag, &SpOneCmpdRefDes},
                          {"SpDelimSingleRecrds", "1", R::Flag, &SpDelimSingleRecrds},
                          {"SpNoteToSp", "0", R::Flag, &SpNoteToSp},
                      });
    for (int i = 0; i < int(SectSp.size()); ++i)
        k.push_back({"SectSp" + QString::number(i), i == 4 ? "1" : "0", R::Flag1, &SectSp[i]});
    k.insert(k.end(), {
                          {"VpProductsCount", "1", R::Count, &VpProductsCount, {}, "1"},
                          {"VPWithSections", "1", R::Flag, &VPWithSections},
                          {"VPSectOnNewPage", "0", R::Flag, &VPSectOnNewPage},
                          {"VPListOfSections", "0", R::Flag, &VPListOfSections},
                          {"VPGrouping", "1", R::Flag, &VPGrouping},
                          {"VPMultiline", "1", R::Flag, &VPMultiline},
                          {"VPFillProdCode", "0", R::Flag, &VPFillProdCode},
                          {"VPFillSupplier", "0", R::Flag, &VPFillSupplier},
                          {"VPFillKudaVhodit", "0", R::Flag, &VPFillKudaVhodit},
                          {"VPSpecifyTopSpec", "0", R::Flag, &VPSpecifyTopSpec},
                          {"VPImportDocumToNaim", "0", R::Flag, &VPImportDocumToNaim},

                          {"KrrTitOrientation", "1", R::OneOf, &KrrTitOrientation, {"1"}, "0", "0"},
                          {"KrrContOrientation", "1", R::OneOf, &KrrContOrientation, {"1"}, "0", "0"},
                          {"KrrContForm2", "2+", R::OneOf, &KrrContForm2, {"2"}, "2+", "2+"},
                          {"KrrTocKoliView", "0", R::OneOf, &KrrTocKoliView, {"1"}, "0", "1"},
                          {"KrrForm4Count", "0", R::Count, &KrrForm4Count, {}, "0"},
                          {"KrrForm5Count", "0", R::Count, &KrrForm5Count, {}, "0"},
                          {"KrrNaimWithDocum", "0", R::Flag, &KrrNaimWithDocum, {}, {}, "0"},
                          {"KrrReplaceEmptyWithDash", "0", R::Flag, &KrrReplaceEmptyWithDash},

                          {"LastDocOut", "0", R::OneOf, &LastDocOut, {"1", "2", "3", "4", "5"}, "0"},
                          {"OutPeFor", "2", R::OneOf, &OutPeFor, c01, "2"},
                          {"OutSpFor", "2", R::OneOf, &OutSpFor, c01, "2"},
                          {"OutVpFor", "2", R::OneOf, &OutVpFor, c01, "2"},
                          {"OutCrFor", "1", R::OneOf, &OutCrFor, {"0"}, "1"},
                          {"OutRcFor", "2", R::OneOf, &OutRcFor, c01, "2"},
                          {"ViewChifers", "0", R::OneOf, &ViewChifers, {"0"}, "1"},
                          {"RenewDateDesi", "0", R::Flag, &RenewDateDesi},
                          {"RenewDateChec", "0", R::Flag, &RenewDateChec},
                          {"RenewDateAddi", "0", R::Flag, &RenewDateAddi},
                          {"RenewDateNcon", "0", R::Flag, &RenewDateNcon},
                          {"RenewDateAppr", "0", R::Flag, &RenewDateAppr},
                          {"RenewDateIzme", "0", R::Flag, &RenewDateIzme},
                      });
    return k;
}

const std::vector<Key>& keys() {
    static const std::vector<Key> table = buildKeys();
    return table;
}

QString defaultOf(const Key& k) {
    return k.defaultFrom ? *k.defaultFrom : k.defaultValue;
}

// The value a customer profile forces, or a null text when the key is read from the store.
QString profileValue(const Key& k) {
    if (k.kvem && bKvem) return QString::fromUtf8(k.kvem);
    if (k.rule == Rule::FontName && bKvem045) return QStringLiteral("GOST type A");
    if (k.rule == Rule::FontName && bKvem089) return QStringLiteral("Arial");
    if (k.rule == Rule::HeadingItalic && bKvem045) return FontItalic ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

QString withoutBlanks(const QString& s) {
    return QString(s).remove(u' ');
}

// A name no installed font answers to becomes "Arial"; the ISOCPEUR font prints as "Arial Narrow".
QString installedFontName(const QString& name) {
    const QString wanted = withoutBlanks(name);
    const QStringList families = QFontDatabase::families();
    const bool installed = std::any_of(families.begin(), families.end(), [&](const QString& family) {
        return withoutBlanks(family).compare(wanted, Qt::CaseInsensitive) == 0;
    });
    if (!installed) return QStringLiteral("Arial");
    return name == u"ISOCPEUR" ? QStringLiteral("Arial Narrow") : name;
}

QString ruleText(const Key& k, const QString& text) {
    switch (k.rule) {
    case Rule::OneOf:
        return k.allowed.contains(text) ? text : k.fallback;
    case Rule::Count:
        return IsValidCount(text) ? text : k.fallback;
    case Rule::Trimmed:
        return vb::Trim(text);
    case Rule::NotBlank:
        return vb::Trim(text).isEmpty() ? defaultOf(k) : text;
    case Rule::FirmCodeList:
        return withoutBlanks(text);
    case Rule::SheetsCount:
        return vb::Like(text, QStringLiteral("[0-7]")) ? text : QStringLiteral("2");
    default:
        return text;
    }
}

bool ruleFlag(const Key& k, const QString& text) {
    switch (k.rule) {
    case Rule::Flag1:
        return text == u"1";
    case Rule::AlwaysFalse:
        return false;
    case Rule::AlwaysTrue:
        return true;
    case Rule::FromPCad:
        return text != u"0" && bFromPC;
    default:
        return text != u"0";
    }
}

void apply(const Key& k, const QString& text) {
    if (auto* flag = std::get_if<bool*>(&k.field)) {
        **flag = ruleFlag(k, text);
    } else if (auto* number = std::get_if<int*>(&k.field)) {
        **number = ruleText(k, text).toInt();
    } else {
        QString& field = *std::get<QString*>(k.field);
        field = ruleText(k, text);
        if (k.rule == Rule::RefDesType) bRefDesByGOST = field == u"RefDesByGOST";
        if (k.rule == Rule::FirmCodeList) arrFirmCodes = field.isEmpty() ? QStringList{QString()} : field.split(u',');
    }
}

} // namespace

bool IsValidCount(const QString& text) {
    return vb::Like(text, QStringLiteral("[1-9]")) || vb::Like(text, QStringLiteral("[12]#"));
}

QString* SettingText(const QString& key) {
    const std::vector<Key>& all = keys();
    const auto it = std::find_if(all.cbegin(), all.cend(), [&](const Key& k) { return k.key == key; });
    if (it == all.cend()) return nullptr;
    auto* const* field = std::get_if<QString*>(&it->field);
    return field ? *field : nullptr;
}

namespace {

QString unsavedKey(const QString& app, const QString& section, const QString& key) {
    return (app + u'\n' + section + u'\n' + key).toLower();
}

// The settings a batch has stored, by their key as unsavedSettings keys them: they are kept once
// the outermost batch has written them.
int batchDepth = 0;
QHash<QString, QString> batched;

// Said once a run: the settings of this run will not be kept.
void sayUnsaved(const QString& reason) {
    if (bSettingsUnsavedSaid) return;
    bSettingsUnsavedSaid = true;
    ShowError(QStringLiteral("Настройки не будут сохранены: ") + reason);
}

} // namespace

void ResetSettings() {
    for (const Key& k : keys())
        apply(k, defaultOf(k));
}

void LoadSettings() {
    // One read of the section; names ignore letter case, as the store's own look-up does.
    QHash<QString, QString> stored;
    for (const auto& [key, value] : vb::GetAllSettings(sAppEXEName, settingsSection()))
        stored.insert(key.toLower(), value);
    // A store that cannot be read gives the defaults, and is not written over; a run that stores
    // nothing has only the defaults to tell.
    if (const QString unreadable = vb::SettingsUnreadable(sAppEXEName); !unreadable.isEmpty()) {
        if (bSettingsStored)
            sayUnsaved(unreadable);
        else
            ShowError(QStringLiteral("Взяты настройки по умолчанию: ") + unreadable);
    }

    arrFirmCodes = QStringList{QString()};
    for (const Key& k : keys()) {
        QString text = profileValue(k);
        if (text.isNull()) {
            const auto unsaved = unsavedSettings.constFind(unsavedKey(sAppEXEName, settingsSection(), k.key));
            text = unsaved != unsavedSettings.constEnd() ? *unsaved : stored.value(k.key.toLower(), defaultOf(k));
        }
        apply(k, text);
        if (k.rule == Rule::FontName) ExcelFontName = installedFontName(ExcelFontName);
    }
}

QString ReadSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue) {
    const auto unsaved = unsavedSettings.constFind(unsavedKey(app, section, key));
    return unsaved != unsavedSettings.constEnd() ? *unsaved : vb::GetSetting(app, section, key, defaultValue);
}

void StoreSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
    const QString unsaved = unsavedKey(app, section, key);
    try {
        vb::SaveSetting(app, section, key, value);
        if (batchDepth > 0)
            batched.insert(unsaved, value);
        else
            unsavedSettings.remove(unsaved);
    } catch (const std::exception& error) {
        unsavedSettings.insert(unsaved, value);
        sayUnsaved(vb::Description(error));
    }
}

SettingsBatch::SettingsBatch() {
    vb::BeginSettingsBatch();
    ++batchDepth;
}

SettingsBatch::~SettingsBatch() {
    if (--batchDepth > 0) {
        vb::EndSettingsBatch();
        return;
    }
    const QHash<QString, QString> written = std::exchange(batched, {});
    try {
        vb::EndSettingsBatch();
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            unsavedSettings.remove(it.key());
    } catch (const std::exception& error) {
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            unsavedSettings.insert(it.key(), it.value());
        try {
            sayUnsaved(vb::Description(error));
        } catch (...) {
            // A box that cannot be shown leaves the values kept for this run all the same.
        }
    }
}

} // namespace Start
