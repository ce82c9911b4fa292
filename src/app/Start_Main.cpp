// The start-up sequence: it builds the global service objects, loads the database caches and
// the settings, wires the windows' hooks and shows the load dialog. It runs again whenever the
// user goes back to the load dialog.
#include "app/Start_Main.h"
#include "app/Start_Services.h"

#include "cards/WorkWithKR.h"
#include "core/API.h"
#include "core/Progress.h"
#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "import/DesignState.h"
#include "platform/cad/Cad.h"
#include "platform/error/VbError.h"
#include "platform/safe/SafeFile.h"
#include "platform/settings/Settings.h"
#include "platform/system/InputBox.h"
#include "platform/system/System.h"
#include "platform/vb/VbClock.h"
#include "platform/vb/VbString.h"
#include "ui/GenerationLinks.h"
#include "ui/StartSequence.h"
#include "ui/frmCompare.h"
#include "ui/frmEnd.h"
#include "ui/frmLoad.h"
#include "ui/frmMain.h"
#include "writer/WorkWithEX_fill.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <exception>

namespace Start {

namespace {

// "/Uninstall": the settings go, and the database gets a backup copy of today.
void uninstall() {
    QFile::remove(vb::settingsFilePath(sAppEXEName));
    const QString folder = QFileInfo(LaunchExe()).absolutePath() + u'/';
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
    sys::waitPointerHandler = [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    mainFormReady = [](bool bReady) {
        if (frmMain* main = frmMain::Loaded()) main->SetReady(bReady);
    };
    Progress::lblState = [](const QString& text) {
        if (frmMain* main = frmMain::Loaded()) main->lblState->setText(text);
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
    startSequence = Main;
    Generation::documentFill = WorkWithEX::DocumentFill;
    Generation::cardsToExcel = [](const QString& sVarNum, int iVarIndex, const Progress::Caption& lblState,
                                  const WorkWithEX::OutputFiles& files, const QString& layout) {
        GenerationSettings settings = GenerationSettings::FromRecord();
        settings.outCrFor = layout;
        // The tables the window shows and edits.
        const frmMain* main = frmMain::Loaded();
        const WorkWithKR::CardTable table{Start::arrProperties, main ? main->CardsTable : ::CardsTable()};
        WorkWithKR::CardSetResult result = WorkWithKR::CardsToExcel(
            DesignState::Current(), settings, table, {sVarNum, iVarIndex}, {}, files, lblState, Generation::ShowTold);
        // The card mode shows the designation and dates the set was made with.
        Start::oAttDocKrr = std::move(result.oAttDocKrr);
        return GenerationResult(std::move(result));
    };
    Generation::windchillSheet = [](const QString& sVarNum) {
        return WorkWithEX::WindchillImportSheet(DesignState::Current(), sVarNum, GenerationSettings::FromRecord(), {},
                                                {}, Generation::ShowTold);
    };
}

} // namespace

void Main() {
    int n = 0;
    lastStartEnd = StartEnd::Failed;
    try {
        Identity();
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
        if (!Services(n)) return;
        arrPcadWindows = QList<std::array<QString, 4>>(1);
        API::FindEcadWindows();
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

} // namespace Start
