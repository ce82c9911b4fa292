// The specification page: the document kinds of the section "Документация" with their "&Все" box,
// the qualifying symbols of compound designators and the specification boxes.
#include "ui/ControlArrayName.h"
#include "ui/Guarded.h"
#include "ui/frmSetts.h"

#include "core/Start.h"
#include "ui/frmSetts_keys.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// Builds the specification page and compares its state with the stored settings on each edit. The
// texts below are both what the list shows and what is kept for a ticked row, so a changed wording
// no longer equals the stored one. A tick in the list runs SpTDocSelectionCheck, which sets the
// "all" box and rebuilds pendingSpTDoc; a change of the "all" box runs chkSpAll_Click, which sets
// the rows and then calls the same check. The two call each other through signals, and bLoading
// together with unchanged states ends the loop.
const char16_t* const kDocKinds[] = {
    u"Сборочный чертеж  СБ",
    u"Схема электрическая  принципиальная  Э3",
    u"Перечень элементов  ПЭ3",
    u"Схема электрическая  соединений  Э4",
    u"Перечень элементов  ПЭ4",
    u"Ведомость покупных  изделий  ВП",
    u"Ведомость файлов  ВФ",
    u"Ведомость документов  на носителях данных  ВН",
    u"Плата печатная.  Удостоверяющий лист  1М-УД",
    u"Плата печатная  многослойная.  Удостоверяющий лист  СБ1М-УД",
};

} // namespace

void frmSetts::buildSP() {
    auto* page = new QGridLayout(fraSP);
    page->setContentsMargins(4, 4, 4, 4);
    page->setVerticalSpacing(2);

    auto* kinds = new QGroupBox(QStringLiteral("Виды документов, вставляемых в раздел \"Документация\""), fraSP);
    kinds->setObjectName(QStringLiteral("fraSpTDoc"));
    auto* kd = new QVBoxLayout(kinds);
    kd->setContentsMargins(4, 2, 4, 2);
    kd->setSpacing(1);
    chkSpAll = new QCheckBox(QStringLiteral("&Все"), kinds);
    chkSpAll->setObjectName(QStringLiteral("chkSpAll"));
    lstSpTDoc = new QListWidget(kinds);
    lstSpTDoc->setObjectName(QStringLiteral("lstSpTDoc"));
    for (const char16_t* kind : kDocKinds) {
        auto* item = new QListWidgetItem(QString::fromUtf16(kind), lstSpTDoc);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a tick box only for an item that has a check state, so the flag alone would not
        // show one.
        item->setCheckState(Qt::Unchecked);
    }
    kd->addWidget(chkSpAll);
    kd->addWidget(lstSpTDoc);
    lstSpTDoc->setFixedHeight(92);
    page->addWidget(kinds, 0, 0);

    auto* symbols =
        new QGroupBox(QStringLiteral("Квалифицирущий символ в составном обозначении перед обозначением"), fraSP);
    auto* sy = new QHBoxLayout(symbols);
    sy->setContentsMargins(4, 2, 4, 2);
    const char16_t* labels[] = {u"элемента:", u"функциональной группы:", u"устройства:"};
    // Counts down so that the fields read device, functional group, element from left to right,
    // while index 0 remains the element, as txtQualSymb_Change expects.
    for (int i = 2; i >= 0; --i) {
        auto* label = new QLabel(QString::fromUtf16(labels[i]), symbols);
        txtQualSymb[i] = new QLineEdit(symbols);
        txtQualSymb[i]->setObjectName(controlArrayName("txtQualSymb", i));
        txtQualSymb[i]->setAlignment(Qt::AlignCenter);
        txtQualSymb[i]->setFixedWidth(32);
        label->setBuddy(txtQualSymb[i]);
        sy->addWidget(label);
        sy->addWidget(txtQualSymb[i]);
        sy->addSpacing(6);
        connectGuarded(txtQualSymb[i], &QLineEdit::textChanged, this, "txtQualSymb_Change",
                       [this, i] { txtQualSymb_Change(i); });
    }
    sy->addStretch();
    page->addWidget(symbols, 1, 0);

    auto* boxes = new QVBoxLayout;
    boxes->setSpacing(0);
    struct Box {
        int index;
        const char16_t* caption;
        const char16_t* tip;
    };
    // The order here is the order on the page; the index is the place in chkSp and in the settings
    // table. The two differ, as box 5 stands before boxes 4 and 3.
    const Box list[] = {
        {0, u"Группировать записи однотипных элементов",
         u"При снятой галке каждый компонент записывается полным наименованием"},
        {1, u"Разносить по строкам записи элементов (в графе \"Наименование\")",
         u"При снятой галке наименование каждой позиции помещается в одну строку"},
        {2, u"Разносить по строкам БЦО (в графе \"Примечание\")",
         u"При снятой галке все БЦО одной позиции помещаются в графу \"Примечание\" одной строкой"},
        {5, u"Размещать составные БЦО по одному на строке (в графе \"Примечание\")",
         u"Группировать БЦО включающие обозначение ФГ и элемента"},
        {4, u"Запись одиночного элемента отделять пустыми строками", u""},
        {3, u"Вс&тавлять значение атрибута 'Примечание' в спецификацию", u""},
    };
    for (const Box& b : list) {
        auto* box = new QCheckBox(QString::fromUtf16(b.caption), fraSP);
        box->setObjectName(controlArrayName("chkSp", b.index));
        box->setToolTip(QString::fromUtf16(b.tip));
        chkSp[b.index] = box;
        boxes->addWidget(box);
        // The lambda outlives both the loop and the local array, so it takes a copy of the index
        // and not the reference b.
        const int index = b.index;
        connectGuarded(box, &QCheckBox::toggled, this, "chkSp_Click", [this, index] { chkSp_Click(index); });
    }
    chkSp[4]->setEnabled(false);
    page->addLayout(boxes, 2, 0);
    page->setRowStretch(3, 1);

    connectGuarded(lstSpTDoc, &QListWidget::itemChanged, this, "lstSpTDoc_ItemCheck", [this] {
        if (!bLoading) SpTDocSelectionCheck();
    });
    // This signal also fires when code sets the state. Ticking one row of ten makes
    // SpTDocSelectionCheck set the partial state, which calls chkSpAll_Click; that leaves the rows
    // alone and runs the check again, and the second time the state is unchanged, so no further
    // signal follows.
    connectGuarded(chkSpAll, &QCheckBox::stateChanged, this, "chkSpAll_Click", &frmSetts::chkSpAll_Click);
}

void frmSetts::SpTDocSelectionCheck() {
    bool ticked = false;
    bool unticked = false;
    for (int i = 0; i < lstSpTDoc->count(); ++i)
        (lstSpTDoc->item(i)->checkState() == Qt::Checked ? ticked : unticked) = true;
    QPalette palette = chkSpAll->palette();
    // Mixed rows give the partial state and the disabled text colour, although the box stays
    // enabled. An empty list sets neither flag and leaves the box as it was.
    if (ticked && unticked) {
        chkSpAll->setCheckState(Qt::PartiallyChecked);
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Disabled, QPalette::WindowText));
    } else if (ticked || unticked) {
        chkSpAll->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Active, QPalette::WindowText));
    }
    chkSpAll->setPalette(palette);
    // Each row keeps its own slot and an unticked row leaves its slot empty: with only rows 1 and
    // 2 ticked, slots 1 and 2 hold their texts. The stored list sets the size, so it must have at
    // least one slot per row.
    pendingSpTDoc = QStringList(int(Start::SpTDocForSectDocumentation.size()), QString());
    for (int i = 0; i < lstSpTDoc->count(); ++i)
        if (lstSpTDoc->item(i)->checkState() == Qt::Checked) pendingSpTDoc[i] = lstSpTDoc->item(i)->text();
    bool differs = false;
    for (int i = 0; i < pendingSpTDoc.size(); ++i)
        differs = differs || pendingSpTDoc[i] != Start::SpTDocForSectDocumentation[i];
    setFlag(QStringLiteral("SpTDoc"), differs);
    ApplyButtonsUpdate();
}

// Setting the partial state makes Qt switch the box to three states by itself, so that is undone
// here as soon as the box is fully ticked or unticked. A click on the partial box moves it to
// ticked, and all rows follow.
void frmSetts::chkSpAll_Click() {
    const Qt::CheckState state = chkSpAll->checkState();
    // The user's click only ticks or unticks; the grey comes from the list alone.
    if (state != Qt::PartiallyChecked) chkSpAll->setTristate(false);
    // While the flag is raised, the rows change without a check for each one; a single check
    // follows below. The old value is put back, not false, so a call made during loading does not
    // end the loading state.
    const bool wasLoading = bLoading;
    bLoading = true;
    if (state != Qt::PartiallyChecked)
        for (int i = 0; i < lstSpTDoc->count(); ++i)
            lstSpTDoc->item(i)->setCheckState(state);
    bLoading = wasLoading;
    SpTDocSelectionCheck();
    if (lstSpTDoc->count() > 0) lstSpTDoc->setCurrentRow(0);
}

// The index is not needed, because all three fields are compared each time. Spaces around a symbol
// do not count as a change.
void frmSetts::txtQualSymb_Change(int) {
    if (bLoading) return;
    // The one flag of the three symbols stays raised while any box differs from its stored symbol.
    const std::array<const QString*, 3> stored{&Start::QualSymbOfComponent, &Start::QualSymbOfFunctionalGroup,
                                               &Start::QualSymbOfDevice};
    bool differs = false;
    for (int i = 0; i < 3; ++i)
        differs = differs || txtQualSymb[i]->text().trimmed() != *stored[i];
    setFlag(QStringLiteral("QualSymb"), differs);
    ApplyButtonsUpdate();
}

// An index above 5 is dropped before either array is read.
void frmSetts::chkSp_Click(int index) {
    if (bLoading || index > 5) return;
    const SettsKeys::FlagKey& setting = SettsKeys::chkSp()[index];
    flagPending(QString::fromLatin1(setting.key), chkSp[index]->isChecked(), *setting.field);
    ApplyButtonsUpdate();
}
