// The purchased-items page: its boxes and the ordered sections, edited in the window and stored by
// Apply; the main window's section combo follows the stored list.
#include "ui/ControlArrayName.h"
#include "ui/Guarded.h"
#include "ui/frmSetts.h"

#include "core/Start.h"
#include "platform/system/InputBox.h"
#include "ui/frmMain.h"
#include "ui/frmSetts_keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace {

// Edits the ordered list of sections and keeps the page's boxes in step with the stored settings.
// A deleted section is not taken out of lstSectVP: its text gets this prefix, and the add button
// can take the prefix off again. Each edit of the list ends in SectVPListCheck, which copies the
// rows to pendingSectVP and compares them with Start::arrSectVP. SectVPControlsFill works the
// other way, refilling the list, and the main window's combo if there is one, from the stored
// sections.
const QString kMark = QStringLiteral("     ");
// This section cannot be marked as deleted, and the main window's combo falls back to it. Both
// uses compare the exact text.
const QString kOther = QStringLiteral("Прочие изделия");

} // namespace

void frmSetts::buildVP() {
    auto* page = new QGridLayout(fraVP);
    page->setContentsMargins(4, 4, 4, 4);
    page->setVerticalSpacing(1);
    struct Box {
        int index;
        const char16_t* caption;
        const char16_t* tip;
    };
    const Box list[] = {
        {0, u"&Размещать записи элементов в разделах:", u""},
        {1, u"Ка&ждый раздел начинать с нового листа", u""},
        {2, u"В начале заглавного &листа приводить перечень разделов", u""},
        {3, u"&Группировать элементы", u"Объединять записи элементов в группы под общими заголовками"},
        {4, u"Разносит&ь по строкам длинные записи", u"При снятой галке каждая запись помещается в одну строку"},
        {8, u"Заполнять графу \"Код продук&ции\"", u""},
        {9, u"Заполнять графу \"Постав&щик\"", u""},
        {5, u"&Заполнять графу \"Куда входит (Обозначение)\"", u"Значение графы \"Перв. примен.\" основной надписи"},
        {6, u"&Указывать обозначение верхней спецификации", u""},
        {7, u"\"Документ\" &импортного компонента указывать в графе \"Наименование\"",
         u"\"Firma\"; ф. \"Firma\"; фирма \"Firma\"; \"Firma\", Страна"},
    };
    for (const Box& b : list) {
        auto* box = new QCheckBox(QString::fromUtf16(b.caption), fraVP);
        box->setObjectName(controlArrayName("chkVP", b.index));
        box->setToolTip(QString::fromUtf16(b.tip));
        chkVP[b.index] = box;
        const int index = b.index;
        connectGuarded(box, &QCheckBox::toggled, this, "chkVP_Click", [this, index] { chkVP_Click(index); });
    }
    page->addWidget(chkVP[0], 0, 0, 1, 3);
    lstSectVP = new QListWidget(fraVP);
    lstSectVP->setObjectName(QStringLiteral("lstSectVP"));
    lstSectVP->setMinimumWidth(150);
    page->addWidget(lstSectVP, 1, 0, 4, 1);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(1);
    for (int i = 0; i < 2; ++i) {
        cmdSectUpDown[i] = new QToolButton(fraVP);
        cmdSectUpDown[i]->setObjectName(controlArrayName("cmdSectUpDown", i));
        cmdSectUpDown[i]->setArrowType(i == 0 ? Qt::UpArrow : Qt::DownArrow);
        connectGuarded(cmdSectUpDown[i], &QToolButton::clicked, this, "cmdSectUpDown_Click",
                       [this, i] { cmdSectUpDown_Click(i); });
        cmdSectAddDel[i] = new QPushButton(i == 0 ? QStringLiteral("+") : QStringLiteral("-"), fraVP);
        cmdSectAddDel[i]->setObjectName(controlArrayName("cmdSectAddDel", i));
        cmdSectAddDel[i]->setAutoDefault(false);
        cmdSectAddDel[i]->setFixedWidth(24);
        connectGuarded(cmdSectAddDel[i], &QPushButton::clicked, this, "cmdSectAddDel_Click",
                       [this, i] { cmdSectAddDel_Click(i); });
    }
    buttons->addWidget(cmdSectUpDown[0]);
    buttons->addWidget(cmdSectUpDown[1]);
    buttons->addSpacing(6);
    buttons->addWidget(cmdSectAddDel[0]);
    buttons->addWidget(cmdSectAddDel[1]);
    buttons->addStretch();
    page->addLayout(buttons, 1, 1, 4, 1);
    auto* right = new QVBoxLayout;
    right->setSpacing(1);
    // Sets the order on the page, which differs from the numbering: boxes 8 and 9 stand before 5.
    // Box 0 is placed separately, above the list it controls.
    for (int index : {1, 2, 3, 4, 8, 9, 5, 6, 7})
        right->addWidget(chkVP[index]);
    right->addStretch();
    page->addLayout(right, 1, 2, 4, 1);
    page->setColumnStretch(2, 1);
}

void frmSetts::chkVP_Click(int index) {
    if (bLoading) return;
    const SettsKeys::FlagKey& setting = SettsKeys::chkVP()[index];
    const bool value = chkVP[index]->isChecked();
    flagPending(QString::fromLatin1(setting.key), value, *setting.field);
    // Passing false for the refill keeps the rows as they are, so section edits not yet stored
    // survive switching the box off and on.
    if (index == 0) SectVPControlsFill(value, false);
    if (index == 5) chkVP[6]->setEnabled(value);
    ApplyButtonsUpdate();
}

void frmSetts::cmdSectUpDown_Click(int index) {
    const int row = lstSectVP->currentRow();
    if (row < 0) return;
    // Index 0 moves up and 1 moves down. In a list of three, row 2 moved up goes to 1; row 0 moved
    // up gives -1 and row 2 moved down gives 3, and both are refused.
    const int other = index == 0 ? row - 1 : row + 1;
    if (other < 0 || other >= lstSectVP->count()) return;
    // Taking the item out passes its ownership to this method until insertItem gives it back. The
    // same item is reused, so a deletion prefix travels with it, and the current row is set again
    // so that repeated clicks keep moving the same section.
    QListWidgetItem* item = lstSectVP->takeItem(row);
    lstSectVP->insertItem(other, item);
    lstSectVP->setCurrentRow(other);
    SectVPListCheck();
}

void frmSetts::cmdSectAddDel_Click(int index) {
    QListWidgetItem* current = lstSectVP->currentItem();
    const bool marked = current && current->text().startsWith(kMark);
    if (index == 0) {
        // On a section marked as deleted, the add button restores it by trimming the prefix and
        // asks for no name.
        if (marked) {
            current->setText(current->text().trimmed());
        } else {
            const auto answer = sys::inputBox(QStringLiteral("Введите название нового раздела ВП"),
                                              QStringLiteral("Новый раздел ВП"), {});
            const QString name = answer ? answer->trimmed() : QString();
            // A cancelled or blank input gives an empty name, which counts as known, so nothing is
            // added. Case is ignored in the search: "кабели" is refused if "Кабели" is listed.
            bool known = name.isEmpty();
            for (int i = 0; i < lstSectVP->count() && !known; ++i)
                known = lstSectVP->item(i)->text().compare(name, Qt::CaseInsensitive) == 0;
            if (!known) {
                lstSectVP->insertItem(0, name);
                lstSectVP->setCurrentRow(0);
            }
        }
    } else if (current) {
        if (current->text() == kOther) {
            Start::ShowError(QStringLiteral("Нельзя удалить раздел \"Прочие изделия\""));
            return;
        }
        // Without this test a second press would put another prefix in front of the first.
        if (!marked) current->setText(kMark + current->text());
    }
    SectVPListCheck();
}

void frmSetts::SectVPListCheck() {
    pendingSectVP.clear();
    for (int i = 0; i < lstSectVP->count(); ++i)
        pendingSectVP << lstSectVP->item(i)->text();
    // The stored list is lengthened with empty entries so that both lists can be read by the same
    // index. With A, B stored and N, A, B in the window, it becomes A, B and an empty entry, and
    // the first position already differs. Order counts too, so moving a section is a change.
    while (Start::arrSectVP.size() < pendingSectVP.size())
        Start::arrSectVP << QString();
    bool differs = false;
    for (int i = 0; i < pendingSectVP.size(); ++i)
        differs = differs || pendingSectVP[i] != Start::arrSectVP[i];
    setFlag(QStringLiteral("SectVP"), differs);
    ApplyButtonsUpdate();
}

// Without bRefill only the enabled states and the current row change. The move, add and delete
// buttons also need the administrator right, while the list and boxes 1 and 2 follow bEnabled
// alone.
void frmSetts::SectVPControlsFill(bool bEnabled, bool bRefill) {
    lstSectVP->setEnabled(bEnabled);
    backColour(lstSectVP, bEnabled);
    chkVP[1]->setEnabled(bEnabled);
    chkVP[2]->setEnabled(bEnabled);
    for (QToolButton* b : cmdSectUpDown)
        b->setEnabled(bEnabled && Start::bIsAdmin);
    for (QPushButton* b : cmdSectAddDel)
        b->setEnabled(bEnabled && Start::bIsAdmin);
    if (!bRefill) {
        if (lstSectVP->count() > 0) lstSectVP->setCurrentRow(bEnabled ? 0 : -1);
        return;
    }
    // Read before the list is cleared, since clearing loses the current row. If row 4 was current
    // and only three sections come back, row 0 is chosen instead.
    const int remembered = lstSectVP->count() == 0 ? 0 : lstSectVP->currentRow();
    lstSectVP->clear();
    frmMain* main = loadFromMain_ ? frmMain::Loaded() : nullptr;
    // The main window's combo is refilled by code: its handler would store the first entry as the
    // section of the component shown, so it hears nothing and shows its section again.
    std::optional<QSignalBlocker> quiet;
    QString mainText;
    if (main) {
        // The blocker lives until the method returns, so it covers the clearing, the refill and
        // the final choice of the entry.
        quiet.emplace(main->cboSectVP);
        mainText = main->cboSectVP->currentText();
        main->cboSectVP->clear();
    }
    lstSectVP->addItems(Start::arrSectVP);
    if (main) main->cboSectVP->addItems(Start::arrSectVP);
    if (!bEnabled)
        lstSectVP->setCurrentRow(-1);
    else if (remembered < lstSectVP->count())
        lstSectVP->setCurrentRow(remembered);
    else
        lstSectVP->setCurrentRow(0);
    if (!main) return;
    // The section is found again by its text, because its position may have changed. If it is
    // gone, the fallback section is shown; if that is missing too, the index is -1 and the combo
    // shows no entry.
    const int found = main->cboSectVP->findText(mainText);
    main->cboSectVP->setCurrentIndex(found >= 0 ? found : main->cboSectVP->findText(kOther));
}
