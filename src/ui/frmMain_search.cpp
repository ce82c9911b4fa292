// The two search boxes above the component list: by the beginning of the designator and by any
// part of the name, with Enter stepping through the name hits.
#include "ui/Guarded.h"
#include "ui/GuardedFilter.h"
#include "ui/frmMain.h"

#include "core/API.h"
#include "core/Start.h"
#include "model/clsRefDes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

const std::array<QString, 2> kPlaceholders{QStringLiteral("Поиск по БЦО"), QStringLiteral("Поиск по наименованию")};
const std::array<QString, 2> kRestTips{QStringLiteral("Поиск по позиционному обозначению"),
                                       QStringLiteral("Поиск по наименованию")};
const QColor kOrange(255, 224, 192);
const QColor kGreen(192, 255, 192);

void setLook(QLineEdit* box, QPalette::ColorRole text, const QColor& base) {
    QPalette look = box->palette();
    look.setColor(QPalette::Text, QApplication::palette().color(text));
    look.setColor(QPalette::Base, base);
    box->setPalette(look);
}

void setBase(QLineEdit* box, const QColor& base) {
    QPalette look = box->palette();
    look.setColor(QPalette::Base, base);
    box->setPalette(look);
}

void setInk(QLineEdit* box, const QColor& ink) {
    QPalette look = box->palette();
    look.setColor(QPalette::Text, ink);
    box->setPalette(look);
}

bool findEvents(frmMain* main, int index, QEvent* event) {
    if (event->type() == QEvent::FocusIn) guarded([&] { main->txtFind_GotFocus(index); });
    if (event->type() == QEvent::FocusOut) guarded([&] { main->txtFind_LostFocus(index); });
    if (event->type() == QEvent::KeyPress)
        guarded([&] { main->txtFind_KeyDown(index, static_cast<QKeyEvent*>(event)->key()); });
    return false;
}

} // namespace

void frmMain::connectSearch() {
    for (int i = 0; i < 2; ++i) {
        QLineEdit* box = txtFind[size_t(i)];
        // The box shows its own text as the placeholder at rest, as the user knows it.
        box->setPlaceholderText(QString());
        box->setText(kPlaceholders[size_t(i)]);
        box->setToolTip(kRestTips[size_t(i)]);
        setLook(box, QPalette::PlaceholderText, QApplication::palette().color(QPalette::Base));
        box->installEventFilter(new GuardedFilter(
            this, "txtFind_KeyDown", [this, i](QObject*, QEvent* event) { return findEvents(this, i, event); }));
        connectGuarded(box, &QLineEdit::textChanged, this, "txtFind_Change",
                       [this, i] { guarded([&] { txtFind_Change(i); }); });
    }
}

void frmMain::txtFind_GotFocus(int index) {
    QLineEdit* box = txtFind[size_t(index)];
    lvComp->setSelectionMode(QAbstractItemView::SingleSelection);
    {
        // Emptied for typing, not searched: entering the box leaves the selection where it was.
        const QSignalBlocker quiet(box);
        box->clear();
    }
    setLook(box, QPalette::WindowText, kOrange);
    box->setToolTip(QStringLiteral("Компоненты не найдены"));
    API::ActivateUsKeyboard();
}

void frmMain::txtFind_Change(int index) {
    QLineEdit* box = txtFind[size_t(index)];
    if (index == 1) {
        nFoundRow = 0;
        if (box->text() != kPlaceholders[1])
            FindComponent();
        else
            box->setToolTip(kPlaceholders[1]);
        return;
    }
    if (box->text() == kPlaceholders[0]) return;
    const QString prefix = box->text();
    QTreeWidgetItem* found = nullptr;
    for (int p = 0; p < lvComp->topLevelItemCount() && !found; ++p)
        if (lvComp->topLevelItem(p)->text(CompColumn::RefDes).startsWith(prefix, Qt::CaseInsensitive))
            found = lvComp->topLevelItem(p);
    if (!found) {
        setInk(box, Qt::red);
    } else {
        setInk(box, QApplication::palette().color(QPalette::WindowText));
        lvComp->clearSelection();
        found->setSelected(true);
        lvComp->scrollToItem(found);
        lvComp_ItemClick(found);
    }
    box->setFocus();
}

void frmMain::txtFind_KeyDown(int index, int keyCode) {
    if (index == 1 && keyCode == Qt::Key_Return && lvComp->topLevelItemCount() > 0) FindComponent();
}

void frmMain::txtFind_LostFocus(int index) {
    QLineEdit* box = txtFind[size_t(index)];
    {
        const QSignalBlocker quiet(box);
        box->setText(kPlaceholders[size_t(index)]);
    }
    box->setToolTip(kRestTips[size_t(index)]);
    if (index == 1) nFoundRow = 0;
    setLook(box, QPalette::PlaceholderText, QApplication::palette().color(QPalette::Base));
    lvComp->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void frmMain::FindComponent() {
    QLineEdit* box = txtFind[1];
    const QString sought = box->text();
    const auto matches = [](const QTreeWidgetItem* row, const QString& text) {
        const QString name = row->text(CompColumn::Naim);
        return text.isEmpty() ? !name.isEmpty() : name.contains(text, Qt::CaseInsensitive);
    };
    const int rows = lvComp->topLevelItemCount();
    const int start = lvComp->selectedItems().isEmpty() ? 0 : nFoundRow;
    // One pass over rows from..to (from 1): the first match becomes the hit, every other row
    // goes out of the selection.
    const auto pass = [&](int from, int to) {
        bool hit = false;
        for (int p = from; p <= to; ++p) {
            QTreeWidgetItem* row = lvComp->topLevelItem(p - 1);
            if (!hit && matches(row, sought)) {
                hit = true;
                // Without multi-selection, selecting the hit leaves it the only selected row.
                if (lvComp->selectionMode() == QAbstractItemView::SingleSelection) lvComp->clearSelection();
                row->setSelected(true);
                lvComp->scrollToItem(row);
                lvComp_ItemClick(row);
                nFoundRow = p;
            } else {
                row->setSelected(false);
            }
        }
        return hit;
    };
    if (!pass(start + 1, rows) && start > 1) pass(1, start);

    const QString trimmed = sought.trimmed();
    int count = 0;
    if (!trimmed.isEmpty()) {
        QStringList hits;
        for (int p = 0; p < rows; ++p)
            if (lvComp->topLevelItem(p)->text(CompColumn::Naim).contains(trimmed, Qt::CaseInsensitive))
                hits << lvComp->topLevelItem(p)->text(CompColumn::RefDes);
        count = int(hits.size());
        lblRefDesSel->setText(Start::oRefDes.SingleToGroup(hits.join(u','), QStringLiteral("-"), QStringLiteral("•")));
    } else {
        lblRefDesSel->clear();
    }
    lblRefDesSel->setToolTip(lblRefDesSel->text());
    box->setToolTip(count > 0 ? QStringLiteral("Найдено компонентов — ") + QString::number(count)
                              : QStringLiteral("Компоненты не найдены"));
    setBase(box, count > 0 ? kGreen : kOrange);
}
