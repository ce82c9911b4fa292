// The component list view and the load summary beside it.
#include "ui/Guarded.h"
#include "ui/frmMain.h"

#include "cards/WorkWithKR.h"
#include "core/GenerationSettings.h"
#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "import/Common_import.h"
#include "import/DesignSources.h"
#include "import/MadeNames.h"
#include "model/FixedNotes.h"
#include "model/clsComponentSCH.h"
#include "model/clsRefDes.h"
#include "platform/vb/VbString.h"
#include "ui/EditorLook.h"
#include "ui/NameColumn.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <exception>

namespace {

void markRed(QWidget* w) {
    QFont font = w->font();
    font.setBold(true);
    w->setFont(font);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Text, Qt::red);
    palette.setColor(QPalette::WindowText, Qt::red);
    w->setPalette(palette);
}

void markRed(QTreeWidgetItem* row) {
    for (int c = 0; c < row->columnCount(); ++c) {
        QFont font = row->font(c);
        font.setBold(true);
        row->setFont(c, font);
        row->setForeground(c, Qt::red);
    }
}

} // namespace

void frmMain::ListViewItemsClear() {
    lvComp->clear();
    rowsByKey_.clear();
    rowTexts_.clear();
    imgRefDes->clear();
    lblRefDes->clear();
    lblRefDes->setProperty("Tag", QString());
    for (QLineEdit* box : {txtTitle, txtType1, txtSType, txtValue, txtAddit, txtDocum, txtNote, txtSupp, txtCode})
        box->clear();
    for (int i = 1; i <= 5; ++i)
        txtRec[i]->clear();
    loadedCount_ = mountedCount_ = unmountedCount_ = 0;
    for (QLineEdit* box : {txtLoaded, txtMounted, txtUnMounted})
        box->setText(QStringLiteral("0"));
    lvLoaded->clear();
    loadedByLetters_.clear();
}

void frmMain::ControlsEnabled(bool bEnabled) {
    for (QWidget* w : {static_cast<QWidget*>(tbMain), static_cast<QWidget*>(fraAttr), static_cast<QWidget*>(fraVars),
                       static_cast<QWidget*>(fraRec), static_cast<QWidget*>(fraLoaded), picViewList,
                       static_cast<QWidget*>(txtNotes)})
        w->setEnabled(bEnabled);
    lvComp->setUpdatesEnabled(bEnabled);
    lvComp->setVisible(bEnabled);
}

void frmMain::FillingListView(int nDataType, const QString& sVN, int /*iVN*/) {
    guarded([&] {
        panelText(QStringLiteral("sel"), QStringLiteral("Выделено 0"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QCoreApplication::processEvents();
        setUpdatesEnabled(false);
    });
    guarded([&] {
        ListViewItemsClear();
        // The rows' mounted test reads the section flags, so they are worked out before the rows;
        // the marks of the rows follow once the rows are made (below).
        CompItemsToConstOrVariSections();
    });
    const bool wasVisible = lvComp->isVisible();
    guarded([&] {
        if (wasVisible) lvComp->hide();
        lvComp->setSortingEnabled(false);
        lvComp->setColumnWidth(CompColumn::FuncGroup, API::TwipsToPixelsX(kCompColumns[CompColumn::FuncGroup].width));
    });
    if (!Start::bBusy) guarded([&] { ControlsEnabled(false); });
    leftOut_.clear();
    filling_ = true;
    const auto& list = Common::arrComponents;
    rowsByKey_.reserve(qsizetype(list.size()));
    pendingRows_.reserve(qsizetype(list.size()));
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& comp = list[i];
        if (!comp) continue;
        bool admitted = false;
        guarded([&] {
            if (nDataType == 0) admitted = comp->IncludeByTitle();
            if (nDataType == 1) admitted = comp->IncludeByTitle() || chkExclude->isChecked();
            if (nDataType == 2) admitted = comp->IncludeByTitle() && vb::Like(comp->aNote(), Start::VarNumPattern(sVN));
        });
        if (admitted) guarded([&] { ListViewItemAdd(*comp, int(i), sVN); });
        Progress::YieldToEvents();
    }
    filling_ = false;
    // Marked before they join the list, where every change of a row would be reported.
    guarded([&] { CompItemsToConstOrVariSections(); });
    guarded([&] {
        lvComp->addTopLevelItems(pendingRows_);
        pendingRows_.clear();
        for (const LoadedRow& loaded : std::as_const(loadedByLetters_))
            showLoaded(loaded);
        lvLoaded->addTopLevelItems(pendingLoaded_);
        pendingLoaded_.clear();
        showCounters();
    });
    if (!leftOut_.isEmpty()) guarded([&] { Start::ShowError(leftOut_.join(vb::vbCrLf)); });
    guarded([&] {
        lvComp->setSortingEnabled(true);
        lvComp->setSelectionMode(QAbstractItemView::SingleSelection);
        if (lvComp->topLevelItemCount() > 0) {
            QTreeWidgetItem* first = lvComp->topLevelItem(0);
            // A new current row shows itself in the editor through its change signal; only a
            // row that was current already, or a list that is silent, is shown here.
            const bool reported = lvComp->currentItem() != first && !lvComp->signalsBlocked();
            lvComp->setCurrentItem(first);
            first->setSelected(true);
            if (!reported) lvComp_ItemClick(first);
        }
        lvComp->setSelectionMode(QAbstractItemView::ExtendedSelection);
    });
    if (!Start::bBusy) guarded([&] { ControlsEnabled(true); });
    guarded([&] { OccuToCompare(); });
    guarded([&] {
        if (wasVisible) lvComp->show();
        setUpdatesEnabled(true);
        // The notes' width follows the rows' texts.
        NameColumn::shareWithNotes(lvComp);
        QApplication::restoreOverrideCursor();
    });
}

void frmMain::ListViewItemAdd(clsComponentSCH& oComp, int nIndex, const QString& sVN) {
    QString note = oComp.NoteForListView(sVN);
    // A component with variants of its own keeps them: re-encoding would give every variant the
    // base texts and drop the others, so only a component in every variant is spread over them.
    const bool plainNote = oComp.arrVarNums(Common::arrComponents).first().isEmpty();
    if (const QString fixed = FixedNotes::Of(note); !fixed.isEmpty() && plainNote) {
        if (note == fixed) oComp.aNote(fixed);
        AttribsVarNumsUpdate(nIndex);
        note = oComp.NoteForListView(sVN);
    }
    const QString funcGroup = oComp.FuncGroupNumber();
    QString variant = sVN;
    QString naimWithoutDocum;
    const QString naim = oComp.NaimForListView(sVN, naimWithoutDocum, ValueNotation::FromRecord());
    const bool checked = oComp.ComponentChecked(Common::arrComponents, sVN);
    const bool mounted = oComp.CompToSP(Common::arrComponents, variant);
    const QString cardForm = WorkWithKR::KrrFormByType(Start::arrProperties, naim);
    const bool included =
        oComp.IncludeByTitle() && (!DesignSources::Current().sheetFiles || IncludeByTitleChain(oComp.CompID()));
    const QString imageKey = Common::RefDesIconKey(Common::ilRefDesIcons, oComp.RefDes, included);
    QString text = oComp.RefDes;
    if (!oComp.StringRefDes.isEmpty())
        text = Start::oRefDes.SingleToGroup(oComp.StringRefDes, Start::RefDesDelim, QStringLiteral("•"));

    // A component without an identity (an Excel list's) gets a row without a key.
    const QString key = oComp.ItemKey();
    if (!key.isEmpty() && rowsByKey_.contains(key)) {
        // The key is taken: the component gets no row, and the filling says so once at its end.
        if (rowTexts_.isEmpty()) {
            for (const QTreeWidgetItem* other : std::as_const(pendingRows_))
                rowTexts_.insert(other->text(CompColumn::RefDes));
            for (int i = 0; i < lvComp->topLevelItemCount(); ++i)
                rowTexts_.insert(lvComp->topLevelItem(i)->text(CompColumn::RefDes));
        }
        const bool sameDesignator = rowTexts_.contains(text);
        leftOut_ << (sameDesignator ? QStringLiteral("Позиционное обозначение \"") + text +
                                          QStringLiteral("\" назначено более чем одному компоненту")
                                    : QStringLiteral("Компонент \"") + text +
                                          QStringLiteral("\" не добавлен в список: его ключ ") + key +
                                          QStringLiteral(" уже занят"));
        return;
    }
    // The row is filled before it joins the list (a row in the list reports every change), its
    // last column first, so that all its cells are made at once.
    auto* row = new ListRow;
    if (!key.isEmpty()) rowsByKey_.insert(key, row);
    if (!rowTexts_.isEmpty()) rowTexts_.insert(text);
    row->setText(CompColumn::Sort, oComp.RefDesForSort);
    row->setText(CompColumn::RefDes, text);
    row->setIcon(CompColumn::RefDes, refDesIcon(imageKey));
    row->setData(0, RowRole::Key, key);
    // A name the load made is a proposal: weak (a list's red, set after, wins), saying which field gave its type.
    if (oComp.TitleMade) {
        row->setForeground(CompColumn::Naim, EditorLook::inkColour(EditorLook::Ink::Weak));
        row->setToolTip(CompColumn::Naim, MadeNames::TypeSource(oComp));
    }
    if (DesignSources::Current().list && (oComp.LoadTitle().isEmpty() || oComp.aDocum().isEmpty()))
        for (int c = 0; c < lvComp->columnCount(); ++c)
            row->setForeground(c, Qt::red);
    row->setData(0, RowRole::Tag, QString::number(nIndex));
    row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    row->setToolTip(0, cardForm);
    row->setText(CompColumn::FuncGroup, funcGroup);
    row->setTextAlignment(CompColumn::FuncGroup, kCompColumns[CompColumn::FuncGroup].alignment | Qt::AlignVCenter);
    row->setText(CompColumn::Naim, oComp.ThisFuncGroup ? QStringLiteral("     ") + naim : naim);
    row->setText(CompColumn::Quantity, oComp.StringRefDes.isEmpty()
                                           ? QStringLiteral("1")
                                           : QString::number(oComp.StringRefDes.count(u',') + 1));
    row->setTextAlignment(CompColumn::Quantity, kCompColumns[CompColumn::Quantity].alignment | Qt::AlignVCenter);
    row->setText(CompColumn::Note, note);
    row->setText(CompColumn::Supp, oComp.SuppForListView(sVN));
    row->setText(CompColumn::Code, oComp.CodeForListView(sVN));
    variant = sVN;
    if (oComp.CompToVP(Common::arrComponents, variant)) {
        QString section;
        if (Start::oPCADMSEDB) Start::oPCADMSEDB->NameFromNaim(oComp.TitleVarNum(sVN), section);
        row->setText(CompColumn::SectVP, section.isEmpty() ? QStringLiteral("Прочие изделия") : section);
    }
    row->setText(CompColumn::Card, cardForm);
    if (filling_)
        pendingRows_.append(row);
    else
        lvComp->addTopLevelItem(row);

    if (!funcGroup.isEmpty() && lvComp->columnWidth(CompColumn::FuncGroup) < 1)
        lvComp->setColumnWidth(CompColumn::FuncGroup, API::TwipsToPixelsX(kFuncGroupOpenWidth));
    loadSummaryAdd(text, included, mounted);
}

void frmMain::loadSummaryAdd(const QString& sRefDesText, bool bIncluded, bool bMounted) {
    const QString letters = Start::oRefDes.Char(sRefDesText);
    // Rows are told apart by their whole letters: V and VD are two rows.
    LoadedRow& loaded = loadedByLetters_[letters];
    if (!loaded.row) {
        loaded.row = new QTreeWidgetItem({letters});
        if (filling_)
            pendingLoaded_.append(loaded.row);
        else
            lvLoaded->addTopLevelItem(loaded.row);
        loaded.row->setData(0, RowRole::Key, letters);
        loaded.row->setIcon(0, refDesIcon(Common::RefDesIconKey(Common::ilRefDesIcons, sRefDesText, bIncluded)));
        for (int c = 1; c < 4; ++c)
            loaded.row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    ++loaded.all;
    if (bMounted)
        ++loaded.mounted;
    else
        ++loaded.unmounted;
    ++loadedCount_;
    if (bMounted)
        ++mountedCount_;
    else
        ++unmountedCount_;
    if (!filling_) {
        showLoaded(loaded);
        showCounters();
    }
}

// A count of none shows as a blank.
void frmMain::showLoaded(const LoadedRow& loaded) {
    const auto count = [](int n) { return n > 0 ? QString::number(n) : QStringLiteral(" "); };
    loaded.row->setText(1, count(loaded.all));
    loaded.row->setText(2, count(loaded.mounted));
    loaded.row->setText(3, count(loaded.unmounted));
    if (loaded.unmounted > 0) markRed(loaded.row);
}

void frmMain::showCounters() {
    txtLoaded->setText(QString::number(loadedCount_));
    txtMounted->setText(QString::number(mountedCount_));
    txtUnMounted->setText(QString::number(unmountedCount_));
    if (unmountedCount_ > 0) {
        markRed(txtUnMounted);
        markRed(lblUnmuonted);
    }
}

bool frmMain::IncludeByTitleChain(int nIndex) const {
    const auto& list = Common::arrComponents;
    if (nIndex < 0 || size_t(nIndex) >= list.size() || !list[nIndex]) return true;
    int parent = list[nIndex]->ParentIndex;
    // A parent chain that loops back would never end; every record is visited at most once.
    for (size_t steps = 0; parent >= 0 && steps < list.size(); ++steps) {
        if (size_t(parent) >= list.size() || !list[parent]) return true;
        if (!list[parent]->IncludeByTitle()) return false;
        parent = list[parent]->ParentIndex;
    }
    return true;
}

void frmMain::ListViewCompRefresh() {
    if (lvComp->topLevelItemCount() == 0) return;
    int nDataType = 1;
    QString sVN;
    int iVN = 0;
    if (chkVars->isChecked()) {
        nDataType = chkSelection->isChecked() ? 0 : 2;
        if (nDataType == 2) {
            if (QTreeWidgetItem* variant = lvVars->currentItem()) {
                sVN = variant->text(0);
                iVN = lvVars->indexOfTopLevelItem(variant) + 1;
            }
        }
    }
    QTreeWidgetItem* selected = lvComp->currentItem();
    const int selectedIndex = selected && selected->isSelected() ? lvComp->indexOfTopLevelItem(selected) : -1;
    QTreeWidgetItem* top = lvComp->itemAt(0, 0);
    const int topIndex = top ? lvComp->indexOfTopLevelItem(top) : -1;

    FillingListView(nDataType, sVN, iVN);

    const int count = lvComp->topLevelItemCount();
    if (count == 0) return;
    guarded([&] {
        lvComp->clearSelection();
        lvComp->scrollToItem(lvComp->topLevelItem(count - 1));
        if (topIndex >= 0 && topIndex < count)
            lvComp->scrollToItem(lvComp->topLevelItem(topIndex), QAbstractItemView::PositionAtTop);
        if (selectedIndex >= 0 && selectedIndex < count) {
            lvComp->setCurrentItem(lvComp->topLevelItem(selectedIndex));
            lvComp->topLevelItem(selectedIndex)->setSelected(true);
        }
    });
    guarded([&] {
        QTreeWidgetItem* row =
            selectedIndex >= 0 && selectedIndex < count ? lvComp->topLevelItem(selectedIndex) : lvComp->topLevelItem(0);
        lvComp_ItemClick(row);
    });
}

void frmMain::ShowSheetOrZone() {
    if (Start::TypeComponentLocation == u"0") lblLocation->setText(QStringLiteral("Лист:"));
    if (Start::TypeComponentLocation == u"1") lblLocation->setText(QStringLiteral("Зона:"));
    if (Start::bBusy) return;
    if (lvComp->topLevelItemCount() > 0 && lvComp->currentItem()) lvComp_ItemClick(lvComp->currentItem());
}
