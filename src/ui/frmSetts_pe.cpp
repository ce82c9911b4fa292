// The list-of-elements page and the one click handler of the 31 document boxes spread over three
// pages, with the combos of the delimiter, the empty rows, the font and the sheet count.
#include "ui/ControlArrayName.h"
#include "ui/Guarded.h"
#include "ui/frmSetts.h"

#include "core/Start.h"
#include "ui/frmSetts_keys.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the element-list page and turns edits, including those of some controls buildPE does not
// create, into pending changes. Most handlers stop if bLoading is set, pass the new value and its
// stored counterpart in Start to a pending helper, and finish with ApplyButtonsUpdate. chkPe_Click
// also switches the controls that depend on the box just changed. PeGroupingControlsEnable and
// LocationControlsEnable hold the dependencies that need more than one box; they receive the state
// of the master box and read the second box themselves.
void frmSetts::buildPE() {
    auto* page = new QVBoxLayout(fraPE);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(2);
    page->addWidget(peBox(19, QStringLiteral("Группировать элементы"), fraPE,
                          QStringLiteral("Объединять записи элементов в группы под общими заголовками")));
    page->addWidget(peBox(0, QStringLiteral("Элементы, одинаковые в смежных строках, записывать одной строкой"), fraPE,
                          QStringLiteral("Приводить записи позиционных обозначений к виду \"с троеточием\"")));
    auto* delim = new QHBoxLayout;
    lblRefDesDelim = new QLabel(QStringLiteral("Разделитель позиционных обозначений:"), fraPE);
    cboRefDesDelim = new QComboBox(fraPE);
    cboRefDesDelim->setObjectName(QStringLiteral("cboRefDesDelim"));
    cboRefDesDelim->addItems({QStringLiteral("-"), QStringLiteral("—"), QStringLiteral("...")});
    delim->addSpacing(20);
    delim->addWidget(lblRefDesDelim);
    delim->addWidget(cboRefDesDelim);
    delim->addStretch();
    page->addLayout(delim);
    const char16_t* rowLabels[] = {u"Количество незаполненных строк после группы элементов:",
                                   u"Количество незаполненных строк после одного элемента:"};
    for (int i = 0; i < 2; ++i) {
        auto* row = new QHBoxLayout;
        lblPeRowsAfter[i] = new QLabel(QString::fromUtf16(rowLabels[i]), fraPE);
        cboPeRowsAfter[i] = new QComboBox(fraPE);
        cboPeRowsAfter[i]->setObjectName(controlArrayName("cboPeRowsAfter", i));
        cboPeRowsAfter[i]->addItem(QStringLiteral("По умолчанию"));
        for (int n = 1; n <= 7; ++n)
            cboPeRowsAfter[i]->addItem(QString::number(n));
        row->addWidget(lblPeRowsAfter[i]);
        row->addWidget(cboPeRowsAfter[i]);
        row->addStretch();
        page->addLayout(row);
        // Connected after the items are added: the first addItem moves the current index from -1
        // to 0, which would otherwise call the handler during construction. The index is captured
        // by value because the loop variable is gone when the signal arrives.
        connectGuarded(cboPeRowsAfter[i], &QComboBox::currentIndexChanged, this, "cboPeRowsAfter_Click",
                       [this, i] { cboPeRowsAfter_Click(i); });
    }
    // This box is neither laid out nor shown, but it has to exist, because chkPe_Click enables or
    // clears chkPe[7] whenever box 0 changes.
    QCheckBox* hidden = peBox(7, QStringLiteral("Сборочные единицы и детали не группировать"), fraPE,
                              QStringLiteral("Располагать подзаголовки групп в алфавитном порядке"));
    hidden->hide();
    page->addWidget(peBox(1, QStringLiteral("Создавать перечень элементов с графой \"Зона\""), fraPE));

    fraLocation = new QGroupBox(fraPE);
    fraLocation->setObjectName(QStringLiteral("fraLocation"));
    auto* loc = new QVBoxLayout(fraLocation);
    loc->setContentsMargins(4, 2, 4, 2);
    loc->setSpacing(0);
    loc->addWidget(peBox(18, QStringLiteral("Выводить информацию о местонахождении компонента на схеме"), fraLocation));
    auto* kinds = new QHBoxLayout;
    const char16_t* places[] = {u"Номер листа (AD и DX)", u"Обозначение зоны (AD)"};
    for (int i = 0; i < 2; ++i) {
        optTypeCompLoc[i] = new QRadioButton(QString::fromUtf16(places[i]), fraLocation);
        optTypeCompLoc[i]->setObjectName(controlArrayName("optTypeCompLoc", i));
        kinds->addWidget(optTypeCompLoc[i]);
        // The signal fires for the button going off as well as for the one going on. Switching
        // from 0 to 1 gives two signals, and only the one from button 1 reaches optionClick.
        connectGuarded(optTypeCompLoc[i], &QRadioButton::toggled, this, "optTypeCompLoc_Click", [this, i](bool on) {
            if (on) optionClick(QStringLiteral("TypeComponentLocation"), i);
        });
    }
    kinds->addStretch();
    loc->addLayout(kinds);
    page->addWidget(fraLocation);

    auto* func = new QGroupBox(
        QStringLiteral("Заголовки устройств, не имеющих самостоятельных схем, и функциональных групп"), fraPE);
    auto* fn = new QHBoxLayout(func);
    fn->setContentsMargins(4, 2, 4, 2);
    fontStyleBoxes(23, func, fn);
    picFuncAlign = alignPicker(func, "optFuncAlign", QStringLiteral("FuncAlign"), optFuncAlign, grpFuncAlign_);
    fn->addWidget(picFuncAlign);
    fn->addWidget(peBox(26, QStringLiteral("Номер не подчеркивать"), func));
    fn->addStretch();
    page->addWidget(func);
    page->addStretch();

    connectGuarded(cboRefDesDelim, &QComboBox::currentIndexChanged, this, "cboRefDesDelim_Click",
                   &frmSetts::cboRefDesDelim_Click);
}

// The index selects both the box and its entry in the SettsKeys table, so the two must keep the
// same numbering. The buttons are refreshed last, after the dependent controls have been switched.
void frmSetts::chkPe_Click(int index) {
    if (bLoading) return;
    const SettsKeys::FlagKey& setting = SettsKeys::chkPe()[index];
    const bool value = chkPe[index]->checkState() == Qt::Checked;
    flagPending(QString::fromLatin1(setting.key), value, *setting.field);
    switch (index) {
    // Box 7 cannot stay ticked while box 0 is off: it is disabled and cleared. Ticking box 0 again
    // enables box 7 but leaves it unticked.
    case 0:
        chkPe[7]->setEnabled(value);
        if (!value && chkPe[7]->isChecked()) chkPe[7]->setChecked(false);
        break;
    case 1:
        LocationControlsEnable(value);
        break;
    case 4:
        cboLRSheets->setEnabled(value);
        backColour(cboLRSheets, value);
        chkPe[3]->setEnabled(value);
        break;
    case 11:
        LabelFontNameFont();
        break;
    case 12:
        chkPe[12]->setText(value ? QStringLiteral("&C1,  C2") : QStringLiteral("&C1,C2"));
        break;
    case 16:
        // Ticking runs the path box's change handler at once, without waiting for an edit.
        // Unticking clears only the picture; the path text stays.
        if (value)
            txtLogoPath_Change();
        else
            imgLogo->clear();
        txtLogoPath->setEnabled(value);
        backColour(txtLogoPath, value);
        cmdLogoPath->setEnabled(value);
        break;
    case 18:
        // Box 1 is the master here, so its state is passed; LocationControlsEnable reads box 18
        // itself.
        LocationControlsEnable(chkPe[1]->isChecked());
        break;
    case 19:
        PeGroupingControlsEnable(value);
        break;
    case 25:
        chkPe[26]->setEnabled(value);
        break;
    default:
        break;
    }
    ApplyButtonsUpdate();
}

// The delimiter needs three things at once: grouping on, box 0 ticked and Start::bKvem false. With
// grouping on and box 0 unticked, the delimiter is off while the combo for rows after a group is
// on. The combo for rows after a single element does not depend on grouping and is left alone.
void frmSetts::PeGroupingControlsEnable(bool bEnabled) {
    chkPe[0]->setEnabled(bEnabled);
    const bool delim = chkPe[0]->isChecked() && bEnabled && !Start::bKvem;
    cboRefDesDelim->setEnabled(delim);
    lblRefDesDelim->setEnabled(delim);
    lblPeRowsAfter[0]->setEnabled(bEnabled);
    cboPeRowsAfter[0]->setEnabled(bEnabled);
}

// The radio buttons need a state of their own besides that of the frame: with box 1 ticked and box
// 18 unticked, the frame is enabled so that box 18 can be ticked, but both buttons stay off.
void frmSetts::LocationControlsEnable(bool bEnabled) {
    fraLocation->setEnabled(bEnabled);
    chkPe[18]->setEnabled(bEnabled);
    const bool kinds = chkPe[18]->isChecked() && bEnabled;
    for (QRadioButton* opt : optTypeCompLoc)
        opt->setEnabled(kinds);
}

void frmSetts::cboRefDesDelim_Click() {
    if (bLoading) return;
    textPending(QStringLiteral("RefDesDelim"), cboRefDesDelim->currentText(), Start::RefDesDelim);
    ApplyButtonsUpdate();
}

void frmSetts::cboPeRowsAfter_Click(int index) {
    if (bLoading) return;
    // The position in the combo is the row count: the default entry at 0 gives "0" and the entry
    // "3", at position 3, gives "3". Another entry put before the numbers would shift every stored
    // value.
    const QString value = QString::number(cboPeRowsAfter[index]->currentIndex());
    if (index == 0)
        textPending(QStringLiteral("PERowsAfterGroup"), value, Start::PERowsAfterGroup);
    else
        textPending(QStringLiteral("PERowsAfterElem"), value, Start::PERowsAfterElem);
    ApplyButtonsUpdate();
}

// The sample label and the tooltip are updated before the bLoading test, so they match the font
// even while the window is being filled; only the pending change is skipped then.
void frmSetts::cboFonts_Click() {
    LabelFontNameFont();
    cboFonts->setToolTip(cboFonts->currentText());
    if (bLoading) return;
    textPending(QStringLiteral("ExcelFontName"), cboFonts->currentText(), Start::ExcelFontName);
    ApplyButtonsUpdate();
}

// Starts from the label's present font, so a family absent from the size table keeps the last
// size: going from GOST type A to an unlisted font leaves 14 points.
void frmSetts::LabelFontNameFont() {
    const QString name = cboFonts->currentText();
    QFont font = lblFontName->font();
    font.setFamily(name);
    const QHash<QString, int> sizes{{QStringLiteral("Arial"), 12},
                                    {QStringLiteral("Calibri"), 13},
                                    {QStringLiteral("GOST type A"), 14},
                                    {QStringLiteral("Arial Narrow"), 12}};
    if (sizes.contains(name)) font.setPointSize(sizes.value(name));
    font.setItalic(chkPe[11]->isChecked());
    lblFontName->setFont(font);
}

void frmSetts::cboLRSheets_Click() {
    if (bLoading) return;
    const int value = cboLRSheets->currentIndex();
    setPending(QStringLiteral("AddLRIfSheetsCountGreateThan"), QString::number(value),
               value != Start::AddLRIfSheetsCountGreateThan);
    ApplyButtonsUpdate();
}
