// Applying an edited attribute box to the selected components (and, in an Altium design, to the
// components of the same sheet files) for the current variant or for every variant of each.
#include "ui/frmMain.h"

#include "core/Start.h"
#include "import/Common_import.h"
#include "model/DbxUtils.h"
#include "model/FixedNotes.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbString.h"
#include "ui/EditorLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTreeWidget>
#include <exception>

namespace {

enum class Attr { None, Title, SType, Value, Addit, Docum, Supp, Code, Note };

Attr attrByName(const QString& sAttrName) {
    const auto& names = Start::arrAttrNames;
    if (sAttrName == names[0][1]) return Attr::Title;
    if (sAttrName == names[1][1]) return Attr::SType;
    if (sAttrName == u"Value") return Attr::Value;
    if (sAttrName == names[2][1]) return Attr::Addit;
    if (sAttrName == names[3][1]) return Attr::Docum;
    if (sAttrName == names[7][1]) return Attr::Supp;
    if (sAttrName == names[8][1]) return Attr::Code;
    if (sAttrName == names[4][1]) return Attr::Note;
    return Attr::None;
}

// The value of a variant with its tolerance split off, the tolerance taken apart when it has none.
void valueAndToler(const clsComponentSCH& comp, const QString& vn, QString& value, QString& toler) {
    value = comp.ValueVarNum(vn);
    toler = DbxUtils::ToleranceSplit(value);
    if (toler.isEmpty()) toler = comp.TolerVarNum(vn);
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
    const Attr attr = attrByName(sAttrName);
    const bool toSheets = Start::bFromAD && sAttrName.compare(Start::arrAttrNames[4][1], Qt::CaseInsensitive) != 0;
    struct Target {
        QTreeWidgetItem* row;
        int index;
    };
    QList<Target> targets;
    int shownIndex = 0;
    QString sheets;
    // Every row is read before anything is written, so a broken row changes nothing.
    try {
        shownRow = selectedRow();
        if (!shownRow) return;
        shownIndex = rowIndex(shownRow);
        if (toSheets) sheets = Common::arrComponents[size_t(shownIndex)]->SheetsFileNames;
        for (int p = 0; p < lvComp->topLevelItemCount(); ++p) {
            QTreeWidgetItem* row = lvComp->topLevelItem(p);
            if (row->isSelected()) {
                targets.append({row, rowIndex(row)});
                continue;
            }
            if (sheets.isEmpty()) continue;
            const int index = rowIndex(row);
            if (Common::arrComponents[size_t(index)]->SheetsFileNames == sheets) targets.append({row, index});
        }
    } catch (const std::exception& error) {
        Start::ShowError(QStringLiteral("AttrToArrToLV: ") + vb::Description(error));
        return;
    }

    const int caret = txtAttr->cursorPosition();
    const QString sVN = chkVars->isChecked() ? variantNumber() : QString();
    const clsComponentSCH& shown = *Common::arrComponents[size_t(shownIndex)];

    QString nv;
    QString nt;
    bool vChanged = false;
    bool tChanged = false;
    if (attr == Attr::Value) {
        nv = e.trimmed();
        nt = DbxUtils::ToleranceSplit(nv);
        QString ov = shown.ValueVarNum(sVN);
        QString ot;
        if (!ov.isEmpty()) {
            ot = DbxUtils::ToleranceSplit(ov);
            if (ot.isEmpty()) ot = shown.TolerVarNum(sVN);
        }
        vChanged = ov != nv;
        tChanged = ot != nt;
    }
    const QString note = attr == Attr::Note ? FixedNotes::Of(e) : QString();
    const QList<QTreeWidgetItem*> selectedVariants = lvVars->selectedItems();
    const QString selectedVariant = selectedVariants.isEmpty() ? QString() : selectedVariants.first()->text(0);

    QList<QTreeWidgetItem*> removed;
    for (const Target& target : targets) {
        clsComponentSCH& comp = *Common::arrComponents[size_t(target.index)];
        bool c = target.row->checkState(0) == Qt::Checked;
        QStringList numbers{QString()};
        if (chkVars->isChecked()) {
            numbers = {sVN};
        } else if (!comp.ConstantData && !comp.StrVarNums().isEmpty()) {
            numbers = comp.StrVarNums().split(QStringLiteral(", "));
        }
        bool ended = false;
        for (const QString& vn : numbers) {
            if (attr == Attr::Title && !vn.isEmpty() && (e.isEmpty() || e == u"No Title")) {
                c = false;
                comp.aTitle(e);
                comp.aSType(comp.TextByVarNum(comp.aSType(), QString()));
                comp.aValue(comp.TextByVarNum(comp.aValue(), QString()));
                comp.aToler(comp.TextByVarNum(comp.aToler(), QString()));
                comp.aAddit(comp.TextByVarNum(comp.aAddit(), QString()));
                comp.aDocum(comp.TextByVarNum(comp.aDocum(), QString()));
                comp.aNote(comp.TextByVarNum(comp.aNote(), QString()));
                comp.aSupp(comp.TextByVarNum(comp.aSupp(), QString()));
                comp.aCode(comp.TextByVarNum(comp.aCode(), QString()));
                if (vn == selectedVariant) {
                    removed.append(target.row);
                    ended = true;
                    break;
                }
                comp.TitleNewVarNum(e, vn, true);
                continue;
            }
            if (attr == Attr::Note && !note.isEmpty()) {
                comp.aNote(note);
                AttribsVarNumsUpdate(target.index);
                c = true;
                break;
            }
            switch (attr) {
            case Attr::Title:
                comp.TitleNewVarNum(e, vn, true);
                break;
            case Attr::SType:
                comp.STypeNewVarNum(e, vn, true);
                break;
            case Attr::Value: {
                QString ovn;
                QString otn;
                valueAndToler(comp, vn, ovn, otn);
                comp.ValueNewVarNum(vChanged || !tChanged ? nv : ovn, vn, true);
                comp.TolerNewVarNum(tChanged || !vChanged ? nt : otn, vn, true);
                break;
            }
            case Attr::Addit:
                comp.AdditNewVarNum(e, vn, true);
                break;
            case Attr::Docum:
                comp.DocumNewVarNum(e, vn, true);
                break;
            case Attr::Supp:
                comp.SuppNewVarNum(e, vn, true);
                break;
            case Attr::Code:
                comp.CodeNewVarNum(e, vn, true);
                break;
            case Attr::Note:
                comp.NoteNewVarNum(e, vn, true);
                break;
            case Attr::None:
                break;
            }
        }
        if (!ended) refreshAppliedRow(target.row, comp, sVN, c);
    }
    for (int p = 0; p < lvComp->topLevelItemCount(); ++p) {
        QTreeWidgetItem* row = lvComp->topLevelItem(p);
        if (removed.contains(row)) continue;
        try {
            const int index = rowIndex(row);
            const bool included = Common::arrComponents[size_t(index)]->IncludeByTitle() && IncludeByTitleChain(index);
            row->setIcon(CompColumn::RefDes, refDesIcon(Common::RefDesIconKey(
                                                 Common::ilRefDesIcons, row->text(CompColumn::RefDes), included)));
        } catch (const std::exception&) {
        }
    }

    if (!removed.isEmpty()) {
        try {
            for (QTreeWidgetItem* row : removed) {
                rowsByKey_.remove(row->data(0, RowRole::Key).toString());
                delete row;
            }
            if (lvComp->topLevelItemCount() > 0) lvComp_ItemClick(lvComp->topLevelItem(0));
            lvComp->setFocus();
        } catch (const std::exception&) {
        }
    }
    try {
        CompItemsToConstOrVariSections();
        const QString shownKey = lblRefDes->property("Tag").toString();
        if (QTreeWidgetItem* again = shownKey.isEmpty() ? nullptr : rowByKey(shownKey)) lvComp_ItemClick(again);
    } catch (const std::exception&) {
    }
    EditorLook::setBold(txtAttr, false);
    txtAttr->setCursorPosition(caret);
}

void frmMain::refreshAppliedRow(QTreeWidgetItem* row, clsComponentSCH& comp, const QString& sVN, bool checked) {
    const QString naim = comp.NaimForListView(sVN);
    row->setText(CompColumn::Naim, comp.ThisFuncGroup ? QStringLiteral("     ") + naim : naim);
    row->setText(CompColumn::Note, comp.NoteForListView(sVN));
    row->setText(CompColumn::Supp, comp.SuppForListView(sVN));
    row->setText(CompColumn::Code, comp.CodeForListView(sVN));
    row->setText(CompColumn::Vars, comp.StrVarNums());
    row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    row->setIcon(CompColumn::RefDes, refDesIcon(Common::RefDesIconKey(
                                         Common::ilRefDesIcons, row->text(CompColumn::RefDes), comp.IncludeByTitle())));
}
