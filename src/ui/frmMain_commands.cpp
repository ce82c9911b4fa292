// The component list's commands: the pop-up menu "Компоненты", the selection counter and label,
// sorting by a column, the Shift key and the mixed-selection warning, and the view, reload,
// settings and help commands of the menus.
#include "ui/Guarded.h"
#include "ui/GuardedFilter.h"
#include "ui/frmMain.h"

#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "model/clsComponentSCH.h"
#include "model/clsRefDes.h"
#include "platform/system/InputBox.h"
#include "platform/system/MsgBox.h"
#include "platform/vb/VbString.h"
#include "ui/frmAbout.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

const QString kSettings = QStringLiteral("Settings");

QString withoutBlanks(QString text) {
    return text.remove(u' ');
}

// The list's key, mouse and focus events that the commands answer.
bool listEvents(frmMain* main, QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift) main->bShift = true;
        break;
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            main->bShift = false;
            QTreeWidgetItem* row = main->lvComp->currentItem();
            if (main->lvComp->topLevelItemCount() > 0 && row) guarded([&] { main->lvComp_ItemClick(row); });
        }
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->modifiers() != Qt::ShiftModifier) main->bShift = false;
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && mouse->modifiers() != Qt::ShiftModifier) main->bShift = false;
        break;
    }
    case QEvent::FocusOut:
        if (watched == main->lvComp && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            guarded([&] { main->lvComp_LostFocus(); });
        break;
    default:
        break;
    }
    return false;
}

} // namespace

void frmMain::buildCommands() {
    // The pop-up "Компоненты": its own items before the variant check marks, "show on the
    // schematic" after them.
    QAction* checksFirst = mnuCheckItems[0];
    const auto item = [&](const QString& text, const QString& name, const char* keys = nullptr) {
        auto* action = new QAction(text, mnuComps);
        action->setObjectName(name);
        if (keys) action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        mnuComps->insertAction(checksFirst, action);
        return action;
    };
    mnuCompsCopy[0] =
        item(QStringLiteral("К&опировать наименование в буфер обмена"), QStringLiteral("mnuCompsCopy(0)"), "Ctrl+C");
    mnuCompsCopy[1] =
        item(QStringLiteral("Добавить На&звание в базу данных"), QStringLiteral("mnuCompsCopy(1)"), "Ctrl+I");
    mnuCompsCopy[2] =
        item(QStringLiteral("Добавить Док&умент в базу данных"), QStringLiteral("mnuCompsCopy(2)"), "Ctrl+J");
    mnuComps->insertSeparator(checksFirst);
    mnuCompsSelEqual = item(QStringLiteral("Выделить все &такие же"), QStringLiteral("mnuCompsSelEqual"), "Ctrl+A");
    mnuCompsSelNotEqual =
        item(QStringLiteral("Выделить все &не такие"), QStringLiteral("mnuCompsSelNotEqual"), "Ctrl+M");
    mnuCompsSelNotEqual->setEnabled(false);
    mnuCompsSelSameLetter = item(QStringLiteral("Выделить все с такойже буквенной частью БПО"),
                                 QStringLiteral("mnuCompsSelSameLetter"), "Ctrl+R");
    mnuComps->insertSeparator(checksFirst);
    mnuCompsSelEqualKrr = item(QStringLiteral("Выделить все с такой же &КРР"), QStringLiteral("mnuCompsSelEqualKrr"));
    mnuCheckSepa = mnuComps->insertSeparator(checksFirst);
    mnuCheckSepa->setObjectName(QStringLiteral("mnuCheckSepa"));
    mnuCheckSepa->setVisible(false);
    mnuComps->addSeparator();
    mnuCompsSelOnSch = mnuComps->addAction(QStringLiteral("&Показать на схеме"));
    mnuCompsSelOnSch->setObjectName(QStringLiteral("mnuCompsSelOnSch"));
    connectGuarded(lvComp, &QWidget::customContextMenuRequested, this, "lvComp_PopUp",
                   [this](const QPoint& at) { lvComp_PopUp(at); });

    // Sorting by a header: the header's own sort runs first, so the order before the press is kept.
    QHeaderView* header = lvComp->header();
    connectGuarded(header, &QHeaderView::sectionPressed, this, "lvComp_ColumnClick", [this, header] {
        sortBeforeClick_ = {header->sortIndicatorSection(), header->sortIndicatorOrder()};
    });
    connectGuarded(header, &QHeaderView::sectionClicked, this, "lvComp_ColumnClick",
                   [this](int column) { lvComp_ColumnClick(column); });
    auto* events = new GuardedFilter(
        this, "lvComp_KeyUp", [this](QObject* watched, QEvent* event) { return listEvents(this, watched, event); });
    lvComp->installEventFilter(events);
    lvComp->viewport()->installEventFilter(events);

    // View: list font and reload.
    mnuView->addSeparator();
    const std::array<const char*, 4> fonts{"", "Шрифт списка - &8", "Шрифт списка - 1&0", "Шрифт списка - 1&2"};
    for (int i = 1; i <= 3; ++i) {
        QAction* font = mnuView->addAction(QString::fromUtf8(fonts[size_t(i)]));
        font->setObjectName(QStringLiteral("mnuViewFontHeight(%1)").arg(i));
        font->setCheckable(true);
        connectGuarded(font, &QAction::triggered, this, "mnuViewFontHeight_Click",
                       [this, i] { mnuViewFontHeight_Click(i); });
        mnuViewFontHeight[size_t(i)] = font;
    }
    mnuView->addSeparator();
    mnuViewRefresh = mnuView->addAction(QStringLiteral("&Обновить (перезагрузить)"));
    mnuViewRefresh->setObjectName(QStringLiteral("mnuViewRefresh"));
    mnuViewRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    connectGuarded(mnuViewRefresh, &QAction::triggered, this, "mnuViewRefresh_Click", &frmMain::mnuViewRefresh_Click);
    mnuHelpManual->setShortcut(QKeySequence(Qt::Key_F1));

    // The component menu: search boxes and cross-probing.
    const std::array<std::pair<const char*, const char*>, 2> finds{
        {{"&Поиск по ПО", "Ctrl+F"}, {"Поиск по &наименованию", "Ctrl+F1"}}};
    for (int i = 0; i < 2; ++i) {
        QAction* find = mnuComp->addAction(QString::fromUtf8(finds[size_t(i)].first));
        find->setObjectName(QStringLiteral("mnuCompFind(%1)").arg(i));
        find->setShortcut(QKeySequence(QString::fromLatin1(finds[size_t(i)].second)));
        connectGuarded(find, &QAction::triggered, this, "mnuCompFind_Click",
                       [this, i] { guarded([&] { txtFind[size_t(i)]->setFocus(); }); });
        mnuCompFind[size_t(i)] = find;
    }
    mnuComp->addSeparator();
    mnuSelComp = mnuComp->addAction(QStringLiteral("Показать на &схеме компонент, выделенный в списке"));
    mnuSelComp->setObjectName(QStringLiteral("mnuSelComp"));
    mnuSelComp->setShortcut(QKeySequence(Qt::Key_F3));
    connectGuarded(mnuSelComp, &QAction::triggered, this, "mnuSelComp_Click", &frmMain::mnuSelComp_Click);
    mnuSelRow = mnuComp->addAction(QStringLiteral("Показать &в списке компонент, выделенный на схеме"));
    mnuSelRow->setObjectName(QStringLiteral("mnuSelRow"));
    mnuSelRow->setShortcut(QKeySequence(Qt::Key_F4));
    connectGuarded(mnuSelRow, &QAction::triggered, this, "mnuSelRow_Click", &frmMain::mnuSelRow_Click);

    // Designator lists to the clipboard.
    const auto copyItem = [this](const QString& text, const char* name, Qt::Key key, auto handler) {
        QAction* action = mnuCopy->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(QKeySequence(key));
        connectGuarded(action, &QAction::triggered, this, name, handler);
        return action;
    };
    mnuRefDesSel = copyItem(QStringLiteral("&Выделенных компонентов"), "mnuRefDesSel", Qt::Key_F6,
                            [this] { SelRefDesToClipboard(); });
    mnuRefDesFound = copyItem(QStringLiteral("&Найденных компонентов"), "mnuRefDesFound", Qt::Key_F7,
                              [this] { mnuRefDesFound_Click(); });
    mnuCopy->addSeparator();
    mnuRefDesOfProd = copyItem(QStringLiteral("Компонентов &исполнения"), "mnuRefDesOfProd", Qt::Key_F8,
                               [this] { RefDesToClipboard(true, false); });
    mnuRefDesNotProd = copyItem(QStringLiteral("Компонентов не и&сполнения"), "mnuRefDesNotProd", Qt::Key_F9,
                                [this] { RefDesToClipboard(false, false); });
    mnuCopy->addSeparator();
    mnuRefDesNotMount = copyItem(QStringLiteral("Компонентов с &примечанием \"Не устанавливается\""),
                                 "mnuRefDesNotMount", Qt::Key_F11, [this] { RefDesToClipboard(false, true); });

    // The "?" beside the non-mounted counter.
    lblHelpUnmounted = new QLabel(QStringLiteral("?"), fraLoaded);
    lblHelpUnmounted->setObjectName(QStringLiteral("lblHelpUnmounted"));
    lblHelpUnmounted->setGeometry(txtUnMounted->geometry().right() + 4, txtUnMounted->y(), 12, txtUnMounted->height());
    lblHelpUnmounted->setCursor(Qt::PointingHandCursor);
    lblHelpUnmounted->installEventFilter(
        new GuardedFilter(this, "lblHelpUnmounted_Click", [this](QObject*, QEvent* event) {
            if (event->type() == QEvent::MouseButtonRelease) lblHelpUnmounted_Click();
            return false;
        }));
    for (QRadioButton* option : optView)
        option->setEnabled(false);
    optView[0]->setToolTip(QStringLiteral("Детально"));
    optView[1]->setToolTip(QStringLiteral("Сжато"));
    connectSearch();
}

// ---- Selection ----

void frmMain::SelectionCountInStatusBar() {
    QStringList refDes;
    const int rows = lvComp->topLevelItemCount();
    for (int p = 0; p < rows; ++p) {
        const QTreeWidgetItem* row = lvComp->topLevelItem(p);
        if (row->isSelected()) refDes << row->text(CompColumn::RefDes);
    }
    panelText(QStringLiteral("sel"), QStringLiteral("Выделено ") + QString::number(refDes.size()) +
                                         QStringLiteral(" из ") + QString::number(rows));
    QString grouped = Start::oRefDes.SingleToGroup(refDes.join(u','), Start::RefDesDelim, QStringLiteral("•"));
    grouped.replace(QStringLiteral(", "), QStringLiteral(","));
    grouped.replace(u',', QStringLiteral(", "));
    lblRefDesSel->setText(grouped);
    lblRefDesSel->setToolTip(grouped);
    QCoreApplication::processEvents();
}

void frmMain::SelectComponentsByName(bool bEqual) {
    if (lvComp->topLevelItemCount() == 0) return;
    QTreeWidgetItem* current = selectedRow();
    if (!current) {
        Start::ShowError(QStringLiteral("Должен быть выделен один компонент"));
        return;
    }
    const QString name = withoutBlanks(current->text(CompColumn::Naim));
    for (int p = 0; p < lvComp->topLevelItemCount(); ++p) {
        QTreeWidgetItem* row = lvComp->topLevelItem(p);
        const bool equal = withoutBlanks(row->text(CompColumn::Naim)).compare(name, Qt::CaseInsensitive) == 0;
        row->setSelected(equal == bEqual);
    }
    SelectionCountInStatusBar();
}

void frmMain::SelectComponentsByKrr(bool bEqual) {
    if (lvComp->topLevelItemCount() == 0) return;
    QTreeWidgetItem* current = selectedRow();
    if (!current) {
        Start::ShowError(QStringLiteral("Должен быть выделен один компонент"));
        return;
    }
    const QString card = withoutBlanks(current->text(CompColumn::Card));
    if (card.isEmpty()) return;
    for (int p = 0; p < lvComp->topLevelItemCount(); ++p) {
        QTreeWidgetItem* row = lvComp->topLevelItem(p);
        const bool equal = withoutBlanks(row->text(CompColumn::Card)).compare(card, Qt::CaseInsensitive) == 0;
        row->setSelected(equal == bEqual);
    }
    SelectionCountInStatusBar();
}

bool frmMain::SelectedItemsIsEqual() const {
    QString kept;
    for (int p = 0; p < lvComp->topLevelItemCount(); ++p) {
        const QTreeWidgetItem* row = lvComp->topLevelItem(p);
        if (!row->isSelected()) continue;
        const QString letters = rowComponent(row).Char();
        if (kept.isEmpty()) {
            kept = letters;
            continue;
        }
        if (letters != kept) return false;
    }
    return true;
}

void frmMain::lvComp_LostFocus() {
    if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor) return;
    if (Start::bBusy || SelectedItemsIsEqual()) return;
    const int answer = Start::ShowError(QStringLiteral("Внимание! Выделены компоненты разного вида.") + vb::vbCrLf +
                                            vb::vbCrLf + QStringLiteral("Оставить выделение?"),
                                        vb::vbYesNo);
    if (answer == vb::vbNo) guarded([&] { lvComp->setFocus(); });
}

// ---- Sorting ----

void frmMain::lvComp_ColumnClick(int column) {
    QHeaderView* header = lvComp->header();
    // Called by the program, the list sorts as by a click on the designators' heading.
    int sortColumn = kCompColumns[CompColumn::RefDes].sortedBy;
    std::pair<int, Qt::SortOrder> before{header->sortIndicatorSection(), header->sortIndicatorOrder()};
    if (column >= 0) {
        before = sortBeforeClick_;
        const QString text = lvComp->headerItem()->text(column);
        const int sortedBy = column < CompColumn::Count ? kCompColumns[size_t(column)].sortedBy : -1;
        if (text.isEmpty() || sortedBy < 0) {
            // The header's own sort has already run: the list goes back to its order.
            lvComp->sortByColumn(before.first, before.second);
            return;
        }
        sortColumn = sortedBy;
    } else if (before.first == CompColumn::Sort && before.second == Qt::AscendingOrder) {
        return;
    }
    const Qt::SortOrder order = before.second == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    const int pictured = sortColumn == CompColumn::Sort ? CompColumn::RefDes : column;
    QTreeWidgetItem* headers = lvComp->headerItem();
    for (int c = 0; c < lvComp->columnCount(); ++c) {
        QString key;
        if (c == pictured)
            key = c == CompColumn::RefDes
                      ? (order == Qt::DescendingOrder ? QStringLiteral("SortZA") : QStringLiteral("SortAZ"))
                      : (order == Qt::DescendingOrder ? QStringLiteral("SortYAA") : QStringLiteral("SortAYA"));
        headers->setData(c, RowRole::Tag, key);
        headers->setIcon(c, key.isEmpty() ? QIcon() : refDesIcon(key));
    }
    lvComp->sortByColumn(sortColumn, order);
    lvComp->setSortingEnabled(true);
}

// ---- Pop-up menu ----

void frmMain::lvComp_PopUp(const QPoint& at) {
    if (lvComp->topLevelItemCount() == 0) return;
    const bool marks = chkSelection->isChecked();
    mnuCheckSepa->setVisible(marks);
    for (QAction* mark : mnuCheckItems)
        mark->setVisible(marks);
    QTreeWidgetItem* current = selectedRow();
    for (QAction* copy : mnuCompsCopy)
        copy->setEnabled(current);
    mnuCompsSelEqualKrr->setEnabled(current && !current->text(CompColumn::Card).isEmpty());
    QAction* chosen = popupShow(mnuComps, lvComp->viewport()->mapToGlobal(at));
    if (!chosen) return;
    for (int i = 0; i < 3; ++i)
        if (chosen == mnuCompsCopy[size_t(i)]) mnuCompsCopy_Click(i);
    if (chosen == mnuCompsSelEqual) SelectComponentsByName(true);
    if (chosen == mnuCompsSelNotEqual) SelectComponentsByName(false);
    if (chosen == mnuCompsSelSameLetter) vb::MsgBox(QStringLiteral("В разработке"));
    if (chosen == mnuCompsSelEqualKrr) SelectComponentsByKrr(true);
    if (chosen == mnuCompsSelOnSch) mnuSelComp_Click();
}

void frmMain::mnuCompsCopy_Click(int index) {
    QTreeWidgetItem* current = selectedRow();
    if (!current) return;
    const QString name = current->text(CompColumn::Naim);
    if (index == 0) {
        Start::CopyToClipboard(name);
        QCoreApplication::processEvents();
        return;
    }
    const bool naming = index == 1;
    const QString what = naming ? QStringLiteral("название") : QStringLiteral("документ");
    const std::optional<QString> answer = sys::inputBox(
        QStringLiteral("Оставьте ") + what + QStringLiteral(" для") + vb::vbCrLf +
            QStringLiteral("добавления его в базу данных") + vb::vbCrLf + QStringLiteral("и нажмите на кнопку ОК"),
        naming ? QStringLiteral("Добавление названия в базу данных")
               : QStringLiteral("Добавление документа в базу данных"),
        name);
    if (!answer || answer->trimmed().isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    int added = 0;
    guarded([&] {
        if (Start::oPCADMSEDB)
            added = naming ? Start::oPCADMSEDB->NameToDB(answer->trimmed())
                           : Start::oPCADMSEDB->DocumToDB(answer->trimmed());
    });
    if (added == 0) Start::ShowError(QStringLiteral("Не добавлено"));
    QApplication::restoreOverrideCursor();
}

// ---- View, reload, settings and help ----

void frmMain::mnuViewFontHeight_Click(int index) {
    if (index < 1 || index > 3) return;
    for (int i = 1; i <= 3; ++i)
        mnuViewFontHeight[size_t(i)]->setChecked(i == index);
    const std::array<int, 4> points{0, 8, 10, 12};
    QFont font = lvComp->font();
    font.setPointSize(points[size_t(index)]);
    lvComp->setFont(font);
    if (bFormLoading) {
        const std::array<double, 4> factors{0, 1, 1.3, 1.5};
        for (int c = 0; c < lvComp->columnCount(); ++c)
            lvComp->setColumnWidth(c, qRound(lvComp->columnWidth(c) * factors[size_t(index)]));
        return;
    }
    Start::StoreSetting(Start::sAppEXEName, kSettings, QStringLiteral("FontHeightIndex"), QString::number(index));
}

void frmMain::mnuViewRefresh_Click() {
    // The edits not yet written into the design are the user's work: reading it anew drops them.
    if ((AttrIsChanged() || bNotesChanged) &&
        Start::AskQuestion(QStringLiteral("Изменения, внесённые после загрузки, не записаны и при обновлении будут "
                                          "потеряны.") +
                               vb::vbCrLf + QStringLiteral("Обновить и отказаться от изменений?"),
                           vb::vbYesNo + vb::vbDefaultButton2) != vb::vbYes)
        return;
    Start::bBusy = true;
    Start::SetMainFormReady(false);
    guarded([&] { UpdateData(); });
    Start::bBusy = false;
    Start::SetMainFormReady(true);
}

void frmMain::mnuHelpAbout_Click() {
    const bool onTop = windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (onTop) mnuViewWtop_Click();
    frmAbout about(this);
    about.exec();
    if (onTop) mnuViewWtop_Click();
}

void frmMain::lblHelpUnmounted_Click() {
    Start::ShowInfo(
        QStringList({QStringLiteral("Компоненты с записью \"Не устанавливается\""),
                     QStringLiteral("в графе \"Примечание\" перечня элементов"), QStringLiteral("не будут включены в"),
                     QStringLiteral("- спецификацию,"), QStringLiteral("- ведомсть покупных изделий,"),
                     QStringLiteral("- карты рабочих режимов.")})
            .join(vb::vbCrLf));
}
