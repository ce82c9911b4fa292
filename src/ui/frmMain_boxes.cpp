// The attribute boxes: the pending mark of a box, the label mark of an Excel list, the Enter key
// that applies a box, the Type entry that changes every component of a type, and the three
// buttons that move text between the Type and SType boxes.
#include "ui/frmMain.h"

#include "core/GenerationSettings.h"
#include "core/Start.h"
#include "import/DesignSources.h"
#include "model/DbxUtils.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"
#include "ui/EditorLook.h"
#include "ui/Guarded.h"
#include "ui/GuardedFilter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <exception>

using EditorLook::Ink;

namespace {

// Hands a released key of an attribute box to the window, as the boxes' key-up handlers did.
bool attrBoxKeys(frmMain* main, QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            main->AttrBox_KeyUp(static_cast<QLineEdit*>(watched), 13);
    }
    return false;
}

// The attribute-name row under which a box is applied; -1 for the Value and Type boxes.
int attrNameRow(const QString& boxName) {
    static const std::pair<const char*, int> rows[] = {{"txtTitle", 0}, {"txtSType", 1}, {"txtAddit", 2},
                                                       {"txtDocum", 3}, {"txtNote", 4},  {"txtSupp", 7},
                                                       {"txtCode", 8}};
    for (const auto& [name, row] : rows)
        if (boxName == QLatin1String(name)) return row;
    return -1;
}

} // namespace

void frmMain::connectEditor() {
    auto* keys = new GuardedFilter(
        this, "AttrBox_KeyUp", [this](QObject* watched, QEvent* event) { return attrBoxKeys(this, watched, event); });
    for (QLineEdit* box : attrBoxes()) {
        box->installEventFilter(keys);
        connectGuarded(box, &QLineEdit::textChanged, this, "TextBoxAttrChange", [this, box] {
            if (box == txtValue) {
                const QString text = EditorLook::withBlanks(box->text());
                // The number must open the text: "10 кОм", not "к10", " 10" or ",5".
                const bool numberFirst = !text.isEmpty() && text.at(0).isDigit();
                EditorLook::setInk(box, numberFirst ? Ink::Text : Ink::Red);
            }
            // A row that names no component was reported when it was shown; here it leaves the box
            // unmarked rather than saying so again at every key.
            try {
                TextBoxAttrChange(box);
            } catch (const vb::Error&) {
            }
            if (box == txtTitle) AttrLabelMark(box, 1);
            if (box == txtDocum) AttrLabelMark(box, 6);
            if (box == txtType1) cmdCopyToSType->setVisible(!box->text().isEmpty());
            if (box == txtSType) cmdBeforeDogToType->setVisible(box->text().indexOf(u'@') >= 1);
        });
    }
    connectGuarded(chkViewSpaces, &QCheckBox::clicked, this, "chkViewSpaces_Click", &frmMain::chkViewSpaces_Click);
    connectGuarded(cmdCopyToSType, &QToolButton::clicked, this, "cmdCopyToSType_Click", &frmMain::cmdCopyToSType_Click);
    connectGuarded(cmdBeforeDogToType, &QToolButton::clicked, this, "cmdBeforeDogToType_Click",
                   &frmMain::cmdBeforeDogToType_Click);
    connectGuarded(cmdAddDog, &QToolButton::clicked, this, "cmdAddDog_Click", &frmMain::cmdAddDog_Click);
    connectGuarded(cboSectVP, &QComboBox::currentTextChanged, this, "cboSectVP_Click", &frmMain::cboSectVP_Click);
}

void frmMain::TextBoxAttrChange(QLineEdit* oTextBox) {
    QTreeWidgetItem* row = selectedRow();
    if (!row) return;
    const QString sVN = chkVars->isChecked() ? variantNumber() : QString();
    const clsComponentSCH& comp = rowComponent(row);
    const QString name = oTextBox->objectName();
    QString s;
    if (name == u"txtTitle") s = comp.TitleVarNum(sVN);
    if (name == u"txtType1") s = comp.aType1();
    if (name == u"txtSType") s = comp.STypeVarNum(sVN);
    if (name == u"txtAddit") s = comp.AdditVarNum(sVN);
    if (name == u"txtDocum") s = comp.DocumVarNum(sVN);
    if (name == u"txtNote") s = comp.NoteVarNum(sVN, true);
    if (name == u"txtSupp") s = comp.SuppVarNum(sVN);
    if (name == u"txtCode") s = comp.CodeVarNum(sVN);
    if (name == u"txtValue") {
        QString v = comp.ValueVarNum(sVN);
        QString t = DbxUtils::ToleranceSplit(v);
        if (t.isEmpty()) t = comp.TolerVarNum(sVN);
        s = t.isEmpty() ? v : v + u' ' + t;
    }
    if (name == u"txtSType") {
        const bool typeEnabled = !oTextBox->text().contains(u'@') && !DesignSources::Current().list;
        txtType1->setEnabled(typeEnabled);
        EditorLook::setBack(txtType1, typeEnabled);
    }
    if (bViewSpaces && oTextBox->text().contains(u' ')) {
        const int caret = oTextBox->cursorPosition();
        // Runs this handling again with the final text.
        oTextBox->setText(EditorLook::withDots(oTextBox->text()));
        oTextBox->setCursorPosition(caret);
        return;
    }
    EditorLook::setBold(oTextBox, EditorLook::withBlanks(oTextBox->text()) != s && !Start::bBusy);
}

void frmMain::AttrLabelMark(QLineEdit* box, int label) {
    if (!DesignSources::Current().list) return;
    const bool empty = EditorLook::withBlanks(box->text()).trimmed().isEmpty();
    EditorLook::setInk(lblAttr[size_t(label)], empty ? Ink::Red : Ink::ButtonText);
    EditorLook::setBold(lblAttr[size_t(label)], empty);
}

void frmMain::AttrBox_KeyUp(QLineEdit* box, int keyCode) {
    if (keyCode != 13) return;
    if (box == txtType1) {
        TextBoxType1Enter();
        return;
    }
    if (box == txtValue) {
        AttrToArrToLV(QStringLiteral("Value"), box);
        return;
    }
    const int row = attrNameRow(box->objectName());
    if (row >= 0) AttrToArrToLV(Start::arrAttrNames[size_t(row)][1], box);
}

void frmMain::TextBoxType1Enter() {
    if (bEditorFilling || lvComp->topLevelItemCount() == 0) return;
    QString refDes = lblRefDes->text();
    try {
        QTreeWidgetItem* shown = rowByKey(lblRefDes->property("Tag").toString());
        if (!shown) return;
        const QString T = rowComponent(shown).aType();
        QString n = DbxUtils::CollapseSpaces(EditorLook::withBlanks(txtType1->text()));
        if (n.isEmpty()) n = T;
        TextBoxAttrSet(txtType1, n, txtType1->toolTip());
        EditorLook::setInk(txtType1, n.compare(T, Qt::CaseInsensitive) == 0 ? Ink::Text : Ink::Weak);
        const QString sVN = variantNumber();
        for (const auto& comp : Common::arrComponents) {
            if (!comp || comp->aType().compare(T, Qt::CaseInsensitive) != 0) continue;
            refDes = comp->RefDes;
            comp->aType1(n);
            QTreeWidgetItem* row = rowByKey(comp->ItemKey());
            if (!row) continue;
            const QString naim =
                comp->NaimForListView(row->checkState(0) == Qt::Checked ? sVN : QString(), ValueNotation::FromRecord());
            row->setText(CompColumn::Naim, comp->ThisFuncGroup ? QStringLiteral("     ") + naim : naim);
        }
        lvComp_ItemClick(selectedRow());
        EditorLook::setBold(txtType1, false);
    } catch (const std::exception& error) {
        Start::ShowError(QStringLiteral("TextBoxType1Enter: ") + vb::Description(error) + vb::vbCrLf +
                         QStringLiteral("RefDes = ") + refDes);
    }
}

void frmMain::cmdCopyToSType_Click() {
    txtSType->setText(txtType1->text());
}

void frmMain::cmdBeforeDogToType_Click() {
    const QString s = txtSType->text();
    const int p = int(s.indexOf(u'@'));
    if (p < 1) return;
    txtType1->setText(s.left(p));
    AttrBox_KeyUp(txtType1, 13);
    txtSType->setText(s.mid(p + 1));
    AttrBox_KeyUp(txtSType, 13);
    txtSType->setCursorPosition(0);
    txtSType->setFocus();
}

void frmMain::cmdAddDog_Click() {
    txtSType->setFocus();
    const QString s = txtSType->text();
    const int before = int(s.indexOf(u'@'));
    const int start = txtSType->hasSelectedText() ? txtSType->selectionStart() : txtSType->cursorPosition();
    const int end = start + int(txtSType->selectedText().size());
    QString head = s.left(start);
    QString tail = s.mid(end);
    txtSType->setText(head.remove(u'@') + u'@' + tail.remove(u'@'));
    AttrBox_KeyUp(txtSType, 13);
    txtSType->setCursorPosition(std::max(before, 0));
    txtSType->setFocus();
}
