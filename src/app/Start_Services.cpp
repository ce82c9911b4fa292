// The part of the start-up that every run needs, with windows or without: it reaches no window,
// so the command line runs it alone.
#include "app/Start_Services.h"

#include "app/Start_Main.h"

#include "cards/WorkWithKR.h"
#include "core/API.h"
#include "core/Sorting.h"
#include "core/Start.h"
#include "core/WorkWithEX_plural.h"
#include "core/clsFunc.h"
#include "db/DbFileSearch.h"
#include "db/clsDesiDocDB.h"
#include "db/clsPCADMSEDB.h"
#include "model/clsAttDoc.h"
#include "model/clsRefDes.h"
#include "platform/safe/SafeFile.h"
#include "platform/system/MsgBox.h"
#include "platform/vb/VbString.h"
#include "writer/clsPelmar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <optional>

namespace Start {

namespace {

// The boxes shown while it lives, passed on to the handler before it.
class BoxesCounted : public vb::MsgBoxHandler {
public:
    BoxesCounted() : previous_(vb::setMsgBoxHandler(this)) {}
    ~BoxesCounted() override { vb::setMsgBoxHandler(previous_); }
    BoxesCounted(const BoxesCounted&) = delete;
    BoxesCounted& operator=(const BoxesCounted&) = delete;

    int show(const QString& prompt, int buttons, const QString& title) override {
        ++count;
        if (previous_) return previous_->show(prompt, buttons, title);
        vb::setMsgBoxHandler(nullptr);
        const int answer = vb::MsgBox(prompt, buttons, title);
        vb::setMsgBoxHandler(this);
        return answer;
    }

    int count = 0;

private:
    vb::MsgBoxHandler* previous_;
};

} // namespace

QString LaunchExe() {
    return sLaunchExe.isEmpty() ? QCoreApplication::applicationFilePath() : sLaunchExe;
}

void Identity() {
    sCmpu = API::ComputerAndUserName(sUser);
    sAppEXEName = QFileInfo(LaunchExe()).completeBaseName();
}

QString VersionNumberText() {
    return QString::number(AppMajor) + u'.' + QStringLiteral("%1").arg(AppMinor, 2, 10, QChar(u'0')) + u'.' +
           QString::number(AppRevision);
}

bool Services(int& n) {
    sVersion = VersionNumberText();
    sAppPath = QFileInfo(LaunchExe()).absolutePath();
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
    // What the database's connections say of it, counted: a database that would not open is said
    // once, with why.
    std::optional<BoxesCounted> databaseBoxes(std::in_place);
    oDesiDocDB->ThisAppPath(sAppPath);
    n = 102;
    n = 2;
    if (!InstallOCX()) return false;
    oRefDes = clsRefDes();
    oPCADMSEDB = std::make_unique<clsPCADMSEDB>();
    oAttDoc = clsAttDoc();
    oAttDocKrr = clsAttDoc();
    n = 3;
    oPCADMSEDB->ThisAppPath(sAppPath);
    const bool connected = oPCADMSEDB->ConnIsExist(bConn, fnDB, ffnDB, false);
    const int told = databaseBoxes->count;
    databaseBoxes.reset();
    // A database that would not open has been named with the reason; one not found is said here.
    if (!connected && told > 0) return false;
    if (!connected) {
        const QString tried = db::chosenDbFile.isEmpty() ? sAppDir + QLatin1String(db::kBaza) : db::chosenDbFile;
        ShowError(QStringLiteral("Не удалось подключиться к базе данных") + vb::vbCrLf +
                  QDir::toNativeSeparators(tried));
        return false;
    }
    bDBConnected = true;
    oPCADMSEDB->LetterTablesUpToDate();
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
    WorkWithEX::PluralEndingsInit();
    vb::writeNotice = [](const QString& notice) { ShowInfo(notice); };
    Sorting::cardFormSortKey = [](const QString& sNaim) { return WorkWithKR::KrrFormSortKey(arrProperties, sNaim); };
    WorkWithKR::KrrSpecialFormsInit();
    return true;
}

} // namespace Start
