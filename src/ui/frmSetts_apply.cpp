// Apply: every dirty setting is written to the store and copied into the settings record, the
// lists go to the database, and the main window is refreshed where a setting shows there.
#include "ui/frmSetts.h"

#include "core/API.h"
#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "ui/Twips.h"
#include "ui/frmMain.h"
#include "ui/frmSetts_keys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

namespace {

const QString kSection = QStringLiteral("Settings");

void save(const QString& key, const QString& value) {
    Start::StoreSetting(Start::sAppEXEName, kSection, key, value);
}

QString read(const QString& key, const QString& defaultValue) {
    return Start::ReadSetting(Start::sAppEXEName, kSection, key, defaultValue);
}

// The rows of the table Apply walks after the lists: key, then what follows its store.
enum class Then { Nothing, ListRefresh, ShowSheetOrZone, ReShow, FillList, Sections, SectVP, Spacing, Reliability };

struct Row {
    const char* key;
    Then then;
};

const Row kRows[] = {
    {"PeGrouping", Then::Nothing},
    {"HeadGrBold", Then::Nothing},
    {"HeadGrItalic", Then::Nothing},
    {"HeadGrUline", Then::Nothing},
    {"HeadGrAlign", Then::Nothing},
    {"PEEqualsToOneLine", Then::Nothing},
    {"RefDesDelim", Then::Nothing},
    {"PERowsAfterGroup", Then::Nothing},
    {"PERowsAfterElem", Then::Nothing},
    {"PeSortSubHeads", Then::Nothing},
    {"AutoTitle", Then::Nothing},
    {"UntitledByLetter", Then::Nothing},
    {"EmptyAttrDel", Then::Nothing},
    {"ConvertValue", Then::ListRefresh},
    {"PEWithFieldZona", Then::Nothing},
    {"ShowComponentLocation", Then::Nothing},
    {"FuncBold", Then::Nothing},
    {"FuncItalic", Then::Nothing},
    {"FuncUline", Then::Nothing},
    {"FuncNumbNotUline", Then::Nothing},
    {"FuncAlign", Then::Nothing},
    {"TypeNaimen", Then::Nothing},
    {"TypeComponentLocation", Then::ShowSheetOrZone},
    {"CustomFields", Then::Nothing},
    {"AccountFields", Then::Nothing},
    {"FontItalic", Then::Nothing},
    {"SpaceAfterComma", Then::Nothing},
    {"SpaceBeforeValue", Then::Nothing},
    {"SpaceBeforeUnit", Then::Nothing},
    {"SpaceBeforePlusMinus", Then::Nothing},
    {"SpaceBeforeToler", Then::Nothing},
    {"SpaceBeforeProc", Then::Nothing},
    {"SpaceBeforeAddit", Then::Spacing},
    {"PedaOnNewPage", Then::Nothing},
    {"AddLR", Then::Nothing},
    {"AddLRIfSheetsCountGreateThan", Then::Nothing},
    {"LinedLR", Then::Nothing},
    {"EditValueFCLRZ", Then::ReShow},
    {"LeaveValueAtDog", Then::FillList},
    {"LinesExtWeight", Then::Nothing},
    {"LinesIntWeight", Then::Nothing},
    {"ExcelFontName", Then::Nothing},
    {"LogoAdd", Then::Nothing},
    {"LogoPath", Then::Nothing},
    {"TypeOfRefDes", Then::Nothing},
    {"SpTDoc", Then::Nothing},
    {"QualSymb", Then::Nothing},
    {"SpGrouping", Then::Nothing},
    {"SpNaimByRows", Then::Nothing},
    {"SpRefDesByRows", Then::Nothing},
    {"SpOneCmpdRefDes", Then::Nothing},
    {"SpDelimSingleRecrds", Then::Nothing},
    {"SpNoteToSp", Then::Nothing},
    {"VPWithSections", Then::Sections},
    {"SectVP", Then::SectVP},
    {"VPSectOnNewPage", Then::Nothing},
    {"VPListOfSections", Then::Nothing},
    {"VPGrouping", Then::Nothing},
    {"VPMultiline", Then::Nothing},
    {"VPFillProdCode", Then::Nothing},
    {"VPFillSupplier", Then::Nothing},
    {"VPFillKudaVhodit", Then::Nothing},
    {"VPSpecifyTopSpec", Then::Nothing},
    {"VPImportDocumToNaim", Then::ReShow},
    {"KrrTitOrientation", Then::Nothing},
    {"KrrContOrientation", Then::Nothing},
    {"KrrContForm2", Then::Nothing},
    {"KrrTocKoliView", Then::Nothing},
    {"KrrNaimWithDocum", Then::ReShow},
    {"KrrReplaceEmptyWithDash", Then::Nothing},
    {"ReliabilityCalculate", Then::Reliability},
};

const char* const kSpacing[] = {"SpaceBeforeValue", "SpaceBeforeUnit", "SpaceBeforePlusMinus",
                                "SpaceBeforeToler", "SpaceBeforeProc", "SpaceBeforeAddit"};

// The record field of a flag, searched in the three box tables and the two card-set flags.
bool* flagField(const QString& key) {
    for (const auto& row : SettsKeys::chkPe())
        if (key == QLatin1String(row.key)) return row.field;
    for (const auto& row : SettsKeys::chkSp())
        if (key == QLatin1String(row.key)) return row.field;
    for (const auto& row : SettsKeys::chkVP())
        if (key == QLatin1String(row.key)) return row.field;
    if (key == u"KrrNaimWithDocum") return &Start::KrrNaimWithDocum;
    if (key == u"KrrReplaceEmptyWithDash") return &Start::KrrReplaceEmptyWithDash;
    if (key == u"ReliabilityCalculate") return &Start::ReliabilityCalculate;
    if (key == u"UntitledByLetter") return &Start::UntitledByLetter;
    return nullptr;
}

QString* textField(const QString& key) {
    const QHash<QString, QString*> fields{
        {QStringLiteral("HeadGrAlign"), &Start::HeadGrAlign},
        {QStringLiteral("RefDesDelim"), &Start::RefDesDelim},
        {QStringLiteral("PERowsAfterGroup"), &Start::PERowsAfterGroup},
        {QStringLiteral("PERowsAfterElem"), &Start::PERowsAfterElem},
        {QStringLiteral("FuncAlign"), &Start::FuncAlign},
        {QStringLiteral("TypeComponentLocation"), &Start::TypeComponentLocation},
        {QStringLiteral("LinesExtWeight"), &Start::LinesExtWeight},
        {QStringLiteral("LinesIntWeight"), &Start::LinesIntWeight},
        {QStringLiteral("ExcelFontName"), &Start::ExcelFontName},
        {QStringLiteral("LogoPath"), &Start::LogoPath},
        {QStringLiteral("KrrTitOrientation"), &Start::KrrTitOrientation},
        {QStringLiteral("KrrContOrientation"), &Start::KrrContOrientation},
        {QStringLiteral("KrrContForm2"), &Start::KrrContForm2},
        {QStringLiteral("KrrTocKoliView"), &Start::KrrTocKoliView},
    };
    return fields.value(key);
}

} // namespace

void frmSetts::cmdApplay_Click() {
    const Start::SettingsBatch batch;
    applyStartPosition();
    applyFirmCodes();
    applyAdmins();
    // 4.
    if (Dirty(QStringLiteral("NaimToAttrNaim"))) {
        save(QStringLiteral("NaimToAttrNaim"), pending.value(QStringLiteral("NaimToAttrNaim")));
        Start::NaimToAttrNaim = pending.value(QStringLiteral("NaimToAttrNaim"));
        setFlag(QStringLiteral("NaimToAttrNaim"), false);
    }
    applyLists();
    applyAttrNames();
    // 7.
    const bool wasLoading = bLoading;
    bLoading = true;
    cboSetAttrNames->setCurrentIndex(AttrNamesAreCustom() ? 1 : 0);
    bLoading = wasLoading;
    applyTable();
    // 9.
    ApplyButtonsUpdate();
    CaptionAndAdminMode(loadFromMain_);
}

void frmSetts::applyStartPosition() {
    if (!Dirty(QStringLiteral("FormPositionStartUp"))) return;
    frmMain* main = loadFromMain_ ? frmMain::Loaded() : nullptr;
    if (main) {
        Start::FormPositionTarget = main->PlaceText();
        save(QStringLiteral("FormPositionTarget"), Start::FormPositionTarget);
    }
    QString choice = pending.value(QStringLiteral("FormPositionStartUp"));
    if (choice == u"3") choice = QStringLiteral("2");
    save(QStringLiteral("FormPositionStartUp"), choice);
    Start::FormPositionStartUp = choice;
    setFlag(QStringLiteral("FormPositionStartUp"), false);
    const bool wasLoading = bLoading;
    bLoading = true;
    cboStartUpPos->setCurrentIndex(choice.toInt());
    bLoading = wasLoading;
}

void frmSetts::applyFirmCodes() {
    if (!Dirty(QStringLiteral("FirmCodes"))) return;
    const QString codes = pending.value(QStringLiteral("FirmCodes"));
    save(QStringLiteral("FirmCodes"), codes);
    Start::FirmCodes = QString(codes).remove(u' ');
    Start::arrFirmCodes = Start::FirmCodes.isEmpty() ? QStringList{QString()} : Start::FirmCodes.split(u',');
    setFlag(QStringLiteral("FirmCodes"), false);
}

void frmSetts::applyAdmins() {
    if (!Dirty(QStringLiteral("Admins"))) return;
    const QStringList stored = Start::oPCADMSEDB->AdminsToDB(pendingAdmins, Start::sCmpu, Start::sUser);
    // A store that failed never reads as "no administrator defined", which would make everyone one.
    if (stored.isEmpty()) return;
    Start::arrAdmins = stored;
    const bool wasLoading = bLoading;
    bLoading = true;
    txtAdmins->setText(stored.first().isEmpty() ? QString() : stored.join(QStringLiteral(", ")));
    bLoading = wasLoading;
    Start::bIsAdmin = Start::IsUserAdmin();
    setFlag(QStringLiteral("Admins"), false);
}

void frmSetts::applyLists() {
    // Every edited list that differs from the database, not only the one shown.
    for (auto it = pendingLists.cbegin(); it != pendingLists.cend(); ++it) {
        const QString table = it.key().section(u'|', 0, 0);
        const QString letter = it.key().section(u'|', 1, 1);
        const QString column = it.key().section(u'|', 2);
        if (Start::oPCADMSEDB->AttrListUpdate(table, letter, column, it.value(), Start::sCmpu, Start::sUser) > 0)
            storedLists_.insert(it.key(), it.value());
    }
    for (auto it = storedLists_.cbegin(); it != storedLists_.cend(); ++it)
        if (pendingLists.value(it.key()) == it.value()) pendingLists.remove(it.key());
}

void frmSetts::applyAttrNames() {
    if (!Dirty(QStringLiteral("AttributeName"))) return;
    for (int i = 0; i < 9; ++i) {
        if (txtAttrName[i]->text().trimmed().isEmpty()) txtAttrName[i]->setText(Start::arrAttrNames[i][0]);
        const QString key = QStringLiteral("AttributeName") + QString::number(i);
        save(key, txtAttrName[i]->text());
        QString name = read(key, Start::arrAttrNames[i][0]);
        if (name.trimmed().isEmpty()) name = Start::arrAttrNames[i][0];
        Start::arrAttrNames[i][1] = name;
    }
    FillNaimToNaimList();
    setFlag(QStringLiteral("AttributeName"), false);
}

void frmSetts::listRefresh() {
    frmMain* main = loadFromMain_ ? frmMain::Loaded() : nullptr;
    if (!main) return;
    setCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    main->ListViewCompRefresh();
    unsetCursor();
}

void frmSetts::reShow() {
    frmMain* main = loadFromMain_ ? frmMain::Loaded() : nullptr;
    if (!main) return;
    if (QTreeWidgetItem* row = main->lvComp->currentItem(); row && row->isSelected()) main->lvComp_ItemClick(row);
}

void frmSetts::applyTable() {
    frmMain* main = loadFromMain_ ? frmMain::Loaded() : nullptr;
    for (const Row& row : kRows) {
        const QString key = QString::fromLatin1(row.key);
        if (row.then == Then::SectVP) {
            applySectVP();
            continue;
        }
        const bool spacing = std::any_of(std::begin(kSpacing), std::end(kSpacing),
                                         [&](const char* k) { return key == QLatin1String(k); });
        if (Dirty(key)) {
            const QString value = pending.value(key);
            if (key == u"SpTDoc") {
                for (int i = 0; i < int(Start::SpTDocForSectDocumentation.size()); ++i) {
                    save(QStringLiteral("SpTDocForSectDocumentation") + QString::number(i), pendingSpTDoc.value(i));
                    Start::SpTDocForSectDocumentation[i] = pendingSpTDoc.value(i);
                }
            } else if (key == u"QualSymb") {
                const char* keys[] = {"QualSymbOfComponent", "QualSymbOfFunctionalGroup", "QualSymbOfDevice"};
                const char* defaults[] = {"-", "#", "="};
                QString* fields[] = {&Start::QualSymbOfComponent, &Start::QualSymbOfFunctionalGroup,
                                     &Start::QualSymbOfDevice};
                for (int i = 0; i < 3; ++i)
                    save(QString::fromLatin1(keys[i]), txtQualSymb[i]->text().trimmed());
                for (int i = 0; i < 3; ++i)
                    *fields[i] = read(QString::fromLatin1(keys[i]), QString::fromLatin1(defaults[i])).trimmed();
            } else {
                save(key, value);
                if (bool* flag = flagField(key))
                    *flag = value == u"1";
                else if (QString* text = textField(key))
                    *text = value;
                else if (key == u"AddLRIfSheetsCountGreateThan")
                    Start::AddLRIfSheetsCountGreateThan = value.toInt();
                else if (key == u"TypeOfRefDes") {
                    Start::TypeOfRefDes = read(key, QStringLiteral("RefDesByGOST"));
                    Start::bRefDesByGOST = Start::TypeOfRefDes == u"RefDesByGOST";
                }
            }
            // The six spacing flags are lowered together after the last of them.
            if (!spacing) setFlag(key, false);
            switch (row.then) {
            case Then::ListRefresh:
                listRefresh();
                break;
            case Then::ShowSheetOrZone:
                if (main) main->ShowSheetOrZone();
                break;
            case Then::ReShow:
                reShow();
                break;
            case Then::FillList:
                if (main) main->FillingListView(1, QString(), 0);
                break;
            case Then::Sections:
                SectVPControlsFill(Start::VPWithSections, false);
                break;
            case Then::Reliability:
                lvFr->setEnabled(Start::ReliabilityCalculate);
                break;
            default:
                break;
            }
        }
        if (row.then == Then::Spacing) {
            bool any = false;
            for (const char* k : kSpacing)
                any = any || Dirty(QString::fromLatin1(k));
            if (any) {
                for (const char* k : kSpacing)
                    setFlag(QString::fromLatin1(k), false);
                listRefresh();
            }
        }
    }
}

void frmSetts::applySectVP() {
    if (!Dirty(QStringLiteral("SectVP"))) return;
    Start::oPCADMSEDB->SectVPUpdate(pendingSectVP);
    const QStringList sections = Start::oPCADMSEDB->ExtractFromField(
        QStringLiteral("PRCHGRS"), QStringLiteral("PRCHGR"), {}, QStringLiteral("PRCHGR_ORDER"), true);
    // A failed read never replaces the list the whole program holds.
    if (!sections.isEmpty()) Start::arrSectVP = sections;
    setFlag(QStringLiteral("SectVP"), false);
    SectVPControlsFill(Start::VPWithSections, true);
}
