// Inclusion of components in variants: the check marks of the component list turned into the
// components' variant-tagged texts, the bulk commands, and the recomputation of the constant and
// variable data of a group document.
#include "ui/Guarded.h"
#include "ui/frmMain.h"

#include "core/GenerationSettings.h"
#include "core/Start.h"
#include "import/DesignState.h"
#include "import/LoadAccount.h"
#include "model/FixedNotes.h"
#include "model/VariantList.h"
#include "model/VariantSections.h"
#include "model/clsComponentSCH.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"
#include "ui/ListRows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QMenu>
#include <QRadioButton>
#include <QTreeWidget>
#include <vector>

using ListRows::setBold;

namespace {

QColor greyText() {
    return QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
}

} // namespace

void frmMain::lvComp_ItemCheck(QTreeWidgetItem* row) {
    const auto restoreSelection = [this] {
        if (!bBulkCheck) lvComp->setSelectionMode(QAbstractItemView::ExtendedSelection);
    };
    const bool checked = row->checkState(0) == Qt::Checked;
    if (!bBulkCheck) {
        lvComp->setSelectionMode(QAbstractItemView::SingleSelection);
        if (!checked && !FixedNotes::Of(row->text(CompColumn::Note)).isEmpty()) {
            lvComp->setCurrentItem(row);
            row->setCheckState(0, Qt::Checked);
            restoreSelection();
            return;
        }
    }
    const int index = row->data(0, RowRole::Tag).toString().toInt();
    const auto& comp = Common::arrComponents.at(size_t(index));
    if (!comp->IncludeByTitle()) {
        row->setCheckState(0, Qt::Unchecked);
        setBold(row, false);
        if (!bBulkCheck) lvComp->setSelectionMode(QAbstractItemView::ExtendedSelection);
        return;
    }
    int varsCount = 0;
    int iVN = 0;
    QString sVN = CurrentVarNumber(varsCount, iVN);
    if (sVN.isEmpty()) {
        QTreeWidgetItem* selected = lvVars->selectedItems().value(0);
        if (!selected) {
            Start::ShowError(QStringLiteral("Не выбрано исполение"));
            row->setCheckState(0, Qt::Unchecked);
            if (!bBulkCheck) lvComp->setSelectionMode(QAbstractItemView::ExtendedSelection);
            return;
        }
        sVN = variantOf(selected).number;
    }
    if (!bBulkCheck) lvComp->setCurrentItem(row);
    AttribsAddDelVarNum(index, sVN, checked);
    // The variant the component went into is the one in use, also when the spare row is current.
    if (checked)
        if (QTreeWidgetItem* variant = lvVarsRow(sVN)) {
            setVarChecked(variant, true);
            setVarBold(variant, true);
        }
    if (!bBulkCheck) {
        guarded([&] { lvComp->setFocus(); });
        restoreSelection();
    }
}

void frmMain::AttribsAddDelVarNum(int i, const QString& sVN, bool bAdd) {
    clsComponentSCH& comp = *Common::arrComponents.at(size_t(i));
    // A component placed by its title: the note's first segment takes the placing over, so the note
    // is given the title's variants first.
    const QStringList byTitle = comp.PlacedByTitle() ? comp.arrVarNums(Common::arrComponents) : QStringList();
    comp.TitleNewVarNum(QString(comp.aTitle()), sVN, bAdd);
    comp.STypeNewVarNum(QString(comp.aSType()), sVN, bAdd);
    comp.ValueNewVarNum(comp.aValue(), sVN, bAdd);
    comp.TolerNewVarNum(QString(comp.aToler()), sVN, bAdd);
    comp.AdditNewVarNum(QString(comp.aAddit()), sVN, bAdd);
    comp.DocumNewVarNum(QString(comp.aDocum()), sVN, bAdd);
    comp.SuppNewVarNum(QString(comp.aSupp()), sVN, bAdd);
    comp.CodeNewVarNum(QString(comp.aCode()), sVN, bAdd);
    if (!FixedNotes::Of(comp.NoteVarNum(sVN, true)).isEmpty() && !bAllRows)
        AttribsVarNumsUpdate(i);
    else {
        for (const QString& number : byTitle)
            if (!number.isEmpty()) comp.NoteNewVarNum(QString(comp.aNote()), number, true);
        comp.NoteNewVarNum(QString(comp.aNote()), sVN, bAdd);
    }
    const QString shown = bAdd ? sVN : QString();
    const QString naim = comp.NaimForListView(shown, ValueNotation::FromRecord());
    if (!bBulkCheck) CompItemsToConstOrVariSections();
    QTreeWidgetItem* row = rowByKey(comp.ItemKey());
    if (!row) return;
    setBold(row, bAdd);
    row->setText(CompColumn::Naim, comp.ThisFuncGroup ? QStringLiteral("     ") + naim : naim);
    row->setText(CompColumn::Note, comp.NoteForListView(shown));
    row->setText(CompColumn::Supp, comp.SuppForListView(shown));
    row->setText(CompColumn::Code, comp.CodeForListView(shown));
    if (optForVars[1]->isChecked())
        row->setText(CompColumn::Vars, bAdd ? sVN : QString());
    else
        row->setText(CompColumn::Vars, comp.StrVarNums(Common::arrComponents));
}

bool frmMain::AttribsVarNumsUpdate(int index) {
    clsComponentSCH& comp = *Common::arrComponents.at(size_t(index));
    int varsCount = 0;
    int iVN = 0;
    QStringList numbers;
    CurrentVarNumber(varsCount, iVN, &numbers, true);
    // Without a variant in use there is nothing to spread the base texts over: reducing them first
    // would wipe texts held in variant segments only.
    if (varsCount == 0) return false;
    comp.aTitle(comp.TextByVarNum(comp.aTitle(), QString()));
    comp.dropVariantSegments();
    for (const QString& number : numbers) {
        if (number.isEmpty()) continue;
        comp.TitleNewVarNum(QString(comp.aTitle()), number, true);
        comp.STypeNewVarNum(QString(comp.aSType()), number, true);
        comp.ValueNewVarNum(comp.aValue(), number, true);
        comp.TolerNewVarNum(QString(comp.aToler()), number, true);
        comp.AdditNewVarNum(QString(comp.aAddit()), number, true);
        comp.DocumNewVarNum(QString(comp.aDocum()), number, true);
        comp.SuppNewVarNum(QString(comp.aSupp()), number, true);
        comp.CodeNewVarNum(QString(comp.aCode()), number, true);
        comp.NoteNewVarNum(QString(comp.aNote()), number, true);
    }
    return true;
}

void frmMain::CompItemsToConstOrVariSections() {
    const auto& list = Common::arrComponents;
    const qsizetype m = ProductVariants::InUse(DesignState::variants).size() - 1;
    const bool bVars = chkVars->isChecked();
    const bool bCurrent = bVars && optForVars[1]->isChecked();
    QString sCur;
    int varsCount = 0;
    int iVN = 0;
    if (bCurrent) sCur = CurrentVarNumber(varsCount, iVN);

    try {
        ProductVariants::ConstOrVariSections(Common::arrComponents, DesignState::variants);
        // What the executions in use now leave out, whether by their rules or by the user.
        LoadAccount::LeftOutOfExecutions(Common::arrComponents, DesignState::variants);
    } catch (const std::exception& error) {
        const auto* vbError = dynamic_cast<const vb::Error*>(&error);
        Start::ShowError(QStringLiteral("CompItemsToConstOrVariSections: ") +
                         (vbError ? vbError->description() : QString::fromLocal8Bit(error.what())));
        return;
    }

    const bool wasVisible = lvComp->isVisible();
    if (wasVisible) {
        lvComp->setUpdatesEnabled(false);
        lvComp->hide();
    }
    int checkedRows = 0;
    int excluded = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& comp = list[i];
        if (!comp) continue;
        guarded([&] {
            QColor colour = greyText();
            QString mark;
            bool constant = comp->ConstantData;
            if (!comp->IncludeByTitle()) {
                ++excluded;
            } else {
                constant = comp->ConstantData;
                const bool variable = comp->VariableData;
                if (m == 0) {
                    colour = QApplication::palette().color(QPalette::WindowText);
                } else if (constant && !variable) {
                    colour = QColor(0, 0, 255);
                    mark = QStringLiteral("=");
                } else if (variable && !constant) {
                    colour = QColor(0, 128, 0);
                    mark = QStringLiteral("--");
                } else {
                    mark = QStringLiteral("?");
                }
            }
            ListRow* row = rowsByKey_.value(comp->ItemKey());
            if (!row) return;
            row->setInk(QBrush(colour), lvComp->columnCount());
            const bool rowChecked = row->checkState(0) == Qt::Checked;
            if (rowChecked) ++checkedRows;
            if (bCurrent)
                row->setText(CompColumn::Vars, rowChecked ? sCur : QString());
            else
                row->setText(CompColumn::Vars,
                             bVars || !constant ? comp->StrVarNums(Common::arrComponents) : QString());
            row->setText(CompColumn::Data, mark);
        });
    }
    guarded([&] { MTBFByVars(); });
    if (wasVisible) {
        lvComp->show();
        lvComp->setUpdatesEnabled(true);
    }
    panelText(QStringLiteral("chk"), QStringLiteral("Отмечено ") + QString::number(checkedRows));
    panelText(QStringLiteral("exc"), QStringLiteral("Исключено ") + QString::number(excluded));
}

void frmMain::ListViewItemsCheckUncheck(bool bChk, bool bOnlySel) {
    bBulkCheck = true;
    bAllRows = !bOnlySel;
    QTreeWidgetItem* variant = lvVars->selectedItems().value(0);
    if (variant) lvVars->scrollToItem(variant);
    lvComp->setUpdatesEnabled(false);
    lvComp->hide();
    if (variant) setVarBold(variant, !bChk && bOnlySel);
    for (int i = 0; i < lvComp->topLevelItemCount(); ++i) {
        Progress::YieldToEvents();
        QTreeWidgetItem* row = lvComp->topLevelItem(i);
        if (bOnlySel && !row->isSelected()) continue;
        if ((row->checkState(0) == Qt::Checked) == bChk) continue;
        row->setCheckState(0, bChk ? Qt::Checked : Qt::Unchecked);
        lvComp_ItemCheck(row);
    }
    int count = 0;
    for (int i = 0; i < lvComp->topLevelItemCount(); ++i)
        if (lvComp->topLevelItem(i)->checkState(0) == Qt::Checked) ++count;
    if (variant) {
        setVarChecked(variant, count > 0);
        setVarBold(variant, count > 0);
    }
    lvComp->show();
    lvComp->setUpdatesEnabled(true);
    CompItemsToConstOrVariSections();
    bBulkCheck = false;
    bAllRows = false;
    guarded([&] { lvComp->setFocus(); });
}
