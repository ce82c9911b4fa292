// The main window's controls, menus, toolbar and status bar, placed as the window was designed.
#include "ui/frmMain.h"
#include "ui/ControlArrayName.h"
#include "ui/Guarded.h"

#include "core/Start.h"
#include "import/Common_import.h"
#include "import/DesignState.h"
#include "ui/API_windows.h"
#include "ui/DocumentPanel.h"
#include "ui/DropDownCombo.h"
#include "ui/Forms.h"
#include "ui/GuardedFilter.h"
#include "ui/MenuKeys.h"
#include "ui/NameColumn.h"
#include "ui/OpenWorkbook.h"
#include "ui/PrintPreview.h"
#include "ui/RefDesIcons.h"
#include "ui/ScreenFit.h"
#include "ui/Twips.h"
#include "ui/frmLoad.h"
#include "writer/DocumentKinds.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>
#include <utility>

namespace {

// The pointer clears itself when the window is destroyed, so Loaded never hands out a dangling
// window; Load is where it is set.
QPointer<frmMain> loadedMain;

// Returns the widget it was given, with its own type, so creating, naming and storing fit in one
// expression. The names matter beyond debugging: fitEditorColumns finds the card caption by its
// object name.
template <typename W>
W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// The mark is a dynamic property holding one string, so setting another Tag on the same widget
// replaces this one. The editor's boxes and pop-up buttons use the same property with ATTR values.
void tagVis(QWidget* w) {
    w->setProperty("Tag", QStringLiteral("VIS"));
}

// Works on a copy, so the widget's own font is untouched until the caller sets the result. A size
// of 0 keeps the size of the base font: lblRefDes passes 0, lblState passes 12.
QFont boldFont(const QFont& base, int points) {
    QFont font = base;
    font.setBold(true);
    if (points > 0) font.setPointSize(points);
    return font;
}

// The width a search box needs to show its prompt whole: the text, the frame and the text's margins.
int promptWidth(const QLineEdit* box) {
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    // The frame counts twice, for the left and the right edge: a prompt 120 pixels wide with a
    // frame of 2 needs 120 + 4 + 6 = 130 pixels.
    return box->fontMetrics().horizontalAdvance(box->placeholderText()) + 2 * frame + 6;
}

// A tree widget made to look like a flat list: without root decoration and indentation the first
// column starts at the edge. Uniform row heights spare the view from measuring each row, so the
// rows put into these lists must be equally high. Columns and headings are left to the caller.
QTreeWidget* listView(QWidget* parent, const QString& name) {
    auto* view = named(new QTreeWidget(parent), name);
    view->setRootIsDecorated(false);
    view->setIndentation(0);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    return view;
}

} // namespace

// Gives nullptr both before the first Load and after the window has been destroyed, so callers
// must test the result.
frmMain* frmMain::Loaded() {
    return Forms::isLoaded(loadedMain) ? loadedMain.data() : nullptr;
}

// The pointer is set before Form_Load runs, so code called by the opening routine can already
// reach the window through it. By then the constructor has built the controls, which Form_Load may
// therefore use.
frmMain* frmMain::Load() {
    loadedMain = new frmMain;
    loadedMain->Form_Load();
    return loadedMain;
}

// The order of the steps matters: the builders create the widgets that the later connect steps
// attach to, and buildControls creates the editor, the record frame and the toolbar on the way.
frmMain::frmMain(QWidget* owner) : QMainWindow(owner) {
    setObjectName(QStringLiteral("frmMain"));
    // Closing hides the window and leaves the object alive, so pointers to it and the state it
    // holds outlast the close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Comes before buildControls, because the toolbar built there already asks refDesIcon for
    // pictures by key.
    RefDesIcons::registerKeys();
    buildMenus();
    MenuKeys::putFirst(this);
    buildControls();
    buildStatusBar();
    buildVariants();
    buildStamp();
    // The box exists since buildControls, so this connection can't be made earlier.
    connectGuarded(txtNotes, &QPlainTextEdit::textChanged, this, "txtNotes_Change", &frmMain::txtNotes_Change);
    connectEditor();
    connectRecordFrame();
    connectCard();
    connectPopups();
    buildCommands();
}

// The children are deleted by the base class, after the frmMain part of the object is already
// gone, so clearing the focus has to happen here. The ancestor test leaves the focus alone when it
// is in another window.
frmMain::~frmMain() {
    // The focus leaves while the window is whole: a child destroyed with the focus would report
    // its loss to the event filters, which read this window.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
}

// Each key is drawn once and then served from icons_, so repeated calls, such as one for every row
// of a list, cost a lookup. A picture that changed after its first use would not be seen here.
QIcon frmMain::refDesIcon(const QString& key) {
    if (const auto found = icons_.constFind(key); found != icons_.constEnd()) return *found;
    return icons_.insert(key, RefDesIcons::draw(key)).value();
}

// Builds the menu bar in the order shown on screen, then the pop-up menus that stay off it.
// Handlers are connected through connectGuarded under the name of the routine they run. View items
// with a check need an extra step, explained at the first of them.
void frmMain::buildMenus() {
    mnuFile = named(menuBar()->addMenu(QStringLiteral("Фа&йл")), QStringLiteral("mnuFile"));
    mnuFileLoad = named(mnuFile->addAction(QStringLiteral("&Загрузить...")), QStringLiteral("mnuFileLoad"));
    mnuFileLoad->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    connectGuarded(mnuFileLoad, &QAction::triggered, this, "mnuFileLoad_Click", &frmMain::mnuFileLoad_Click);
    mnuOpenBook = named(mnuFile->addAction(QStringLiteral("Открыть &книгу…")), QStringLiteral("mnuOpenBook"));
    mnuOpenBook->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    connectGuarded(mnuOpenBook, &QAction::triggered, this, "mnuOpenBook_Click", [this] {
        const QString opened = OpenWorkbook(this);
        // The load dialog is told about the book only if it is open and a name came back.
        // BookOpened merely stores the name; no sheet search is started from here.
        if (frmLoad* dialog = frmLoad::Loaded(); dialog && !opened.isEmpty()) dialog->BookOpened(opened);
    });
    mnuExportPdf = named(mnuFile->addAction(QStringLiteral("Экспорт в &PDF…")), QStringLiteral("mnuExportPdf"));
    mnuExportPdf->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    connectGuarded(mnuExportPdf, &QAction::triggered, this, "mnuExportPdf_Click", [this] {
        // An empty path means that no file was written, and then nothing is reported.
        if (const QString pdf = ExportPdf(this, DocumentsFolder()); !pdf.isEmpty()) ShowWritten({pdf});
    });
    mnuPreview = named(mnuFile->addAction(QStringLiteral("&Предварительный просмотр")), QStringLiteral("mnuPreview"));
    mnuPreview->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    connectGuarded(mnuPreview, &QAction::triggered, this, "mnuPreview_Click", [this] {
        PreviewActiveOrChosen(this, DocumentsFolder(),
                              [this](const QString& title, const xl::Worksheet& table, QString& why) {
                                  return FormedForPrint(title, table, why);
                              });
    });
    // The object name carries the index 0, the same number that the handler passes to
    // mnuFileUnload_Click.
    mnuFileUnload =
        named(mnuFile->addAction(QStringLiteral("&Выгрузить в файл ECAD")), QStringLiteral("mnuFileUnload(0)"));
    mnuFileUnload->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
    connectGuarded(mnuFileUnload, &QAction::triggered, this, "mnuFileUnload_Click", [this] {
        // The box with the focus is applied first, as Enter applies it, when it holds an edit; one
        // without an edit applies nothing, for its Enter would give its text to every selected row.
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // Bold type is the mark of an edit not yet applied, and 13 is the key code of Enter. The
        // cast gives null when the focus is not in a line edit, and the attrBoxes test keeps out
        // others, such as the search boxes. This must precede the unload, or the text just typed
        // would be missing from it.
        if (box && attrBoxes().contains(box) && box->font().bold()) AttrBox_KeyUp(box, 13);
        mnuFileUnload_Click(0);
    });
    mnuFile->addSeparator();
    mnuFileExec = named(mnuFile->addAction(QStringLiteral("&Генерировать документ...")), QStringLiteral("mnuFileExec"));
    mnuFileExec->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    connectGuarded(mnuFileExec, &QAction::triggered, this, "mnuFileExec_Click", &frmMain::mnuFileExec_Click);
    mnuFile->addSeparator();
    mnuCompare =
        named(mnuFile->addAction(QStringLiteral("Сравнить с документом Excel...")), QStringLiteral("mnuCompare"));
    mnuCompare->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    connectGuarded(mnuCompare, &QAction::triggered, this, "mnuCompare_Click", &frmMain::mnuCompare_Click);
    mnuFile->addSeparator();
    mnuFileWindchill = named(mnuFile->addAction(QStringLiteral("Генерировать файл для импорта в Windchill")),
                             QStringLiteral("mnuFileWindchill"));
    mnuFileWindchill->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    connectGuarded(mnuFileWindchill, &QAction::triggered, this, "mnuFileWindchill_Click",
                   &frmMain::mnuFileWindchill_Click);
    mnuFile->addSeparator();
    mnuFileExit = named(mnuFile->addAction(QStringLiteral("В&ыход")), QStringLiteral("mnuFileExit"));
    mnuFileExit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    // Leaving through close sends the window a close event, so this item takes the same path as
    // the window's own close button.
    connectGuarded(mnuFileExit, &QAction::triggered, this, "close", &QWidget::close);

    mnuView = named(menuBar()->addMenu(QStringLiteral("&Вид")), QStringLiteral("mnuView"));
    mnuViewVars = named(mnuView->addAction(QStringLiteral("&Групповой документ")), QStringLiteral("mnuViewVars"));
    mnuViewVars->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    mnuViewVars->setCheckable(true);
    // The group document starts ticked, while the other checkable items of this menu start clear.
    // setChecked does not emit triggered, so no handler runs.
    mnuViewVars->setChecked(true);
    // Qt turns the check before the handler runs; the command turns it itself, as it does when the
    // toolbar or another command calls it, so the item's own turn is undone first.
    connectGuarded(mnuViewVars, &QAction::triggered, this, "mnuViewVars_Click", [this](bool checked) {
        // Example: the item is ticked and the user clicks it. Qt clears it and passes false; this
        // line ticks it again, and mnuViewVars_Click then clears it as its own work. Without this
        // step the two turns would cancel out. setChecked does not emit triggered, so the handler
        // isn't entered again.
        mnuViewVars->setChecked(!checked);
        mnuViewVars_Click();
    });
    mnuViewCard = named(mnuView->addAction(QStringLiteral("&Комплект КРР")), QStringLiteral("mnuViewCard"));
    mnuViewCard->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
    mnuViewCard->setCheckable(true);
    // Same pattern as mnuViewVars: undo Qt's turn, then let the command make it. The notes, title
    // and stay-on-top items below do likewise, and a new checkable item whose command turns its
    // own check needs it too.
    connectGuarded(mnuViewCard, &QAction::triggered, this, "mnuViewCard_Click", [this](bool checked) {
        mnuViewCard->setChecked(!checked);
        mnuViewCard_Click();
    });
    mnuViewNotes = named(mnuView->addAction(QStringLiteral("&Примечания к ПЭ")), QStringLiteral("mnuViewNotes"));
    mnuViewNotes->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    mnuViewNotes->setCheckable(true);
    connectGuarded(mnuViewNotes, &QAction::triggered, this, "mnuViewNotes_Click", [this](bool checked) {
        mnuViewNotes->setChecked(!checked);
        mnuViewNotes_Click();
    });
    mnuViewTitle = named(mnuView->addAction(QStringLiteral("&Основная надпись")), QStringLiteral("mnuViewTitle"));
    mnuViewTitle->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    mnuViewTitle->setCheckable(true);
    connectGuarded(mnuViewTitle, &QAction::triggered, this, "mnuViewTitle_Click", [this](bool checked) {
        mnuViewTitle->setChecked(!checked);
        mnuViewTitle_Click();
    });
    mnuView->addSeparator();
    mnuViewWtop = named(mnuView->addAction(QStringLiteral("По&верх всех окон")), QStringLiteral("mnuViewWtop"));
    mnuViewWtop->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    mnuViewWtop->setCheckable(true);
    connectGuarded(mnuViewWtop, &QAction::triggered, this, "mnuViewWtop_Click", [this](bool checked) {
        mnuViewWtop->setChecked(!checked);
        mnuViewWtop_Click();
    });

    // This menu and the next two get no items here; creating them now fixes their place on the bar
    // between the view menu and the settings.
    mnuComp = named(menuBar()->addMenu(QStringLiteral("&Компонент")), QStringLiteral("mnuComp"));
    mnuCopy = named(menuBar()->addMenu(QStringLiteral("К&опировать БЦО")), QStringLiteral("mnuCopy"));
    mnuProd = named(menuBar()->addMenu(QStringLiteral("&Изделие")), QStringLiteral("mnuProd"));
    // An action placed directly on the bar: a click runs it at once instead of dropping a menu.
    mnuSetts = named(menuBar()->addAction(QStringLiteral("&Настройки")), QStringLiteral("mnuSetts"));
    connectGuarded(mnuSetts, &QAction::triggered, this, "mnuSetts_Click", &frmMain::mnuSetts_Click);
    mnuHelp = named(menuBar()->addMenu(QStringLiteral("&?")), QStringLiteral("mnuHelp"));
    mnuHelpManual =
        named(mnuHelp->addAction(QStringLiteral("&Руководство пользователя")), QStringLiteral("mnuHelpManual"));
    connectGuarded(mnuHelpManual, &QAction::triggered, this, "mnuHelpManual_Click", [] { Start::OpenUserManual(); });
    mnuHelpAbout = named(mnuHelp->addAction(QStringLiteral("&О программе...")), QStringLiteral("mnuHelpAbout"));
    connectGuarded(mnuHelpAbout, &QAction::triggered, this, "mnuHelpAbout_Click", &frmMain::mnuHelpAbout_Click);

    // Pop-up menus only: kept off the menu bar.
    mnuPopUp = named(new QMenu(this), QStringLiteral("mnuPopUp"));
    // The items with an empty caption have to be given their text before the menu is shown.
    mnuPopUpFromFile = named(mnuPopUp->addAction(QString()), QStringLiteral("mnuPopUpFromFile"));
    mnuPopUpSepa = named(mnuPopUp->addSeparator(), QStringLiteral("mnuPopUpSepa"));
    mnuEmpty = named(mnuPopUp->addAction(QString()), QStringLiteral("mnuEmpty"));
    mnuPopUpType = named(new QMenu(this), QStringLiteral("mnuPopUpType"));
    mnuPopUpType1 = named(mnuPopUpType->addAction(QString()), QStringLiteral("mnuPopUpType1"));
    // A reserve of 33 items, named mnu0 to mnu32, all hidden. A hidden item takes no room, so the
    // pop-up shows just those that are given a text and made visible. They stand after mnuEmpty in
    // the menu.
    for (int i = 0; i < 33; ++i) {
        QAction* item = mnuPopUp->addAction(QString());
        item->setObjectName(QStringLiteral("mnu") + QString::number(i));
        item->setVisible(false);
    }
    // The title is for use as a submenu, where it becomes the caption of the item that opens it.
    mnuComps = named(new QMenu(QStringLiteral("Компоненты"), this), QStringLiteral("mnuComps"));
}

// Creates the controls as children of client and places them by fixed positions in twips, without
// layouts. Where a caption or prompt may be wider than its designed room, the neighbours are moved
// afterwards by the real pixel widths, so those corrections must follow the placing. Widgets
// created later lie above earlier ones where they overlap.
void frmMain::buildControls() {
    client = named(new QWidget, QStringLiteral("client"));
    // The scrolling wrapper goes in as the central widget, while client stays the parent of the
    // controls. Positions and widths are therefore measured against client, not against the
    // window.
    setCentralWidget(ScreenFit::scrolled(client));
    // The controls are placed by hand, within the inside, which may be larger than the window.
    client->installEventFilter(new GuardedFilter(this, "Form_Resize", [this](QObject*, QEvent* event) {
        if (event->type() == QEvent::Resize) Form_Resize();
        // False lets the event travel on, so client still handles its own resize.
        return false;
    }));

    tbMain = named(new QToolBar(client), QStringLiteral("tbMain"));
    tbMain->setIconSize(QSize(20, 20));
    buildToolbar();

    fraAttr = named(new QGroupBox(client), QStringLiteral("fraAttr"));
    // The numbers are left, top, width and height in twips, 1440 to the inch: at 96 dots an inch
    // 15 twips make a pixel, so this frame is 345 pixels wide.
    Twips::place(fraAttr, 60, 460, 5175, 4235);
    buildEditor();
    settsOnDoubleClick();

    fraVars = named(new QGroupBox(QStringLiteral("Исполнения"), client), QStringLiteral("fraVars"));
    Twips::place(fraVars, 5280, 460, kVarsWidth, 4235);
    tagVis(fraVars);
    chkVars = named(new QCheckBox(QStringLiteral("Исполнения"), fraVars), QStringLiteral("chkVars"));
    Twips::place(chkVars, 60, 240, 1440, 300);
    chkSelection = named(new QCheckBox(QStringLiteral("В&ыбор"), fraVars), QStringLiteral("chkSelection"));
    Twips::place(chkSelection, 1500, 240, 980, 300);
    tagVis(chkSelection);
    // Both captions in one line; the frame widens to them with its list.
    Twips::widenToCaption(chkVars);
    // The right edge reported by Qt is the last pixel inside, hence the + 1. Example: chkVars at 4
    // and 110 wide ends at 113, so a box designed at 100 moves to 114; with a narrower caption it
    // stays at 100. chkVars must be widened before this is read.
    chkSelection->move(std::max(chkSelection->x(), chkVars->geometry().right() + 1), chkSelection->y());
    Twips::widenToCaption(chkSelection);
    // The list fills this widget exactly: the same width and height, placed at 0, 0. A change to
    // the size of one needs the same change to the other.
    picVars = named(new QWidget(fraVars), QStringLiteral("picVars"));
    Twips::place(picVars, 120, 600, kVarsListWidth, 2400);
    lvVars = listView(picVars, QStringLiteral("lvVars"));
    Twips::place(lvVars, 0, 0, kVarsListWidth, 2400);
    lblVar = named(new QLabel(fraVars), QStringLiteral("lblVar"));
    Twips::place(lblVar, 120, 3060, 2295, 300);
    fraForVars = named(new QWidget(fraVars), QStringLiteral("fraForVars"));
    Twips::place(fraForVars, 120, 3420, 2295, 700);

    fraRec = named(new QGroupBox(QStringLiteral("Распределение записи по строкам"), client), QStringLiteral("fraRec"));
    Twips::place(fraRec, 7860, 460, kRecWidth, 4235);
    tagVis(fraRec);
    buildRecordFrame();
    // Starts hidden and without a place, so it must be placed before it is shown.
    fraAtt = named(new QGroupBox(QStringLiteral("Значения атрибутов компонентов"), client), QStringLiteral("fraAtt"));
    fraAtt->hide();

    fraLoaded = named(new QGroupBox(client), QStringLiteral("fraLoaded"));
    Twips::place(fraLoaded, 14940, 460, kLoadedWidth, 4235);
    // Makes one read-only number box that starts at 0. The three share a line with lefts 780 twips
    // apart, and as each is 700 wide a gap of 80 remains between them.
    auto counter = [this](const char* name, double left) {
        auto* box = named(new QLineEdit(QStringLiteral("0"), fraLoaded), QString::fromLatin1(name));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        Twips::place(box, left, 240, 700, 315);
        return box;
    };
    txtLoaded = counter("txtLoaded", 120);
    txtMounted = counter("txtMounted", 900);
    txtUnMounted = counter("txtUnMounted", 1680);
    lblUnmuonted = named(new QLabel(QStringLiteral("Не устанавливается"), fraLoaded), QStringLiteral("lblUnmuonted"));
    Twips::place(lblUnmuonted, 120, 600, 2895, 255);
    lvLoaded = listView(fraLoaded, QStringLiteral("lvLoaded"));
    lvLoaded->setHeaderLabels(
        {QStringLiteral("БО"), QStringLiteral("Всего"), QStringLiteral("Устан."), QStringLiteral("Не уст.")});
    const std::array<int, 4> loadedWidths{650, 650, 690, 720};
    for (int c = 0; c < 4; ++c) {
        // The letters' column also holds their picture.
        lvLoaded->setColumnWidth(c, API::TwipsToPixelsX(loadedWidths[c]) + (c == 0 ? 14 : 0));
        // The numbers' headings stand on the right; the first column, with the letters, keeps the
        // default left side.
        if (c > 0) lvLoaded->headerItem()->setTextAlignment(c, Qt::AlignRight);
    }
    // The picture is 12 pixels wide, within the 14 that the first column was widened by. A larger
    // picture needs a larger allowance there.
    lvLoaded->setIconSize(QSize(12, 12));
    Twips::place(lvLoaded, 60, 900, 3015, 3215);

    // The label, the table and the drop-down of the card start hidden and get no position here, so
    // showing them also means placing them.
    lblCard = named(new QLabel(QStringLiteral("Карта рабочих режимов"), client), QStringLiteral("lblCard"));
    tagVis(lblCard);
    fgCard = named(new QTableWidget(client), QStringLiteral("fgCard"));
    cbEdit = named(new QComboBox(client), QStringLiteral("cbEdit"));
    cbEdit->hide();
    lblCard->hide();
    fgCard->hide();

    picViewList = named(new QWidget(client), QStringLiteral("picViewList"));
    Twips::place(picViewList, 60, 4740, 5145, 440);
    tagVis(picViewList);
    chkExclude = named(new QCheckBox(picViewList), QStringLiteral("chkExclude"));
    chkExclude->setToolTip(QStringLiteral("Показать исключенные"));
    Twips::place(chkExclude, 0, 60, 300, 315);
    // Graphical options: a picture each, their captions are their tips.
    const std::array<QStyle::StandardPixmap, 2> viewPictures{QStyle::SP_FileDialogDetailedView,
                                                             QStyle::SP_FileDialogListView};
    for (int i = 0; i < 2; ++i) {
        // Both options have picViewList as their parent, and Qt makes radio buttons with a common
        // parent exclusive: checking one clears the other without a button group.
        optView[size_t(i)] = named(new QRadioButton(picViewList), controlArrayName("optView", i));
        optView[size_t(i)]->setIcon(style()->standardIcon(viewPictures[size_t(i)]));
        optView[size_t(i)]->setIconSize(QSize(12, 12));
        // The two options share the row's height, the lower one whole within it.
        const int optionHeight = picViewList->height() / 2;
        // The division drops an odd pixel: in a row 29 pixels high each option is 14 high, at tops
        // 0 and 14, and the last pixel stays free. The width comes from the style's size hint, so
        // it follows the platform's radio button.
        optView[size_t(i)]->setGeometry(API::TwipsToPixelsX(300), i * optionHeight,
                                        optView[size_t(i)]->sizeHint().width(), optionHeight);
    }
    optView[0]->setChecked(true);
    txtFind[0] = named(new QLineEdit(picViewList), controlArrayName("txtFind", 0));
    txtFind[0]->setPlaceholderText(QStringLiteral("Поиск по БЦО"));
    Twips::place(txtFind[0], 1440, 60, 1300, 315);
    txtFind[1] = named(new QLineEdit(picViewList), controlArrayName("txtFind", 1));
    txtFind[1]->setPlaceholderText(QStringLiteral("Поиск по наименованию"));
    Twips::place(txtFind[1], 2780, 60, 2340, 315);
    // The search boxes follow the options and share the rest of the row, each at least as wide as
    // its prompt.
    const int findGap = txtFind[1]->x() - txtFind[0]->geometry().right() - 1;
    // This edge and the gap before it are taken from the designed places, so both have to be read
    // before either box moves. In twips the gap is 2780 - 1440 - 1300 = 40 and the edge is 2780 +
    // 2340 = 5120.
    const int findRight = txtFind[1]->geometry().right() + 1;
    txtFind[0]->move(optView[0]->geometry().right() + 1 + findGap, txtFind[0]->y());
    txtFind[0]->resize(std::max(txtFind[0]->width(), promptWidth(txtFind[0])), txtFind[0]->height());
    txtFind[1]->move(txtFind[0]->geometry().right() + 1 + findGap, txtFind[1]->y());
    // The second box normally ends at the designed right edge. Example: at 200 with the edge at
    // 341 it is 141 wide, but a prompt that needs 180 makes it 180, past that edge. The first box
    // must be sized before this, since the second one's left edge depends on it.
    txtFind[1]->resize(std::max(findRight - txtFind[1]->x(), promptWidth(txtFind[1])), txtFind[1]->height());

    lblRefDesSel = named(new QLabel(client), QStringLiteral("lblRefDesSel"));
    lblRefDesSel->setFrameShape(QFrame::Panel);
    lblRefDesSel->setFrameShadow(QFrame::Sunken);
    Twips::place(lblRefDesSel, 5280, 4740, 3615, 435);
    tagVis(lblRefDesSel);

    // Covers the place of lblRefDesSel at the same top and, being created later, lies above it
    // while both are visible.
    lblState = named(new QLabel(QStringLiteral("Загрузка данных..."), client), QStringLiteral("lblState"));
    lblState->setFont(boldFont(lblState->font(), 12));
    lblState->setAlignment(Qt::AlignCenter);
    Twips::place(lblState, 5220, 4740, 9495, 315);

    lvComp = listView(client, QStringLiteral("lvComp"));
    tagVis(lvComp);
    lvComp->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvComp->setContextMenuPolicy(Qt::CustomContextMenu);
    // The headings, alignments and widths below come from kCompColumns by position, so that table
    // must hold an entry for every column number, in the order of CompColumn.
    lvComp->setColumnCount(CompColumn::Count);
    QStringList headers;
    for (const CompColumnLook& column : kCompColumns)
        headers << QString::fromUtf16(column.heading);
    lvComp->setHeaderLabels(headers);
    // Without this the style's minimum width would keep a column from being narrowed to nothing.
    lvComp->header()->setMinimumSectionSize(0);
    // A stretched last column would ignore the width given to it from the table below.
    lvComp->header()->setStretchLastSection(false);
    for (int c = 0; c < CompColumn::Count; ++c) {
        lvComp->headerItem()->setTextAlignment(c, kCompColumns[size_t(c)].alignment | Qt::AlignVCenter);
        lvComp->setColumnWidth(c, API::TwipsToPixelsX(kCompColumns[size_t(c)].width));
    }
    // This records the column and the direction; the rows themselves are sorted only while sorting
    // is enabled on the view.
    lvComp->header()->setSortIndicator(CompColumn::Sort, Qt::AscendingOrder);
    connectGuarded(lvComp->header(), &QHeaderView::sectionResized, this, "lvComp_ColumnResize", [this](int column) {
        // Fitting the name column may resize it, which reports back here; skipping that column
        // stops the fit from calling itself again. The connection is made after the widths were
        // set above, so those don't trigger it.
        if (column != CompColumn::Naim) NameColumn::fit(lvComp);
    });
    // Arrows move the current row, and the editor follows it. A mouse press makes its row current
    // before it selects it: the editor, the selection label and the count follow once it has.
    struct Press {
        // Set when the mouse button goes down and cleared by itemPressed or by the release. While
        // it is set, a change of the current row is noted instead of shown.
        bool running = false;
        // The current row changed during the press, so an update is still owed.
        bool madeCurrent = false;
    };
    // Shared ownership, because the handlers that use this state outlive buildControls.
    const auto press = std::make_shared<Press>();
    const auto showPressed = [this, press] {
        press->running = false;
        // Runs at itemPressed and again at the release, but the exchange clears the note, so one
        // press shows its row once. Example: a press on a new row sets running, the row becomes
        // current and is noted, itemPressed shows it, and the release finds nothing left to do.
        // The current item is tested because the list may have lost it meanwhile.
        if (std::exchange(press->madeCurrent, false) && lvComp->currentItem()) lvComp_ItemClick(lvComp->currentItem());
    };
    // With the arrow keys running is false, so the new row is shown at once. During a mouse press
    // the selection still holds the old rows at this point, so the call waits for showPressed.
    connectGuarded(lvComp, &QTreeWidget::currentItemChanged, this, "lvComp_ItemClick",
                   [this, press](QTreeWidgetItem* row) {
                       if (press->running)
                           press->madeCurrent = true;
                       else
                           lvComp_ItemClick(row);
                   });
    connectGuarded(lvComp, &QTreeWidget::itemPressed, this, "lvComp_ItemClick", showPressed);
    // Mouse events of a scrolling view arrive at its viewport, so the filter belongs there, and it
    // sees the press before the view changes the current row. The release matters for a press
    // beside the rows: with running left set, later arrow moves would be noted but not shown.
    lvComp->viewport()->installEventFilter(
        new GuardedFilter(this, "lvComp_MouseDown", [press, showPressed](QObject*, QEvent* event) {
            if (event->type() == QEvent::MouseButtonPress) press->running = true;
            // A press beside the rows selects none and reports none.
            if (event->type() == QEvent::MouseButtonRelease) showPressed();
            // The view must still get the event, or clicking would no longer select rows.
            return false;
        }));
    Twips::place(lvComp, 0, 5220, 6915, 2550);

    lblNotes = named(new QLabel(QStringLiteral("&Примечание — "), client), QStringLiteral("lblNotes"));
    Twips::place(lblNotes, 0, 7800, 1380, 300);
    Twips::widenToCaption(lblNotes);
    txtNotes = named(new QPlainTextEdit(client), QStringLiteral("txtNotes"));
    // Tab moves on to the next control: a tab character in the notes would be printed.
    txtNotes->setTabChangesFocus(true);
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Twips::place(txtNotes, 1380, 7800, 5535, kNotesHeight);
    // The buddy is what makes the underlined letter of the caption work: Alt with that letter
    // moves the focus to the notes.
    lblNotes->setBuddy(txtNotes);

    fraStamp = named(new QGroupBox(QStringLiteral("Основна&я надпись перечня элементов:"), client),
                     QStringLiteral("fraStamp"));
    Twips::place(fraStamp, 10140, 5100, 4755, 3795);
    tagVis(fraStamp);
    chkLU = named(new QCheckBox(QStringLiteral("ЛУ"), fraStamp), QStringLiteral("chkLU"));
    Twips::place(chkLU, 120, 260, 700, 300);
    cboTitle = named(new QComboBox(fraStamp), QStringLiteral("cboTitle"));
    Twips::place(cboTitle, 840, 240, 3795, 315);
    lvTitlePage = listView(fraStamp, QStringLiteral("lvTitlePage"));
    lvTitlePage->setColumnCount(2);
    lvTitlePage->setHeaderHidden(true);
    lvTitlePage->setColumnWidth(1, API::TwipsToPixelsX(1900));
    Twips::place(lvTitlePage, 120, 600, 4515, 1200);
    lvStamp = listView(fraStamp, QStringLiteral("lvStamp"));
    lvStamp->setColumnCount(2);
    lvStamp->setHeaderHidden(true);
    lvStamp->setColumnWidth(1, API::TwipsToPixelsX(1900));
    Twips::place(lvStamp, 120, 1860, 4515, 1815);

    txtCurrVar = named(new QLineEdit(QStringLiteral("Текущее исполнение — 00"), client), QStringLiteral("txtCurrVar"));
    txtCurrVar->setReadOnly(true);
    txtCurrVar->setFont(boldFont(txtCurrVar->font(), 12));
    Twips::place(txtCurrVar, 8640, 60, 4035, 375);
    tagVis(txtCurrVar);
    ProgressBar1 = named(new QProgressBar(client), QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    Twips::place(ProgressBar1, 13500, 120, 1455, 255);

    // Repeats once started, unlike Timer2, which fires once per start. Neither is started here.
    Timer1 = named(new QTimer(this), QStringLiteral("Timer1"));
    connectGuarded(Timer1, &QTimer::timeout, this, "Timer1_Timer", &frmMain::Timer1_Timer);
    // Created after buildEditor, whose drop-down handler uses it. That handler captures the window
    // and reads the member when the list opens, so the order does no harm; capturing the timer
    // itself there would take a pointer not yet set.
    Timer2 = named(new QTimer(this), QStringLiteral("Timer2"));
    Timer2->setSingleShot(true);
    connectGuarded(Timer2, &QTimer::timeout, this, "Timer2_Timer", &frmMain::Timer2_Timer);
}

// Places the header line by hand, then stacks the attribute rows from a table, moving top down
// after each, and adds the failure rate, card and section rows below. The designed widths are
// provisional: fitEditorColumns adjusts them to the real captions at the end.
void frmMain::buildEditor() {
    // Index 0 is the caption in the header line; 1 to 9 are the captions of the attribute rows,
    // which fitEditorColumns walks by these numbers.
    const auto label = [this](int index, const char16_t* caption, double left, double top, double width) {
        lblAttr[index] = named(new QLabel(QString::fromUtf16(caption), fraAttr), controlArrayName("lblAttr", index));
        Twips::place(lblAttr[index], left, top, width, 285);
        return lblAttr[index];
    };
    imgRefDes = named(new QLabel(fraAttr), QStringLiteral("imgRefDes"));
    Twips::place(imgRefDes, 60, 230, 300, 300);
    imgRefDes->hide();
    label(0, u"&БЦО", 400, 240, 500);
    lblRefDes = named(new QLabel(fraAttr), QStringLiteral("lblRefDes"));
    lblRefDes->setFont(boldFont(lblRefDes->font(), 0));
    Twips::place(lblRefDes, 900, 240, 1500, 285);
    lblAttr[0]->setBuddy(lblRefDes);
    lblLocation = named(new QLabel(QStringLiteral("Зона:"), fraAttr), QStringLiteral("lblLocation"));
    Twips::place(lblLocation, 2450, 240, 600, 285);
    lblCompLocation = named(new QLabel(fraAttr), QStringLiteral("lblCompLocation"));
    Twips::place(lblCompLocation, 3050, 240, 1300, 285);
    chkViewSpaces = named(new QCheckBox(QStringLiteral("•"), fraAttr), QStringLiteral("chkViewSpaces"));
    chkViewSpaces->setToolTip(QStringLiteral("Показывать пробелы"));
    Twips::place(chkViewSpaces, 4460, 240, 600, 285);

    struct Row {
        // These point at the window's members, so the loop can create a widget and store it in the
        // right member without naming it.
        QLineEdit** box;
        QToolButton** check;
        const char* boxName;
        const char* checkName;
        const char16_t* caption;
    };
    // The order here is the order on screen and gives row i the caption lblAttr[i + 1]. The value
    // row must stay at position 3, because the loop narrows the box at that position for the
    // tolerance button.
    const std::array<Row, 9> rows{{
        {&txtTitle, &chkTitle, "txtTitle", "chkTitle", u"Н&азвание:"},
        {&txtType1, &chkType1, "txtType1", "chkType1", u"&Тип:"},
        {&txtSType, &chkSType, "txtSType", "chkSType", u"П&одтип:"},
        {&txtValue, &chkValue, "txtValue", "chkValue", u"Но&минал:"},
        {&txtAddit, &chkAddit, "txtAddit", "chkAddit", u"Доб. ин&ф.:"},
        {&txtDocum, &chkDocum, "txtDocum", "chkDocum", u"&Документ:"},
        {&txtNote, &chkNote, "txtNote", "chkNote", u"П&римечание:"},
        {&txtSupp, &chkSupp, "txtSupp", "chkSupp", u"Постав&щик:"},
        {&txtCode, &chkCode, "txtCode", "chkCode", u"Код продук&ции:"},
    }};
    const auto popupButton = [this](const QString& name, const QString& caption) {
        auto* button = named(new QToolButton(fraAttr), name);
        button->setCheckable(true);
        button->setText(caption);
        // The button can be reached with Tab, but a click does not take the focus, so the box
        // being edited keeps it.
        button->setFocusPolicy(Qt::TabFocus);
        button->setProperty("Tag", QStringLiteral("ATTR"));
        return button;
    };
    // The rows step by 305 twips, 5 more than a box is high. Nine rows bring top to 560 + 2745 =
    // 3305; two further steps of 310 put the section row at 3925, and its box ends at 4225, just
    // inside the frame's 4235. Another row would not fit without a taller frame.
    double top = 560;
    for (int i = 0; i < int(rows.size()); ++i) {
        const Row& row = rows[size_t(i)];
        label(i + 1, row.caption, 60, top, 1480);
        *row.box = named(new QLineEdit(fraAttr), QString::fromLatin1(row.boxName));
        (*row.box)->setAlignment(Qt::AlignCenter);
        (*row.box)->setProperty("Tag", QStringLiteral("ATTR TBX"));
        // An ordinary box ends at 1560 + 3200 = 4760, 20 before the pop-up button. The value box
        // ends at 4460 to leave room for the tolerance button, which takes 4480 to 4780.
        Twips::place(*row.box, 1560, top, i == 3 ? 2900 : 3200, 300);
        lblAttr[size_t(i + 1)]->setBuddy(*row.box);
        *row.check = popupButton(QString::fromLatin1(row.checkName), QStringLiteral("▾"));
        Twips::place(*row.check, 4780, top, 300, 300);
        top += 305;
    }
    chkToler = popupButton(QStringLiteral("chkToler"), QStringLiteral("%"));
    // The top is read back from the box already placed, so the button follows its row if the table
    // above changes. The small buttons below do the same.
    Twips::place(chkToler, 4480, Twips::top(txtValue), 300, 300);
    cmdCopyToSType = named(new QToolButton(fraAttr), QStringLiteral("cmdCopyToSType"));
    cmdCopyToSType->setText(QStringLiteral("↓"));
    cmdCopyToSType->setToolTip(QStringLiteral("Копирповать Тип в Подтип"));
    // These buttons stand between caption and box: 1260 + 280 = 1540, 20 before the box at 1560.
    // They are placed although they are hidden below, so showing them needs no further placing.
    Twips::place(cmdCopyToSType, 1260, Twips::top(txtType1), 280, 300);
    cmdBeforeDogToType = named(new QToolButton(fraAttr), QStringLiteral("cmdBeforeDogToType"));
    cmdBeforeDogToType->setText(QStringLiteral("↑"));
    cmdBeforeDogToType->setToolTip(QStringLiteral("Текст до собаки перенести в Тип"));
    Twips::place(cmdBeforeDogToType, 1260, Twips::top(txtSType), 280, 300);
    cmdAddDog = named(new QToolButton(fraAttr), QStringLiteral("cmdAddDog"));
    cmdAddDog->setText(QStringLiteral("@"));
    cmdAddDog->setToolTip(QStringLiteral("Тип @ Подтип"));
    Twips::place(cmdAddDog, 960, Twips::top(txtSType), 280, 300);
    for (QWidget* button : {cmdCopyToSType, cmdBeforeDogToType, cmdAddDog})
        button->hide();
    txtVoltWatt = named(new QLineEdit(fraAttr), QStringLiteral("txtVoltWatt"));
    chkVoltWatt = named(new QCheckBox(fraAttr), QStringLiteral("chkVoltWatt"));

    lblFr = named(new QLabel(QStringLiteral("Интенсивность отказов, 10^-8 1/ч :"), fraAttr), QStringLiteral("lblFr"));
    Twips::place(lblFr, 60, top, 3600, 285);
    txtFr = named(new QLineEdit(fraAttr), QStringLiteral("txtFr"));
    txtFr->setReadOnly(true);
    txtFr->setAlignment(Qt::AlignCenter);
    Twips::place(txtFr, 3700, top, 1380, 300);
    top += 310;
    auto* cardLabel = named(new QLabel(QStringLiteral("&КРР:"), fraAttr), QStringLiteral("lblCardNumb"));
    Twips::place(cardLabel, 60, top, 1300, 285);
    cboCard = named(new DropDownCombo(fraAttr), QStringLiteral("cboCard"));
    Twips::place(cboCard, 1560, top, 3520, 300);
    cardLabel->setBuddy(cboCard);
    connectGuarded(cboCard, &DropDownCombo::dropDown, this, "cboCard_DropDown", [this] {
        // The last argument is the room from the combo's left edge to the right edge of client.
        // With client 15000 twips wide, the frame at 60 and the combo at 1560 it is 13380. It is
        // worked out at every opening, so it follows resizing and the shift made by
        // fitEditorColumns.
        API::ComboDropDownWidth(this, cboCard, Timer2,
                                Twips::width(client) - Twips::left(fraAttr) - Twips::left(cboCard));
    });
    top += 310;
    auto* sectLabel = named(new QLabel(QStringLiteral("Раздел ВП:"), fraAttr), QStringLiteral("lblSectVP"));
    Twips::place(sectLabel, 60, top, 1300, 285);
    cboSectVP = named(new QComboBox(fraAttr), QStringLiteral("cboSectVP"));
    Twips::place(cboSectVP, 1560, top, 3520, 300);
    // Has to come last: it measures and moves the controls made above and looks up the card
    // caption by name.
    fitEditorColumns();
}

// Works in pixels on controls already placed, changing left edges and widths while the tops stay
// as designed. First it finds where the boxes may start, then it fits each row from the right:
// button, tolerance button if there is one, box.
void frmMain::fitEditorColumns() {
    // The boxes start after the widest caption and end where the pop-up buttons, as wide as their
    // glyphs, begin; the buttons keep the right edge they were drawn with.
    int captions = 0;
    // Starts at 1, since caption 0 stands in the header line and not in the column of the rows.
    for (int i = 1; i <= 9; ++i) {
        Twips::widenToCaption(lblAttr[size_t(i)]);
        captions = std::max(captions, lblAttr[size_t(i)]->geometry().right() + 1);
    }
    const int gap = API::TwipsToPixelsX(20);
    // The boxes never start left of their designed place. Example: designed at 104 with a gap of
    // 1, captions ending at 118 push them to 119, while captions ending at 90 leave them at 104.
    const int boxLeft = std::max(txtTitle->x(), captions + gap);
    // Read before the loop resizes the buttons; they share a column, so the edge of one serves for
    // them all.
    const int right = chkTitle->geometry().right() + 1;
    // The edge given is the first pixel past the button: with an edge of 338 and a width of 18 it
    // goes to 320. The width has to be settled before the move, or the right side would drift.
    const auto fitButton = [](QWidget* button, int rightEdge) {
        Twips::widenToCaption(button);
        button->move(rightEdge - button->width(), button->y());
    };
    const std::array<std::pair<QLineEdit*, QToolButton*>, 9> rows{{{txtTitle, chkTitle},
                                                                   {txtType1, chkType1},
                                                                   {txtSType, chkSType},
                                                                   {txtValue, chkValue},
                                                                   {txtAddit, chkAddit},
                                                                   {txtDocum, chkDocum},
                                                                   {txtNote, chkNote},
                                                                   {txtSupp, chkSupp},
                                                                   {txtCode, chkCode}}};
    for (const auto& [box, button] : rows) {
        fitButton(button, right);
        int boxRight = button->x();
        // The tolerance button stands between the value's box and its pop-up button.
        if (box == txtValue) {
            fitButton(chkToler, boxRight);
            boxRight = chkToler->x();
        }
        // The box fills what is left, with a gap before its neighbour. Example: from 119 to a
        // button at 320 with a gap of 1 it is 200 wide. For the value row the neighbour is the
        // tolerance button, so that box comes out shorter.
        box->setGeometry(boxLeft, box->y(), boxRight - gap - boxLeft, box->height());
    }
    fitButton(cmdCopyToSType, boxLeft - gap);
    fitButton(cmdBeforeDogToType, boxLeft - gap);
    fitButton(cmdAddDog, cmdCopyToSType->x() - gap);
    cboSectVP->setGeometry(boxLeft, cboSectVP->y(), right - boxLeft, cboSectVP->height());
    // The card forms' names are long: their box starts right after its short caption.
    const QLabel* cardCaption = findChild<QLabel*>(QStringLiteral("lblCardNumb"));
    // The size hint gives the width of the text, whereas the label itself was placed wider. The
    // lookup above relies on the object name lblCardNumb set in buildEditor, so the two must
    // change together.
    const int cardLeft = cardCaption->x() + cardCaption->sizeHint().width() + gap;
    cboCard->setGeometry(cardLeft, cboCard->y(), right - cardLeft, cboCard->height());
}

// Everything sits on the inner widget fraRecPE, so positions count from its corner and not from
// the frame's. The separator picRec is created last because it has to lie over the text boxes.
void frmMain::buildRecordFrame() {
    fraRecPE = named(new QWidget(fraRec), QStringLiteral("fraRecPE"));
    Twips::place(fraRecPE, 60, 240, 4275, 3960);
    tsRec = named(new QTabBar(fraRecPE), QStringLiteral("tsRec"));
    // The tabs are added without text, and their names are given as tool tips. The order of this
    // list fixes the tab indexes, 0 to 3.
    for (const char16_t* tab : {u"ПЭ", u"СП", u"ВП", u"КРР"})
        tsRec->setTabToolTip(tsRec->addTab(QString()), QString::fromUtf16(tab));
    Twips::place(tsRec, 0, 0, 3975, 330);
    const auto caption = [this](const char* name, const char16_t* text, double left, double top) {
        auto* l = named(new QLabel(QString::fromUtf16(text), fraRecPE), QString::fromLatin1(name));
        Twips::place(l, left, top, 2000, 220);
        Twips::widenToCaption(l);
        return l;
    };
    lblSingle = caption("lblSingle", u"Одино&чная запись:", 0, 360);
    lblGroup = caption("lblGroup", u"В &группе под заголовком:", 0, 1520);
    lblRec4 = caption("lblRec4", u"Примечание&:", 0, 3000);
    lblRec5 = caption("lblRec5", u"Код продук&ции:", 2100, 3000);
    lblRec1RowsCount = caption("lblRec1RowsCount", u"Количество строк", 2095, 360);
    lblRec2RowsCount = caption("lblRec2RowsCount", u"Количество строк", 2095, 1520);
    // The count captions are placed at 2095 with a width of 2000, so right alignment ends their
    // text at 4095, the right edge of the boxes below them.
    for (QLabel* count : {lblRec1RowsCount, lblRec2RowsCount})
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Left, top, width and height of boxes 1 to 5, stored from 0, hence the i - 1 below. The last
    // two share a line: 0 to 1995 and 2100 to 4095.
    const std::array<std::array<double, 4>, 5> places{{{0, 580, 4095, 915},
                                                       {0, 1740, 4095, 495},
                                                       {0, 2250, 4095, 735},
                                                       {0, 3210, 1995, 735},
                                                       {2100, 3210, 1995, 735}}};
    for (int i = 1; i <= 5; ++i) {
        txtRec[size_t(i)] = named(new QPlainTextEdit(fraRecPE), QStringLiteral("txtRec") + QString::number(i));
        txtRec[size_t(i)]->setTabChangesFocus(true);
        // Without wrapping, a line on the screen is exactly a line of the text, however narrow the
        // box is.
        txtRec[size_t(i)]->setLineWrapMode(QPlainTextEdit::NoWrap);
        // The one-line group box has no height for a scroll bar: its text follows the caret.
        if (i == 2) txtRec[size_t(i)]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const auto& place = places[size_t(i - 1)];
        Twips::place(txtRec[size_t(i)], place[0], place[1], place[2], place[3]);
    }
    lblSingle->setBuddy(txtRec[1]);
    lblGroup->setBuddy(txtRec[2]);
    lblRec4->setBuddy(txtRec[4]);
    lblRec5->setBuddy(txtRec[5]);
    // A thin upright strip marking where a record's line ends. From 580 with a height of 2405 it
    // reaches 2985, the bottom of the third box, so it crosses boxes 1 to 3 and must be resized if
    // they move.
    picRec = named(new QWidget(fraRecPE), QStringLiteral("picRec"));
    picRec->setToolTip(QStringLiteral("Примерная правая граница записи"));
    picRec->setCursor(Qt::SplitHCursor);
    // A plain widget paints no background of its own; without this the strip would not show.
    picRec->setAutoFillBackground(true);
    Twips::place(picRec, 2000, 580, 30, 2405);
    // Keeps the strip above the boxes, where it can be seen and receives the mouse.
    picRec->raise();
}

// Adds the buttons from left to right in the order of the calls: the fixed commands, the document
// kinds that have a picture, then the view and tool commands. The menus come last, because they
// are attached to buttons that must already exist.
void frmMain::buildToolbar() {
    struct Button {
        const char* key;
        QStyle::StandardPixmap icon;
        const char16_t* tip;
    };
    // The key serves as the action's object name, its place in tbButtons and the argument of
    // tbMain_ButtonClick, so a new button also needs its key handled there. The handler captures
    // the key by value, as it runs long after this call.
    const auto add = [this](const QString& key, const QIcon& icon, const QString& tip) {
        QAction* action = tbMain->addAction(icon, tip);
        action->setObjectName(key);
        connectGuarded(action, &QAction::triggered, this, "tbMain_ButtonClick",
                       [this, key] { tbMain_ButtonClick(key); });
        tbButtons.insert(key, action);
    };
    const auto addAll = [&](std::initializer_list<Button> buttons) {
        for (const Button& button : buttons)
            add(QString::fromLatin1(button.key), style()->standardIcon(button.icon), QString::fromUtf16(button.tip));
    };
    addAll({
        {"load", QStyle::SP_DialogOpenButton, u"Загрузить"},
        {"unload", QStyle::SP_DialogSaveButton, u"Изменить атрибуты в схеме"},
        {"refresh", QStyle::SP_BrowserReload, u"Обновить"},
        {"exec", QStyle::SP_FileDialogDetailedView, u"Генерировать документ"},
    });
    // A button for each kind of document with a picture, named as the generate dialog names it.
    for (const DocumentKinds::Row& kind : DocumentKinds::All())
        if (kind.toolbarIcon)
            add(QString::fromLatin1(kind.toolbarKey), refDesIcon(QString::fromLatin1(kind.toolbarIcon)),
                QString::fromUtf8(kind.caption).remove(u'&'));
    addAll({
        {"vars", QStyle::SP_FileDialogListView, u"Групповой документ"},
        {"card", QStyle::SP_FileDialogInfoView, u"Режим комплекта КРР"},
        {"notes", QStyle::SP_FileDialogContentsView, u"Примечания к ПЭ"},
        {"title", QStyle::SP_TitleBarNormalButton, u"Основная надпись"},
        {"wtop", QStyle::SP_TitleBarShadeButton, u"Поверх всех окон"},
        {"selcomp", QStyle::SP_ArrowRight, u"Показать на схеме"},
        {"selrow", QStyle::SP_ArrowLeft, u"Показать в списке"},
        {"sett", QStyle::SP_ComputerIcon, u"Настройки"},
        {"about", QStyle::SP_MessageBoxInformation, u"О программе"},
    });
    // A kind without a button of its own is offered in the menu of another kind's button, which
    // then makes its own kind by a click and lists it first.
    const auto menuItem = [this](QMenu* menu, const DocumentKinds::Row& kind) {
        QAction* item = menu->addAction(QString::fromUtf8(kind.title));
        const QString key = QString::fromLatin1(kind.toolbarKey);
        // The prefix keeps the item's name apart from that of a button with the same key.
        item->setObjectName(QStringLiteral("mnu_") + key);
        connectGuarded(item, &QAction::triggered, this, "tbMain_ButtonClick", [this, key] { tbMain_ButtonClick(key); });
    };
    // A second pass over the kinds, so a kind may name a button that stands later in the table
    // than itself.
    for (const DocumentKinds::Row& kind : DocumentKinds::All()) {
        if (!kind.menuOf) continue;
        const QString key = QString::fromLatin1(kind.menuOf);
        // menuOf must be the key of a kind that got its own button above; any other key gives a
        // null action here.
        QAction* button = tbButtons.value(key);
        if (!button->menu()) {
            auto* menu = new QMenu(tbMain);
            // The first kind that joins a button creates the menu and puts the button's own kind
            // at the top; later ones are appended. Two kinds joining the same button thus give a
            // menu of three items.
            menuItem(menu, *DocumentKinds::ByToolbarKey(key));
            button->setMenu(menu);
            // In this mode the main part of the button still triggers its action, and the menu
            // opens from the arrow beside it.
            if (auto* tool = qobject_cast<QToolButton*>(tbMain->widgetForAction(button)))
                tool->setPopupMode(QToolButton::MenuButtonPopup);
        }
        menuItem(button->menu(), kind);
    }
}

void frmMain::buildStatusBar() {
    for (const char* key : {"chk", "sel", "all", "exc", "mtbf", "doc", "db"}) {
        const QString name = QString::fromLatin1(key);
        // The panel for the document is of a special kind but is held as a QLabel like the rest,
        // so panelText can treat them alike.
        auto* panel = named(name == u"doc" ? new DocumentPanel(statusBar()) : new QLabel(statusBar()), name);
        panel->setContentsMargins(6, 0, 6, 0);
        // A long path of the document written is shortened to the panel rather than widen the window.
        if (name == u"doc") panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // A stretch of 1 lets the mtbf and doc panels share the spare width; the others, with 0,
        // take what their text needs.
        statusBar()->addWidget(panel, name == u"mtbf" || name == u"doc" ? 1 : 0);
        stBar.insert(name, panel);
    }
}

// A key without a panel is ignored, so a mistyped key shows up only as a text that never appears.
void frmMain::panelText(const QString& key, const QString& text) {
    if (QLabel* panel = stBar.value(key)) panel->setText(text);
}
