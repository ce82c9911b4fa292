#include "core/API.h"

#include "core/Start.h"
#include "platform/cad/Cad.h"
#include "platform/system/System.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <array>

namespace API {

namespace {

struct EcadPrefix {
    const char* prefix;
    const char* dbxVersion;
    const char* kind;
};

const std::array<EcadPrefix, 8> kEcadPrefixes{{
    {"P-CAD 2006 PCB", "18000", "pcb"},
    {"P-CAD 2006 Sch", "18000", "sch"},
    {"P-CAD 2004 PCB", "18000", "pcb"},
    {"P-CAD 2004 Sch", "18000", "sch"},
    {"P-CAD 2002 PCB", "16000", "pcb"},
    {"P-CAD 2002 Sch", "16000", "sch"},
    {"P-CAD 2001 PCB", "16000", "pcb"},
    {"P-CAD 2001 Sch", "16000", "sch"},
}};

// One window of the enumeration, by its title and handle.
void EnumWindow(const QString& title, WId handle) {
    using namespace Start;
    sPcadTitle = title;
    if (LastLoadECAD == u"4") {
        for (const EcadPrefix& p : kEcadPrefixes) {
            if (!sPcadTitle.startsWith(QLatin1String(p.prefix), Qt::CaseInsensitive)) continue;
            if (arrPcadWindows.isEmpty() || !arrPcadWindows.last()[0].isEmpty()) arrPcadWindows.emplaceBack();
            arrPcadWindows.last() = {sPcadTitle, QString::fromLatin1(p.dbxVersion), QString::fromLatin1(p.kind),
                                     QString::number(handle)};
            return;
        }
    }
    if (sPcadTitle.contains(QStringLiteral(" Pelmar"), Qt::CaseInsensitive))
        bPelmar = true;
    else
        sPcadTitle.clear();
}

} // namespace

void ActivateUsKeyboard() {}

QString WindowsFolder() {
    return {};
}

QString ComputerAndUserName(QString& sUser) {
    sUser = sys::userName();
    return sys::computerName();
}

// A window without a platform window does not exist for the desktop yet; asking for its id would
// create one. The CAD layer's windows belong to no process here: they have no handle.
int FindEcadWindows() {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->handle()) fEnumWindowsCallBack(window, 0);
    for (const QString& title : cad::PcadWindowTitles())
        EnumWindow(title, 0);
    return 1;
}

int fEnumWindowsCallBack(QWindow* hwnd, long /*lParam*/) {
    EnumWindow(hwnd->title(), hwnd->winId());
    return 1;
}

QString EcadExePath() {
    return ExePathOfWindowProcess();
}

// Only the program's own windows can be asked for their process.
QString ExePathOfWindowProcess() {
    if (Start::hPcadWnd == 0) return {};
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->handle() && window->winId() == Start::hPcadWnd) return QCoreApplication::applicationFilePath();
    return {};
}

} // namespace API
