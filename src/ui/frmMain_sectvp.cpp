// The purchase-item section of the chosen component's name: chosen from the section list by an
// administrator, stored in the database at once, and shown again in the list's section column.
#include "ui/frmMain.h"

#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "platform/vb/VbString.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

const QString kOther = QStringLiteral("Прочие изделия");

} // namespace

void frmMain::cboSectVP_Click() {
    if (Start::bBusy || bEditorFilling || cboSectVP->currentText().isEmpty()) return;
    QTreeWidgetItem* row = selectedRow();
    if (lvComp->topLevelItemCount() > 0 && row && Start::oPCADMSEDB) {
        const QString title = rowComponent(row).TitleVarNum(variantNumber());
        QString curSect;
        const QString name = Start::oPCADMSEDB->NameFromNaim(title, curSect);
        QString newSect = cboSectVP->currentText();
        if (newSect == kOther) newSect.clear();
        if (newSect.isEmpty() || newSect != curSect) {
            const bool stored = Start::oPCADMSEDB->SectVPToDB(newSect, name);
            if (stored || curSect.isEmpty()) {
                sectionColumnRefresh();
            } else {
                Start::ShowError(QStringLiteral("Покупное изделие \"") + title + QStringLiteral("\"") + vb::vbCrLf +
                                 QStringLiteral("не будет помещено в раздел \"") + newSect + u'"');
                const QSignalBlocker block(cboSectVP);
                cboSectVP->setCurrentIndex(cboSectVP->findText(curSect));
            }
        }
    }
    lvComp->setFocus();
}

void frmMain::sectionColumnRefresh() {
    for (int p = 0; p < lvComp->topLevelItemCount(); ++p) {
        QTreeWidgetItem* row = lvComp->topLevelItem(p);
        QString section;
        Start::oPCADMSEDB->NameFromNaim(row->text(CompColumn::Naim).trimmed(), section);
        row->setText(CompColumn::SectVP, section);
    }
}
