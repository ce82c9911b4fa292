// The File menu: the generate dialog, the Windchill sheet and the write-back into the design.
#include "ui/frmMain.h"

#include "core/Start.h"
#include "import/Common_import.h"
#include "ui/GenerationLinks.h"
#include "ui/frmCompare.h"
#include "ui/frmExec.h"

#include <QApplication>
#include <QCoreApplication>

void frmMain::mnuFileExec_Click() {
    frmExec::Show(this);
}

void frmMain::mnuCompare_Click() {
    hide();
    frmCompare::Show(true);
}

void frmMain::OccuToCompare() {
    frmCompare::OccuToCompare(Common::arrComponents);
}

void frmMain::mnuFileWindchill_Click() {
    if (!Generation::windchillSheet) {
        Start::ShowError(QStringLiteral("Генерация документов недоступна"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    setUpdatesEnabled(false);
    // The sheet reports its own failures; the lock and the pointer come back whatever happens.
    struct Restore {
        frmMain* window;
        ~Restore() {
            window->setUpdatesEnabled(true);
            QApplication::restoreOverrideCursor();
        }
    } restore{this};
    Generation::windchillSheet(QStringLiteral("00"));
}
