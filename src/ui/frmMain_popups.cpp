// The pop-up value lists beside the attribute boxes: the value the design file gave, an empty
// value and the values kept in the database for the designator letters; a chosen value goes into
// its box and is applied as if typed and confirmed with Enter.
#include "ui/frmMain.h"

#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "model/DbxUtils.h"
#include "model/FixedNotes.h"
#include "model/clsRefDes.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"
#include "ui/EditorLook.h"
#include "ui/Guarded.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <exception>

namespace {

// A lone "-" caption would make a separator.
const QString kDash = QStringLiteral("-  ");

struct PopupBox {
    const char* button;
    const char* column;
};
const PopupBox kColumns[] = {{"chkTitle", "TIT"}, {"chkSType", "STY"}, {"chkValue", "VLU"}, {"chkAddit", "ADI"},
                             {"chkDocum", "DCU"}, {"chkNote", "NTE"},  {"chkSupp", "SUP"},  {"chkCode", "COD"}};

} // namespace

void frmMain::connectPopups() {
    popupShow = [](QMenu* menu, const QPoint& at) { return menu->exec(at); };
    for (QToolButton* button : popupButtons())
        connectGuarded(button, &QToolButton::toggled, this, "PopupAttrView", [this, button] { PopupAttrView(button); });
}

void frmMain::PopupAttrView(QToolButton* button) {
    if (!button->isChecked()) return;
    const auto release = [&] {
        button->setChecked(false);
        PopupClear();
    };
    try {
        const QString refDes = lblRefDes->text();
        const QString key = lblRefDes->property("Tag").toString();
        QTreeWidgetItem* row = key.isEmpty() ? nullptr : rowByKey(key);
        if (refDes.isEmpty() || !row) {
            release();
            return;
        }
        const QString letters = Start::oRefDes.Char(refDes);
        const clsComponentSCH& comp = rowComponent(row);
        const QString sVN = variantNumber();
        const QPoint at = fraAttr->mapToGlobal(QPoint(button->x() + button->width(), button->y()));
        if (button == chkType1) {
            mnuPopUpType1->setText(txtType1->toolTip());
            mnuPopUpType->setDefaultAction(mnuPopUpType1);
            if (QAction* chosen = popupShow(mnuPopUpType, at)) PopupMenuClick(chosen);
            release();
            return;
        }
        if (button == chkToler) {
            PopupFromDB(QStringLiteral("TLR"), letters, QStringLiteral("TLR"));
        } else {
            const QString name = button->objectName();
            QString file;
            if (name == u"chkTitle") file = comp.aTitleFile();
            if (name == u"chkSType") file = comp.aSTypeFile();
            if (name == u"chkValue") file = comp.aValueFile();
            if (name == u"chkAddit") file = comp.aAdditFile();
            if (name == u"chkDocum") file = comp.aDocumFile();
            if (name == u"chkNote") file = comp.aNoteFile();
            if (name == u"chkSupp") file = comp.aSuppFile();
            if (name == u"chkCode") file = comp.aCodeFile();
            QString column;
            for (const PopupBox& box : kColumns)
                if (name == QLatin1String(box.button)) column = QString::fromLatin1(box.column);
            PopupFromDB(column, letters, comp.TextByVarNum(file, sVN));
        }
        mnuPopUp->setDefaultAction(mnuPopUpFromFile->isVisible() ? mnuPopUpFromFile : nullptr);
        if (QAction* chosen = popupShow(mnuPopUp, at)) PopupMenuClick(chosen);
        release();
    } catch (const std::exception& error) {
        release();
        Start::ShowError(QStringLiteral("PopupAttrView: ") + vb::Description(error));
    }
}

void frmMain::PopupFromDB(const QString& sColumn, const QString& sChar, const QString& sFileEntry) {
    QString list = Start::oPCADMSEDB ? Start::oPCADMSEDB->ByChar(sColumn, sChar) : QString();
    if (sColumn == u"NTE") list = FixedNotes::All().join(vb::vbCrLf) + vb::vbCrLf + list;
    const QStringList items = list.split(vb::vbCrLf);
    mnuPopUpFromFile->setText(sFileEntry);
    mnuPopUpFromFile->setVisible(sFileEntry != u"TLR");
    mnuPopUpSepa->setVisible(sFileEntry != u"TLR");
    for (int i = 0; i < std::min(int(items.size()), int(arrPopupMenus.size())); ++i) {
        QAction* entry = arrPopupMenus[size_t(i)];
        entry->setText(items[i] == u"-" ? kDash : items[i]);
        entry->setVisible(!entry->text().isEmpty());
    }
}

void frmMain::PopupClear() {
    for (QAction* entry : arrPopupMenus) {
        entry->setText(QString());
        entry->setVisible(false);
    }
}

void frmMain::PopupMenuClick(QAction* item) {
    QString value = item->text();
    if (value == kDash) value = QStringLiteral("-");
    if (bViewSpaces) value = EditorLook::withDots(value);
    QToolButton* pressed = nullptr;
    for (QToolButton* button : popupButtons())
        if (button->isChecked()) {
            pressed = button;
            break;
        }
    if (!pressed) return;
    QLineEdit* box = nullptr;
    if (pressed == chkTitle) {
        box = txtTitle;
        box->setText(value.isEmpty() ? QStringLiteral("No Title") : value);
    } else if (pressed == chkValue || pressed == chkToler) {
        box = txtValue;
        QString current = EditorLook::withBlanks(txtValue->text());
        QString toler = DbxUtils::ToleranceSplit(current);
        QString text;
        if (pressed == chkValue) {
            text = EditorLook::withBlanks(value) + u' ' + toler;
        } else {
            QString chosen = EditorLook::withBlanks(value);
            if (chosen.endsWith(u'%')) chosen.remove(u' ').remove(u'±');
            text = current + u' ' + chosen;
        }
        box->setText(bViewSpaces ? EditorLook::withDots(text) : text);
    } else {
        const std::pair<QToolButton*, QLineEdit*> boxes[] = {
            {chkType1, txtType1}, {chkSType, txtSType}, {chkAddit, txtAddit}, {chkDocum, txtDocum},
            {chkNote, txtNote},   {chkSupp, txtSupp},   {chkCode, txtCode}};
        for (const auto& [button, target] : boxes)
            if (button == pressed) box = target;
        box->setText(value);
    }
    AttrBox_KeyUp(box, 13);
}
