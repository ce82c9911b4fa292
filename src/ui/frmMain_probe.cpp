// Cross-probing: the selected rows shown on the schematic, the component selected on the
// schematic shown in the list.
#include "ui/Guarded.h"
#include "ui/frmMain.h"

#include "core/Start.h"
#include "import/CommonASCII.h"
#include "import/Common_dx.h"
#include "import/Common_import.h"
#include "import/WorkWithKC.h"
#include "import/WorkWithPC_pcad.h"
#include "model/clsComponentSCH.h"

#include <QTreeWidget>

void frmMain::mnuSelComp_Click() {
    if (Start::bFromAD) {
        QStringList refDes;
        for (int p = 0; p < lvComp->topLevelItemCount(); ++p) {
            const QTreeWidgetItem* row = lvComp->topLevelItem(p);
            if (row->isSelected()) refDes << rowComponent(row).RefDes;
        }
        if (refDes.isEmpty()) {
            Start::ShowError(QStringLiteral("Нет выделенных компонентов"));
            return;
        }
        CommonASCII::UpdateRefDesScript(refDes.join(u','));
        return;
    }
    if (Start::bFromPC || WorkWithKC::bFromKC) {
        Start::ShowError(Start::bFromPC ? QStringLiteral("Для P-CAD опция не доступна")
                                        : QStringLiteral("Для KiCad опция не доступна"));
        return;
    }
    if (!Start::bFromDX) return;
    for (int p = 0; p < lvComp->topLevelItemCount(); ++p) {
        const QTreeWidgetItem* row = lvComp->topLevelItem(p);
        if (!row->isSelected()) continue;
        Common::SelectCompInDX(rowComponent(row).CompIndexes);
        return;
    }
}

void frmMain::mnuSelRow_Click() {
    QString key;
    if (Start::bFromAD || WorkWithKC::bFromKC) {
        Start::ShowError(Start::bFromAD ? QStringLiteral("Для AD опция в разработке")
                                        : QStringLiteral("Для KiCad опция не доступна"));
        return;
    }
    if (Start::bFromPC) {
        WorkWithPC::SelectedRefDesFromPC(Start::sPcadApp, key);
    } else if (Start::bFromDX) {
        const QString index = Common::SelectedCompIndexFromDX();
        if (index.isEmpty()) return;
        for (const auto& comp : Common::arrComponents) {
            if (comp && comp->CompIndexes == index) {
                key = comp->ItemKey();
                break;
            }
        }
    } else {
        return;
    }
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
