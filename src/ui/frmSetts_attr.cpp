// The attributes page: the drop-down value lists per designator letter, the user names of the
// nine attributes, what an update does to the name attribute, and the record structure.
#include "ui/ControlArrayName.h"
#include "ui/Guarded.h"
#include "ui/frmSetts.h"

#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "import/Common_import.h"
#include "platform/vb/VbString.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const char16_t* const kAttrCaptions[] = {u"Название", u"Подтип",     u"Номинал",   u"Пред. откл.", u"Доб. инф.",
                                         u"Документ", u"Примечание", u"Поставщик", u"Код продукц."};
// The columns of the other standards' letter codes, as the attribute list shows them.
const char16_t* const kForeignCaptions[] = {u"Виды", u"Коды ЕСКД"};
const char* const kForeignColumns[] = {"TIT", "ESKD"};
const QString kForeignTable = QStringLiteral("FOREIGNCHARS");

const char16_t* const kNameLabels[] = {u"На&звание:", u"По&дтип:",     u"Доб. ин&ф.:",
                                       u"До&кумент:", u"Приме&чание:", u"Наим&енование:",
                                       u"Т&ип:",      u"Постав&щик:",  u"Код продукции:"};

} // namespace

void frmSetts::buildAttr() {
    auto* page = new QGridLayout(fraAttr);
    page->setContentsMargins(4, 4, 4, 4);
    page->setVerticalSpacing(2);

    auto* lists = new QGridLayout;
    lblChar = new QLabel(QStringLiteral("&Вид:"), fraAttr);
    cboChar = new QComboBox(fraAttr);
    cboChar->setObjectName(QStringLiteral("cboChar"));
    cboChar->setToolTip(QStringLiteral("Вид элемента"));
    lblChar->setBuddy(cboChar);
    lblAttrName = new QLabel(QStringLiteral("А&трибут:"), fraAttr);
    lblAttrName->setObjectName(QStringLiteral("lblAttrName"));
    lstAttrName = new QListWidget(fraAttr);
    lstAttrName->setObjectName(QStringLiteral("lstAttrName"));
    for (const char16_t* caption : kAttrCaptions)
        lstAttrName->addItem(QString::fromUtf16(caption));
    lblAttrName->setBuddy(lstAttrName);
    lblAttrList = new QLabel(QStringLiteral("В&ыпадающий список:"), fraAttr);
    lblAttrList->setObjectName(QStringLiteral("lblAttrList"));
    txtAttrList = new QPlainTextEdit(fraAttr);
    txtAttrList->setObjectName(QStringLiteral("txtAttrList"));
    // Tab moves on to the next control rather than into an entry of the list.
    txtAttrList->setTabChangesFocus(true);
    txtAttrList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtAttrList->setLineWrapMode(QPlainTextEdit::NoWrap);
    lblAttrList->setBuddy(txtAttrList);
    // The rows set their gaps: the page's grid has none to hand down to them.
    cboCharTable = new QComboBox(fraAttr);
    cboCharTable->setObjectName(QStringLiteral("cboCharTable"));
    cboCharTable->addItem(QStringLiteral("ЕСКД"), QStringLiteral("PCBCHARS"));
    cboCharTable->addItem(QStringLiteral("Другие"), kForeignTable);
    cboCharTable->setToolTip(
        QStringLiteral("Буквенные коды ЕСКД или коды других стандартов и библиотек САПР (U, Q, J, LED…): их виды "
                       "и соответствующие коды ЕСКД"));
    auto* letter = new QHBoxLayout;
    letter->setSpacing(6);
    letter->addWidget(lblChar);
    letter->addWidget(cboChar, 1);
    letter->addWidget(cboCharTable);
    lists->addLayout(letter, 0, 0);
    lists->addWidget(lblAttrName, 1, 0);
    lists->addWidget(lstAttrName, 2, 0);
    lists->addWidget(lblAttrList, 0, 1, 2, 1, Qt::AlignBottom);
    lists->addWidget(txtAttrList, 2, 1);
    lists->setColumnStretch(0, 2);
    lists->setColumnStretch(1, 3);
    page->addLayout(lists, 0, 0);

    auto* names = new QGroupBox(QStringLiteral("Имена атрибутов компонентов"), fraAttr);
    auto* nm = new QGridLayout(names);
    nm->setContentsMargins(4, 2, 4, 2);
    nm->setVerticalSpacing(1);
    lblANs = new QLabel(QStringLiteral("&Имена:"), names);
    lblANs->setObjectName(QStringLiteral("lblANs"));
    cboSetAttrNames = new QComboBox(names);
    cboSetAttrNames->setObjectName(QStringLiteral("cboSetAttrNames"));
    lblANs->setBuddy(cboSetAttrNames);
    nm->addWidget(lblANs, 0, 0);
    nm->addWidget(cboSetAttrNames, 0, 1);
    for (int i = 0; i < 9; ++i) {
        lblAN[i] = new QLabel(QString::fromUtf16(kNameLabels[i]), names);
        lblAN[i]->setObjectName(controlArrayName("lblAN", i));
        txtAttrName[i] = new QLineEdit(names);
        txtAttrName[i]->setObjectName(controlArrayName("txtAttrName", i));
        lblAN[i]->setBuddy(txtAttrName[i]);
        nm->addWidget(lblAN[i], i + 1, 0);
        nm->addWidget(txtAttrName[i], i + 1, 1);
        txtAttrName[i]->installEventFilter(this);
        connectGuarded(txtAttrName[i], &QLineEdit::textChanged, this, "txtAttrName_Change",
                       [this, i] { txtAttrName_Change(i); });
    }
    page->addWidget(names, 0, 1, 2, 1);

    auto* boxes = new QVBoxLayout;
    boxes->setSpacing(0);
    boxes->addWidget(peBox(10, QStringLiteral("Автоподстановка &названия из БД при загрузке"), fraAttr,
                           QStringLiteral("При загрузке данных пустые названия заменять на названия, соответствующие "
                                          "типу, из числа имеющихся в БД")));
    boxes->addWidget(peBox(30, QStringLiteral("Удалять пустые атр-ты компонентов при выгрузке"), fraAttr,
                           QStringLiteral("Удалять пустые атрибуты компонентов при выгрузке данных")));
    boxes->addWidget(peBox(8, QStringLiteral("Преобразовывать Номинал к виду \"по-русски\""), fraAttr,
                           QStringLiteral("Преобразовывать значение поля Номинал при формировании записи компонента")));
    boxes->addWidget(
        peBox(17, QStringLiteral("Редактировать Value только для F, C, L, R, Z"), fraAttr,
              QStringLiteral("При снятой галке доступны для редактирования номиналы (Value) всех компонентов")));
    boxes->addWidget(peBox(9, QStringLiteral("Оставлять Value в записях на основе \"@\""), fraAttr,
                           QStringLiteral("Оставлять Value в записях на основе собаки \"@\"")));
    // The choices quote the attribute's name, so the list stands under its caption with the
    // column's whole width, and holds them before the page measures what it needs.
    auto* naimLabel = new QLabel(QStringLiteral("П&ри обновлении атрибутов компонента:"), fraAttr);
    cboNaimToNaim = new QComboBox(fraAttr);
    cboNaimToNaim->setObjectName(QStringLiteral("cboNaimToNaim"));
    naimLabel->setBuddy(cboNaimToNaim);
    boxes->addWidget(naimLabel);
    boxes->addWidget(cboNaimToNaim);
    FillNaimToNaimList();
    page->addLayout(boxes, 1, 0);

    auto* structure = new QGroupBox(
        QStringLiteral("Структура записи компонента в документах (изменение действует после перезагрузки)"), fraAttr);
    structure->setToolTip(QStringLiteral("Изменение вступает в силу после перезагрузки программы"));
    auto* st = new QVBoxLayout(structure);
    st->setContentsMargins(4, 0, 4, 0);
    st->setSpacing(0);
    const char16_t* orders[] = {
        u"&0  Название + Тип + Подтип + Номинал + Пред.откл. + Доб.инф. + Документ  (Рекоменд.)",
        u"&1  Название + Номинал + Пред.откл. + Тип + Подтип + Доб.инф. + Документ"};
    for (int i = 0; i < 2; ++i) {
        optTypeNaimen[i] = new QRadioButton(QString::fromUtf16(orders[i]), structure);
        optTypeNaimen[i]->setObjectName(controlArrayName("optTypeNaimen", i));
        st->addWidget(optTypeNaimen[i]);
        connectGuarded(optTypeNaimen[i], &QRadioButton::toggled, this, "optTypeNaimen_Click", [this, i](bool on) {
            if (on) optionClick(QStringLiteral("TypeNaimen"), i);
        });
    }
    page->addWidget(structure, 2, 0, 1, 2);
    page->setColumnStretch(0, 3);
    page->setColumnStretch(1, 2);

    connectGuarded(cboChar, &QComboBox::currentIndexChanged, this, "cboChar_Click", &frmSetts::cboChar_Click);
    connectGuarded(cboCharTable, &QComboBox::currentIndexChanged, this, "cboCharTable_Click",
                   &frmSetts::cboCharTable_Click);
    connectGuarded(lstAttrName, &QListWidget::currentRowChanged, this, "cboChar_Click", &frmSetts::cboChar_Click);
    connectGuarded(txtAttrList, &QPlainTextEdit::textChanged, this, "txtAttrList_Change",
                   &frmSetts::txtAttrList_Change);
    connectGuarded(cboNaimToNaim, &QComboBox::currentIndexChanged, this, "cboNaimToNaim_Change",
                   &frmSetts::cboNaimToNaim_Change);
    connectGuarded(cboSetAttrNames, &QComboBox::currentIndexChanged, this, "cboSetAttrNames_Click",
                   &frmSetts::cboSetAttrNames_Click);
}

// ---- Attribute names ----

void frmSetts::cboNaimToNaim_Change() {
    if (bLoading) return;
    const QString value = QString::number(cboNaimToNaim->currentIndex());
    cboNaimToNaim->setToolTip(cboNaimToNaim->currentText());
    textPending(QStringLiteral("NaimToAttrNaim"), value, Start::NaimToAttrNaim);
    ApplyButtonsUpdate();
}

void frmSetts::FillNaimToNaimList() {
    const QString quoted = u'"' + Start::arrAttrNames[5][1] + u'"';
    const QStringList items{quoted + QStringLiteral(" не изменять"),
                            QStringLiteral("В ") + quoted + QStringLiteral(" заносить наименование компонента"),
                            quoted + QStringLiteral(" очищать")};
    if (cboNaimToNaim->count() > 0) {
        for (int i = 0; i < items.size(); ++i)
            cboNaimToNaim->setItemText(i, items[i]);
    } else {
        cboNaimToNaim->clear();
        cboNaimToNaim->addItems(items);
    }
    cboNaimToNaim->setCurrentIndex(Start::NaimToAttrNaim.toInt());
    cboNaimToNaim->setToolTip(cboNaimToNaim->currentText());
}

void frmSetts::cboSetAttrNames_Click() {
    if (bLoading) return;
    const int k = std::max(0, cboSetAttrNames->currentIndex());
    for (int i = 0; i < 9; ++i) {
        const bool enabled = k == 1 && !Start::bKvem;
        txtAttrName[i]->setEnabled(enabled);
        lblAN[i]->setEnabled(enabled);
        txtAttrName[i]->setText(Start::arrAttrNames[i][k]);
    }
}

void frmSetts::txtAttrName_Change(int) {
    if (bLoading) return;
    // The one flag of the nine names stays raised while any box differs from its stored name.
    bool differs = false;
    for (int i = 0; i < 9 && !differs; ++i)
        differs = txtAttrName[i]->text().trimmed() != Start::arrAttrNames[i][1];
    setFlag(QStringLiteral("AttributeName"), differs);
    ApplyButtonsUpdate();
}

void frmSetts::txtAttrName_LostFocus(int index) {
    const QString trimmed = txtAttrName[index]->text().trimmed();
    txtAttrName[index]->setText(trimmed.isEmpty() ? Start::arrAttrNames[index][1] : trimmed);
}

bool frmSetts::AttrNamesAreCustom() {
    bool custom = false;
    for (const auto& row : Start::arrAttrNames)
        custom = custom || row[0] != row[1];
    for (int i = 0; i < 9; ++i) {
        txtAttrName[i]->setEnabled(custom && !Start::bKvem);
        lblAN[i]->setEnabled(custom && !Start::bKvem);
    }
    return custom;
}

// ---- Drop-down value lists ----

QString frmSetts::charTable() const {
    return cboCharTable->currentData().toString();
}

QString frmSetts::attrColumn() const {
    const QListWidgetItem* item = lstAttrName->currentItem();
    if (!item) return {};
    if (charTable() != kForeignTable) return Common::AttrCodeByCaption(item->text());
    const int row = lstAttrName->currentRow();
    return row >= 0 && row < int(std::size(kForeignColumns)) ? QString::fromLatin1(kForeignColumns[row]) : QString();
}

QString frmSetts::listKey() const {
    return charTable() + u'|' + cboChar->currentText().trimmed() + u'|' + attrColumn();
}

void frmSetts::fillLetters(const QString& chosen) {
    const QSignalBlocker block(cboChar);
    QStringList letters =
        Start::oPCADMSEDB->ExtractFromField(charTable(), QStringLiteral("CHR"), {}, {}, loadFromMain_);
    letters.sort();
    cboChar->clear();
    cboChar->addItems(letters);
    cboChar->setCurrentIndex(chosen.isEmpty() ? -1
                                              : cboChar->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void frmSetts::cboCharTable_Click() {
    // The attribute list names the chosen table's columns; the row chosen stays where it can.
    const int row = lstAttrName->currentRow();
    {
        const QSignalBlocker block(lstAttrName);
        lstAttrName->clear();
        if (charTable() == kForeignTable) {
            for (const char16_t* caption : kForeignCaptions)
                lstAttrName->addItem(QString::fromUtf16(caption));
        } else {
            for (const char16_t* caption : kAttrCaptions)
                lstAttrName->addItem(QString::fromUtf16(caption));
        }
        lstAttrName->setCurrentRow(std::min(row, lstAttrName->count() - 1));
    }
    fillLetters(cboChar->currentText());
    cboChar_Click();
}

void frmSetts::showAttrList(const QString& text) {
    txtAttrList->setPlainText(QString(text).replace(vb::vbCrLf, QStringLiteral("\n")));
}

void frmSetts::cboChar_Click() {
    const QString letter = cboChar->currentText();
    cboChar->setToolTip(letter);
    if (letter.isEmpty()) {
        lblAttrName->setText(QStringLiteral("Атрибут:"));
        lblAttrList->setText(QStringLiteral("Выпадающий список:"));
        return;
    }
    lblAttrName->setText(QStringLiteral("Атрибут для ") + letter);
    lblAttrList->setText(QStringLiteral("Выпадающий список для ") + letter);
    const QString column = attrColumn();
    if (column.isEmpty()) return;
    const QString key = listKey();
    if (!storedLists_.contains(key)) storedLists_.insert(key, Start::oPCADMSEDB->ByChar(column, letter, charTable()));
    // An edit of another letter or attribute waits for Apply; coming back shows it again.
    showAttrList(pendingLists.value(key, storedLists_.value(key)));
}

void frmSetts::txtAttrList_Change() {
    const QString letter = cboChar->currentText().trimmed();
    if (letter.isEmpty() || attrColumn().isEmpty()) return;
    const QString key = listKey();
    const QString text = txtAttrList->toPlainText().replace(u'\n', vb::vbCrLf);
    if (storedLists_.contains(key) && text == storedLists_.value(key))
        pendingLists.remove(key);
    else
        pendingLists.insert(key, text);
    ApplyButtonsUpdate();
}
