// The product variants panel: the variants list read from and built into the product-variants
// string, the current variant, the two switches, and the ciphers and literals of the variants.
#include "ui/Guarded.h"
#include "ui/frmMain.h"

#include "core/Start.h"
#include "import/DesignState.h"
#include "model/VariantList.h"
#include "model/clsComponentSCH.h"
#include "platform/error/VbError.h"
#include "platform/system/InputBox.h"
#include "platform/vb/VbString.h"
#include "ui/DropDownCombo.h"
#include "ui/ListRows.h"
#include "ui/Twips.h"
#include "ui/VarColumns.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>

using ListRows::setBold;

// Wires widgets that must already exist: lvVars, lvComp, chkVars, chkSelection, mnuProd, mnuComps
// and fraForVars. Call it once only, since a second call would connect each handler again and
// append the menu items a second time.
void frmMain::buildVariants() {
    chkVars->setText(QStringLiteral("&Исполнения"));
    chkVars->setToolTip(QStringLiteral("Редактировать групповой документ"));
    connectGuarded(chkVars, &QCheckBox::clicked, this, "chkVars_Click", &frmMain::chkVars_Click);
    connectGuarded(chkSelection, &QCheckBox::clicked, this, "chkSelection_Click", &frmMain::chkSelection_Click);

    lvVars->setColumnCount(VarColumn::Count);
    lvVars->setHeaderLabels(
        {QStringLiteral("Исп."), QStringLiteral("Шифр (код)"), QStringLiteral("Лит."), QStringLiteral("Tо, ч")});
    lvVars->setSelectionMode(QAbstractItemView::SingleSelection);
    lvVars->header()->setSectionsClickable(true);
    varChecks_ = new RowChecks(lvVars, "lvVars_ItemCheck", [this](QTreeWidgetItem* row) { lvVars_ItemCheck(row); });
    lvVars->setItemDelegate(varChecks_);
    connectGuarded(lvVars, &QTreeWidget::itemClicked, this, "lvVars_ItemClick",
                   [this](QTreeWidgetItem* row) { lvVars_ItemClick(row); });
    // A click on the cipher heading edits the cipher of the selected row; the other headings do
    // nothing here.
    connectGuarded(lvVars->header(), &QHeaderView::sectionClicked, this, "lvVars_ColumnClick", [this](int column) {
        if (column == VarColumn::Cipher) mnuProdInde_Click();
    });
    // The list follows what it holds: a cipher read, typed or cleared, a row added or taken away.
    QAbstractItemModel* rows = lvVars->model();
    // fitVarsList itself reads cells and sets widths but writes no cell text, so its own steps do
    // not set off these signals again.
    connectGuarded(rows, &QAbstractItemModel::dataChanged, this, "lvVars_Fit", [this] { fitVarsList(); });
    connectGuarded(rows, &QAbstractItemModel::rowsInserted, this, "lvVars_Fit", [this] { fitVarsList(); });
    connectGuarded(rows, &QAbstractItemModel::rowsRemoved, this, "lvVars_Fit", [this] { fitVarsList(); });
    // Off until group editing is switched on, as the switch leaves it.
    variantsListLook(chkVars->isChecked());
    lvVars->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives in viewport coordinates, hence the mapping through the viewport and not
    // through the list. With no rows the menu stays closed.
    connectGuarded(lvVars, &QWidget::customContextMenuRequested, this, "lvVars_PopUp", [this](const QPoint& at) {
        if (lvVars->topLevelItemCount() > 0) mnuProd->popup(lvVars->viewport()->mapToGlobal(at));
    });

    QFont big = lblVar->font();
    big.setBold(true);
    big.setPointSize(14);
    lblVar->setFont(big);

    const char16_t* options[] = {u"Всех", u"Текущего"};
    const char16_t* tips[] = {u"Показывать все номера исполнений, в которых применен компонент",
                              u"Показывать номер текущего исполнения, если компонент в нем применен"};
    auto* caption = new QLabel(QStringLiteral("Для исполнений"), fraForVars);
    Twips::place(caption, 0, 0, 2295, 240);
    for (int i = 0; i < 2; ++i) {
        optForVars[i] = new QRadioButton(QString::fromUtf16(options[i]), fraForVars);
        optForVars[i]->setObjectName(QStringLiteral("optForVars(%1)").arg(i));
        optForVars[i]->setToolTip(QString::fromUtf16(tips[i]));
        Twips::place(optForVars[i], 60 + i * 1100, 260, 1100, 300);
        // clicked answers the user only, so the setChecked below picks the default option without
        // starting a pass over the components.
        connectGuarded(optForVars[i], &QRadioButton::clicked, this, "optForVars_Click", [this] {
            if (QTreeWidgetItem* row = lvVars->currentItem()) lvItemsCheckedByVar(row->text(0));
        });
    }
    optForVars[0]->setChecked(true);
    // The second option follows the first one's caption, both whole.
    optForVars[0]->resize(optForVars[0]->sizeHint().width(), optForVars[0]->height());
    // right() is the last pixel inside the widget, so adding 1 gives the first free one, and
    // adding x() repeats the left margin as the gap. With x 4 and width 60, right() is 63 and the
    // second option starts at 68.
    optForVars[1]->move(optForVars[0]->geometry().right() + 1 + optForVars[0]->x(), optForVars[1]->y());
    Twips::widenToCaption(optForVars[1]);

    mnuProdInde = mnuProd->addAction(QStringLiteral("&Шифр (код)"));
    mnuProdInde->setObjectName(QStringLiteral("mnuProdInde"));
    connectGuarded(mnuProdInde, &QAction::triggered, this, "mnuProdInde_Click", &frmMain::mnuProdInde_Click);
    mnuProdLite = mnuProd->addMenu(QStringLiteral("&Лит."));
    mnuProdLite->setObjectName(QStringLiteral("mnuProdLite"));
    // The caption is also the value: LiteChange strips the ampersand and stores the rest, so "О&1"
    // is kept as "О1" and the empty caption clears the literal. Changing a caption changes what is
    // stored.
    const std::pair<const char*, const char16_t*> literals[] = {{"mnuProdLiteNo", u""},  {"mnuProdLiteE", u"&Э"},
                                                                {"mnuProdLiteO", u"&О"}, {"mnuProdLiteO1", u"О&1"},
                                                                {"mnuProdLiteA", u"&А"}, {"mnuProdLiteB", u"&Б"}};
    for (const auto& [name, text] : literals) {
        QAction* item = mnuProdLite->addAction(QString::fromUtf16(text));
        item->setObjectName(QString::fromLatin1(name));
        connectGuarded(item, &QAction::triggered, this, "LiteChange", [this, item] { LiteChange(item); });
        mnuProdLites << item;
    }

    // The component ticks stay hidden until chkSelection_Click shows them.
    compChecks_ = new RowChecks(lvComp, "lvComp_ItemCheck", [this](QTreeWidgetItem* row) { lvComp_ItemCheck(row); });
    compChecks_->setShown(false);
    lvComp->setItemDelegate(compChecks_);
    // Each entry holds the object name, the caption, the tick to set and whether only selected
    // rows are touched. The loop below runs to the size of mnuCheckItems, so this table needs at
    // least that many entries.
    const std::tuple<const char*, const char16_t*, bool, bool> bulk[] = {
        {"mnuCheckSel", u"В&ыделенные - в исполнение (УСТАНОВИТЬ метки)", true, true},
        {"mnuUncheckSel", u"Вы&деленные - из исполнения (СНЯТЬ метки)", false, true},
        {"mnuCheckAll", u"В&се - в исполнение (УСТАНОВИТЬ все метки)", true, false},
        {"mnuUncheckAll", u"Вс&е - из исполнения (СНЯТЬ все метки)", false, false}};
    for (size_t i = 0; i < mnuCheckItems.size(); ++i) {
        const auto& [name, text, bChk, bOnlySel] = bulk[i];
        mnuCheckItems[i] = mnuComps->addAction(QString::fromUtf16(text));
        mnuCheckItems[i]->setObjectName(QString::fromLatin1(name));
        mnuCheckItems[i]->setVisible(false);
        // The two flags are copied into captures of their own because names from a structured
        // binding cannot be captured directly before C++20.
        connectGuarded(mnuCheckItems[i], &QAction::triggered, this, "ListViewItemsCheckUncheck",
                       [this, bChk = bChk, bOnlySel = bOnlySel] { ListViewItemsCheckUncheck(bChk, bOnlySel); });
    }
}

void frmMain::fitVarsList() {
    // Each column keeps its designed width unless its heading or its widest text needs more in the
    // screen's font; the list and its frame widen to show every column without scrolling, and the
    // frames after it move along.
    static constexpr std::array<double, VarColumn::Count> designed{650, 900, 400, 700};
    int columns = 0;
    for (int c = 0; c < int(designed.size()); ++c) {
        // The cast is needed because sizeHintForColumn is public in QAbstractItemView but
        // protected in QTreeView; the call is virtual, so the tree's own measure is still used.
        const int width = std::max({API::TwipsToPixelsX(designed[size_t(c)]), lvVars->header()->sectionSizeHint(c),
                                    static_cast<const QAbstractItemView*>(lvVars)->sizeHintForColumn(c)});
        lvVars->setColumnWidth(c, width);
        columns += width;
    }
    int around = 2 * lvVars->frameWidth();
    const int count = lvVars->topLevelItemCount();
    if (count > 0) {
        // The height of the first row stands for all rows, so the estimate holds while rows are
        // equally high.
        const int rows = count * lvVars->sizeHintForIndex(lvVars->model()->index(0, 0)).height();
        // Room for a vertical scroll bar is added only when the rows overflow. With a list 200
        // high, frames of 1 and a heading of 24, 174 pixels remain: nine rows of 18 fit in 162,
        // while ten need 180 and add the bar.
        if (rows > lvVars->height() - around - lvVars->header()->sizeHint().height())
            around += lvVars->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lvVars);
    }
    // The designed width is a lower limit and the height is left alone. The order matters from
    // here: picVars copies the list's new size, and fraVars is then measured from the new edge of
    // picVars.
    lvVars->resize(std::max(API::TwipsToPixelsX(kVarsListWidth), columns + around), lvVars->height());
    picVars->resize(lvVars->size());
    // The frame must hold both the chkSelection button and picVars, each with a right margin equal
    // to the left margin of its line.
    fraVars->resize(std::max({API::TwipsToPixelsX(kVarsWidth), chkSelection->geometry().right() + 1 + chkVars->x(),
                              picVars->geometry().right() + 1 + picVars->x()}),
                    fraVars->height());
    placeRecFrame(mnuViewVars->isChecked());
    placeRefDesSel();
}

// ---- The product-variants string ----

void frmMain::VariantsReset() {
    // The variants are replaced before any row is made, because showVariant copies from them.
    // clear() resets the model instead of removing rows, so the refit comes from the rows inserted
    // afterwards.
    DesignState::variants = ProductVariants::Initial();
    lvVars->clear();
    for (int p = 0; p < DesignState::variants.size(); ++p)
        showVariant(p)->setSelected(false);
}

// Works only on a string that has "</" somewhere after its start; otherwise the variants, the rows
// and arrVarNums all stay as they were. A vb::Error is shown to the user and does not reach the
// caller, who may then find arrVarNums partly filled.
void frmMain::ListViewVarsCheck(const QString& sProducts, QStringList& arrVarNums) {
    try {
        if (vb::InStr(sProducts, QStringLiteral("</")) == 0 || sProducts.startsWith(QStringLiteral("</"))) return;
        for (const int position : ProductVariants::Check(DesignState::variants, sProducts)) {
            showVariant(position)->setSelected(false);
            // arrVarNums is indexed by variant position, so gaps are padded with empty strings:
            // for position 3 and a list of one entry, three are appended before entry 3 is
            // written.
            while (arrVarNums.size() <= position)
                arrVarNums.append(QString());
            arrVarNums[position] = DesignState::variants[position].number;
        }
        LastVarNumberAddOrDel();
    } catch (const vb::Error& error) {
        Start::ShowError(QStringLiteral("ListViewVarsCheck: ") + error.description());
    }
}

// Answers from DesignState::variants and not from the rows, so selection and what the list shows
// have no effect.
void frmMain::ProductVarNums(ProductVariants::ProductTable& arrProds, QString& sProdVarNums, QString& sXmlProds) const {
    arrProds = ProductVariants::InUse(DesignState::variants, &sProdVarNums, &sXmlProds);
}

// ---- The variants and their rows ----

ProductVariants::Variant& frmMain::variantOf(const QTreeWidgetItem* row) const {
    // Row and variant are tied by position alone, so both lists must keep the same order. A null
    // row or one outside the list gives -1 and throws. The result refers into
    // DesignState::variants; do not hold it across a call that adds or removes variants.
    const int position = lvVars->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(row));
    if (position < 0 || position >= DesignState::variants.size())
        throw vb::Error(vb::errSubscript, QStringLiteral("Строка списка исполнений без исполнения"));
    return DesignState::variants[position];
}

// Copies a variant into its row, never the other way. The hours cell is not touched, as it is kept
// in the row alone.
QTreeWidgetItem* frmMain::showVariant(int position) {
    const ProductVariants::Variant& variant = DesignState::variants.at(position);
    QTreeWidgetItem* row = lvVars->topLevelItem(position);
    // A missing row is appended at the end, so it lands on its variant only when position equals
    // the present row count. New variants must therefore be shown in ascending order without gaps.
    if (!row) row = new QTreeWidgetItem(lvVars, {variant.number});
    row->setText(VarColumn::Number, variant.number);
    row->setCheckState(0, variant.checked ? Qt::Checked : Qt::Unchecked);
    // The bold look reaches the cells the row has so far: a cipher or literal written afterwards
    // keeps the list's own font, and an empty one adds no cell.
    if (variant.bold != ListRows::isBold(row)) setBold(row, variant.bold);
    if (row->text(VarColumn::Cipher) != variant.cipher) row->setText(VarColumn::Cipher, variant.cipher);
    if (row->text(VarColumn::Literal) != variant.literal) row->setText(VarColumn::Literal, variant.literal);
    return row;
}

// Searches the variants, not the cells, and takes the row at the same position. The result is null
// when no variant has the number, so callers must test it.
QTreeWidgetItem* frmMain::lvVarsRow(const QString& number) const {
    for (int p = 0; p < DesignState::variants.size(); ++p)
        if (DesignState::variants[p].number == number) return lvVars->topLevelItem(p);
    return nullptr;
}

// Like the three setters after it, this writes the variant first and the row second. Change these
// values through the setters, or the two copies drift apart; a row without a variant throws before
// anything is changed.
void frmMain::setVarChecked(QTreeWidgetItem* row, bool checked) {
    variantOf(row).checked = checked;
    row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void frmMain::setVarBold(QTreeWidgetItem* row, bool bold) {
    variantOf(row).bold = bold;
    setBold(row, bold);
}

// Writing the cell also makes the list refit its columns through the dataChanged connection.
void frmMain::setVarCipher(QTreeWidgetItem* row, const QString& cipher) {
    variantOf(row).cipher = cipher;
    row->setText(VarColumn::Cipher, cipher);
}

void frmMain::setVarLiteral(QTreeWidgetItem* row, const QString& literal) {
    variantOf(row).literal = literal;
    row->setText(VarColumn::Literal, literal);
}

// Lets ProductVariants adjust the variants, then brings the rows level. Growing from 4 to 5 shows
// position 4 and scrolls to it; shrinking deletes rows from the end. Row pointers held by a caller
// may be dead afterwards.
void frmMain::LastVarNumberAddOrDel() {
    ProductVariants::VariantList& variants = DesignState::variants;
    const int before = int(variants.size());
    ProductVariants::LastNumberAddOrDel(variants);
    // Only the last variant gets a row here, so this relies on the list growing by one at a time.
    if (variants.size() > before) lvVars->scrollToItem(showVariant(int(variants.size()) - 1));
    while (lvVars->topLevelItemCount() > variants.size())
        delete lvVars->topLevelItem(lvVars->topLevelItemCount() - 1);
}

QString frmMain::LastVarNumber(int& iVN) const {
    return ProductVariants::LastNumber(DesignState::variants, iVN);
}

// Gives an empty string when no row is selected, or when the selected variant is checked or bold
// and bMaxVarNumb is false; varsCount and arrVN are then untouched. Otherwise it gives the last
// number. iVN is reset here, but varsCount is only added to, so the caller must set it to zero
// first.
QString frmMain::CurrentVarNumber(int& varsCount, int& iVN, QStringList* arrVN, bool bMaxVarNumb) const {
    iVN = 0;
    const QList<QTreeWidgetItem*> selected = lvVars->selectedItems();
    if (selected.isEmpty()) return {};
    const ProductVariants::Variant& current = variantOf(selected.first());
    if ((current.checked || current.bold) && !bMaxVarNumb) return {};
    const QString number = LastVarNumber(iVN);
    for (const ProductVariants::Variant& variant : DesignState::variants)
        if (variant.checked) ++varsCount;
    if (arrVN) {
        *arrVN = QStringList{QString()};
        // The array starts with one empty string, which the first variant in use overwrites and
        // later ones follow. With none in use the caller gets one empty entry, not an empty list.
        int k = 0;
        for (const ProductVariants::Variant& variant : DesignState::variants) {
            if (!variant.inUse()) continue;
            if (k < arrVN->size())
                (*arrVN)[k] = variant.number;
            else
                arrVN->append(variant.number);
            ++k;
        }
    }
    return number;
}

// ---- The switches and the list's events ----

void frmMain::variantsListLook(bool bOn) {
    // The list takes the button colour when off, and disabling picVars also disables the widgets
    // inside it.
    QPalette palette = lvVars->palette();
    palette.setColor(QPalette::Base, bOn ? QApplication::palette().color(QPalette::Base)
                                         : QApplication::palette().color(QPalette::Button));
    lvVars->setPalette(palette);
    picVars->setEnabled(bOn);
}

// Runs on the user's click and is also called directly by chkSelection_Click, because setChecked
// does not emit clicked.
void frmMain::chkVars_Click() {
    const bool on = chkVars->isChecked();
    if (on) {
        const QList<QTreeWidgetItem*> selected = lvVars->selectedItems();
        // Keeps the variant already selected and falls back to the first row; an empty list gives
        // null and no variant is made current.
        QTreeWidgetItem* row = selected.isEmpty() ? lvVars->topLevelItem(0) : selected.first();
        if (row) {
            lvVars_ItemClick(row);
            lvVars->setCurrentItem(row);
            row->setSelected(true);
        }
    } else {
        FillingListView(1, QString(), 0);
        lblVar->clear();
        lvVars->clearSelection();
        if (chkSelection->isChecked()) {
            // The two switches call each other, and this order ends the loop: chkVars is already
            // off, so chkSelection_Click finds both switches off and does not call back.
            chkSelection->setChecked(false);
            chkSelection_Click();
        }
        stBar.value(QStringLiteral("chk"))->hide();
    }
    variantsListLook(on);
    fraForVars->setVisible(on);
    txtCurrVar->setVisible(on);
    if (on) lvVars->setFocus();
}

void frmMain::chkSelection_Click() {
    const bool pressed = chkSelection->isChecked();
    for (QAction* item : mnuCheckItems)
        item->setVisible(pressed);
    if (!pressed) {
        compChecks_->setShown(false);
        lvComp->viewport()->update();
        stBar.value(QStringLiteral("chk"))->hide();
        // With group editing still on, this runs the "on" branch again. As chkSelection is now
        // off, lvVars_ItemClick refills the component list for the current variant instead of
        // setting ticks.
        if (chkVars->isChecked()) chkVars_Click();
        return;
    }
    // Marking needs a current variant, so the first row is selected when the user has chosen none.
    if (lvVars->selectedItems().isEmpty() && lvVars->topLevelItem(0)) {
        lvVars->setCurrentItem(lvVars->topLevelItem(0));
        lvVars->topLevelItem(0)->setSelected(true);
    }
    const QList<QTreeWidgetItem*> selected = lvVars->selectedItems();
    QTreeWidgetItem* row = selected.isEmpty() ? nullptr : selected.first();
    // The list is filled before the ticks are set: lvVars_ItemClick, reached by either branch
    // below, sees chkSelection on and marks the rows that are present by then.
    FillingListView(0, row ? row->text(0) : QString(), 0);
    variantsListLook(true);
    if (chkVars->isChecked()) {
        if (row) lvVars_ItemClick(row);
    } else {
        chkVars->setChecked(true);
        chkVars_Click();
        TextBoxesAttrEnabled(false, false);
    }
    compChecks_->setShown(true);
    lvComp->viewport()->update();
    stBar.value(QStringLiteral("chk"))->show();
}

void frmMain::lvVars_ItemClick(QTreeWidgetItem* row) {
    if (!row) return;
    const QString number = row->text(0);
    // Positions passed on count from 1, so the first row gives 1.
    const int position = lvVars->indexOfTopLevelItem(row) + 1;
    QTreeWidgetItem* compRow = lvComp->currentItem();
    // The text is copied before the refill, and compRow is later only tested for null. The
    // component is found again by this text, so the code does not depend on the old row surviving;
    // among equal texts the first row wins.
    const QString remembered = compRow ? compRow->text(CompColumn::RefDes) : QString();
    if (!chkSelection->isChecked())
        FillingListView(2, number, position);
    else
        lvItemsCheckedByVar(number);
    if (compRow) {
        guarded([&] {
            lvComp->clearSelection();
            QTreeWidgetItem* found = nullptr;
            for (int i = 0; i < lvComp->topLevelItemCount() && !found; ++i)
                if (lvComp->topLevelItem(i)->text(CompColumn::RefDes) == remembered) found = lvComp->topLevelItem(i);
            if (found) {
                lvComp->setCurrentItem(found);
                found->setSelected(true);
                lvComp->scrollToItem(found);
                lvComp_ItemClick(found);
            } else {
                // The blocker lasts to the end of this branch, so resetting the combo does not run
                // the handlers of its signals.
                const QSignalBlocker block(cboCard);
                cboCard->setCurrentIndex(0);
                cboCard->setToolTip(cboCard->itemText(0));
            }
        });
    }
    lblVar->setText(u'-' + number);
    txtCurrVar->setText(QStringLiteral("Текущее исполнение — ") + number);
    lvVars->setFocus();
}

// Walks the components and looks up the row of each, so a component without a row is passed over.
// An empty list returns at once and leaves the "chk" panel text unchanged.
void frmMain::lvItemsCheckedByVar(const QString& sVN) {
    if (lvComp->topLevelItemCount() == 0) return;
    lvComp->hide();
    lvComp->setUpdatesEnabled(false);
    int marked = 0;
    for (const auto& comp : Common::arrComponents) {
        if (!comp) continue;
        guarded([&] {
            const bool inVariant = comp->ComponentChecked(Common::arrComponents, sVN);
            // Counted before the row lookup, so the panel shows components and not rows: with ten
            // in the variant and two of them without a row it still says 10.
            if (inVariant) ++marked;
            QTreeWidgetItem* row = rowByKey(comp->ItemKey());
            // This leaves only the lambda; the loop goes on with the next component.
            if (!row) return;
            row->setCheckState(0, inVariant ? Qt::Checked : Qt::Unchecked);
            setBold(row, inVariant);
            // With the second option the cell shows the current number or nothing; with the first
            // it lists the numbers given by StrVarNums, whatever variant is current.
            if (optForVars[1]->isChecked())
                row->setText(CompColumn::Vars, inVariant ? sVN : QString());
            else
                row->setText(CompColumn::Vars, comp->StrVarNums(Common::arrComponents));
        });
    }
    lvComp->show();
    lvComp->setUpdatesEnabled(true);
    panelText(QStringLiteral("chk"), QStringLiteral("Отмечено ") + QString::number(marked));
}

// A tick on a variant applies to every row of the component list. While chkSelection is off,
// setting a tick switches it on first, and removing one is refused.
void frmMain::lvVars_ItemCheck(QTreeWidgetItem* row) {
    // The user's tick, taken into the variant.
    variantOf(row).checked = row->checkState(0) == Qt::Checked;
    lvVars->setCurrentItem(row);
    row->setSelected(true);
    QTreeWidgetItem* compRow = lvComp->currentItem();
    if (!chkSelection->isChecked()) {
        // The variant already holds the new state, so unchecked here means the user has just
        // removed the tick. It is put back in both variant and row before the message appears.
        if (!variantOf(row).checked) {
            setVarChecked(row, true);
            lvVars_ItemClick(row);
            Start::ShowError(QStringLiteral("Управление наличием и содержанием исполнений") + vb::vbCrLf +
                             QStringLiteral("осуществляется при нажатой кнопке ") + chkSelection->text().remove(u'&'));
            return;
        }
        chkSelection->setChecked(true);
        chkSelection_Click();
        setVarBold(row, true);
        // chkSelection_Click refills the component list, so the pointer taken earlier may no
        // longer be valid and is read again.
        compRow = lvComp->currentItem();
    }
    const bool checked = variantOf(row).checked;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bBulkCheck = true;
    // The row count is read on each pass because YieldToEvents lets other handlers run between
    // rows.
    for (int i = 0; i < lvComp->topLevelItemCount(); ++i) {
        QTreeWidgetItem* compItem = lvComp->topLevelItem(i);
        compItem->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        lvComp_ItemCheck(compItem);
        Progress::YieldToEvents();
    }
    // The flag is lowered before the sections are rebuilt, and that rebuild happens once for the
    // whole pass, not in this loop.
    bBulkCheck = false;
    CompItemsToConstOrVariSections();
    QApplication::restoreOverrideCursor();
    // A variant taken out of use loses its cipher, literal and hours, so ticking it again starts
    // with empty cells.
    if (!checked) {
        setVarCipher(row, QString());
        setVarLiteral(row, QString());
        row->setText(VarColumn::Hours, QString());
    }
    setVarBold(row, checked);
    lblVar->setText(u'-' + row->text(0));
    if (compRow) lvComp_ItemClick(compRow);
    // This comes after the tick, bold look, cipher and literal are final, since the length of the
    // list is decided from the variants. It may also delete rows, so row must not be used below
    // it.
    LastVarNumberAddOrDel();
    lvComp->setFocus();
}

// ---- Ciphers and literals ----

void frmMain::mnuProdInde_Click() {
    // value(0) gives null when nothing is selected, where first() would require a non-empty list.
    QTreeWidgetItem* row = lvVars->selectedItems().value(0);
    if (!row || !variantOf(row).checked) return;
    const ProductVariants::Variant& variant = variantOf(row);
    const std::optional<QString> answer =
        sys::inputBox(QStringLiteral("Введите шифр (код) для исполнения -") + variant.number + u':',
                      QStringLiteral("Изменение шифра (кода) исполнения"), variant.cipher);
    // Cancel keeps the cipher; an empty answer given with OK clears it.
    if (!answer || *answer == variant.cipher) return;
    // The check comes before storing, so a refused entry leaves the old cipher in both variant and
    // row.
    if (!ProductVariants::CipherIsValid(*answer)) {
        Start::ShowError(QStringLiteral("Шифр не может содержать запятую и знаки < >"));
        return;
    }
    setVarCipher(row, *answer);
}

void frmMain::LiteChange(QAction* item) {
    QTreeWidgetItem* current = lvVars->selectedItems().value(0);
    if (!current || !variantOf(current).checked) return;
    const QString literal = item->text().remove(u'&');
    setVarLiteral(current, literal);
    // The stamp shows one literal for the whole document: if every checked variant has "А" it
    // shows "А", but if one has "О1" it shows the dash. Unchecked variants do not count. The new
    // literal is stored first, so the comparison already includes it.
    QString common = literal;
    for (const ProductVariants::Variant& variant : DesignState::variants)
        if (variant.checked && variant.literal != literal) common = QStringLiteral("—");
    QTreeWidgetItem* stamp = stampRow(16);
    stamp->setText(0, common);
    stampBoldByKept(stamp);
}
