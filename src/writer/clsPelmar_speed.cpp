#include "platform/error/VbError.h"
#include "platform/system/System.h"
#include "writer/clsPelmar.h"
#include <QCoreApplication>

namespace {

enum Switch { Calculation, Alerts, StatusBar, ScreenUpdating, Cursor, Events, Animations, BackgroundChecking };

void yieldToEvents() {
    QCoreApplication::processEvents();
}

} // namespace

void clsPelmar::ExcelOptimize_ON(xl::Application* oExcel, OptimizeFlags& bArrOptimize) {
    bArrOptimize.fill(false);
    if (!oExcel) return;
    bArrOptimize[Calculation] = oExcel->Calculation() == xl::xlCalculationAutomatic;
    bArrOptimize[Alerts] = oExcel->DisplayAlerts;
    bArrOptimize[StatusBar] = oExcel->DisplayStatusBar;
    bArrOptimize[ScreenUpdating] = oExcel->ScreenUpdating;
    bArrOptimize[Cursor] = oExcel->Cursor == xl::xlDefault;
    bArrOptimize[Events] = oExcel->EnableEvents;
    bArrOptimize[Animations] = oExcel->EnableAnimations;
    bArrOptimize[BackgroundChecking] = oExcel->BackgroundChecking;

    if (bArrOptimize[Cursor]) {
        if (oExcel->Visible()) oExcel->Cursor = xl::xlWait;
        sys::waitPointer(true);
        yieldToEvents();
    }
    if (bArrOptimize[Calculation]) oExcel->setCalculation(xl::xlCalculationManual);
    if (bArrOptimize[Alerts]) oExcel->DisplayAlerts = false;
    if (bArrOptimize[StatusBar]) oExcel->DisplayStatusBar = false;
    if (bArrOptimize[ScreenUpdating]) oExcel->ScreenUpdating = false;
    if (bArrOptimize[Events]) oExcel->EnableEvents = false;
    if (bArrOptimize[Animations]) oExcel->EnableAnimations = false;
    if (bArrOptimize[BackgroundChecking]) oExcel->BackgroundChecking = false;
    // A bracket inside another finds everything off already and has nothing to show; the
    // per-row brackets of the page markers would otherwise yield once a row.
    if (std::find(bArrOptimize.begin(), bArrOptimize.end(), true) != bArrOptimize.end()) yieldToEvents();
}

// An error numbered above 0 restores what ON recorded, like no error: leaving the switches off
// would keep the application in manual calculation after the failing operation.
void clsPelmar::ExcelOptimize_OFF(xl::Application* oExcel, OptimizeFlags& bArrOptimizeOff, const vb::Error* oErr) {
    if (oErr && oErr->number() <= 0) bArrOptimizeOff.fill(true);
    const bool any = std::find(bArrOptimizeOff.begin(), bArrOptimizeOff.end(), true) != bArrOptimizeOff.end();
    if (!any) return;
    if (!oExcel) throw vb::Error(vb::errObjectRequired, QStringLiteral("Нет приложения электронных таблиц"));
    if (bArrOptimizeOff[Calculation]) oExcel->setCalculation(xl::xlCalculationAutomatic);
    if (bArrOptimizeOff[Alerts]) oExcel->DisplayAlerts = true;
    if (bArrOptimizeOff[StatusBar]) oExcel->DisplayStatusBar = true;
    if (bArrOptimizeOff[ScreenUpdating]) oExcel->ScreenUpdating = true;
    if (bArrOptimizeOff[Cursor]) {
        oExcel->Cursor = xl::xlDefault;
        sys::waitPointer(false);
    }
    if (bArrOptimizeOff[Events]) oExcel->EnableEvents = true;
    if (bArrOptimizeOff[Animations]) oExcel->EnableAnimations = true;
    if (bArrOptimizeOff[BackgroundChecking]) oExcel->BackgroundChecking = true;
    yieldToEvents();
    yieldToEvents();
}

ExcelSpeedBracket::ExcelSpeedBracket(clsPelmar& writer, xl::Application* app) : writer_(writer), app_(app) {
    writer_.ExcelOptimize_ON(app_, flags_);
}

ExcelSpeedBracket::~ExcelSpeedBracket() {
    closeQuietly();
}

void ExcelSpeedBracket::closeQuietly() noexcept {
    if (!open_) return;
    open_ = false;
    try {
        writer_.ExcelOptimize_OFF(app_, flags_);
    } catch (const std::exception&) {
        // The application went away with the failure being handled; nothing is left to restore.
    }
}

void ExcelSpeedBracket::close() {
    open_ = false;
    writer_.ExcelOptimize_OFF(app_, flags_);
}
