// The title-block editor and the title-page editor: the stamp rows shown from and stored into
// the attribute set of the current mode, their kept values, bold and colour, the choice box and
// the approval-sheet box.
#include "ui/frmMain.h"

#include "core/DocProps.h"
#include "core/ListCode.h"
#include "core/Start.h"
#include "platform/vb/VbString.h"
#include "ui/Guarded.h"
#include "ui/GuardedFilter.h"
#include "ui/ListRows.h"
#include "ui/Twips.h"
#include "ui/VarColumns.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QTreeWidget>
#include <optional>

using ListRows::setBold;

namespace {

// The stamp row of the letters.
constexpr int kLetters = 16;

// The member each stamp row shows and stores; separators have none.
std::optional<clsAttDoc::Field> rowField(int number) {
    using F = clsAttDoc::Field;
    switch (number) {
    case 1:
        return F::aProj;
    case 2:
        return F::aPerv;
    case 3:
        return F::aSpra;
    case 5:
        return F::aDesi;
    case 6:
        return F::aChec;
    case 7:
        return F::aAddb;
    case 8:
        return F::aAddf;
    case 9:
        return F::aNcon;
    case 10:
        return F::aAppr;
    case 12:
        return F::ObozLU;
    case 13:
        return F::aOboz;
    case 14:
        return F::aNaim;
    case 16:
        return F::aLite;
    case 17:
        return F::aFirm;
    case 19:
        return F::aIzme;
    case 20:
        return F::aIzml;
    case 21:
        return F::aNdoc;
    case 23:
        return F::aInpo;
    case 24:
        return F::aInvz;
    case 25:
        return F::aIndu;
    case 27:
        return F::aAlit;
    case 28:
        return F::aAdoc;
    case 29:
        return F::aIcus;
    default:
        return std::nullopt;
    }
}

void storeLetters(clsAttDoc& doc, const QString& text) {
    QStringList cells;
    if (text.contains(QStringLiteral("См.")))
        cells = {text};
    else
        cells = text.split(u',');
    while (cells.size() > 3)
        cells[2] += u',' + cells.takeAt(3);
    doc.let(clsAttDoc::aLit1, cells.value(0));
    doc.let(clsAttDoc::aLit2, cells.value(1));
    doc.let(clsAttDoc::aLit3, cells.value(2));
}

QString shownValue(const clsAttDoc& doc, int number, clsAttDoc::Field field) {
    if (number == 14) return doc.aNaimForDB();
    if (number == 17) return doc.aFirmForDB();
    if (number == kLetters) return doc.LettersShown();
    return doc.get(field);
}

QColor windowText() {
    return QApplication::palette().color(QPalette::WindowText);
}

void setRowColour(QTreeWidgetItem* row, const QColor& colour) {
    row->setForeground(0, colour);
    row->setForeground(1, colour);
}

// The edit keys of a value row: F2 and Enter start an edit where editing is automatic.
GuardedFilter* stampKeys(QTreeWidget* list, bool (*editable)(QTreeWidgetItem*)) {
    return new GuardedFilter(list, "lvStamp_KeyDown", [list, editable](QObject*, QEvent* event) {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_F2 && key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        QTreeWidgetItem* row = list->currentItem();
        if (!row || !list->hasFocus()) return false; // a key the open editor passed up
        if (editable(row)) list->editItem(row, 0);
        return true;
    });
}

} // namespace

QTreeWidgetItem* frmMain::stampRow(int number) const {
    return lvStamp->topLevelItem(number - 1);
}

void frmMain::placeStampHead() {
    Twips::place(chkLU, 240, 300, 1515, 255);
    Twips::widenToCaption(chkLU);
    const double titleRight = 1860 + 2535;
    const double titleLeft = std::max(1860.0, Twips::left(chkLU) + Twips::width(chkLU) + 105);
    Twips::place(cboTitle, titleLeft, 240, titleRight - titleLeft, 315);
}

void frmMain::buildStamp() {
    chkLU->setText(QStringLiteral("Утвержден ЛУ"));
    placeStampHead();
    cboTitle->hide();
    for (QTreeWidget* list : {lvStamp, lvTitlePage})
        list->setColumnWidth(1, API::TwipsToPixelsX(2100));
    connectGuarded(cboTitle, &QComboBox::activated, this, "cboTitle_Click", &frmMain::cboTitle_Click);
    connectGuarded(chkLU, &QCheckBox::clicked, this, "chkLU_Click", &frmMain::chkLU_Click);

    lvStamp->setItemDelegate(
        new RowEdits(lvStamp, "lvStamp_AfterLabelEdit",
                     [this](QTreeWidgetItem* row, const QString& text) { lvStamp_AfterLabelEdit(row, text); }));
    lvStamp->setEditTriggers(QAbstractItemView::SelectedClicked);
    connectGuarded(lvStamp, &QTreeWidget::itemClicked, this, "lvStamp_ItemClick",
                   [this](QTreeWidgetItem* row) { lvStamp_ItemClick(row); });
    connectGuarded(lvStamp, &QTreeWidget::currentItemChanged, this, "lvStamp_ItemClick", [this](QTreeWidgetItem* row) {
        if (row) lvStamp_ItemClick(row);
    });
    lvStamp->installEventFilter(
        stampKeys(lvStamp, [](QTreeWidgetItem* row) { return (row->flags() & Qt::ItemIsEditable) != 0; }));

    lvTitlePage->setItemDelegate(
        new RowEdits(lvTitlePage, "lvTitlePage_AfterLabelEdit",
                     [this](QTreeWidgetItem* row, const QString& text) { lvTitlePage_AfterLabelEdit(row, text); }));
    lvTitlePage->setEditTriggers(QAbstractItemView::SelectedClicked);
    lvTitlePage->installEventFilter(stampKeys(lvTitlePage, [](QTreeWidgetItem*) { return true; }));
}

// ---- Showing and storing a set ----

void frmMain::SetDocProps(const clsAttDoc& oDoc) {
    for (int number = 1; number <= lvStamp->topLevelItemCount(); ++number) {
        const auto field = rowField(number);
        if (!field) continue;
        if (number == 12 && !oDoc.get(clsAttDoc::ObozLU).isEmpty()) chkLU->setChecked(true);
        StampItemSet(stampRow(number), shownValue(oDoc, number, *field));
    }
    const QString title[] = {oDoc.TitAppr, oDoc.TitAgre, oDoc.TitHead, oDoc.TitReli, oDoc.get(clsAttDoc::TitYear)};
    for (int r = 0; r < 5 && r < lvTitlePage->topLevelItemCount(); ++r) {
        QTreeWidgetItem* row = lvTitlePage->topLevelItem(r);
        row->setFlags(row->flags() | Qt::ItemIsEditable);
        StampItemSet(row, title[r]);
    }
}

void frmMain::StampItemSet(QTreeWidgetItem* row, const QString& value) {
    setBold(row, false);
    row->setText(0, value);
    row->setData(0, bKrrMode ? RowRole::KeptKrr : RowRole::KeptDoc, value);
    if (bKrrMode) {
        setRowColour(row, windowText());
        return;
    }
    if (row->treeWidget() != lvStamp) return;
    const int number = lvStamp->indexOfTopLevelItem(row) + 1;
    if (number == 12) ObLUForeColor(QString(), value);
    if (number == 13) {
        setRowColour(row, !SplitListCode(value).code.isEmpty() ? windowText() : QColor(255, 0, 0));
        ObLUForeColor(value, QString());
    }
}

void frmMain::GetDocProps(clsAttDoc& oDoc, QTreeWidgetItem*) {
    if (!bKrrMode)
        for (auto& caption : DocProps::arrStampCaptions)
            caption[1].clear();
    for (int number = 1; number <= lvStamp->topLevelItemCount(); ++number) {
        const auto field = rowField(number);
        if (!field) continue;
        const QString text = StampItemGet(stampRow(number), number - 1);
        if (number == kLetters)
            storeLetters(oDoc, text);
        else
            oDoc.let(*field, text);
    }
}

QString frmMain::StampItemGet(QTreeWidgetItem* row, int mark) {
    auto& changed = DocProps::arrStampCaptions.at(size_t(mark))[1];
    changed.clear();
    if (!bKrrMode && row->data(0, RowRole::KeptDoc).toString() != row->text(0)) changed = QStringLiteral("1");
    return row->text(0);
}

void frmMain::ObLUForeColor(QString sOboz, QString sObLU) {
    if (sOboz.isEmpty()) sOboz = stampRow(13)->text(0);
    if (sObLU.isEmpty()) sObLU = stampRow(12)->text(0);
    // Compared as texts: a designation may hold characters that a pattern would read as wildcards.
    setRowColour(stampRow(12), sObLU == sOboz + QStringLiteral("-ЛУ") ? windowText() : QColor(0, 0, 255));
}

void frmMain::stampBoldByKept(QTreeWidgetItem* row) {
    setBold(row, row->data(0, bKrrMode ? RowRole::KeptKrr : RowRole::KeptDoc).toString() != row->text(0));
}

// ---- The user's edits ----

void frmMain::lvStamp_ItemClick(QTreeWidgetItem* row) {
    if (!row) return;
    const int number = lvStamp->indexOfTopLevelItem(row) + 1;
    bool editable = rowField(number).has_value();
    const QSignalBlocker block(cboTitle);
    cboTitle->clear();
    placeStampHead();
    cboTitle->hide();
    for (QTreeWidget* list : {lvStamp, lvTitlePage})
        list->setColumnWidth(1, API::TwipsToPixelsX(2100));
    QStringList entries;
    const QString oboz = stampRow(13)->text(0);
    switch (number) {
    case 2:
        if (const QString product = ProductOboz(oboz); !product.isEmpty()) entries = {QString(), product};
        break;
    case 12:
        entries = {QString(), oboz + QStringLiteral("-ЛУ")};
        break;
    case 16:
        entries = {QString(),           QStringLiteral("Э"), QStringLiteral("О"), QStringLiteral("О1"),
                   QStringLiteral("А"), QStringLiteral("Б")};
        break;
    case 19:
        entries = {QString(), QStringLiteral("—")};
        for (int i = 1; i <= 10; ++i)
            entries << QString::number(i);
        editable = false;
        break;
    case 20:
        entries = {QString(), QStringLiteral("Все"), QStringLiteral("Зам."), QStringLiteral("Нов.")};
        editable = false;
        break;
    default:
        break;
    }
    row->setFlags(editable ? row->flags() | Qt::ItemIsEditable : row->flags() & ~Qt::ItemIsEditable);
    if (entries.isEmpty()) return;
    cboTitle->addItems(entries);
    cboTitle->show();
    cboTitle->setCurrentIndex(int(entries.indexOf(row->text(0))));
}

void frmMain::lvStamp_AfterLabelEdit(QTreeWidgetItem* row, const QString& newText) {
    const int number = lvStamp->indexOfTopLevelItem(row) + 1;
    row->setText(0, newText);
    stampBoldByKept(row);
    if (!bKrrMode) {
        if (number == 12) ObLUForeColor(QString(), newText);
        if (number == 13) {
            setRowColour(row, !SplitListCode(newText).code.isEmpty() ? windowText() : QColor(255, 0, 0));
            ObLUForeColor(newText, QString());
        }
        if (number == 19) {
            QTreeWidgetItem* sheet = stampRow(20);
            if (newText.isEmpty())
                sheet->setText(0, QString());
            else if (newText == u"—")
                sheet->setText(0, QStringLiteral("Нов."));
            else if (sheet->text(0) != u"Зам." && sheet->text(0) != u"Все")
                sheet->setText(0, QStringLiteral("Все"));
            stampBoldByKept(sheet);
            lvStamp->scrollToItem(sheet);
        }
    }
    lvStamp->scrollToItem(row);
    GetDocProps(bKrrMode ? Start::oAttDocKrr : Start::oAttDoc, row);
}

void frmMain::cboTitle_Click() {
    QTreeWidgetItem* row = lvStamp->currentItem();
    if (lvStamp->topLevelItemCount() == 0 || !row) return;
    const int number = lvStamp->indexOfTopLevelItem(row) + 1;
    const QString entry = cboTitle->currentText();
    if (number == kLetters)
        for (int p = 0; p < lvVars->topLevelItemCount(); ++p)
            setVarLiteral(lvVars->topLevelItem(p), QString());
    row->setText(0, entry);
    stampBoldByKept(row);
    if (bKrrMode) {
        setRowColour(row, windowText());
    } else {
        if (number == 12) {
            ObLUForeColor(QString(), entry);
            chkLU->setChecked(!entry.isEmpty());
        }
        if (number == 20) {
            QTreeWidgetItem* change = stampRow(19);
            if (entry.isEmpty())
                change->setText(0, QString());
            else if (entry == u"Нов.")
                change->setText(0, QStringLiteral("—"));
            else if (change->text(0) == u"—" || change->text(0).isEmpty())
                change->setText(0, QStringLiteral("1"));
            stampBoldByKept(change);
        }
    }
    lvStamp_AfterLabelEdit(row, entry);
}

void frmMain::chkLU_Click() {
    if (!fraStamp->isVisible()) return;
    QTreeWidgetItem* row = stampRow(12);
    QString text;
    if (chkLU->isChecked()) {
        if (!row->text(0).isEmpty()) return;
        text = stampRow(13)->text(0) + QStringLiteral("-ЛУ");
    }
    lvStamp->setCurrentItem(row);
    row->setText(0, text);
    ObLUForeColor(QString(), text);
    lvStamp_AfterLabelEdit(row, text);
}

// ---- The title page ----

void frmMain::GetTitProps(clsAttDoc& oDoc) {
    const auto text = [this](int r) { return lvTitlePage->topLevelItem(r)->text(0); };
    oDoc.TitAppr = text(0);
    oDoc.TitAgre = text(1);
    oDoc.TitHead = text(2);
    oDoc.TitReli = text(3);
    oDoc.let(clsAttDoc::TitYear, text(4));
}

void frmMain::lvTitlePage_AfterLabelEdit(QTreeWidgetItem* row, const QString& newText) {
    setBold(row, bKrrMode && row->data(0, RowRole::KeptKrr).toString() != newText);
    row->setText(0, newText);
    GetTitProps(Start::oAttDocKrr);
}
