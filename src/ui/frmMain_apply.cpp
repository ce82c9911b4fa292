// Applying an edited attribute box to the selected components (and, in an Altium design, to the
// components of the same sheet files) for the current variant or for every variant of each.
#include "ui/frmMain.h"

#include "core/GenerationSettings.h"
#include "core/Start.h"
#include "import/Common_import.h"
#include "import/DesignSources.h"
#include "model/AttrToArr.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"
#include "ui/EditorLook.h"
#include "ui/Guarded.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTreeWidget>
#include <exception>

namespace {

// One title given to parts of different kinds (all selected, Enter on one made name) is asked
// about first: capacitors renamed "Резистор" at one key are no edit anyone means.
bool titleForKindsAgreed(const QList<int>& targets, const QString& title) {
    QStringList kinds;
    for (const int index : targets)
        if (const QString kind = Common::arrComponents[size_t(index)]->Char(); !kinds.contains(kind)) kinds << kind;
    if (kinds.size() < 2) return true;
    kinds.sort();
    QApplication::restoreOverrideCursor();
    const auto wait = qScopeGuard([] { QApplication::setOverrideCursor(Qt::WaitCursor); });
    return Start::AskQuestion(
               QStringLiteral("Выделены компоненты разных видов: %1.").arg(kinds.join(QStringLiteral(", "))) +
                   vb::vbCrLf +
                   QStringLiteral("Присвоить наименование «%1» всем %2 компонентам?").arg(title).arg(targets.size()),
               vb::vbYesNo + vb::vbDefaultButton2) == vb::vbYes;
}

} // namespace

void frmMain::AttrToArrToLV(const QString& sAttrName, QLineEdit* txtAttr) {
    if (Start::bBusy || bEditorFilling || applying_ || lvComp->topLevelItemCount() == 0) return;
    QTreeWidgetItem* shownRow = selectedRow();
    if (!shownRow) return;

    QString e = EditorLook::singleBlanks(vb::RTrim(EditorLook::withBlanks(txtAttr->text())));
    // Variant tags inside a value would be read as segments of the tagged attribute text.
    if (vb::Like(e, QStringLiteral("*<##>*")) || vb::Like(e, QStringLiteral("*</##>*"))) {
        Start::ShowError(QStringLiteral("Значение не может содержать метку исполнения вида <00> или </00>"));
        return;
    }
    applying_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto done = qScopeGuard([this] {
        applying_ = false;
        QApplication::restoreOverrideCursor();
        QCoreApplication::processEvents();
    });
    QCoreApplication::processEvents();
    const AttrToArr::Attr attr = AttrToArr::AttrByName(sAttrName);
    const bool toSheets =
        DesignSources::Current().sheetFiles && sAttrName.compare(Start::arrAttrNames[4][1], Qt::CaseInsensitive) != 0;
    struct Listed {
        QTreeWidgetItem* row;
        int index;
        bool target;
        bool removed = false;
    };
    QList<Listed> listed;
    int shownIndex = 0;
    // Every row is read before anything is written, so a broken row changes nothing.
    try {
        shownRow = selectedRow();
        if (!shownRow) return;
        shownIndex = rowIndex(shownRow);
        const QString sheets = toSheets ? Common::arrComponents[size_t(shownIndex)]->SheetsFileNames : QString();
        listed.reserve(lvComp->topLevelItemCount());
        for (int p = 0; p < lvComp->topLevelItemCount(); ++p) {
            QTreeWidgetItem* row = lvComp->topLevelItem(p);
            const int index = rowIndex(row);
            const bool target = row->isSelected() ||
                                (!sheets.isEmpty() && Common::arrComponents[size_t(index)]->SheetsFileNames == sheets);
            listed.append({row, index, target});
        }
    } catch (const std::exception& error) {
        Start::ShowError(QStringLiteral("AttrToArrToLV: ") + vb::Description(error));
        return;
    }
    if (sAttrName.compare(Start::arrAttrNames[0][1], Qt::CaseInsensitive) == 0) {
        QList<int> targets;
        for (const Listed& item : std::as_const(listed))
            if (item.target) targets << item.index;
        if (!titleForKindsAgreed(targets, e)) return;
    }

    const int caret = txtAttr->cursorPosition();
    const bool groupEditing = chkVars->isChecked();
    const QString sVN = groupEditing ? variantNumber() : QString();
    const AttrToArr::Edit edit = AttrToArr::EditOf(attr, e, *Common::arrComponents[size_t(shownIndex)], sVN);
    const QList<QTreeWidgetItem*> selectedVariants = lvVars->selectedItems();
    const QString selectedVariant = selectedVariants.isEmpty() ? QString() : selectedVariants.first()->text(0);

    bool anyRemoved = false;
    for (Listed& item : listed) {
        if (!item.target) continue;
        clsComponentSCH& comp = *Common::arrComponents[size_t(item.index)];
        const AttrToArr::Written written =
            AttrToArr::Write(comp, edit, AttrToArr::VarNums(Common::arrComponents, comp, groupEditing, sVN),
                             item.row->checkState(0) == Qt::Checked, selectedVariant);
        if (written.removed) {
            item.removed = anyRemoved = true;
            continue;
        }
        if (written.respread) AttribsVarNumsUpdate(item.index);
        refreshAppliedRow(item.row, comp, sVN, written.checked);
    }
    // A title written above may have moved a whole group in or out, so every row's icon follows.
    for (const Listed& item : std::as_const(listed)) {
        if (item.removed) continue;
        const bool included =
            Common::arrComponents[size_t(item.index)]->IncludeByTitle() && IncludeByTitleChain(item.index);
        item.row->setIcon(
            CompColumn::RefDes,
            refDesIcon(Common::RefDesIconKey(Common::ilRefDesIcons, item.row->text(CompColumn::RefDes), included)));
    }

    // The displays below trap their own failures.
    if (anyRemoved) {
        for (const Listed& item : std::as_const(listed)) {
            if (!item.removed) continue;
            rowsByKey_.remove(item.row->data(0, RowRole::Key).toString());
            delete item.row;
        }
        if (lvComp->topLevelItemCount() > 0) lvComp_ItemClick(lvComp->topLevelItem(0));
        lvComp->setFocus();
    }
    // The records hold the edit already; marks of the sections left behind by a failure are set
    // right by the next marking, so the edit goes on to show its component.
    guarded([&] { CompItemsToConstOrVariSections(); });
    const QString shownKey = lblRefDes->property("Tag").toString();
    if (QTreeWidgetItem* again = shownKey.isEmpty() ? nullptr : rowByKey(shownKey)) lvComp_ItemClick(again);
    EditorLook::setBold(txtAttr, false);
    txtAttr->setCursorPosition(caret);
}

void frmMain::refreshAppliedRow(QTreeWidgetItem* row, clsComponentSCH& comp, const QString& sVN, bool checked) {
    const QString naim = comp.NaimForListView(sVN, ValueNotation::FromRecord());
    row->setText(CompColumn::Naim, comp.ThisFuncGroup ? QStringLiteral("     ") + naim : naim);
    row->setText(CompColumn::Note, comp.NoteForListView(sVN));
    row->setText(CompColumn::Supp, comp.SuppForListView(sVN));
    row->setText(CompColumn::Code, comp.CodeForListView(sVN));
    row->setText(CompColumn::Vars, comp.StrVarNums(Common::arrComponents));
    row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    row->setIcon(CompColumn::RefDes, refDesIcon(Common::RefDesIconKey(
                                         Common::ilRefDesIcons, row->text(CompColumn::RefDes), comp.IncludeByTitle())));
}
