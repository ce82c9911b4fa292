// Cross-probing: the selected rows shown on the schematic, the component selected on the
// schematic shown in the list.
#include "ui/Guarded.h"
#include "ui/frmMain.h"

#include "core/Start.h"
#include "import/DesignSources.h"
#include "model/clsComponentSCH.h"

#include <QTreeWidget>

void frmMain::mnuSelComp_Click() {
    const DesignSources::Probe& probe = DesignSources::Current().probe;
    if (!probe.show) {
        if (!probe.showRefused.isEmpty()) Start::ShowError(probe.showRefused);
        return;
    }
    QList<const clsComponentSCH*> selected;
    for (int p = 0; p < lvComp->topLevelItemCount(); ++p) {
        const QTreeWidgetItem* row = lvComp->topLevelItem(p);
        if (row->isSelected()) selected << &rowComponent(row);
    }
    probe.show(selected);
}

void frmMain::mnuSelRow_Click() {
    const DesignSources::Probe& probe = DesignSources::Current().probe;
    if (!probe.selected) {
        if (!probe.selectedRefused.isEmpty()) Start::ShowError(probe.selectedRefused);
        return;
    }
    const QString key = probe.selected();
    if (key.isEmpty()) return;
    guarded([&] {
        lvComp->clearSelection();
        QTreeWidgetItem* row = rowByKey(key);
        if (!row) return;
        lvComp_ItemClick(row);
        row->setSelected(true);
        lvComp->scrollToItem(row);
        lvComp->setFocus();
    });
}
