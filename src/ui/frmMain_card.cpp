// The working-modes card of the chosen component: the card list, the grid of the card's parameters
// with their values in the schematic, "по НТД" and pin numbers, the cell editor over the grid, and
// the card numbers and values stored in the database.
#include "ui/Guarded.h"
#include "ui/GuardedFilter.h"
#include "ui/frmMain.h"

#include "cards/WorkWithKR.h"
#include "core/API.h"
#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "platform/vb/VbString.h"
#include "ui/DropDownCombo.h"
#include "ui/Twips.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <exception>

namespace {

QTableWidgetItem* cell(QTableWidget* grid, int row, int column) {
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        grid->setItem(row, column, item);
    }
    return item;
}

void setCell(QTableWidget* grid, int row, int column, const QString& text, bool bold = false) {
    QTableWidgetItem* item = cell(grid, row, column);
    item->setText(text);
    QFont font = item->font();
    font.setBold(bold);
    item->setFont(font);
}

// Keys and focus of the grid and of its cell editor, as the grid's own events were.
bool cardEvents(frmMain* main, QObject* watched, QEvent* event) {
    // The window's members are read only for the events handled, never for those its children
    // send while the window is being destroyed.
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::FocusIn) return false;
    if (watched == main->cbEdit) {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int code = key == Qt::Key_Escape                           ? 27
                         : key == Qt::Key_Return || key == Qt::Key_Enter ? 13
                         : key == Qt::Key_Up                             ? 38
                         : key == Qt::Key_Down                           ? 40
                                                                         : 0;
        if (code == 0) return false;
        guarded([main, code] { main->EditKeyCode(code); });
        return true;
    }
    if (event->type() == QEvent::FocusIn && main->cbEdit->isVisible()) {
        guarded([main] { main->CardPropChange(main->cbEdit->currentText()); });
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            main->PropEdit(13);
            return true;
        }
        if (key->key() == Qt::Key_Backspace) {
            main->PropEdit(8);
            return true;
        }
        if (text.size() == 1 && text.at(0).unicode() >= 32 && !text.at(0).isNull()) {
            main->PropEdit(text.at(0).unicode());
            return true;
        }
    }
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) guarded([main] { main->CardPropChange(QString()); });
        if (key == Qt::Key_F2) main->PropEdit(32);
    }
    return false;
}

} // namespace

QString frmMain::nameKeyOfRow(const QTreeWidgetItem* row) const {
    QString key = row->text(CompColumn::Naim);
    key.remove(u' ');
    return key.toUpper();
}

void frmMain::connectCard() {
    auto* events = new GuardedFilter(
        this, "fgCard_KeyDown", [this](QObject* watched, QEvent* event) { return cardEvents(this, watched, event); });
    fgCard->installEventFilter(events);
    cbEdit->installEventFilter(events);
    cbEdit->setEditable(true);
    cbEdit->setInsertPolicy(QComboBox::NoInsert);
    fgCard->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fgCard->setSelectionMode(QAbstractItemView::SingleSelection);
    fgCard->verticalHeader()->hide();
    connectGuarded(fgCard, &QTableWidget::cellDoubleClicked, this, "fgCard_DblClick", [this] { PropEdit(32); });
    connectGuarded(fgCard, &QTableWidget::currentCellChanged, this, "fgCard_RowColChange",
                   [this](int, int, int previousRow, int previousColumn) {
                       if (!cbEdit->isVisible()) return;
                       cardEditCell_ = {previousRow, previousColumn};
                       guarded([this] { CardPropChange(cbEdit->currentText()); });
                   });
    connectGuarded(cboCard, &QComboBox::currentIndexChanged, this, "cboCard_Change",
                   [this] { guarded([this] { cboCard_Change(); }); });
}

void frmMain::FormingCard() {
    fgCard->setColumnCount(5);
    const char16_t* headings[] = {u"Параметр", u"№", u"в схеме", u"по НТД", u"Номера выводов"};
    const int widths[] = {5000, 300, 1700, 1400, 1700};
    for (int c = 0; c < 5; ++c) {
        auto* heading = new QTableWidgetItem(QString::fromUtf16(headings[c]));
        heading->setTextAlignment(Qt::AlignCenter);
        fgCard->setHorizontalHeaderItem(c, heading);
        fgCard->setColumnWidth(c, API::TwipsToPixelsX(widths[c]));
    }
}

int frmMain::IndexCardByNumb(const QString& sCardNumb) const {
    if (sCardNumb.isEmpty()) return -1;
    for (int r = 0; r < CardsTable.size(); ++r)
        if (CardsTable[r].value(32) == sCardNumb) return r;
    return -1;
}

void frmMain::cboCard_Change() {
    QTreeWidgetItem* row = selectedRow();
    if (!row) return;
    cboCard->setToolTip(cboCard->currentText());
    lblCard->clear();
    lblCard->setToolTip(QString());
    clsComponentSCH& comp = rowComponent(row);
    const QString key = nameKeyOfRow(row);
    const int iVN = variantIndex();
    CardFlags schChanged{};
    CardFlags pinsChanged{};
    const CardProps sch = comp.GetSchPropsByIndexVN(iVN, schChanged);
    const CardProps pins = comp.GetPinPropsByIndexVN(iVN, pinsChanged);
    const int card = cboCard->currentData().toInt();
    const QString number = card >= 0 && card < CardsTable.size() ? CardsTable[card].value(32) : QString();
    const bool special = !number.isEmpty() && WorkWithKR::IsSpecialKrrForm(number);
    // Only the grid is hidden while it is filled, the window keeps drawing: the choice goes on to
    // the database, whose status panel lets events run, and a window kept from drawing meanwhile
    // leaves the closed list painted over it until the next click.
    fgCard->hide();
    guarded([&] { cardGridShow(number, special, sch, schChanged, pins, pinsChanged, key); });
    if (!bEditorFilling) guarded([&] { CardChange(key, number, iVN); });
    fgCard->setVisible(mnuViewCard->isChecked());
}

void frmMain::cardGridShow(const QString& sCardNumb, bool special, const CardProps& sch, const CardFlags& schChanged,
                           const CardProps& pins, const CardFlags& pinsChanged, const QString& key) {
    if (special) {
        if (fgCard->columnCount() < 5) {
            fgCard->setColumnCount(5);
            auto* heading = new QTableWidgetItem(QStringLiteral("Номера выводов"));
            heading->setTextAlignment(Qt::AlignCenter);
            fgCard->setHorizontalHeaderItem(4, heading);
            fgCard->setColumnWidth(4, API::TwipsToPixelsX(1700));
        }
    } else {
        fgCard->setColumnCount(4);
    }
    if (QTableWidgetItem* heading = fgCard->horizontalHeaderItem(2)) {
        heading->setIcon(QIcon(imgRefDes->pixmap()));
        heading->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The value rows are the grid's rows 1 to 31; the heading is its row 0.
    fgCard->setRowCount(0);
    fgCard->setRowCount(30);
    if (cboCard->currentIndex() > 0) {
        const QStringList& card = CardsTable[cboCard->currentData().toInt()];
        lblCard->setText(sCardNumb + QStringLiteral("  ") + card.value(33));
        lblCard->setToolTip(lblCard->text());
        const QStringList* values = nullptr;
        for (const QStringList& property : Start::arrProperties)
            if (property.value(0) == key && property.value(32) == sCardNumb) {
                values = &property;
                break;
            }
        int p = 1;
        for (; p <= 31 && !card.value(p).isEmpty(); ++p) {
            if (p > fgCard->rowCount()) fgCard->setRowCount(p);
            setCell(fgCard, p - 1, 0, card.value(p));
            setCell(fgCard, p - 1, 1, QString::number(p));
            if (values) setCell(fgCard, p - 1, 3, values->value(p));
        }
        fgCard->setRowCount(p - 1);
    }
    if (!bEditorFilling) return;
    for (int r = 1; r <= fgCard->rowCount(); ++r) {
        setCell(fgCard, r - 1, 2, sch[size_t(r)], schChanged[size_t(r)]);
        if (special) setCell(fgCard, r - 1, 4, pins[size_t(r)], pinsChanged[size_t(r)]);
    }
}

void frmMain::CardChange(const QString& sNaimSel, const QString& sCardNumb, int) {
    QStringList keys;
    QList<std::pair<QTreeWidgetItem*, QString>> shownBefore;
    for (int p = 0; p < lvComp->topLevelItemCount(); ++p) {
        QTreeWidgetItem* row = lvComp->topLevelItem(p);
        const QString key = nameKeyOfRow(row);
        if (key != sNaimSel && !row->isSelected()) continue;
        shownBefore.append({row, row->text(CompColumn::Card)});
        row->setText(CompColumn::Card, sCardNumb);
        // A name that already has this card keeps its values "по НТД".
        if (!keys.contains(key) && WorkWithKR::KrrFormByType(Start::arrProperties, key) != sCardNumb) keys << key;
    }
    if (!shownBefore.isEmpty() && !keys.isEmpty()) {
        bool bConn = false;
        if (!Start::oPCADMSEDB || !Start::oPCADMSEDB->ConnIsExist(bConn, Start::fnDB, Start::ffnDB, true)) {
            for (const auto& [row, text] : shownBefore)
                row->setText(CompColumn::Card, text);
            Start::ShowError(QStringLiteral("Карта не сохранена: база данных не доступна"));
        } else {
            bool stored = false;
            for (const QString& key : keys)
                if (Start::oPCADMSEDB->CardNumberUpdate(key, sCardNumb, Start::sCmpu, Start::sUser) > 0) stored = true;
            if (stored) Start::arrProperties = Start::oPCADMSEDB->ArrayProperties(true);
            Start::oPCADMSEDB->ConnEnd(bConn, true);
        }
    }
    guarded([&] { lvComp->setFocus(); });
}

void frmMain::PropEdit(int KeyAscii) {
    const int row = fgCard->currentRow();
    const int column = fgCard->currentColumn();
    if (row < 0 || column <= 1) return;
    if (KeyAscii < 0 || KeyAscii > 32) {
        cbEdit->setEditText(QString(QChar(KeyAscii)));
        cbEdit->lineEdit()->setCursorPosition(1);
    } else {
        cbEdit->clear();
        const QTableWidgetItem* item = fgCard->item(row, column);
        const QString number = lblCard->text().section(QStringLiteral("  "), 0, 0);
        QStringList values;
        for (const QStringList& property : Start::arrProperties) {
            const QString value = property.value(row + 1);
            if (property.value(32) == number && !value.isEmpty() && !values.contains(value)) values << value;
        }
        cbEdit->addItems(values);
        cbEdit->setEditText(item ? item->text() : QString());
    }
    cardEditCell_ = {row, column};
    const QRect rect =
        fgCard->visualItemRect(fgCard->item(row, column) ? fgCard->item(row, column) : cell(fgCard, row, column));
    const QPoint at = fgCard->viewport()->mapTo(cbEdit->parentWidget(), rect.topLeft());
    cbEdit->setGeometry(at.x(), at.y(), rect.width(), cbEdit->sizeHint().height());
    cbEdit->show();
    cbEdit->raise();
    cbEdit->setFocus();
}

void frmMain::EditKeyCode(int KeyCode) {
    if (KeyCode == 27) {
        cbEdit->hide();
        fgCard->setFocus();
        return;
    }
    if (KeyCode != 13 && KeyCode != 38 && KeyCode != 40) return;
    fgCard->setFocus();
    // A grid that has not got the focus (a window in the background) commits here.
    if (cbEdit->isVisible()) CardPropChange(cbEdit->currentText());
    QCoreApplication::processEvents();
    const int row = fgCard->currentRow();
    if (KeyCode == 38 && row > 0) fgCard->setCurrentCell(row - 1, fgCard->currentColumn());
    if (KeyCode == 40 && row < fgCard->rowCount() - 1) fgCard->setCurrentCell(row + 1, fgCard->currentColumn());
}

void frmMain::CardPropChange(QString sNewProp) {
    const bool editing = cbEdit->isVisible();
    cbEdit->hide();
    if (vb::Like(sNewProp, QStringLiteral("*#.#*"))) sNewProp.replace(u'.', u',');
    const int card = cboCard->currentIndex() > 0 ? cboCard->currentData().toInt() : -1;
    if (card < 0 || card >= CardsTable.size()) return;
    const QString number = CardsTable[card].value(32);
    QTreeWidgetItem* focused = selectedRow();
    if (lvComp->topLevelItemCount() == 0 || !focused) return;
    const int iVN = variantIndex();
    const int column = editing && cardEditCell_.first >= 0 ? cardEditCell_.second : fgCard->currentColumn();
    const int row = editing && cardEditCell_.first >= 0 ? cardEditCell_.first : fgCard->currentRow();
    cardEditCell_ = {-1, -1};
    if (row < 0 || row >= fgCard->rowCount() || column < 2 || column > 4) return;
    const int parameter = row + 1;
    QTableWidgetItem* item = cell(fgCard, row, column);
    item->setText(sNewProp);
    const QList<QTreeWidgetItem*> selected = lvComp->selectedItems();
    if (column == 2 || column == 4) {
        for (QTreeWidgetItem* listRow : selected) {
            clsComponentSCH& comp = rowComponent(listRow);
            CardFlags changed{};
            CardProps values =
                column == 2 ? comp.GetSchPropsByIndexVN(iVN, changed) : comp.GetPinPropsByIndexVN(iVN, changed);
            values[size_t(parameter)] = sNewProp;
            if (column == 2)
                comp.SetSchPropsByIndexVN(values, iVN);
            else
                comp.SetPinPropsByIndexVN(values, iVN);
        }
        CardFlags changed{};
        const clsComponentSCH& shown = rowComponent(focused);
        if (column == 2)
            shown.GetSchPropsByIndexVN(iVN, changed);
        else
            shown.GetPinPropsByIndexVN(iVN, changed);
        QFont font = item->font();
        font.setBold(changed[size_t(parameter)]);
        item->setFont(font);
        return;
    }
    for (QTreeWidgetItem* listRow : selected) {
        const QString key = nameKeyOfRow(listRow);
        const int written = Start::oPCADMSEDB
                                ? Start::oPCADMSEDB->PropNtdUpdate(key, number, QString::number(parameter), sNewProp,
                                                                   Start::sCmpu, Start::sUser)
                                : -1;
        if (written <= 0) {
            Start::ShowError(QStringLiteral("Не удалось изменить значение параметра \"по НТД\" в базе данных."));
            continue;
        }
        bool kept = false;
        for (QStringList& property : Start::arrProperties) {
            if (property.value(0) != key || property.value(32) != number) continue;
            property[parameter] = sNewProp;
            kept = true;
        }
        // The database got a row for the name: the table shows it as well.
        if (!kept) {
            QStringList property(34);
            property[0] = key;
            property[parameter] = sNewProp;
            property[32] = number;
            Start::arrProperties.append(property);
        }
    }
}
