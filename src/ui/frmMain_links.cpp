// What the shell and the list call of the editor, the variants, the title block, the card grid
// and the list commands. Each does here only what the window needs to run; it changes no data of
// the design until its own work fills it in.
#include "ui/frmMain.h"

#include "core/Start.h"
#include "model/clsComponentSCH.h"
#include "ui/Twips.h"

#include <QAction>
#include <QLabel>
#include <QTableWidget>
#include <QTreeWidget>

void frmMain::lvComp_ItemClick(QTreeWidgetItem* row) {
    if (Start::bBusy || !row) return;
    lblRefDes->setText(row->text(0));
}

bool frmMain::AttrIsChanged() const {
    for (const auto& comp : Common::arrComponents)
        if (comp && comp->AttribsIsChanged()) return true;
    return false;
}

void frmMain::FormingCard() {
    fgCard->setColumnCount(5);
    const int widths[] = {5000, 300, 1700, 1400, 1700};
    for (int c = 0; c < 5; ++c)
        fgCard->setColumnWidth(c, API::TwipsToPixelsX(widths[c]));
    if (fgCard->rowCount() > 0) fgCard->setCurrentCell(0, 0);
}

void frmMain::SelectionCountInStatusBar() {}

void frmMain::mnuViewFontHeight_Click(int) {}

void frmMain::mnuFileUnload_Click(int) {}

void frmMain::OccuToCompare() {}
