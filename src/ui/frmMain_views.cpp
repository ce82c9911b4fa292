// The four view switches of the View menu and their toolbar buttons: the group-document view,
// card-set mode, the notes box and the stamp panel.
#include "ui/frmMain.h"

#include "core/ListCode.h"
#include "core/Start.h"
#include "import/DesignState.h"
#include "platform/vb/VbString.h"
#include "ui/Twips.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

void storeView(const QString& key, bool on) {
    Start::StoreSetting(Start::sAppEXEName, QStringLiteral("Settings"), key,
                        on ? QStringLiteral("1") : QStringLiteral("0"));
}

// A view switch of the menu and its toolbar button: the setting turned and stored, both checked
// as it now stands.
void toggleView(QAction* item, QAction* button, const QString& key, bool& setting) {
    setting = !item->isChecked();
    storeView(key, setting);
    item->setChecked(setting);
    button->setCheckable(true);
    button->setChecked(setting);
}

} // namespace

void frmMain::placeRecFrame(bool bVarsOn) {
    if (bVarsOn)
        Twips::setLeft(fraRec, Twips::left(fraVars) + Twips::width(fraVars) + Twips::left(fraVars) -
                                   Twips::left(fraAttr) - Twips::width(fraAttr));
    else
        Twips::setLeft(fraRec, Twips::left(fraVars));
    fitRecFrame();
}

void frmMain::fitRecFrame() {
    // The record frame narrows to the room the window leaves after it, down to what its caption and
    // the captions over its half-width boxes need; its boxes follow its width. The loaded-counts
    // frame comes after it.
    const double margins = 2 * Twips::left(fraRecPE);
    const double halfCaption = API::PixelsToTwipsX(std::max(lblRec4->sizeHint().width(), lblRec5->sizeHint().width()));
    const double least = std::max(API::PixelsToTwipsX(fraRec->minimumSizeHint().width()),
                                  margins + kRecBoxMargin + kRecBoxGap + 2 * halfCaption);
    const double room = Twips::width(client) - Twips::left(fraAttr) - Twips::left(fraRec);
    Twips::setWidth(fraRec, std::max(least, std::min(room, kRecWidth)));
    Twips::setWidth(fraRecPE, Twips::width(fraRec) - margins);
    Twips::setWidth(tsRec, Twips::width(fraRecPE) - kRecTabsMargin);
    for (int box = 1; box <= 5; ++box)
        RecordBoxWidth(txtRec[size_t(box)], recBoxWidth(box));
    const double full = recBoxWidth(1);
    Twips::setLeft(txtRec[5], full - recBoxWidth(5));
    Twips::setLeft(lblRec5, Twips::left(txtRec[5]));
    for (QLabel* count : {lblRec1RowsCount, lblRec2RowsCount})
        Twips::setLeft(count, full - Twips::width(count));
    Twips::setLeft(fraLoaded, Twips::left(fraRec) + Twips::width(fraRec) + 60);
    fitLoadedFrame();
}

double frmMain::recBoxWidth(int box) const {
    // The single record and the group's boxes take the inner frame's width; the note and the
    // product code share it.
    const double full = Twips::width(fraRecPE) - kRecBoxMargin;
    return box <= 3 ? full : (full - kRecBoxGap) / 2;
}

void frmMain::fitLoadedFrame() {
    // The loaded-counts frame ends the row of frames: it narrows to the room the window leaves, down
    // to the width of its counters, and is not shown while even that does not fit.
    const double room = Twips::width(client) - Twips::left(fraAttr) - Twips::left(fraLoaded);
    const double least = Twips::left(lblHelpUnmounted) + Twips::width(lblHelpUnmounted) + Twips::left(txtLoaded);
    Twips::setWidth(fraLoaded, std::max(least, std::min(room, kLoadedWidth)));
    Twips::setWidth(lvLoaded, Twips::width(fraLoaded) - 2 * Twips::left(lvLoaded));
    Twips::setWidth(lblUnmuonted, Twips::width(fraLoaded) - 2 * Twips::left(lblUnmuonted));
    fraLoaded->setVisible(fraRec->isVisibleTo(client) && room >= least);
}

void frmMain::placeRefDesSel() {
    // The selection's designators take the card grid's width in card-set mode, else reach the right
    // edge of the loaded-counts frame, within the window.
    const double rowRight =
        std::min(Twips::left(fraLoaded) + Twips::width(fraLoaded), Twips::width(client) - Twips::left(fraAttr));
    Twips::setWidth(lblRefDesSel, bKrrMode ? Twips::width(fgCard) : rowRight - Twips::left(lblRefDesSel));
}

void frmMain::endGroupEditing(bool keepVariant) {
    // Group editing filters the component list to a variant: a view without the variants panel
    // ends it, and the whole list shows again.
    if (!chkVars->isChecked()) return;
    QTreeWidgetItem* variant = keepVariant ? lvVars->selectedItems().value(0) : nullptr;
    chkVars->setChecked(false);
    chkVars_Click();
    if (!variant) return;
    const QSignalBlocker quiet(lvVars);
    lvVars->setCurrentItem(variant);
    variant->setSelected(true);
}

void frmMain::mnuViewVars_Click() {
    mnuViewVars->setChecked(!mnuViewVars->isChecked());
    const bool on = mnuViewVars->isChecked();
    QAction* vars = tbButtons.value(QStringLiteral("vars"));
    vars->setCheckable(true);
    vars->setChecked(on);
    if (on && tbButtons.value(QStringLiteral("card"))->isChecked()) mnuViewCard_Click();
    // Card-set mode, which turns the view off as it starts, keeps the variant chosen for its cards.
    if (!on) endGroupEditing(bKrrMode);
    fraVars->setVisible(on);
    fraForVars->setVisible(on);
    fraRec->setVisible(!bKrrMode);
    fraLoaded->setVisible(fraRec->isVisibleTo(client));
    lblCard->setVisible(bKrrMode);
    fgCard->setVisible(bKrrMode);
    chkLU->setVisible(!bKrrMode);
    if (bKrrMode) CardDocFromPEDoc(Start::oAttDocKrr, Start::oAttDoc);
    SetDocProps(bKrrMode ? Start::oAttDocKrr : Start::oAttDoc);
    placeRecFrame(on);
    placeRefDesSel();
    fraAtt->move(fraRec->pos());
    if (!Start::bBusy) storeView(QStringLiteral("ViewVars"), on);
}

void frmMain::mnuViewCard_Click() {
    QAction* card = tbButtons.value(QStringLiteral("card"));
    card->setCheckable(true);
    if (!mnuViewCard->isChecked()) {
        int ticked = 0;
        for (const ProductVariants::Variant& variant : DesignState::variants)
            if (variant.checked) ++ticked;
        if (ticked > 0 && lvVars->selectedItems().isEmpty()) {
            Start::ShowError(QStringLiteral("Укажите исполнение, для которого будет заполняться КРР."));
            card->setChecked(false);
            return;
        }
    }
    mnuViewCard->setChecked(!mnuViewCard->isChecked());
    bKrrMode = mnuViewCard->isChecked();
    card->setChecked(bKrrMode);
    QAction* vars = tbButtons.value(QStringLiteral("vars"));
    if (bKrrMode && vars->isChecked()) mnuViewVars_Click();
    fraVars->setVisible(vars->isChecked() && !bKrrMode);
    fraForVars->setVisible(fraVars->isVisibleTo(client));
    fraRec->setVisible(!card->isChecked());
    fraLoaded->setVisible(fraRec->isVisibleTo(client));
    lblCard->setVisible(bKrrMode);
    fgCard->setVisible(bKrrMode);
    chkLU->setVisible(!bKrrMode);
    if (bKrrMode) CardDocFromPEDoc(Start::oAttDocKrr, Start::oAttDoc);
    SetDocProps(bKrrMode ? Start::oAttDocKrr : Start::oAttDoc);
    placeRecFrame(mnuViewVars->isChecked());
    placeRefDesSel();
    const double pageHeight = Twips::height(lvTitlePage);
    Twips::setHeight(lvStamp, Twips::height(lvStamp) + (bKrrMode ? -pageHeight : pageHeight));
    Twips::setTop(lvStamp, Twips::top(lvTitlePage) + (bKrrMode ? pageHeight : 0));
    lvTitlePage->setVisible(bKrrMode);
    fraStamp->setTitle(bKrrMode ? QStringLiteral("Основная надпись комплекта КРР:")
                                : QStringLiteral("Основная надпись перечня элементов:"));
    // The list leaves room for the stamp frame in card-set mode.
    Form_Resize();
}

void frmMain::mnuViewNotes_Click() {
    toggleView(mnuViewNotes, tbButtons.value(QStringLiteral("notes")), QStringLiteral("ViewNotes"), Start::ViewNotes);
    Form_Resize();
}

void frmMain::mnuViewTitle_Click() {
    toggleView(mnuViewTitle, tbButtons.value(QStringLiteral("title")), QStringLiteral("ViewTitle"), Start::ViewTitle);
    Form_Resize();
}

void frmMain::CardDocFromPEDoc(clsAttDoc& oKrr, const clsAttDoc& oPe) {
    oKrr.let(clsAttDoc::aProj, oPe.get(clsAttDoc::aProj));
    const QString product = ProductOboz(oPe.get(clsAttDoc::aOboz));
    if (oKrr.get(clsAttDoc::aOboz).isEmpty() && !product.isEmpty())
        oKrr.let(clsAttDoc::aOboz, product + QStringLiteral(" Д4"));
    oKrr.let(clsAttDoc::aNaim, oPe.get(clsAttDoc::aNaim));
}
