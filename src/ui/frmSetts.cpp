// The settings window's shell: the tab strip over the page frames, the three buttons, the dirty
// flags that enable them, the caption with the administrator mode, and closing.
#include "ui/frmSetts.h"

#include "core/Start.h"
#include "import/Common_import.h"
#include "ui/DropDownCombo.h"
#include "ui/Guarded.h"
#include "ui/ScreenFit.h"
#include "ui/Twips.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kAdminMark = QStringLiteral("[Администратор]");

struct Tab {
    const char16_t* caption;
    const char* key;
    const char16_t* tip;
};

const Tab kTabs[] = {
    {u"&Общие", "general", u""},
    {u"&Атрибуты", "at", u"Атрибуты, параметры, свойства компонентов"},
    {u"&ПЭ", "pe", u"Перечнь элементов"},
    {u"&Сп", "sp", u"Спецификация"},
    {u"&ВП", "vp", u"Ведомость покупных изделий"},
    {u"&КРР", "kr", u"Карты рабочих режимов"},
    {u"&Надежность", "fr", u""},
};

} // namespace

frmSetts::frmSetts(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmSetts"));
    setModal(true);
    // The window was drawn for a small narrow face; its metric twin keeps the pages within their frames.
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(8);
    setFont(small);
    buildShell();
    buildGeneral();
    buildAttr();
    buildPE();
    buildSP();
    buildVP();
    buildKrr();
    buildRel();
    fitPagesToCaptions();
}

frmSetts::~frmSetts() = default;

void frmSetts::Show(QWidget* owner, bool bFromMain) {
    frmSetts window(owner);
    window.LoadFromMain(bFromMain);
    window.Form_Load();
    window.exec();
}

QIcon frmSetts::tabIcon(const QString& key) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPixelSize(8);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(40, 90, 160));
    painter.drawRect(0, 0, 15, 15);
    painter.drawText(picture.rect(), Qt::AlignCenter, key.toUpper());
    return QIcon(picture);
}

void frmSetts::backColour(QWidget* w, bool window) {
    QPalette palette = w->palette();
    const QPalette standard = QApplication::palette(w);
    palette.setColor(QPalette::Base, standard.color(window ? QPalette::Base : QPalette::Button));
    w->setPalette(palette);
}

void frmSetts::buildShell() {
    inside_ = new QWidget;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScreenFit::scrolled(inside_));
    ScreenFit::keepOnScreen(this);
    tsSetts = new QTabBar(inside_);
    tsSetts->setObjectName(QStringLiteral("tsSetts"));
    tsSetts->setDrawBase(false);
    tsSetts->setExpanding(false);
    for (const Tab& tab : kTabs) {
        const int i = tsSetts->addTab(QString::fromUtf16(tab.caption));
        tsSetts->setTabData(i, QString::fromLatin1(tab.key));
        tsSetts->setTabToolTip(i, QString::fromUtf16(tab.tip));
    }
    Twips::place(tsSetts, 120, 60, 7695, 360);
    strip_ = new QFrame(inside_);
    strip_->setFrameShape(QFrame::StyledPanel);
    Twips::place(strip_, 120, 360, 7695, 4275);
    strip_->lower();

    auto frame = [this](QFrame*& fra, const char* name) {
        fra = new QFrame(inside_);
        fra->setObjectName(QString::fromLatin1(name));
        fra->setFrameShape(QFrame::NoFrame);
        fra->setAutoFillBackground(true);
        fra->setBackgroundRole(QPalette::Button);
        Twips::place(fra, 240, 420, 7455, 4155);
        fra->hide();
    };
    frame(fraGeneral, "fraGeneral");
    frame(fraAttr, "fraAttr");
    frame(fraPE, "fraPE");
    frame(fraSP, "fraSP");
    frame(fraVP, "fraVP");
    frame(fraKrr, "fraKrr");
    frame(fraRel, "fraRel");

    auto button = [this](QPushButton*& b, const char16_t* caption, const char* name, double left) {
        b = new QPushButton(QString::fromUtf16(caption), inside_);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        Twips::place(b, left, 4740, 1095, 375);
    };
    button(cmdOK, u"&OK", "cmdOK", 4020);
    button(cmdExit, u"Выход", "cmdExit", 5280);
    button(cmdApplay, u"Прин&ять", "cmdApplay", 6480);
    button(cmdDefault, u"&По умолчанию", "cmdDefault", 120);
    cmdDefault->hide();
    cmdApplay->setEnabled(false);
    cmdOK->setEnabled(false);

    connectGuarded(cmdOK, &QPushButton::clicked, this, "cmdOK_Click", &frmSetts::cmdOK_Click);
    connectGuarded(cmdExit, &QPushButton::clicked, this, "cmdExit_Click", &frmSetts::cmdExit_Click);
    connectGuarded(cmdApplay, &QPushButton::clicked, this, "cmdApplay_Click", &frmSetts::cmdApplay_Click);
    connectGuarded(tsSetts, &QTabBar::currentChanged, this, "tsSetts_Click", [this] { tsSetts_Click(); });
    // Any press on the strip counts as a click, also on the tab already chosen.
    connectGuarded(tsSetts, &QTabBar::tabBarClicked, this, "tsSetts_Click", [this](int index) {
        if (index >= 0 && index != tsSetts->currentIndex()) return; // the change runs the click
        tsSetts_Click();
    });
}

void frmSetts::fitPagesToCaptions() {
    // The window was drawn for a narrower face than the screen's: the pages grow to what their
    // widest and tallest page needs to show every caption whole, and the tab strip's frame, the
    // buttons and the window grow with them.
    const std::array<QFrame*, 7> pages{fraGeneral, fraAttr, fraPE, fraSP, fraVP, fraKrr, fraRel};
    QSize needed = fraGeneral->size();
    for (QFrame* page : pages)
        needed = needed.expandedTo(page->minimumSizeHint());
    grown_ =
        QSize(std::max(0, needed.width() - fraGeneral->width()), std::max(0, needed.height() - fraGeneral->height()));
    for (QFrame* page : pages)
        page->resize(needed);
    tsSetts->resize(tsSetts->size() + QSize(grown_.width(), 0));
    strip_->resize(strip_->size() + grown_);
    // The buttons keep their text whole and their gaps, the last one its right edge.
    const int gap = cmdApplay->x() - cmdExit->geometry().right() - 1;
    int right = cmdApplay->geometry().right() + 1 + grown_.width();
    for (QPushButton* b : {cmdApplay, cmdExit, cmdOK}) {
        Twips::widenToCaption(b);
        b->move(right - b->width(), b->y() + grown_.height());
        right = b->x() - gap;
    }
    cmdDefault->move(cmdDefault->pos() + QPoint(0, grown_.height()));
}

void frmSetts::setFlag(const QString& key, bool raised) {
    dirty_[key] = raised;
}

void frmSetts::setPending(const QString& key, const QString& value, bool differs) {
    pending[key] = value;
    setFlag(key, differs);
}

void frmSetts::flagPending(const QString& key, bool value, bool stored) {
    setPending(key, value ? QStringLiteral("1") : QStringLiteral("0"), value != stored);
}

void frmSetts::textPending(const QString& key, const QString& value, const QString& stored) {
    setPending(key, value, value != stored);
}

bool frmSetts::Dirty(const QString& key) const {
    return dirty_.value(key, false);
}

void frmSetts::ApplyButtonsUpdate() {
    bool any = !pendingLists.isEmpty();
    for (auto it = dirty_.cbegin(); !any && it != dirty_.cend(); ++it)
        any = it.value();
    cmdApplay->setEnabled(any);
    cmdOK->setEnabled(cmdApplay->isEnabled());
}

void frmSetts::ShowTabFrame(QFrame* fra, const QString& sKey) {
    const int current = tsSetts->currentIndex();
    const bool selected = current >= 0 && tsSetts->tabData(current).toString() == sKey;
    fra->setVisible(selected);
    if (selected) fra->raise();
}

void frmSetts::tsSetts_Click() {
    ShowTabFrame(fraGeneral, QStringLiteral("general"));
    ShowTabFrame(fraAttr, QStringLiteral("at"));
    ShowTabFrame(fraPE, QStringLiteral("pe"));
    ShowTabFrame(fraSP, QStringLiteral("sp"));
    ShowTabFrame(fraVP, QStringLiteral("vp"));
    ShowTabFrame(fraKrr, QStringLiteral("kr"));
    ShowTabFrame(fraRel, QStringLiteral("fr"));
    Start::StoreSetting(Start::sAppEXEName, QStringLiteral("Settings"), QStringLiteral("LastTabSettSelected"),
                        QString::number(tsSetts->currentIndex() + 1));
}

void frmSetts::CaptionAndAdminMode(bool bFromMain) {
    setWindowTitle(QStringLiteral("Настройки   ") + Common::UserCaption());
    if (bFromMain) {
        if (frmMain* main = frmMain::Loaded()) {
            const QString caption = main->windowTitle();
            if (!caption.contains(kAdminMark) && Start::bIsAdmin)
                main->setWindowTitle(caption.trimmed() + u' ' + kAdminMark);
            else if (caption.contains(kAdminMark) && !Start::bIsAdmin)
                main->setWindowTitle(QString(caption).remove(kAdminMark).trimmed());
            main->cboSectVP->setEnabled(Start::bIsAdmin);
            main->cboCard->setEnabled(Start::bIsAdmin);
        }
    }
    lblAdmins->setEnabled(Start::bIsAdmin);
    txtAdmins->setEnabled(Start::bIsAdmin);
    const bool sections = Start::VPWithSections && Start::bIsAdmin;
    for (QToolButton* b : cmdSectUpDown)
        b->setEnabled(sections);
    for (QPushButton* b : cmdSectAddDel)
        b->setEnabled(sections);
}

void frmSetts::cmdOK_Click() {
    cmdApplay_Click();
    cmdExit_Click();
}

void frmSetts::cmdExit_Click() {
    done(QDialog::Rejected);
}

void frmSetts::closeEvent(QCloseEvent* event) {
    event->accept();
    QDialog::closeEvent(event);
}

bool frmSetts::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lvFr && event->type() == QEvent::KeyRelease)
        guardedHandler("lvFr_KeyUp", [&] { lvFr_KeyUp(static_cast<QKeyEvent*>(event)->key()); });
    for (int i = 0; i < int(txtAttrName.size()); ++i)
        if (watched == txtAttrName[i] && event->type() == QEvent::FocusOut)
            guardedHandler("txtAttrName_LostFocus", [&] { txtAttrName_LostFocus(i); });
    return QDialog::eventFilter(watched, event);
}
