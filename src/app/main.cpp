#include "app/CommandLine.h"
#include "app/ProgramStart.h"
#include "app/Start_Main.h"
#include "core/Start.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/system/Translations.h"
#include "ui/Guarded.h"
#include "ui/frmEnd.h"

#include <QApplication>

int main(int argc, char** argv) {
    StartAsLaunched();
    // The command line runs without a window, so it is told apart before any is possible.
    if (CommandLine::IsCommand(argc, argv)) return CommandLine::Run(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName("zelt");
    sys::installQtTranslations();
    sys::installDialogs();
    // The watcher ends the program; closing the last window alone does not.
    QApplication::setQuitOnLastWindowClosed(false);
    Start::sCommandLine = QApplication::arguments().mid(1).join(u' ');
    Start::Main();
    if (Start::lastStartEnd == Start::StartEnd::CommandLine) return 0;
    if (Start::lastStartEnd == Start::StartEnd::Failed) return 1;
    connectGuarded(frmEnd::Load(), &frmEnd::programEnds, &app, "quit", &QCoreApplication::quit);
    return QApplication::exec();
}
