// The main window's way into the settings window: its command and a double click on an attribute box.
#include "ui/Guarded.h"
#include "ui/GuardedFilter.h"
#include "ui/frmMain.h"

#include "core/Start.h"
#include "ui/frmSetts.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>

namespace {

// Opens the settings window on the attribute of the box double-clicked.
bool attrBoxDoubleClick(frmMain* main, int index, QEvent* event) {
    if (event->type() != QEvent::MouseButtonDblClick) return false;
    Start::nSettsAttrIndex = index;
    main->mnuSetts_Click();
    return true;
}

} // namespace

void frmMain::mnuSetts_Click() {
    const bool onTop = windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (onTop) mnuViewWtop_Click();
    frmSetts::Show(this, true);
    guarded([&] { MTBFByVars(); });
    if (onTop) mnuViewWtop_Click();
}

void frmMain::settsOnDoubleClick() {
    const std::pair<QLineEdit*, int> boxes[] = {{txtTitle, 0}, {txtSType, 1}, {txtValue, 2}, {txtAddit, 4},
                                                {txtDocum, 5}, {txtNote, 6},  {txtSupp, 7},  {txtCode, 8}};
    for (const auto& [box, index] : boxes)
        box->installEventFilter(
            new GuardedFilter(this, "AttrBox_DblClick", [this, index = index](QObject*, QEvent* event) {
                return attrBoxDoubleClick(this, index, event);
            }));
}
