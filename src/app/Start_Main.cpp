// The start-up sequence: it builds the global service objects, loads the database caches and
// the settings, wires the windows' hooks and shows the load dialog. It runs again whenever the
// user goes back to the load dialog.
#include "app/Start_Main.h"

#include "cards/WorkWithKR.h"
#include "core/API.h"
#include "core/Sorting.h"
#include "core/Start.h"
#include "core/WorkWithEX_plural.h"
#include "core/clsFunc.h"
#include "db/clsDesiDocDB.h"
#include "db/clsPCADMSEDB.h"
#include "import/WorkWithPC_progress.h"
#include "model/clsAttDoc.h"
#include "model/clsRefDes.h"
#include "platform/cad/Cad.h"
#include "platform/settings/Settings.h"
#include "platform/system/InputBox.h"
#include "platform/system/System.h"
#include "platform/vb/SafeFile.h"
#include "platform/vb/VbClock.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbString.h"
#include "ui/DocumentPanel.h"
#include "ui/GenerationLinks.h"
#include "ui/frmCompare.h"
#include "ui/frmEnd.h"
#include "ui/frmLoad.h"
#include "ui/frmMain.h"
#include "writer/WorkWithEX_fill.h"
#include "writer/clsPelmar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <exception>

namespace Start {

namespace {

QString launchExe() {
    return sLaunchExe.isEmpty() ? QCoreApplication::applicationFilePath() : sLaunchExe;
}

// "/Uninstall": the settings go, and the database gets a backup copy of today.
void uninstall() {
    QFile::remove(vb::settingsFilePath(sAppEXEName));
    const QString folder = QFileInfo(launchExe()).absolutePath() + u'/';
    const QString database = folder + QStringLiteral("BAZA.db");
    if (!QFileInfo(database).isFile()) return;
    // A fixed date form: the system's short date may hold "/", which no file name can.
    const QString date = vb::Date().toString(QStringLiteral("dd.MM.yyyy"));
    QString backup = folder + QStringLiteral("BACKUP_BAZA_") + date + QStringLiteral(".db");
    for (int k = 1; QFileInfo::exists(backup); ++k)
        backup = folder + QStringLiteral("BACKUP_BAZA_") + date + u'_' + QString::number(k) + QStringLiteral(".db");
    // A backup the user counts on that could not be made is said.
    try {
        vb::copyFile(database, backup);
    } catch (const vb::Error& e) {
        ShowError(e.description());
    }
}

// The CAD programs are reached through the fake that ZELT_CAD_FAKE describes, when it names one;
// once per process, so that what the user did to the fake outlives a return to the load dialog.
void installCadBackEnd() {
    QString error;
    if (!cad::InstallFromEnvironment(error)) ShowError(error);
}

// The windows' hooks that code outside the windows reaches them through.
void registerHooks() {
    mainFormReady = [](bool bReady) {
        if (frmMain* main = frmMain::Loaded()) main->SetReady(bReady);
    };
    txtNotes_Change = [] {
        if (frmMain* main = frmMain::Loaded()) main->txtNotes_Change();
    };
    WorkWithPC::lblState = [](const QString& text) {
        if (frmMain* main = frmMain::Loaded()) main->lblState->setText(text);
    };
    WorkWithPC::stBarDocument = [](const QString& path) {
        frmMain* main = frmMain::Loaded();
        if (!main) return;
        if (auto* panel = dynamic_cast<DocumentPanel*>(main->stBar.value(QStringLiteral("doc"))))
            panel->setDocument(path);
    };
    clsPCADMSEDB::dbPanel = [](bool connected, const std::optional<QString>& tooltip) {
        frmMain* main = frmMain::Loaded();
        if (!main) return;
        QLabel* panel = main->stBar.value(QStringLiteral("db"));
        panel->setProperty("image", connected ? QStringLiteral("data_conn") : QStringLiteral("data_not_conn"));
        panel->setText(connected ? fnDB : QString());
        if (tooltip) panel->setToolTip(*tooltip);
    };
    clsPCADMSEDB::inputBox = [](const QString& prompt, const QString& title, const QString& offered) {
        return sys::inputBox(prompt, title, offered);
    };
    frmLoad::compareWindow = [] { frmCompare::Show(false); };
    vb::writeNotice = [](const QString& notice) { ShowInfo(notice); };
    Sorting::cardFormSortKey = WorkWithKR::KrrFormSortKey;
    WorkWithKR::KrrSpecialFormsInit();
    WorkWithKR::CardNameByCardNumb = [](const QString& sCardNumb) {
        frmMain* main = frmMain::Loaded();
        return main ? main->CardNameByCardNumb(sCardNumb) : QString();
    };
}

} // namespace

void Main() {
    int n = 0;
    lastStartEnd = StartEnd::Failed;
    try {
        sCmpu = API::ComputerAndUserName(sUser);
        sAppEXEName = QFileInfo(launchExe()).completeBaseName();
        const QString commandLine = sCommandLine;
        if (commandLine.contains(QStringLiteral("/Uninstall"), Qt::CaseInsensitive)) {
            uninstall();
            lastStartEnd = StartEnd::CommandLine;
            return;
        }
        if (commandLine.contains(QStringLiteral("/Install"), Qt::CaseInsensitive)) {
            lastStartEnd = StartEnd::CommandLine;
            return;
        }
        // The lock is taken once; a later run of the sequence in this process already holds it.
        if (!instanceLock) {
            auto lock = std::make_unique<sys::SingleInstance>(sAppEXEName);
            switch (lock->acquire()) {
            case sys::SingleInstance::Outcome::Taken:
                break;
            case sys::SingleInstance::Outcome::HeldByAnother:
                ShowError(QStringLiteral("Программа уже стартовала"));
                return;
            case sys::SingleInstance::Outcome::CannotCreate:
                ShowError(QStringLiteral("Не удалось создать файл блокировки ") + lock->path());
                return;
            }
            instanceLock = std::move(lock);
            installCadBackEnd();
        }
        sVersion = QString::number(AppMajor) + u'.' + QStringLiteral("%1").arg(AppMinor, 2, 10, QChar(u'0')) + u'.' +
                   QString::number(AppRevision);
        sAppPath = QFileInfo(launchExe()).absolutePath();
        sAppDir = sAppPath + u'/';
        n = 1;
        bKvem045 = PathExists(sAppDir + QStringLiteral("Kvem045.txt"));
        bKvem089 = PathExists(sAppDir + QStringLiteral("Kvem089.txt"));
        bKvem = bKvem045 || bKvem089;
        bPelun = PathExists(sAppDir + QStringLiteral("Pelun.txt"));
        n = 100;
        sPcadApp = QStringLiteral("pcb");
        n = 101;
        oDesiDocDB = std::make_unique<clsDesiDocDB>();
        oFunc = clsFunc();
        oPelmar = std::make_unique<clsPelmar>();
        oDesiDocDB->ThisAppPath(sAppPath);
        n = 102;
        oPelmar->Func(&oFunc);
        Generation::documentFill = [](const Generation::VariantTable& variants, const QString& sTitle, int nFirst,
                                      const WorkWithPC::Caption& lblState) {
            WorkWithEX::ProdTable arrProds = variants;
            WorkWithEX::DocumentFill(arrProds, sTitle, nFirst, lblState);
        };
        Generation::cardsToExcel = WorkWithKR::CardsToExcel;
        Generation::windchillSheet = WorkWithEX::WindchillImportSheet;
        n = 2;
        if (!InstallOCX()) return;
        oRefDes = clsRefDes();
        oPCADMSEDB = std::make_unique<clsPCADMSEDB>();
        oAttDoc = clsAttDoc();
        oAttDocKrr = clsAttDoc();
        n = 3;
        oPCADMSEDB->ThisAppPath(sAppPath);
        if (!oPCADMSEDB->ConnIsExist(bConn, fnDB, ffnDB, false)) {
            ShowError(QStringLiteral("Не удалось поключиться к базе данных"));
            return;
        }
        bDBConnected = true;
        oPCADMSEDB->ArrayMaskUpdate();
        oPCADMSEDB->ExtractFromNAIMS(false);
        oPCADMSEDB->ExtractFromDOCUMS(false);
        arrSectVP = oPCADMSEDB->ExtractFromField(QStringLiteral("PRCHGRS"), QStringLiteral("PRCHGR"), QString(),
                                                 QStringLiteral("PRCHGR_ORDER"), false);
        arrAdmins = oPCADMSEDB->AdminsFromDB();
        oPCADMSEDB->ConnEnd(bConn, false);
        n = 4;
        sLanguage = QStringLiteral("0");
        const char* builtIn[9] = {"Title",        "SType", "Addit",    "Docum",   "Note",
                                  "НАИМЕНОВАНИЕ", "Type1", "Supplier", "ProdCode"};
        for (int i = 0; i < 9; ++i)
            arrAttrNames[i][0] = QString::fromUtf8(builtIn[i]);
        bIsAdmin = IsUserAdmin();
        LoadSettings();
        arrPcadWindows = QList<std::array<QString, 4>>(1);
        API::FindEcadWindows();
        WorkWithEX::PluralEndingsInit();
        registerHooks();
        frmEnd::Load();
        frmLoad* dialog = frmLoad::Load();
        dialog->show();
        dialog->raise();
        nSettsAttrIndex = -1;
        WriteActivityLog(bReload ? QStringLiteral("выполнен переход в окно Загрузить")
                                 : QStringLiteral("открыто ") + ProductVersionText());
        lastStartEnd = StartEnd::Shown;
    } catch (const std::exception& error) {
        const auto* vbError = dynamic_cast<const vb::Error*>(&error);
        ShowError(QStringLiteral("Main: ") + (vbError ? vbError->description() : QString::fromLocal8Bit(error.what())) +
                  vb::vbCrLf + QStringLiteral("n = ") + QString::number(n));
    }
}

bool IsUserAdmin() {
    // A failed query leaves no entry at all: then nobody is an administrator.
    if (arrAdmins.isEmpty()) return false;
    bool result = arrAdmins.constFirst().isEmpty();
    for (const QString& login : std::as_const(arrAdmins)) {
        if (login.isEmpty()) continue;
        result = login.compare(sUser, Qt::CaseInsensitive) == 0;
        if (result) return true;
    }
    return result;
}

bool InstallOCX() {
    return true;
}

bool InstalDBXDLL() {
    // A window of the CAD layer belongs to the layer's own library, which is always in place.
    if (cad::PcadWindowTitles().contains(sPcadTitle)) return true;
    const QString exe = API::EcadExePath();
    const QString library = EcadFolderFromExe(exe) + QStringLiteral("DBX/Dbx32.dll");
    if (!sys::fileExists(library)) {
        if (exe.isEmpty()) ShowError(QStringLiteral("Не определен путь к файлу EXE"));
        ShowError(QStringLiteral("Не доступен файл ") + library);
        return false;
    }
    // A Windows library cannot be loaded into this program: the handle stays 0.
    ShowError(QStringLiteral("InstalDBXDLL: lb = 0"));
    return false;
}

QString EcadFolderFromExe(const QString& path) {
    QString folder = path;
    folder.remove(QStringLiteral("sch.exe"), Qt::CaseInsensitive);
    if (folder == path) folder.remove(QStringLiteral("pcb.exe"), Qt::CaseInsensitive);
    return folder;
}

bool PathExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!name.contains(u'*') && !name.contains(u'?')) return sys::fileExists(path);
    // A name with wildcards: true when any file of the folder matches it.
    return !QDir(info.absolutePath()).entryList({name}, QDir::Files | QDir::Hidden | QDir::System).isEmpty();
}

} // namespace Start
