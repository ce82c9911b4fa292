// The component editor: showing the chosen component in the attribute boxes with its location,
// failure rate, card and section, enabling the boxes, the caret-keeping setter of a box, the dots
// switch and the unsaved-changes test.
#include "ui/Guarded.h"
#include "ui/frmMain.h"

#include "cards/WorkWithKR.h"
#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "import/Common_import.h"
#include "import/DesignSources.h"
#include "import/DesignState.h"
#include "import/MadeNames.h"
#include "import/WriteBack.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "ui/DropDownCombo.h"
#include "ui/EditorLook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <exception>

using EditorLook::Ink;

namespace {

// The name key of the properties table: blanks removed, upper case.
QString nameKey(QString name) {
    name = name.trimmed();
    name.remove(u' ');
    return name.toUpper();
}

// A rate as the library keeps it, read with either decimal sign; "~" marks an approximate one.
QString rateText(QString text) {
    const bool approximate = text.startsWith(u'~');
    if (approximate) text.remove(0, 1);
    QString number = text.trimmed();
    number.replace(u',', u'.');
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok) return approximate ? text + u'~' : text;
    return vb::Format(value, QStringLiteral("0.0000")) + (approximate ? QStringLiteral("~") : QString());
}

} // namespace

QList<QLineEdit*> frmMain::attrBoxes() const {
    return {txtTitle, txtType1, txtSType, txtValue, txtAddit, txtDocum, txtNote, txtSupp, txtCode};
}

QList<QToolButton*> frmMain::popupButtons() const {
    return {chkTitle, chkType1, chkSType, chkValue, chkToler, chkAddit, chkDocum, chkNote, chkSupp, chkCode};
}

QTreeWidgetItem* frmMain::selectedRow() const {
    QTreeWidgetItem* row = lvComp->currentItem();
    if (row && row->isSelected()) return row;
    const QList<QTreeWidgetItem*> selected = lvComp->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

int frmMain::rowIndex(const QTreeWidgetItem* row) const {
    bool ok = false;
    const int index = row->data(0, RowRole::Tag).toString().toInt(&ok);
    if (!ok || index < 0 || size_t(index) >= Common::arrComponents.size() || !Common::arrComponents[size_t(index)])
        throw vb::Error(vb::errSubscript,
                        QStringLiteral("Строка списка не указывает на компонент: ") + row->text(CompColumn::RefDes));
    return index;
}

clsComponentSCH& frmMain::rowComponent(const QTreeWidgetItem* row) const {
    return *Common::arrComponents[size_t(rowIndex(row))];
}

QString frmMain::variantNumber() const {
    int count = 0;
    int iVN = 0;
    return CurrentVarNumber(count, iVN);
}

int frmMain::variantIndex() const {
    int count = 0;
    int iVN = 0;
    CurrentVarNumber(count, iVN);
    return iVN;
}

void frmMain::lvComp_ItemClick(QTreeWidgetItem* row) {
    // A selection extended with Shift loads the editor once, when Shift is released.
    if (!row || bShift) return;
    QString sVN;
    int index = 0;
    clsComponentSCH* found = nullptr;
    try {
        bEditorFilling = true;
        sVN = variantNumber();
        index = rowIndex(row);
        found = Common::arrComponents[size_t(index)].get();
        const QString text = row->text(CompColumn::RefDes);
        lblRefDes->setText(text.contains(u',') ? text.left(text.indexOf(u',')) : text);
        lblRefDes->setProperty("Tag", row->data(0, RowRole::Key).toString());
        QPalette palette = lblRefDes->palette();
        palette.setColor(QPalette::WindowText, row->foreground(0).color());
        lblRefDes->setPalette(palette);
    } catch (const std::exception& error) {
        Start::ShowError(QStringLiteral("lvComp_ItemClick: ") + vb::Description(error));
        return;
    }
    clsComponentSCH& comp = *found;
    guarded([&] {
        if (!chkVars->isChecked() || row->checkState(0) != Qt::Checked) sVN.clear();
    });
    guarded([&] {
        const QString sheets = comp.SheetsNumbers;
        lblCompLocation->setText(Start::TypeComponentLocation == u"1" ? comp.Zones : sheets);
        const bool odd = sheets.contains(u'?') || sheets.contains(u'R');
        EditorLook::setInk(lblCompLocation, odd ? Ink::Red : Ink::Text);
        EditorLook::setBold(lblCompLocation, odd);
        lblCompLocation->setToolTip(
            (sheets.contains(u';') || sheets.contains(u',') ? QStringLiteral("Листы ") : QStringLiteral("Лист ")) +
            sheets);
    });
    guarded([&] {
        imgRefDes->setVisible(true);
        imgRefDes->setPixmap(row->icon(0).pixmap(16, 16));
    });
    guarded([&] {
        // A title the load made is a proposal: weak until Enter applies it as the user's own.
        TextBoxAttrSet(txtTitle, comp.TitleForTextBox(sVN),
                       comp.TitleMade ? QStringLiteral("Составлено по букве позиционного обозначения: Enter — принять")
                                      : comp.LoadTitle());
        EditorLook::setInk(txtTitle, comp.TitleMade ? Ink::Weak : Ink::Text);
    });
    guarded([&] { type1Look(comp, sVN); });
    guarded([&] { TextBoxAttrSet(txtSType, comp.STypeForTextBox(sVN), comp.LoadSType()); });
    guarded([&] { TextBoxAttrSet(txtAddit, comp.AdditForTextBox(sVN), comp.LoadAddit()); });
    guarded([&] { TextBoxAttrSet(txtDocum, comp.DocumForTextBox(sVN), comp.LoadDocum()); });
    guarded([&] { TextBoxAttrSet(txtNote, comp.NoteForTextBox(sVN, true), comp.LoadNote()); });
    guarded([&] { TextBoxAttrSet(txtSupp, comp.SuppForTextBox(sVN), comp.LoadSupp()); });
    guarded([&] { TextBoxAttrSet(txtCode, comp.CodeForTextBox(sVN), comp.LoadCode()); });

    bool real = false;
    QString cardNumber;
    guarded([&] {
        real = Common::IsRealComponent(comp.TitleForTextBox(sVN), comp.NoteVarNum(sVN, false));
        const QString key = nameKey(row->text(CompColumn::Naim));
        showFailureRate(key, real);
        if (real) cardNumber = WorkWithKR::KrrFormByType(Start::arrProperties, key);
    });
    guarded([&] {
        bool editable = real;
        for (QLineEdit* box : {txtTitle, txtSType, txtAddit, txtDocum, txtNote, txtSupp, txtCode})
            if (box->text() == u"<>") editable = false;
        if (comp.ValueForTextBox(sVN) == u"<>") editable = false;
        cboCard->setEnabled(editable && Start::bIsAdmin);
        const int target = editable ? IndexCardByNumb(cardNumber) + 1 : 0;
        if (cboCard->currentIndex() == target)
            cboCard_Change();
        else
            cboCard->setCurrentIndex(target);
    });

    bool E = false;
    guarded([&] {
        const QString numbers = comp.StrVarNums(Common::arrComponents);
        if (chkSelection->isChecked()) {
            E = sVN.isEmpty() ? !numbers.isEmpty() : numbers.split(QStringLiteral(", ")).contains(sVN);
        } else {
            E = sVN.isEmpty() == numbers.isEmpty() || comp.ConstantData;
        }
        const QString title = comp.TitleForTextBox(sVN);
        if (title.isEmpty() || title == u"No Title") E = true;
    });
    guarded([&] { TextBoxesAttrEnabled(E, false); });
    guarded([&] {
        bool V = E;
        if (DesignSources::Current().list)
            V = false;
        else if (Start::EditValueFCLRZ)
            V = vb::Like(comp.Char(), QStringLiteral("[CFLRZ]*"));
        txtValue->setEnabled(V);
        EditorLook::setBack(txtValue, V);
        chkValue->setEnabled(V);
        chkToler->setEnabled(V);
        TextBoxAttrSet(txtValue, comp.ValueForTextBox(sVN), comp.LoadValue());
    });
    guarded([&] { RecordsByRows(sVN, index); });
    guarded([&] { showSection(comp, sVN, row); });
    if (!bBulkCheck) guarded([&] { SelectionCountInStatusBar(); });
    guarded([&] {
        if (QTreeWidgetItem* loaded = loadedByLetters_.value(comp.Char()).row) {
            lvLoaded->setCurrentItem(loaded);
            lvLoaded->scrollToItem(loaded);
        }
    });
    bEditorFilling = false;
}

void frmMain::type1Look(const clsComponentSCH& comp, const QString& sVN) {
    const QString text = comp.STypeForTextBox(sVN).contains(u'@') ? comp.aType() : comp.aType1();
    txtType1->setText(text);
    const QString made = MadeNames::TypeSource(comp);
    txtType1->setToolTip(made.isEmpty() ? comp.aType() : made + QStringLiteral("; библиотечное имя ") + comp.aType());
    const bool design = text.compare(comp.aType(), Qt::CaseInsensitive) == 0 && !txtType1->isEnabled();
    EditorLook::setInk(txtType1, design ? Ink::Text : Ink::Weak);
}

void frmMain::showFailureRate(const QString& key, bool real) {
    EditorLook::setInk(txtFr, Ink::Text);
    EditorLook::setBold(txtFr, false);
    if (!real) {
        txtFr->clear();
        return;
    }
    for (const QStringList& property : Start::arrProperties) {
        // A row too short to hold a rate is passed over as a row of another name.
        if (property.size() <= 33 || property.at(0) != key || property.at(33).isEmpty()) continue;
        txtFr->setText(rateText(property.at(33)));
        return;
    }
    txtFr->setText(QStringLiteral("?"));
    EditorLook::setInk(txtFr, Ink::Red);
    EditorLook::setBold(txtFr, true);
}

void frmMain::showSection(clsComponentSCH& comp, const QString& sVN, QTreeWidgetItem* row) {
    QString variant = sVN;
    if (comp.CompToVP(Common::arrComponents, variant)) {
        cboSectVP->setEnabled(Start::bIsAdmin);
        if (cboSectVP->count() > 0 && cboSectVP->itemText(0).isEmpty()) cboSectVP->removeItem(0);
        QString section;
        if (Start::oPCADMSEDB) Start::oPCADMSEDB->NameFromNaim(comp.TitleVarNum(sVN), section);
        const int entry = section.isEmpty() ? -1 : cboSectVP->findText(section);
        if (entry < 0) section = QStringLiteral("Прочие изделия");
        cboSectVP->setCurrentIndex(cboSectVP->findText(section));
        row->setText(CompColumn::SectVP, section);
        return;
    }
    cboSectVP->setEnabled(false);
    if (cboSectVP->count() == 0 || !cboSectVP->itemText(0).isEmpty()) cboSectVP->insertItem(0, QString());
    cboSectVP->setCurrentIndex(0);
    row->setText(CompColumn::SectVP, QString());
}

void frmMain::TextBoxAttrSet(QLineEdit* box, const QString& text, const QString& tip) {
    box->setUpdatesEnabled(false);
    int c = box->cursorPosition();
    if (c > 0) {
        const QString head = EditorLook::singleBlanks(EditorLook::withBlanks(box->text().left(c)));
        c = vb::Like(text, head + u'*') ? int(head.size()) - 1 : int(head.size());
    }
    box->setText(bViewSpaces ? EditorLook::withDots(text) : text);
    box->setCursorPosition(std::min(c, int(box->text().size())));
    box->setToolTip(tip);
    box->setUpdatesEnabled(true);
}

void frmMain::TextBoxesAttrEnabled(bool bEnabled, bool bNS) {
    for (QWidget* w : fraAttr->findChildren<QWidget*>()) {
        const QString tag = w->property("Tag").toString();
        if (tag.contains(QStringLiteral("ATTR"))) {
            // The box's own state: while the list refills, the whole frame is switched off for a while.
            const bool enabled = bEnabled && !DesignSources::Current().list;
            w->setEnabled(enabled);
            if (qobject_cast<QLineEdit*>(w)) EditorLook::setBack(w, enabled);
        }
        if (bNS && tag.contains(QStringLiteral("TBX"))) static_cast<QLineEdit*>(w)->clear();
    }
}

void frmMain::chkViewSpaces_Click() {
    if (Start::bBusy) return;
    bViewSpaces = chkViewSpaces->isChecked();
    for (QLineEdit* box : attrBoxes()) {
        const int caret = box->cursorPosition();
        box->setText(bViewSpaces ? EditorLook::withDots(box->text()) : EditorLook::withBlanks(box->text()));
        box->setCursorPosition(caret);
    }
    guarded([&] {
        Start::StoreSetting(Start::sAppEXEName, QStringLiteral("Settings"), QStringLiteral("ViewSpaces"),
                            bViewSpaces ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

bool frmMain::AttrIsChanged() const {
    bool changed = false;
    try {
        for (const auto& comp : Common::arrComponents)
            if (comp && comp->AttribsIsChanged()) return changed = true;
        // The document attributes against those loaded, whatever the stamp rows were marked with
        // since: a view switch renews the rows' kept values, and an edit may be set back.
        if (WriteBack::DocumentChanged(Start::oAttDoc)) return true;
        for (const ProductVariants::Variant& variant : DesignState::variants) {
            // A variant the design did not list keeps its cipher and literal empty.
            const QString listed = variant.listed.isEmpty() ? QStringLiteral(",") : variant.listed;
            if (variant.cipher + u',' + variant.literal != listed) return true;
        }
    } catch (const std::exception& error) {
        Start::ShowError(QStringLiteral("AttrIsChanged: ") + vb::Description(error));
    }
    return changed;
}
