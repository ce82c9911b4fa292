/*
 * Lets the user pick a design source and loads or compares what it offers. The constructor builds
 * one tab and frame per row of the DesignSources table, and the page kind decides which controls a
 * frame gets. Form_Load fills the tab in view, the click handlers write the choice into Start's
 * globals, and cmdLoad_Click checks that choice before it replaces the old design and opens the
 * main or comparison window. Tab changes and refreshes lead back to Form_Load, so loadingGuard_
 * stops that loop and echoGuard_ stops the one between a path box and its text box.
 */
#include "ui/frmLoad.h"
#include "ui/ControlArrayName.h"
#include "ui/Guarded.h"
#include "ui/StartSequence.h"

#include "core/API.h"
#include "core/Start.h"
#include "import/Common_dx.h"
#include "import/Common_import.h"
#include "import/DesignSources.h"
#include "import/DesignState.h"
#include "import/WorkWithEX.h"
#include "import/WorkWithPC_pcad.h"
#include "platform/system/MsgBox.h"
#include "platform/system/TextView.h"
#include "platform/vb/VbString.h"
#include "ui/API_windows.h"
#include "ui/DropDownCombo.h"
#include "ui/FileTypes.h"
#include "ui/Forms.h"
#include "ui/OpenWorkbook.h"
#include "ui/clsComboBoxChange.h"
#include "ui/frmAster.h"
#include "ui/frmMain.h"
#include "ui/frmSetts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace {

// The pointer turns null by itself when the dialog is destroyed, so Loaded() never hands out a
// dangling address.
QPointer<frmLoad> loadedDialog;

const QString kSettings = QStringLiteral("Settings");

void saveSetting(const QString& key, const QString& value) {
    Start::StoreSetting(Start::sAppEXEName, kSettings, key, value);
}

} // namespace

// A dialog that still exists but has been marked unloaded counts as not loaded; Form_Unload sets
// that mark before the object itself goes.
frmLoad* frmLoad::Loaded() {
    return Forms::isLoaded(loadedDialog) ? loadedDialog.data() : nullptr;
}

// Creates and fills the dialog only when none is loaded; a loaded one comes back as it stands,
// without another Form_Load. It is not shown here.
frmLoad* frmLoad::Load() {
    if (!Loaded()) {
        loadedDialog = new frmLoad;
        loadedDialog->Form_Load();
    }
    return loadedDialog;
}

// Builds the tabs, then a frame for each source, then the buttons, and connects the shared signals
// last. Adding the first tab makes it current and emits currentChanged, so tsLoad_Click must not
// be connected until the frames and buttons it touches exist.
frmLoad::frmLoad(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmLoad"));
    setWindowTitle(QStringLiteral("Загрузить"));
    auto* layout = new QVBoxLayout(this);
    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(QStringLiteral("Фа&йл"));
    file->setObjectName(QStringLiteral("mnuFile"));
    mnuOpenBook = file->addAction(QStringLiteral("Открыть книгу…"));
    mnuOpenBook->setObjectName(QStringLiteral("mnuOpenBook"));
    connectGuarded(mnuOpenBook, &QAction::triggered, this, "mnuOpenBook_Click", &frmLoad::mnuOpenBook_Click);
    layout->setMenuBar(menus);

    tsLoad = new QTabBar(this);
    tsLoad->setObjectName(QStringLiteral("tsLoad"));
    // Tabs are added in table order, and the frames below follow the same order, so a tab's place
    // in the bar leads to its frame and its table row.
    for (const DesignSources::Source& source : DesignSources::All()) {
        const int index = tsLoad->addTab(source.tab);
        tsLoad->setTabToolTip(index, source.tip);
    }
    // Every tab shown whole: the dialog is as wide as its tabs, none behind scroll arrows.
    tsLoad->setUsesScrollButtons(false);
    tsLoad->setElideMode(Qt::ElideNone);
    layout->addWidget(tsLoad);

    // All the tabs' frames share one place; the tab shows one of them.
    auto* frames = new QGridLayout;
    for (const DesignSources::Source& source : DesignSources::All()) {
        // The number is taken before the push, so it is the slot this frame will fill. The other
        // methods count frames from 1, as they count tabs, so slot 0 must be occupied before this
        // loop starts.
        const int tab = int(fraLoad.size());
        QWidget* frame = new QWidget(this);
        frame->setObjectName(controlArrayName("fraLoad", tab));
        frame->hide();
        frames->addWidget(frame, 0, 0);
        fraLoad.push_back(frame);
        // buildPage also appends to firstRow_, so it must run exactly once per source and in table
        // order, or the tab numbers stop matching.
        buildPage(source, frame);
    }
    layout->addLayout(frames, 1);

    lblMemo = new QLabel(QStringLiteral("Внимание! Не забудьте сделать резервную копию файла ECAD."), this);
    lblMemo->setObjectName(QStringLiteral("lblMemo"));
    lblMemo->setWordWrap(true);
    imgLoad = new QLabel(this);
    imgLoad->setObjectName(QStringLiteral("imgLoad"));
    imgLoad->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(24, 24));
    auto* memo = new QHBoxLayout;
    memo->addWidget(imgLoad);
    memo->addWidget(lblMemo, 1);
    layout->addLayout(memo);

    cmdAster = new QPushButton(this);
    cmdAster->setObjectName(QStringLiteral("cmdAster"));
    cmdAster->setToolTip(QStringLiteral("Удалить/вернуть звездочки"));
    cmdAster->setText(QStringLiteral("*"));
    cmdAster->setAutoDefault(false);
    cmdUpdate = new QPushButton(QStringLiteral("&Обновить"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdUpdate->setAutoDefault(false);
    cmdSetts = new QPushButton(QStringLiteral("&Настройки..."), this);
    cmdSetts->setObjectName(QStringLiteral("cmdSetts"));
    cmdSetts->setAutoDefault(false);
    cmdLoad = new QPushButton(QStringLiteral("&Загрузить"), this);
    cmdLoad->setObjectName(QStringLiteral("cmdLoad"));
    cmdLoad->setToolTip(QStringLiteral("Загрузить данные компонентов"));
    QFont bold = cmdLoad->font();
    bold.setBold(true);
    cmdLoad->setFont(bold);
    cmdLoad->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Отмена"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QGridLayout;
    buttons->addWidget(cmdAster, 0, 0);
    buttons->addWidget(cmdUpdate, 0, 1);
    buttons->addWidget(cmdSetts, 0, 2);
    buttons->addWidget(cmdLoad, 1, 0, 1, 2);
    buttons->addWidget(cmdCancel, 1, 2);
    layout->addLayout(buttons);

    // The wider of two widths wins: 5295 twips, which is 353 pixels at 96 dots per inch (15 twips
    // to a pixel), or what the finished layout needs. It is measured after all rows are in the
    // layout, since a later one could need more room.
    setFixedWidth(std::max(API::TwipsToPixelsX(5295), layout->totalMinimumSize().width()));

    // cboBoard and lstFiles are created in buildPage, so the source table must hold a
    // ProjectBoards page and a Windows page for these connections to have an object. Form_Load
    // relies on the project labels in the same way, whichever tab is in view.
    connectGuarded(tsLoad, &QTabBar::currentChanged, this, "tsLoad_Click", [this] { tsLoad_Click(); });
    connectGuarded(cboBoard, &QComboBox::activated, this, "cboBoard_Click", &frmLoad::cboBoard_Click);
    connectGuarded(lstFiles, &QListWidget::itemClicked, this, "lstFiles_Click", [this] { lstFiles_Click(); });
    connectGuarded(cmdLoad, &QPushButton::clicked, this, "cmdLoad_Click", &frmLoad::cmdLoad_Click);
    connectGuarded(cmdCancel, &QPushButton::clicked, this, "cmdCancel_Click", &frmLoad::cmdCancel_Click);
    connectGuarded(cmdUpdate, &QPushButton::clicked, this, "cmdUpdate_Click", &frmLoad::cmdUpdate_Click);
    connectGuarded(cmdAster, &QPushButton::clicked, this, "cmdAster_Click", &frmLoad::cmdAster_Click);
    connectGuarded(cmdSetts, &QPushButton::clicked, this, "cmdSetts_Click", &frmLoad::cmdSetts_Click);
}

// Fills one frame with the controls of its page kind. Path rows from all Files pages share the
// same vectors, and firstRow_ remembers where each page's rows begin.
void frmLoad::buildPage(const DesignSources::Source& source, QWidget* frame) {
    using DesignSources::LoadPage;
    const LoadPage& page = source.page;
    // Recorded before the rows are made: if chkEcadFN holds 3 entries and the page has two history
    // keys, firstRow_ gets 3 and the rows become 3 and 4. Zero marks a page without path rows, so
    // no real row may have index 0.
    firstRow_.push_back(page.kind == LoadPage::Files ? int(chkEcadFN.size()) : 0);
    if (page.kind == LoadPage::Files) {
        auto* grid = new QGridLayout(frame);
        grid->setContentsMargins(0, 0, 0, 0);
        int row = 0;
        if (!page.label.isEmpty()) {
            auto* label = new QLabel(page.label, frame);
            label->setObjectName(controlArrayName("lblFileName", int(chkEcadFN.size())));
            grid->addWidget(label, row++, 0, 1, 4);
        }
        for (const QString& key : page.historyKeys) {
            // The key, the remembered path and the role text are appended before buildPathRow,
            // which reads rowRole_ at the new index. All three must stay the same length as
            // chkEcadFN.
            historyKey_.push_back(key);
            rememberedPath_.emplace_back();
            // A row says what it is for until it names a file: the design, or one to compare it with.
            rowRole_.push_back(key == page.historyKeys.front() ? QStringLiteral("Схема: файл не выбран")
                                                               : QStringLiteral("Схема для сравнения: файл не выбран"));
            buildPathRow(frame, int(chkEcadFN.size()), row);
            row += 2;
        }
    } else if (page.kind == LoadPage::ProjectBoards) {
        auto* dxLayout = new QGridLayout(frame);
        lblProjPath = new QLabel(frame);
        lblProj = new QLabel(QStringLiteral("Project:"), frame);
        lblProject = new QLabel(frame);
        lblBrd = new QLabel(QStringLiteral("Board:"), frame);
        cboBoard = new QComboBox(frame);
        cboBoard->setToolTip(QStringLiteral("Board"));
        lblSch = new QLabel(QStringLiteral("Schematic:"), frame);
        lblSchematic = new QLabel(frame);
        dxLayout->addWidget(lblProjPath, 0, 0, 1, 2);
        dxLayout->addWidget(lblProj, 1, 0);
        dxLayout->addWidget(lblProject, 1, 1);
        dxLayout->addWidget(lblBrd, 2, 0);
        dxLayout->addWidget(cboBoard, 2, 1);
        dxLayout->addWidget(lblSch, 3, 0);
        dxLayout->addWidget(lblSchematic, 3, 1);
        for (auto [w, name] : std::initializer_list<std::pair<QWidget*, const char*>>{{lblProjPath, "lblProjPath"},
                                                                                      {lblProj, "lblProj"},
                                                                                      {lblProject, "lblProject"},
                                                                                      {lblBrd, "lblBrd"},
                                                                                      {cboBoard, "cboBoard"},
                                                                                      {lblSch, "lblSch"},
                                                                                      {lblSchematic, "lblSchematic"}})
            w->setObjectName(QString::fromLatin1(name));
    } else if (page.kind == LoadPage::Windows) {
        auto* pcLayout = new QVBoxLayout(frame);
        pcLayout->setContentsMargins(0, 0, 0, 0);
        Label1 = new QLabel(QStringLiteral("&Выберите файл из числа доступных :"), frame);
        Label1->setObjectName(QStringLiteral("Label1"));
        lstFiles = new QListWidget(frame);
        lstFiles->setObjectName(QStringLiteral("lstFiles"));
        Label1->setBuddy(lstFiles);
        pcLayout->addWidget(Label1);
        pcLayout->addWidget(lstFiles);
    } else {
        auto* exLayout = new QVBoxLayout(frame);
        exLayout->setContentsMargins(0, 0, 0, 0);
        lblExcelFN = new QLabel(QStringLiteral("Доступны для считывания"), frame);
        lblExcelFN->setObjectName(QStringLiteral("lblExcelFN"));
        exLayout->addWidget(lblExcelFN);
        // The two boxes form the pair for comparing sheets; excelSheetsSearch later gives them
        // their captions and hides the ones without a workbook.
        for (int i = 0; i < 2; ++i) {
            chkExcelFN[i] = new QCheckBox(QStringLiteral("Лист Excel"), frame);
            chkExcelFN[i]->setObjectName(controlArrayName("chkExcelFN", i));
            exLayout->addWidget(chkExcelFN[i]);
            connectGuarded(chkExcelFN[i], &QCheckBox::toggled, this, "chkExcelFN_Click",
                           [this, i] { EcadFileCheck(chkExcelFN[i]); });
        }
        exLayout->addStretch();
    }
}

// Appends one path row to the parallel vectors. The index i must equal the current size of each of
// them, because each push is followed by access through i, and the connections keep i rather than
// a pointer.
void frmLoad::buildPathRow(QWidget* frame, int i, int row) {
    auto* grid = static_cast<QGridLayout*>(frame->layout());
    chkEcadFN.push_back(new QCheckBox(rowRole_[size_t(i)], frame));
    chkEcadFN[i]->setObjectName(controlArrayName("chkEcadFN", i));
    cbPath.push_back(new DropDownCombo(frame));
    cbPath[i]->setObjectName(controlArrayName("cbPath", i));
    cbPath[i]->setEditable(true);
    cbPath[i]->setInsertPolicy(QComboBox::NoInsert);
    // The text box lies over the box's edit part, so only its drop-down button shows.
    txtPath.push_back(new QLineEdit(cbPath[i]));
    txtPath[i]->setObjectName(controlArrayName("txtPath", i));
    txtPath[i]->setPlaceholderText(QStringLiteral("Путь к файлу схемы"));
    // The box's edit part hands its focus to the box and the box to the text box, so a click or Tab
    // lands in the text box. A focus policy set on the edit part would pass along that chain too.
    cbPath[i]->setFocusProxy(txtPath[i]);
    // Installed after the text box is in txtPath, because filterEvent looks it up by the same
    // index as soon as the edit part moves or changes size.
    cbPath[i]->lineEdit()->installEventFilter(this);
    cmdPath.push_back(new QPushButton(QStringLiteral("..."), frame));
    cmdPath[i]->setObjectName(controlArrayName("cmdPath", i));
    cmdPath[i]->setAutoDefault(false);
    cmdPath[i]->setFixedWidth(28);
    cmdViewFile.push_back(new QPushButton(frame));
    cmdViewFile[i]->setObjectName(controlArrayName("cmdViewFile", i));
    cmdViewFile[i]->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdViewFile[i]->setToolTip(QStringLiteral("Просмотр"));
    cmdViewFile[i]->setAutoDefault(false);
    cmdViewFile[i]->setFixedWidth(28);
    tmrLoad.push_back(new QTimer(this));
    tmrLoad[i]->setObjectName(controlArrayName("tmrLoad", i));
    tmrLoad[i]->setSingleShot(true);
    grid->addWidget(chkEcadFN[i], row, 0, 1, 3);
    grid->addWidget(cbPath[i], row + 1, 0);
    grid->addWidget(cmdPath[i], row + 1, 1);
    grid->addWidget(cmdViewFile[i], row + 1, 2);
    grid->setColumnStretch(0, 1);

    // Typing goes from txtPath to the edit part of cbPath, whose change runs cbPath_Change, where
    // the path is checked and stored. Choosing a history line runs the same check and then moves
    // the focus to the Load button, so Enter can start the load.
    connectGuarded(chkEcadFN[i], &QCheckBox::toggled, this, "chkEcadFN_Click",
                   [this, i] { EcadFileCheck(chkEcadFN[i]); });
    connectGuarded(txtPath[i], &QLineEdit::textChanged, this, "txtPath_Change", [this, i] { txtPath_Change(i); });
    connectGuarded(cbPath[i], &QComboBox::editTextChanged, this, "cbPath_Change", [this, i] { cbPath_Change(i); });
    connectGuarded(cbPath[i], &QComboBox::activated, this, "cbPath_Click", [this, i] {
        cbPath_Change(i);
        focusLoad();
    });
    connectGuarded(cmdPath[i], &QPushButton::clicked, this, "cmdPath_Click", [this, i] { cmdPath_Click(i); });
    connectGuarded(cmdViewFile[i], &QPushButton::clicked, this, "cmdViewFile_Click",
                   [this, i] { cmdViewFile_Click(i); });
    connectGuarded(cbPath[i], &DropDownCombo::dropDown, this, "cbPath_DropDown",
                   [this, i] { API::ComboDropDownWidth2(this, cbPath[i], tmrLoad[i], 0); });
    connectGuarded(tmrLoad[i], &QTimer::timeout, this, "tmrLoad_Timer",
                   [this, i] { API::ComboDropDownHeight2(this, cbPath[i], fraLoad[i]); });
}

// The tab bar counts from 0 while the source table, fraLoad and firstRow_ count from 1, so the
// first tab gives 1. Without a current tab the result is 0.
int frmLoad::tabIndex() const {
    return tsLoad->currentIndex() + 1;
}

// The result of Tab() is dereferenced unchecked, so this may be called only while a tab is
// current.
const DesignSources::LoadPage& frmLoad::page() const {
    return DesignSources::Tab(tabIndex())->page;
}

int frmLoad::firstRow() const {
    return firstRow_[size_t(tabIndex())];
}

// The two boxes that can be compared on the tab in view: the Excel pair, or the two rows of a page
// with exactly two history keys. Other pages give null pointers, and callers test the first one
// before using either.
std::pair<QCheckBox*, QCheckBox*> frmLoad::pair() const {
    if (page().kind == DesignSources::LoadPage::ListSheets) return {chkExcelFN[0], chkExcelFN[1]};
    if (page().historyKeys.size() == 2) return {chkEcadFN[size_t(firstRow())], chkEcadFN[size_t(firstRow()) + 1]};
    return {nullptr, nullptr};
}

// Sheets are named by the tooltip, which holds just the book name, because the caption also
// carries the sheet on a second line. File rows give the trimmed text of both path boxes, and a
// page without a pair gives an empty list.
QStringList frmLoad::ComparedNames() const {
    if (page().kind == DesignSources::LoadPage::ListSheets) return {chkExcelFN[0]->toolTip(), chkExcelFN[1]->toolTip()};
    if (!pair().first) return {};
    const size_t row = size_t(firstRow());
    return {txtPath[row]->text().trimmed(), txtPath[row + 1]->text().trimmed()};
}

void frmLoad::focusLoad() {
    cmdLoad->setFocus();
}

// The normal colour is taken from the application's palette, not from the box, whose own palette
// may still hold the red set earlier.
void frmLoad::setTextRed(QLineEdit* box, bool red) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, red ? QColor(255, 0, 0) : QApplication::palette().color(QPalette::Text));
    box->setPalette(palette);
}

// Refills the tab in view and blanks the project fields here and in the main window. It runs after
// creation and on each refresh. While loadingGuard_ is set, tsLoad_Click neither stores the tab
// nor starts another refresh, and cbPath_Change writes nothing to the history.
void frmLoad::Form_Load() {
    loadingGuard_ = true;
    setWindowTitle(QStringLiteral("Загрузить   ") + Common::UserCaption());
    // Only a hidden dialog returns to the stored tab; a refresh of a visible one must leave the
    // user on the tab being looked at.
    if (!isVisible()) {
        const int wanted = Start::LastLoadECAD.toInt();
        // Setting the index emits currentChanged only when it differs. If the stored tab is
        // already current, or the table has no such tab, the handler has to be called directly to
        // show the frame and set the attribute names.
        if (DesignSources::Tab(wanted) && tsLoad->currentIndex() != wanted - 1)
            tsLoad->setCurrentIndex(wanted - 1); // runs the tab handling under the guard
        else
            tsLoad_Click();
    }
    lblProjPath->clear();
    lblProjPath->setToolTip({});
    lblProject->clear();
    cboBoard->clear();
    lblSchematic->clear();
    // The main window's fields are blanked along with the labels, so a source without project data
    // does not leave the previous project's names there.
    if (auto* main = frmMain::Loaded()) {
        main->Project({});
        main->Board({});
        main->Schematic({});
    }
    using DesignSources::LoadPage;
    // Only the first path row of the page is filled from its history; the second row of a
    // comparison page keeps what it held.
    if (const int row = firstRow(); row > 0) {
        cbPath[row]->clear();
        txtPath[row]->clear();
        try {
            history_.ComboBoxItemsAdd(cbPath[row], Start::sAppEXEName, kSettings, historyKey_[row], true, false);
        } catch (const std::exception&) {
            // A history that cannot be read shows none; the user types the path.
            cbPath[row]->clear();
        }
        // The first history line becomes the current path. Its text reaches txtPath through
        // cbPath_Change, which also checks that the file exists, so a remembered file that has
        // since gone is shown red.
        if (cbPath[row]->count() > 0) {
            rememberedPath_[row] = cbPath[row]->itemText(0);
            cbPath[row]->setCurrentIndex(0);
            cbPath[row]->setEditText(cbPath[row]->itemText(0));
            cbPath[row]->setToolTip(cbPath[row]->currentText());
        } else {
            rememberedPath_[row].clear();
        }
    } else if (page().kind == LoadPage::ProjectBoards) {
        QString sProject;
        if (Common::DxProjectBoards(sProject, arrBoards_)) {
            lblProjPath->setText(sProject);
            lblProjPath->setToolTip(sProject);
            lblProject->setText(Start::FileTitleOf(sProject));
            // Entry 0 of arrBoards_ describes the current board, with its name and schematic; the
            // boards offered in the list start at entry 1.
            for (int i = 1; i < arrBoards_.size(); ++i)
                cboBoard->addItem(arrBoards_[i][0]);
            // The current board is found by its name; if it is not in the list, findText gives -1
            // and nothing is selected. Selecting from code does not emit activated, so
            // cboBoard_Click stays silent and the main window gets its names below.
            cboBoard->setCurrentIndex(cboBoard->findText(arrBoards_[0][0], Qt::MatchExactly));
            lblSchematic->setText(arrBoards_[0][1]);
            if (auto* main = frmMain::Loaded()) {
                main->Project(lblProject->text());
                main->Board(arrBoards_[0][0]);
                main->Schematic(lblSchematic->text());
            }
        } else {
            lblProjPath->setText(QStringLiteral("Нет доступа к DxDesigner"));
        }
    } else if (page().kind == LoadPage::Windows) {
        // One line is added per entry and in the same order, blank titles included, because
        // pcadChoice uses the line's number as the index into arrPcadWindows.
        lstFiles->clear();
        for (const auto& window : Start::arrPcadWindows)
            lstFiles->addItem(window[0]);
    } else if (page().kind == LoadPage::ListSheets) {
        excelSheetsSearch();
    }
    cmdAster->setVisible(!loadFromMain_);
    loadingGuard_ = false;
}

// Shows the frame of the chosen tab, takes over the source's title attribute and, when the user
// made the change, remembers the tab and refreshes it.
void frmLoad::tsLoad_Click() {
    const int idx = tabIndex();
    for (int i = 1; i < int(fraLoad.size()); ++i)
        fraLoad[size_t(i)]->setVisible(i == idx && DesignSources::Tab(i)->page.shown);
    QCoreApplication::processEvents();
    const QString n = DesignSources::Tab(idx)->titleAttribute;
    Start::arrAttrNames[0][0] = n;
    saveSetting(QStringLiteral("AttributeName0"), n);
    QString user = Start::ReadSetting(Start::sAppEXEName, kSettings, QStringLiteral("AttributeName0"), n);
    Start::arrAttrNames[0][1] = user.isEmpty() ? n : user;
    // The asterisk tool works from the window list, so its button is enabled only on that kind of
    // page; pcadChoice then narrows it to P-CAD windows.
    cmdAster->setEnabled(page().kind == DesignSources::LoadPage::Windows);
    // The new tab is stored before the refresh because Form_Load returns a hidden dialog to
    // LastLoadECAD. Without the guard, a call coming from Form_Load would start a refresh and
    // enter Form_Load again.
    if (!loadingGuard_) {
        Start::LastLoadECAD = QString::number(idx);
        saveSetting(QStringLiteral("LastLoadECAD"), Start::LastLoadECAD);
        cmdUpdate_Click();
    }
    showLoadOrCompare();
}

// Passes typed text on to the combo box. The call to setEditText runs cbPath_Change before it
// returns, so rememberedPath_ is already up to date for the tooltip: the full path if it names a
// file, otherwise empty.
void frmLoad::txtPath_Change(int i) {
    txtPath[i]->setToolTip(txtPath[i]->text());
    // Set while cbPath_Change is copying its own text here; sending it back would start a second
    // round for the same path.
    if (echoGuard_) return;
    cbPath[i]->setEditText(txtPath[i]->text());
    cbPath[i]->setToolTip(rememberedPath_[i]);
}

// The single place where a path is taken in, whether typed, browsed or picked from the history. It
// writes the path to the page's variable, mirrors it in the text box, marks it red if no file is
// there, and updates the row's caption and history. Pages without a path variable are left alone.
void frmLoad::cbPath_Change(int i) {
    try {
        const QString t = cbPath[i]->currentText();
        if (!page().path) return;
        *page().path = t;
        echoGuard_ = true;
        // Written only when different: setText moves the cursor to the end, which would disturb
        // someone typing in the middle of the path.
        if (txtPath[i]->text() != t) txtPath[i]->setText(t);
        echoGuard_ = false;
        // f stays empty unless the path names an existing file. For an existing C:/work/a.sch it
        // becomes a.sch, which is then the row's caption; for a missing one the caption falls back
        // to the row's role and rememberedPath_ is emptied.
        QString f;
        if (!t.isEmpty()) {
            const QFileInfo found(t);
            if (found.isFile()) f = found.fileName();
            setTextRed(txtPath[i], f.isEmpty());
        }
        rememberedPath_[i] = f.isEmpty() ? QString() : t;
        chkEcadFN[i]->setText(f.isEmpty() ? rowRole_[size_t(i)] : f);
        // The tooltip keeps the full path even when no file was found; cmdViewFile_Click reads it
        // from here.
        chkEcadFN[i]->setToolTip(t);
        // A path that names no file adds nothing to the history: nothing to store.
        if (!loadingGuard_ && !rememberedPath_[i].isEmpty()) {
            // Updating the history changes the box's items and may change its text, which would
            // call this method again through editTextChanged. The typed text is put back before
            // the block ends.
            const QSignalBlocker block(cbPath[i]);
            history_.ComboBoxTextChange(cbPath[i], rememberedPath_[i], false, Start::sAppEXEName, kSettings,
                                        historyKey_[i], true, false, false);
            cbPath[i]->setEditText(t);
        }
    } catch (const std::exception&) {
        // A path that cannot be checked is shown red, as one naming no file.
        echoGuard_ = false;
        setTextRed(txtPath[i], true);
    }
}

// An empty name means the file dialog was cancelled. The page may supply its own check, and if
// that returns false the row keeps its old path.
void frmLoad::cmdPath_Click(int i) {
    const DesignSources::LoadPage& files = page();
    const QString name =
        API::OpenFileDialog(this, fileFilter(files.fileKinds), cbPath[i]->currentText(), files.chooseTitle);
    if (name.isEmpty() || files.kind != DesignSources::LoadPage::Files) return;
    if (files.chosen && !files.chosen(name)) return;
    cbPath[i]->clear();
    // Setting the edit text sends the path through cbPath_Change, which fills the text box and the
    // caption and adds an existing file to the history.
    cbPath[i]->setEditText(name);
    cbPath[i]->setToolTip(name);
    focusLoad();
}

void frmLoad::cmdViewFile_Click(int i) {
    const QString p = chkEcadFN[i]->toolTip();
    if (!p.isEmpty()) sys::openAsText(p);
}

// Keeps at least one box of a pair ticked once the user clicks there: unticking one ticks the
// other, while ticking one leaves the other as it is, so both may be on for a comparison. A box
// without a partner only refreshes the Load button.
void frmLoad::EcadFileCheck(QCheckBox* clicked) {
    // The pair of the clicked box, on whichever tab it lies.
    QCheckBox* other = nullptr;
    if (clicked == chkExcelFN[0]) other = chkExcelFN[1];
    if (clicked == chkExcelFN[1]) other = chkExcelFN[0];
    // Looks through all tabs rather than the current one, since a box may change while another tab
    // is in view. If firstRow_ for a tab is 3 and it has two history keys, boxes 3 and 4 are
    // partners.
    for (size_t tab = 1; tab < firstRow_.size(); ++tab) {
        const size_t row = size_t(firstRow_[tab]);
        if (row == 0 || DesignSources::Tab(int(tab))->page.historyKeys.size() != 2) continue;
        if (clicked == chkEcadFN[row]) other = chkEcadFN[row + 1];
        if (clicked == chkEcadFN[row + 1]) other = chkEcadFN[row];
    }
    if (other) {
        // Both boxes are silenced so that the corrections below do not call this method again for
        // the partner.
        const QSignalBlocker blockClicked(clicked);
        const QSignalBlocker blockOther(other);
        if (clicked->text().isEmpty()) clicked->setChecked(false);
        if (clicked->isChecked() && other->text().isEmpty()) {
            other->setChecked(false);
            clicked->setChecked(true);
        } else if (!clicked->isChecked() && !other->text().isEmpty()) {
            other->setChecked(true);
        }
    }
    showLoadOrCompare();
}

void frmLoad::showLoadOrCompare() {
    // The button reads what it does on the tab in view: the pair ticked on another tab compares nothing here.
    const auto [first, second] = pair();
    const bool compare = first && first->isChecked() && second->isChecked();
    cmdLoad->setText(compare ? QStringLiteral("&С р а в н и т ь") : QStringLiteral("&Загрузить"));
}

// Copies the selected window's title, application, handle and version into Start and checks that
// P-CAD can be reached. It returns true only for a P-CAD window that passed this check; otherwise
// the user has been told why, unless nothing was selected or the DBX library was refused.
bool frmLoad::pcadChoice() {
    QListWidgetItem* line = lstFiles->currentItem();
    if (!line) return false;
    if (line->text().isEmpty()) {
        vb::MsgBox(QStringLiteral("Программа ECAD недоступна"), vb::vbExclamation, QStringLiteral("Зельт"));
        return false;
    }
    const int column = lstFiles->row(line);
    const auto& window = Start::arrPcadWindows[column];
    Start::sPcadTitle = window[0];
    Start::sPcadApp = window[2];
    Start::hPcadWnd = window[3].toULongLong();
    // The window counts as P-CAD if its title begins with exactly this text, capitals included;
    // other windows end in the message at the bottom.
    Start::bFromPC = Start::sPcadTitle.startsWith(QStringLiteral("P-CAD"));
    cmdAster->setEnabled(Start::bFromPC);
    if (Start::bFromPC) {
        Start::nDbxVersion = window[1].toInt();
        Start::sEcadWindowTitle = Start::sPcadTitle;
        if (!Start::InstalDBXDLL()) return false;
        activateWindow();
        if (!WorkWithPC::IsPcadOpen(Start::sPcadApp)) {
            Start::ShowError(QStringLiteral("Если отображается окошко \"P-CAD DBX\", сначала закройте его."));
            // Tells cmdLoad_Click to stop and keep the dialog open, so the user can close the DBX
            // window and try again.
            stayMark_ = true;
            return false;
        }
        return true;
    }
    Start::sEcadWindowTitle.clear();
    Start::ShowError(QStringLiteral("Окно программы ECAD не определено"));
    activateWindow();
    return false;
}

void frmLoad::lstFiles_Click() {
    pcadChoice();
}

// Works in two stages. First come the checks, each of which can return with the old design
// untouched; then the old window is closed, the state is reset, the saved choice is put back and
// the new window opens. A new check belongs before TakeSource.
void frmLoad::cmdLoad_Click() {
    using DesignSources::LoadPage;
    const LoadPage& chosenPage = page();
    // A file typed on a page the tab shows.
    const bool file = chosenPage.kind == LoadPage::Files && chosenPage.shown;
    QString path;
    // The new choice passes its checks before the old main window goes, so that the old window
    // still knows its own source when it asks to write its changes back.
    if (file) {
        // Only the first path row is checked here, also when two files are to be compared. The
        // text is trimmed, so a path of blanks counts as not given.
        path = txtPath[size_t(firstRow())]->text().trimmed();
        if (path.isEmpty()) {
            Start::ShowError(QStringLiteral("Файл не задан."));
            return;
        }
        if (!QFileInfo(path).isFile()) {
            Start::ShowError(QStringLiteral("Файл") + vb::vbCrLf + path + vb::vbCrLf + QStringLiteral("не найден."));
            return;
        }
        // A file of another kind (a workbook typed here) would open an empty window: the dialog stays.
        if (chosenPage.readable && !chosenPage.readable(path)) return;
    } else if (chosenPage.kind == LoadPage::ProjectBoards && chosenPage.readable && !chosenPage.readable({})) {
        // No program to read from: the loaded design stays, and so does the dialog.
        return;
    }
    // Two ticked boxes on the tab in view turn the load into a comparison; a single tick, or a
    // page without a pair, gives an ordinary load.
    const auto [first, second] = pair();
    const bool compare =
        first && !first->text().isEmpty() && !second->text().isEmpty() && first->isChecked() && second->isChecked();
    if (chosenPage.kind == LoadPage::Windows) {
        if (lstFiles->count() == 0) return;
        // One run of the design choice per Load: a failed choice has said why once.
        bool chosen = false;
        // With nothing selected the first window is taken. Selecting it from code does not emit
        // itemClicked, so pcadChoice has to be called here, and after the selection, because it
        // reads the current line.
        if (!lstFiles->currentItem()) {
            lstFiles->setCurrentRow(0);
            chosen = pcadChoice();
        } else {
            chosen = pcadChoice();
        }
        if (stayMark_ || !chosen) {
            stayMark_ = false;
            return;
        }
    }
    // compareWindow is a callable that may be unset. It is tested before the state is reset, so a
    // failed comparison costs the user nothing.
    if (compare && !compareWindow) {
        Start::ShowError(QStringLiteral("Окно сравнения недоступно"));
        return;
    }
    // A list the reader refuses opens no window: the dialog stays for another choice.
    if (chosenPage.kind == LoadPage::ListSheets && !compare) {
        QString book = frmMain::ExcelListFileName();
        QString sheet;
        if (!WorkWithEX::ListSheet(book, sheet)) return;
    }

    // What this dialog chose; the old window's closing works on its own design meanwhile. A
    // comparison leaves the window as it is: its design waits aside and comes back with Cancel.
    const DesignState::Source chosen = DesignState::TakeSource();
    // Closing the old window can be refused. The new choice is then put back into the globals and
    // the dialog stays, with DesignState::Reset not yet run.
    if (Start::bReload && !compare) {
        if (auto* main = frmMain::Loaded(); main && !Forms::unload(main)) {
            DesignState::PutSource(chosen);
            return;
        }
    }
    // The reset must come before the values below are written, or it would wipe the new choice.
    // Only the fields belonging to the chosen page kind are restored from the snapshot, along with
    // the attribute names.
    DesignState::Reset();
    Start::arrAttrNames = chosen.arrAttrNames;
    if (file) {
        *chosenPage.path = path;
    } else if (chosenPage.kind == LoadPage::Windows) {
        Start::sPcadTitle = chosen.sPcadTitle;
        Start::sPcadApp = chosen.sPcadApp;
        Start::hPcadWnd = chosen.hPcadWnd;
        Start::nDbxVersion = chosen.nDbxVersion;
        Start::sEcadWindowTitle = chosen.sEcadWindowTitle;
    }
    *DesignSources::Tab(tabIndex())->loaded = true;
    hide();
    // A comparison ends here, so loadFromMain_ keeps its value and no load is written to the
    // activity log.
    if (compare) {
        compareWindow();
        return;
    }
    // The dialog now belongs to the new window: closing it later brings no other window back.
    loadFromMain_ = false;
    // A main window can still be loaded at this point, since it was closed above only when bReload
    // was set; it is then shown again instead of a second one being created.
    if (auto* main = frmMain::Loaded())
        main->show();
    else
        frmMain::Load();
    Start::WriteActivityLog(QStringLiteral("выполнена загрузка"));
    QCoreApplication::processEvents();
}

// Closing runs Form_Unload, which may bring the main window back, before the cancellation is
// logged.
void frmLoad::cmdCancel_Click() {
    close();
    Start::WriteActivityLog(QStringLiteral("отменена загрузка"));
}

// Escape arrives here, and QDialog would merely hide the dialog. Going through cmdCancel_Click
// unloads it and logs the cancellation, as the button does.
void frmLoad::reject() {
    guardedHandler("cmdCancel_Click", [&] { cmdCancel_Click(); });
}

// The text box follows the edit part of its box wherever the layout puts it.
bool frmLoad::eventFilter(QObject* watched, QEvent* event) {
    return guardedHandler("cbPath_Resize", false, [&] { return filterEvent(watched, event); });
}

// The text box and the edit part are both children of the same combo box, so the geometry can be
// copied without converting coordinates. The event is then passed on, so the edit part still
// handles its own move or resize.
bool frmLoad::filterEvent(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        for (int i = 1; i < int(cbPath.size()); ++i)
            if (cbPath[i] && watched == cbPath[i]->lineEdit())
                txtPath[i]->setGeometry(cbPath[i]->lineEdit()->geometry());
    return QDialog::eventFilter(watched, event);
}

void frmLoad::closeEvent(QCloseEvent* event) {
    guardedHandler("Form_Unload", [&] { Form_Unload(event); });
}

// Marks the dialog unloaded first, so that Loaded() no longer returns it while the main window is
// coming back. With loadFromMain_ set, the main window is shown again or, if it has gone
// meanwhile, a new one is loaded.
void frmLoad::Form_Unload(QCloseEvent* event) {
    // Not the dialog's own closing, which would cancel: closing here only unloads.
    event->accept();
    Forms::markUnloaded(this);
    if (loadFromMain_) {
        if (auto* main = frmMain::Loaded())
            main->ShowAgain();
        else
            frmMain::Load();
    }
}

// The start sequence, if one is set, runs before Form_Load because Form_Load reads Start's values,
// such as the window list and the last tab. The focus ends on the Load button.
void frmLoad::cmdUpdate_Click() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (Start::startSequence) Start::startSequence();
    Form_Load();
    QApplication::restoreOverrideCursor();
    focusLoad();
}

// With no line selected it acts only when the list has exactly one, as a guess among several could
// open the tool on the wrong window.
void frmLoad::cmdAster_Click() {
    if (!lstFiles->currentItem()) {
        if (lstFiles->count() != 1) return;
        lstFiles->setCurrentRow(0);
        pcadChoice();
    }
    if (lstFiles->item(0)->text().isEmpty()) return;
    // The dialog is hidden, the tool window shown and only then the dialog unloaded. The tool
    // deletes itself on closing, so nothing here keeps its pointer.
    hide();
    auto* tool = new frmAster;
    tool->setAttribute(Qt::WA_DeleteOnClose);
    tool->show();
    Forms::unload(this);
}

// Runs only when the user picks a board. List position 2 is entry 3 of arrBoards_, because entry 0
// holds the current board and is not listed; having no selection gives 0 and is turned away by the
// range check.
void frmLoad::cboBoard_Click() {
    const int column = cboBoard->currentIndex() + 1;
    if (column < 1 || column >= arrBoards_.size()) return;
    lblSchematic->setText(arrBoards_[column][1]);
    if (auto* main = frmMain::Loaded()) {
        main->Project(lblProject->text());
        main->Board(cboBoard->currentText());
        main->Schematic(lblSchematic->text());
    }
}

// Finds up to two open sheets to offer and decides which to tick. The workbook opened from this
// dialog, if it is still among the running books, is passed along so that it can be preferred.
void frmLoad::excelSheetsSearch() {
    const xl::Workbook* opened = nullptr;
    for (const auto& book : Spreadsheet::xlRunning.books())
        if (!openedBook_.isEmpty() && book->FullName() == openedBook_) opened = book.get();
    std::array<QString, 2> books;
    std::array<QString, 2> sheets;
    WorkWithPC::AttachExcelActiveBook(books[0], sheets[0], books[1], sheets[1], opened);
    for (int i = 0; i < 2; ++i) {
        chkExcelFN[i]->setText(books[i].isEmpty() ? QStringLiteral("Лист Excel")
                                                  : books[i] + vb::vbCrLf + QStringLiteral("Лист ") + sheets[i]);
        // ComparedNames reads the book name from this tooltip, so it must stay free of the sheet
        // name shown in the caption.
        chkExcelFN[i]->setToolTip(books[i]);
        // A row without a workbook has nothing to offer.
        chkExcelFN[i]->setHidden(books[i].isEmpty());
    }
    lblExcelFN->setText(books[0].isEmpty() && books[1].isEmpty()
                            ? QStringLiteral("Нет открытой книги: откройте её командой «Файл» > «Открыть книгу…»")
                            : QStringLiteral("Доступны для считывания"));
    lblExcelFN->setWordWrap(true);
    // The list the user opened is the one to load; the other, often a document this program
    // wrote, stays there to be ticked for a comparison.
    if (opened && books[0] == opened->Name()) {
        // Only the opened list stays ticked, so the button offers a plain load and not a
        // comparison.
        chkExcelFN[1]->setChecked(false);
        chkExcelFN[0]->setChecked(true);
        return;
    }
    // Two books are both ticked, ready to compare. With fewer, each untick runs EcadFileCheck,
    // which ticks the partner: from both ticked, clearing the first leaves only the second, and
    // clearing that ticks the first again. Boxes that were both clear stay clear.
    const bool both = !books[0].isEmpty() && !books[1].isEmpty();
    for (QCheckBox* box : chkExcelFN)
        box->setChecked(both);
}

// An empty name means no workbook was opened, and the dialog stays as it was.
void frmLoad::mnuOpenBook_Click() {
    const QString opened = OpenWorkbook(this);
    if (opened.isEmpty()) return;
    BookOpened(opened);
    // A book is read on the list's tab: from another tab the dialog goes there, and the tab's own
    // handling lists the book.
    if (page().kind == DesignSources::LoadPage::ListSheets) {
        // Selecting the tab that is already current would emit nothing, so the search is called
        // directly.
        excelSheetsSearch();
        return;
    }
    // Tab() gives null past the last source, which ends the loop. Table numbers start at 1 and the
    // bar's at 0, hence the subtraction. The tab change refreshes the dialog, and Form_Load then
    // runs excelSheetsSearch.
    for (int tab = 1; DesignSources::Tab(tab); ++tab)
        if (DesignSources::Tab(tab)->page.kind == DesignSources::LoadPage::ListSheets) tsLoad->setCurrentIndex(tab - 1);
}

void frmLoad::cmdSetts_Click() {
    // A settings window that fails to open reaches the handler's box; the pointer comes back either way.
    setCursor(Qt::WaitCursor);
    const auto pointerBack = qScopeGuard([this] { unsetCursor(); });
    // Lets the wait cursor take effect before the settings window is built.
    QCoreApplication::processEvents();
    frmSetts::Show(this, false);
    focusLoad();
}
