// The card-set page and the reliability page's switch.
#include "ui/ControlArrayName.h"
#include "ui/Guarded.h"
#include "ui/frmSetts.h"

#include "core/Start.h"
#include "ui/frmSetts_keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

void frmSetts::buildKrr() {
    auto* page = new QGridLayout(fraKrr);
    page->setContentsMargins(4, 4, 4, 4);
    auto options = [this](std::array<QRadioButton*, 2>& opts, const char* name, const QString& key,
                          const QString& title, const QStringList& captions) {
        auto* frame = new QGroupBox(title, fraKrr);
        auto* fr = new QVBoxLayout(frame);
        fr->setContentsMargins(4, 2, 4, 2);
        for (int i = 0; i < 2; ++i) {
            opts[i] = new QRadioButton(captions[i], frame);
            opts[i]->setObjectName(controlArrayName(name, i));
            fr->addWidget(opts[i]);
            connectGuarded(opts[i], &QRadioButton::toggled, this, name, [this, key, i](bool on) {
                if (!on) return;
                if (key == u"KrrContOrientation") {
                    lblForm2->setEnabled(i == 1);
                    cboForm2->setEnabled(i == 1);
                }
                optionClick(key, i);
            });
        }
        return frame;
    };
    const QStringList orientation{QStringLiteral("Вертикальная"), QStringLiteral("Горизонтальная")};
    lblForm2 = new QLabel(QStringLiteral("Форма"), fraKrr);
    lblForm2->setObjectName(QStringLiteral("lblForm2"));
    cboForm2 = new QComboBox(fraKrr);
    cboForm2->setObjectName(QStringLiteral("cboForm2"));
    cboForm2->addItems({QStringLiteral("2"), QStringLiteral("2+")});
    page->addWidget(options(optKrrTitOrientation, "optKrrTitOrientation", QStringLiteral("KrrTitOrientation"),
                            QStringLiteral("Ориентация титульного листа"), orientation),
                    0, 0);
    QGroupBox* contents = options(optKrrContOrientation, "optKrrContOrientation", QStringLiteral("KrrContOrientation"),
                                  QStringLiteral("Ориентация листов содержания"), orientation);
    auto* form = new QHBoxLayout;
    lblForm2->setParent(contents);
    cboForm2->setParent(contents);
    form->addWidget(lblForm2);
    form->addWidget(cboForm2);
    form->addStretch();
    static_cast<QVBoxLayout*>(contents->layout())->addLayout(form);
    page->addWidget(contents, 0, 1);
    page->addWidget(options(optKrrTocKoliView, "optKrrTocKoliView", QStringLiteral("KrrTocKoliView"),
                            QStringLiteral("В графе \"Кол.\" содержания указывать:"),
                            {QStringLiteral("Диапазон листов формы КРР (рекомендуется)"),
                             QStringLiteral("Номер первого листа формы КРР")}),
                    1, 0, 1, 2);
    chkKrrNaimWithDocum = new QCheckBox(QStringLiteral("Указывать \"Документ\" в наименовании компонента"), fraKrr);
    chkKrrNaimWithDocum->setObjectName(QStringLiteral("chkKrrNaimWithDocum"));
    chkKrrReplaceEmptyWithDash = new QCheckBox(QStringLiteral("В поле без данных вставлять прочерк"), fraKrr);
    chkKrrReplaceEmptyWithDash->setObjectName(QStringLiteral("chkKrrReplaceEmptyWithDash"));
    page->addWidget(chkKrrNaimWithDocum, 2, 0, 1, 2);
    page->addWidget(chkKrrReplaceEmptyWithDash, 3, 0, 1, 2);
    page->setRowStretch(4, 1);

    connectGuarded(cboForm2, &QComboBox::currentIndexChanged, this, "cboForm2_Click", &frmSetts::cboForm2_Click);
    connectGuarded(chkKrrNaimWithDocum, &QCheckBox::toggled, this, "chkKrrNaimWithDocum_Click",
                   [this] { chkKrr_Click(QStringLiteral("KrrNaimWithDocum"), chkKrrNaimWithDocum); });
    connectGuarded(chkKrrReplaceEmptyWithDash, &QCheckBox::toggled, this, "chkKrrReplaceEmptyWithDash_Click",
                   [this] { chkKrr_Click(QStringLiteral("KrrReplaceEmptyWithDash"), chkKrrReplaceEmptyWithDash); });
}

void frmSetts::buildRel() {
    auto* page = new QVBoxLayout(fraRel);
    page->setContentsMargins(4, 4, 4, 4);
    chkRc = new QCheckBox(QStringLiteral("&Расчитывать надежность"), fraRel);
    chkRc->setObjectName(QStringLiteral("chkRc"));
    // Grey in the design, so that loading always changes it and its handler runs.
    chkRc->setCheckState(Qt::PartiallyChecked);
    page->addWidget(chkRc);
    auto* frame = new QGroupBox(QStringLiteral("&Интенсивность отказов элементов (редактировать по F2)"), fraRel);
    auto* fr = new QVBoxLayout(frame);
    fr->setContentsMargins(4, 2, 4, 2);
    lvFr = new QTreeWidget(frame);
    lvFr->setObjectName(QStringLiteral("lvFr"));
    lvFr->setRootIsDecorated(false);
    lvFr->setUniformRowHeights(true);
    lvFr->setAllColumnsShowFocus(true);
    lvFr->setColumnCount(2);
    lvFr->setHeaderLabels({QStringLiteral("x 10^-8  1/ч"), QStringLiteral("Наименование")});
    lvFr->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvFr->setColumnWidth(0, 90);
    lvFr->setColumnWidth(1, 360);
    lvFr->header()->setSectionsClickable(true);
    lvFr->header()->setSortIndicatorShown(true);
    lvFr->installEventFilter(this);
    fr->addWidget(lvFr);
    page->addWidget(frame, 1);
    cbFr = new QComboBox(fraRel);
    cbFr->setObjectName(QStringLiteral("cbFr"));
    cbFr->hide();

    connectGuarded(chkRc, &QCheckBox::stateChanged, this, "chkRc_Click", &frmSetts::chkRc_Click);
    connectGuarded(lvFr->header(), &QHeaderView::sectionClicked, this, "lvFr_ColumnClick", &frmSetts::lvFr_ColumnClick);
    connectGuarded(lvFr, &QTreeWidget::itemChanged, this, "lvFr_AfterLabelEdit",
                   [this](QTreeWidgetItem* row, int column) {
                       if (column == 0 && !rateEditing_) lvFr_AfterLabelEdit(row, row->text(0));
                   });
}

void frmSetts::cboForm2_Click() {
    if (bLoading) return;
    textPending(QStringLiteral("KrrContForm2"), cboForm2->currentText(), Start::KrrContForm2);
    ApplyButtonsUpdate();
}

void frmSetts::chkKrr_Click(const QString& key, QCheckBox* box) {
    if (bLoading) return;
    const bool stored = key == u"KrrNaimWithDocum" ? Start::KrrNaimWithDocum : Start::KrrReplaceEmptyWithDash;
    flagPending(key, box->isChecked(), stored);
    ApplyButtonsUpdate();
}

void frmSetts::chkRc_Click() {
    if (bLoading) {
        lvFr->setEnabled(Start::ReliabilityCalculate);
        lvFr->clearSelection();
        lvFr->setCurrentItem(nullptr);
        return;
    }
    flagPending(QStringLiteral("ReliabilityCalculate"), chkRc->checkState() == Qt::Checked,
                Start::ReliabilityCalculate);
    ApplyButtonsUpdate();
}
