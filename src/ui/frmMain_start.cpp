// The main window's start, placement, layout, busy look, toolbar, quick output and closing.
#include "ui/Guarded.h"
#include "ui/StartSequence.h"
#include "ui/WindowBusy.h"
#include "ui/frmMain.h"

#include "core/API.h"
#include "core/DocProps.h"
#include "core/GenerationSettings.h"
#include "core/Spreadsheet.h"
#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "import/Common_import.h"
#include "import/DesignSources.h"
#include "import/DesignState.h"
#include "import/WorkWithEX.h"
#include "model/VariantList.h"
#include "platform/excel/SheetName.h"
#include "platform/excel/Workbook.h"
#include "platform/system/MsgBox.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "ui/API_windows.h"
#include "ui/DocumentPanel.h"
#include "ui/DropDownCombo.h"
#include "ui/Forms.h"
#include "ui/NameColumn.h"
#include "ui/ScreenFit.h"
#include "ui/Twips.h"
#include "ui/frmAbout.h"
#include "ui/frmLoad.h"
#include "writer/DocumentKinds.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

const QString kSettings = QStringLiteral("Settings");
// The least of the component list a small window keeps: its heading and a few rows, and a width
// beside the stamp frame.
constexpr double kListLeastHeight = 1500;
constexpr double kListLeastWidth = 3000;

QString setting(const QString& key, const QString& fallback = {}) {
    return Start::ReadSetting(Start::sAppEXEName, kSettings, key, fallback);
}

// Runs one step of a procedure that skips failing statements and goes on.
QRect screenRect() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// A place of height, left, top and width in twips as it is stored.
QString placeText(const std::array<double, 4>& place) {
    QStringList parts;
    for (double value : place)
        parts << QString::number(qRound(value));
    return parts.join(u',');
}

} // namespace

std::array<double, 4> frmMain::StartPlace() const {
    QString stored;
    if (Start::FormPositionStartUp == u"1") stored = Start::FormPositionLast;
    if (Start::FormPositionStartUp == u"2") stored = Start::FormPositionTarget;
    std::array<double, 4> place{0, 0, 0, 0}; // height, left, top, width
    const QStringList parts = stored.isEmpty() ? QStringList() : stored.split(u',');
    if (parts.size() == 4)
        for (int i = 0; i < 4; ++i)
            guarded([&] { place[i] = vb::Val(parts[i]); });
    const QRect screen = screenRect();
    const double screenWidth = API::PixelsToTwipsX(screen.width());
    const double screenHeight = API::PixelsToTwipsY(screen.height());
    if (place[0] <= 0 || place[3] <= 0) {
        place = {8700, (screenWidth - 13776.6) * 0.5, (screenHeight - 8700) * 0.5, 13776.6};
    }
    // A place off the screen (another monitor, another resolution) is fitted into it.
    place[0] = std::min(place[0], screenHeight);
    place[3] = std::min(place[3], screenWidth);
    place[1] = std::clamp(place[1], 0.0, screenWidth - place[3]);
    place[2] = std::clamp(place[2], 0.0, screenHeight - place[0]);
    return place;
}

void frmMain::Form_Load() {
    Start::bBusy = true;
    bFormLoading = true;
    guarded([&] {
        QPalette palette = ProgressBar1->palette();
        palette.setColor(QPalette::Base, QColor(210, 238, 255));
        ProgressBar1->setPalette(palette);
    });
    guarded([&] { setWindowTitle(QStringLiteral("Зельт ") + Start::sVersion); });
    guarded([&] {
        const auto place = StartPlace();
        const QRect screen = screenRect();
        // The stored left and top are the frame's, as PlaceText gives them: move() places the frame.
        move(screen.x() + API::TwipsToPixelsX(place[1]), screen.y() + API::TwipsToPixelsY(place[2]));
        resize(API::TwipsToPixelsX(place[3]), API::TwipsToPixelsY(place[0]));
        ScreenFit::keepOnScreen(this);
    });
    guarded([&] {
        QString index = setting(QStringLiteral("FontHeightIndex"), QStringLiteral("1"));
        if (index != u"1" && index != u"2" && index != u"3") index = QStringLiteral("1");
        mnuViewFontHeight_Click(index.toInt());
    });
    guarded([&] {
        Timer1->setInterval(10);
        ProgressBar1->setRange(1, 50);
    });
    guarded([&] { ShowSheetOrZone(); });
    guarded([&] {
        bViewSpaces = setting(QStringLiteral("ViewSpaces"), QStringLiteral("0")) == u"1";
        chkViewSpaces->setChecked(bViewSpaces);
    });
    guarded([&] { DocProps::DocPropsCaptionsInit(); });
    guarded([&] {
        lvTitlePage->clear();
        for (const auto& caption : DocProps::arrApprovalCaptions)
            new QTreeWidgetItem(lvTitlePage, {QString(), caption[0]});
        lvStamp->clear();
        for (const auto& caption : DocProps::arrStampCaptions) {
            auto* row = new QTreeWidgetItem(lvStamp, {QString(), caption[0]});
            row->setData(0, RowRole::Tag, QStringLiteral(","));
        }
        // The caption shows first, the value second.
        lvTitlePage->header()->moveSection(1, 0);
        lvStamp->header()->moveSection(1, 0);
    });
    guarded([&] {
        if (setting(QStringLiteral("ViewVars"), QStringLiteral("0")) == u"0") mnuViewVars_Click();
    });
    guarded([&] {
        if (setting(QStringLiteral("ViewCard"), QStringLiteral("0")) != u"0") {
            bKrrMode = true;
            mnuViewCard_Click();
        } else {
            Twips::setHeight(lvStamp, Twips::height(lvStamp) + Twips::top(lvStamp) - Twips::top(lvTitlePage));
            Twips::setTop(lvStamp, Twips::top(lvTitlePage));
            lvTitlePage->hide();
        }
    });
    guarded([&] { fgCard->verticalHeader()->setMinimumSectionSize(cbEdit->sizeHint().height()); });
    guarded([&] {
        QString tab = setting(QStringLiteral("LastTabRecSelected"), QStringLiteral("1"));
        if (tab.isEmpty()) tab = QStringLiteral("1");
        const char* images[] = {"pe", "sp", "vp", "cr"};
        for (int i = 0; i < 4; ++i)
            tsRec->setTabIcon(i, refDesIcon(QString::fromLatin1(images[i])));
        const int index = tab.toInt() - 1;
        if (index >= 0 && index < tsRec->count()) {
            const QSignalBlocker block(tsRec);
            tsRec->setCurrentIndex(index);
        }
        tsRec_Click();
    });
    guarded([&] {
        fraAtt->setGeometry(fraRec->geometry());
        fraRec->hide();
        Twips::setWidth(fraRec, 2 * Twips::left(fraRecPE) + Twips::width(fraRecPE));
        fraLoaded->hide();
        Twips::setLeft(fraLoaded, Twips::left(fraRec) + Twips::width(fraRec) + 60);
    });
    guarded([&] {
        if (mnuViewNotes->isChecked() != Start::ViewNotes) mnuViewNotes_Click();
        if (mnuViewTitle->isChecked() != Start::ViewTitle) mnuViewTitle_Click();
    });
    guarded([&] {
        lblVar->clear();
        txtVoltWatt->hide();
        chkVoltWatt->hide();
        txtSType->resize(txtTitle->width(), txtSType->height());
        chkSType->move(chkTitle->x(), chkSType->y());
        fraRecPE->setAutoFillBackground(true);
    });
    guarded([&] {
        cboSectVP->clear();
        cboSectVP->addItems(Start::arrSectVP);
    });
    guarded([&] { fillCardCombo(); });
    guarded([&] { FormingCard(); });
    Start::SetMainFormReady(false);
    // The load dialog gave its DxDesigner names to the window loaded then; a new window takes them
    // from the dialog.
    if (const frmLoad* dialog = frmLoad::Loaded()) {
        project_ = dialog->lblProject->text();
        board_ = dialog->cboBoard->currentText();
        schematic_ = dialog->lblSchematic->text();
    }
    guarded([&] {
        QString caption = windowTitle();
        const DesignSources::Source& source = DesignSources::Current();
        if (source.caption)
            caption += QStringLiteral("   ") + source.caption({.dxPath = project_ + QStringLiteral(" > ") + board_ +
                                                                         QStringLiteral(" > ") + schematic_,
                                                               .listBook = ExcelListFileName()});
        // A list takes nothing back into a design.
        if (source.list) {
            cmdAddDog->hide();
            for (QWidget* button : popupButtons())
                button->hide();
        }
        setWindowTitle(caption + QStringLiteral("   ") + Common::UserCaption());
    });
    guarded([&] {
        // The list, its holder and its frame as wide as its headings need.
        fitVarsList();
        picViewList->setAutoFillBackground(true);
    });
    guarded([&] {
        lvComp->headerItem()->setIcon(CompColumn::RefDes, refDesIcon(QStringLiteral("SortAZ")));
        stBar.value(QStringLiteral("chk"))->hide();
        panelText(QStringLiteral("sel"), QStringLiteral("Выделено "));
        panelText(QStringLiteral("all"), QStringLiteral("Всего "));
        panelText(QStringLiteral("exc"), QStringLiteral("Исключено "));
        panelText(QStringLiteral("mtbf"), QStringLiteral("Средняя наработка на отказ "));
        stBar.value(QStringLiteral("db"))->setText(Start::fnDB);
        stBar.value(QStringLiteral("db"))->setToolTip(Start::fnDB);
    });
    guarded([&] {
        for (QAction* item : mnuPopUp->actions()) {
            bool ok = false;
            const int number = item->objectName().mid(3).toInt(&ok);
            if (ok && number >= 0 && number < int(arrPopupMenus.size())) arrPopupMenus[number] = item;
        }
    });
    guarded([&] {
        show();
        activateWindow();
        QCoreApplication::processEvents();
    });
    guarded([&] {
        if (Start::oPCADMSEDB) Start::arrProperties = Start::oPCADMSEDB->ArrayProperties(true);
    });
    guarded([&] { UpdateData(); });
    Start::bBusy = false;
    bFormLoading = false;
    Start::SetMainFormReady(true);
    lvComp->setFocus();
}

void frmMain::fillCardCombo() {
    CardsTable = Start::oPCADMSEDB ? Start::oPCADMSEDB->ArrayCards() : QList<QStringList>();
    cboCard->clear();
    cboCard->addItem(QString(), -1);
    for (int i = 0; i < CardsTable.size(); ++i) {
        const QStringList& card = CardsTable[i];
        const QString number = card.value(32);
        QString name = card.value(33);
        name.replace(QStringLiteral("Карта рабочих режимов"), QString(), Qt::CaseInsensitive);
        while (name.startsWith(u' '))
            name.remove(0, 1);
        QString text;
        if (number.size() == 1) text += QStringLiteral("  ");
        text += number + QStringLiteral("  ");
        if (number.size() != 3) text += QStringLiteral("  ");
        cboCard->addItem(text + name, i);
    }
}

void frmMain::GenerateDocument(const WorkWithEX::GenerationInput& input) {
    txtNotes_Change();
    const WindowBusy busy(*this);
    WorkWithEX::GenerationInput shown = input;
    shown.told = Generation::ShowTold;
    // The window fills in place the edit sheet the user has open beside a registry.
    shown.inPlace = WorkWithEX::InPlaceSheet(Spreadsheet::xlRunning);
    ShowWritten(Generation::documentFill(shown).written);
}

xl::Workbook* frmMain::FormedForPrint(const QString& title, const xl::Worksheet& table, QString& why) {
    if (DesignState::DesignFile().isEmpty()) {
        why = QStringLiteral("Проект не загружен: загрузите проект, из которого она записана.");
        return nullptr;
    }
    if (!bKrrMode) GetDocProps(Start::oAttDoc, nullptr);
    const DesignState::Snapshot design = DesignState::Current();
    const QString own = WorkWithEX::NameOfDocument(design, title);
    // The workbook keeps no more of its design than the document's name on its sheet.
    if (table.Name() != xl::validSheetName(own, table)) {
        why = QStringLiteral("Она записана для документа «%1», а загруженный проект даёт документ «%2».")
                  .arg(table.Name(), own);
        return nullptr;
    }
    WorkWithEX::ProdTable executions = ProductVariants::InUse(DesignState::variants);
    if (executions.isEmpty()) executions.append(std::array<QString, 3>{});
    GenerationSettings settings = GenerationSettings::FromRecord();
    settings.SetLayout(GenerationSettings::printLayout);
    const xl::Workbook* before = Spreadsheet::xlRunning.ActiveWorkbook();
    QString name;
    GenerateDocument({.design = design,
                      .title = title,
                      .executions = executions,
                      .files = {.workbook = false, .pdf = false, .previewName = &name},
                      .settings = settings,
                      .progress = [this](const QString& text) { lblState->setText(text); }});
    xl::Workbook* formed = Spreadsheet::xlRunning.ActiveWorkbook();
    return formed == before ? nullptr : formed;
}

void frmMain::ShowWritten(const QStringList& paths) {
    auto* panel = dynamic_cast<DocumentPanel*>(stBar.value(QStringLiteral("doc")));
    if (!panel) return;
    for (const QString& path : paths)
        panel->setDocument(path);
}

QString frmMain::DocumentsFolder() const {
    const auto* panel = dynamic_cast<const DocumentPanel*>(stBar.value(QStringLiteral("doc")));
    const QString written = panel ? panel->document() : QString();
    const QString file = written.isEmpty() ? DesignState::DesignFile() : written;
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

void frmMain::SetReady(bool bReady) {
    const bool card = mnuViewCard->isChecked();
    const bool vars = chkVars->isChecked();
    lblState->setVisible(!bReady || Start::bBusy);
    if (bReady)
        unsetCursor();
    else
        setCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    for (QWidget* w : findChildren<QWidget*>())
        if (w->property("Tag").toString() == u"VIS") w->setVisible(bReady);
    txtCurrVar->setVisible(bReady && vars);
    txtNotes->setVisible(bReady);
    lblNotes->setVisible(bReady);
    ProgressBar1->setVisible(!bReady);
    tbMain->setEnabled(bReady);
    for (QMenu* menu : {mnuFile, mnuView, mnuComp, mnuCopy, mnuProd})
        menu->menuAction()->setEnabled(bReady);
    mnuSetts->setEnabled(bReady);
    fraAttr->setVisible(bReady);
    // The variants frame belongs to the group-document view: shown without it, it lies over fraRec.
    fraVars->setVisible(bReady && !card && mnuViewVars->isChecked());
    fraForVars->setVisible(bReady && vars);
    fraRec->setVisible(bReady && !card);
    fraLoaded->setVisible(bReady && !card);
    lblCard->setVisible(bReady && card);
    fgCard->setVisible(bReady && card);
    if (bReady)
        Timer1->stop();
    else
        Timer1->start();
    fitRecFrame();
    ready_ = bReady;
    fraStamp->setVisible(bReady && Start::bDBConnected && stampHasRoom());
}

bool frmMain::stampHasRoom() const {
    return (Start::ViewTitle && Start::bDBConnected) || bKrrMode;
}

void frmMain::Timer1_Timer() {
    ++ticks;
    if (ticks > 50) {
        ticks = 0;
        return;
    }
    ProgressBar1->setValue(ticks);
    QCoreApplication::processEvents();
}

void frmMain::Timer2_Timer() {
    API::ComboDropDownHeight(this, cboCard);
    Timer2->stop();
}

void frmMain::Form_Resize() {
    if (!client) return;
    // However small the window, the component list keeps a few rows under the frames above it and
    // its width beside the stamp frame.
    const double minWidth = std::max(Twips::width(fraAttr) + 2 * Twips::left(fraAttr) + 100,
                                     stampHasRoom() ? Twips::width(fraStamp) + 50 + 130 + kListLeastWidth : 0.0);
    const QSize least(API::TwipsToPixelsX(minWidth),
                      API::TwipsToPixelsY(Twips::top(lvComp) + kListLeastHeight + kNotesHeight));
    client->setMinimumSize(least);
    // On a screen too small for that the window fits the screen and its inside scrolls.
    const QSize bars(0, menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    setMinimumSize((least + bars).boundedTo(ScreenFit::room(this)));
    const double W = Twips::width(client);
    const double H = Twips::height(client);
    const double barTop = Twips::height(client);
    tbMain->setGeometry(0, 0, client->width(), API::TwipsToPixelsY(450));
    guarded([&] {
        double listWidth = W - 130;
        if (stampHasRoom()) listWidth -= Twips::width(fraStamp) + 50;
        Twips::setWidth(lvComp, listWidth);
        NameColumn::shareWithNotes(lvComp);
        // Without the notes view the box shows its first line beside its caption.
        const double notesTop = barTop - (Start::ViewNotes ? kNotesHeight : Twips::height(lblNotes));
        Twips::setTop(txtNotes, notesTop);
        Twips::setHeight(txtNotes, barTop - notesTop);
        Twips::setTop(lblNotes, notesTop);
        const double listBottom = Start::ViewNotes ? notesTop : barTop - Twips::height(lblNotes);
        Twips::setHeight(lvComp, listBottom - Twips::top(lvComp));
        Twips::setLeft(fraStamp, Twips::width(lvComp) + 50);
        Twips::setTop(fraStamp, Twips::top(lvComp));
        Twips::setHeight(fraStamp, barTop - Twips::top(fraStamp));
        Twips::setHeight(lvStamp, Twips::height(fraStamp) - Twips::top(lvStamp) - 100);
        Twips::setLeft(txtNotes, Twips::width(lblNotes));
        Twips::setWidth(txtNotes, listWidth - Twips::width(lblNotes));
        Twips::setLeft(ProgressBar1, W - Twips::width(ProgressBar1) - 150);
        Twips::setLeft(lblState, (W - Twips::width(lblState)) * 0.5);
        Twips::setTop(lblState, (H - Twips::height(lblState)) * 0.4);
        const double L = Twips::left(fraVars);
        const double T = Twips::top(fraVars);
        Twips::place(lblCard, L, T + 100, W - L - 150, Twips::height(lblCard));
        Twips::place(fgCard, L, Twips::top(lblCard) + Twips::height(lblCard), W - L - 150,
                     Twips::top(lvComp) - Twips::top(lblCard) - Twips::height(lblCard) - Twips::height(lblRefDesSel) -
                         100);
        fitRecFrame();
        placeRefDesSel();
        fraStamp->setVisible(ready_ && Start::bDBConnected && stampHasRoom());
    });
}

void frmMain::tbMain_ButtonClick(const QString& key) {
    guarded([&] {
        if (key == u"load") mnuFileLoad_Click();
        if (key == u"unload") mnuFileUnload_Click(0);
        if (key == u"exec") mnuFileExec_Click();
        if (key == u"refresh") mnuViewRefresh_Click();
        if (key == u"selcomp") mnuSelComp_Click();
        if (key == u"selrow") mnuSelRow_Click();
        if (DocumentKinds::ByToolbarKey(key)) DocOutFromToolbar(key);
        if (key == u"vars") mnuViewVars_Click();
        if (key == u"card") mnuViewCard_Click();
        if (key == u"notes") mnuViewNotes_Click();
        if (key == u"title") mnuViewTitle_Click();
        if (key == u"wtop") mnuViewWtop_Click();
        if (key == u"sett") mnuSetts_Click();
        if (key == u"about") mnuHelpAbout_Click();
    });
}

void frmMain::mnuViewWtop_Click() {
    const bool onTop = !windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    mnuViewWtop->setChecked(onTop);
    API::SetTopMost(this, onTop);
    QAction* button = tbButtons.value(QStringLiteral("wtop"));
    button->setCheckable(true);
    button->setChecked(onTop);
}

void frmMain::DocOutFromToolbar(const QString& key) {
    // One document per command: a second click that comes while it runs (the second half of a
    // double click) finds it running and is dropped, so no second workbook is written.
    if (writingDocument_) return;
    writingDocument_ = true;
    guarded([&] { writeDocument(key); });
    QCoreApplication::processEvents();
    writingDocument_ = false;
}

void frmMain::writeDocument(const QString& key) {
    const DocumentKinds::Row* document = DocumentKinds::ByToolbarKey(key);
    if (!document) return;
    const QString kind = QString::number(document->dialogPlace);
    const QString title = QString::fromUtf8(document->title);
    const bool cards = document->kind == DocumentKinds::Kind::Cards;
    if ((cards && !Generation::cardsToExcel) || (!cards && !Generation::documentFill)) {
        Start::ShowError(QStringLiteral("Генерация документов недоступна"));
        return;
    }
    const Progress::Caption state = [this](const QString& text) { lblState->setText(text); };
    if (!cards) {
        guarded([&] {
            Start::LastDocOut = kind;
            QCoreApplication::processEvents();
        });
        ProductVariants::ProductTable variants;
        QString numbers;
        QString xml;
        guarded([&] { ProductVarNums(variants, numbers, xml); });
        guarded([&] {
            GenerateDocument(
                {.design = DesignState::Current(), .title = title, .executions = variants, .progress = state});
        });
        guarded([&] { Start::StoreSetting(Start::sAppEXEName, kSettings, QStringLiteral("LastDocOut"), kind); });
        return;
    }
    guarded([&] { Start::LastDocOut = kind; });
    int checked = 0;
    int iVN = 0;
    QString sVN;
    guarded([&] { sVN = CurrentVarNumber(checked, iVN); });
    guarded([&] {
        const WindowBusy busy(*this);
        ShowWritten(Generation::cardsToExcel(sVN, iVN, state, {}, Start::OutCrFor).written);
    });
    guarded([&] { Start::StoreSetting(Start::sAppEXEName, kSettings, QStringLiteral("LastDocOut"), kind); });
}

void frmMain::mnuFileLoad_Click() {
    Start::bReload = true;
    // The start-up sequence and the dialog change the program's state; this window's design waits
    // aside until the window closes or comes back.
    keptDesign_ = std::make_unique<DesignState::Design>(DesignState::Take());
    hide();
    if (Start::startSequence) Start::startSequence();
    if (frmLoad* dialog = frmLoad::Loaded()) {
        dialog->LoadFromMain(true);
        dialog->cmdAster->hide();
    }
}

void frmMain::TakeBackDesign() {
    if (!keptDesign_) return;
    DesignState::Put(std::move(*keptDesign_));
    keptDesign_.reset();
}

void frmMain::ShowAgain() {
    TakeBackDesign();
    show();
}

bool frmMain::QueryUnload() {
    if (!AttrIsChanged() && !bNotesChanged) return true;
    const QString changed = QStringLiteral("Один или несколько атрибутов были изменены.") + vb::vbCrLf;
    if (DesignSources::Current().list) {
        // An Excel list takes nothing back: closing would lose the changes without a word.
        return Start::ShowError(changed + QStringLiteral("Закрыть окно без сохранения изменений?"), vb::vbYesNo) ==
               vb::vbYes;
    }
    const int answer = Start::ShowError(changed + QStringLiteral("Изменить эти атрибуты в схеме?"), vb::vbYesNoCancel);
    if (answer == vb::vbCancel) return false;
    // A write-back that failed keeps the window open, so the edits are not lost.
    if (answer == vb::vbYes) return mnuFileUnload_Click(0);
    return true;
}

QString frmMain::PlaceText() const {
    const QRect screen = screenRect();
    return placeText({Twips::height(this), API::PixelsToTwipsX(x() - screen.x()), API::PixelsToTwipsY(y() - screen.y()),
                      Twips::width(this)});
}

void frmMain::Form_Unload() {
    guarded([&] {
        if (isMaximized() || isMinimized()) {
            const QRect screen = screenRect();
            const double width = 0.8 * API::PixelsToTwipsX(screen.width());
            const double height = 0.8 * API::PixelsToTwipsY(screen.height());
            Start::FormPositionLast = placeText({height, (API::PixelsToTwipsX(screen.width()) - width) * 0.5,
                                                 (API::PixelsToTwipsY(screen.height()) - height) * 0.5, width});
        } else {
            Start::FormPositionLast = PlaceText();
        }
        Start::StoreSetting(Start::sAppEXEName, kSettings, QStringLiteral("FormPositionLast"), Start::FormPositionLast);
    });
    Start::WriteActivityLog(QStringLiteral("закрыто ") + Start::ProductVersionText());
}

void frmMain::closeEvent(QCloseEvent* event) {
    // A closing that fails keeps the window and the edits it holds.
    event->ignore();
    guardedHandler("Form_Unload", [&] { closing(event); });
}

void frmMain::closing(QCloseEvent* event) {
    // A window closed from behind the load dialog asks about, and writes back, its own design.
    const bool wasKept = keptDesign_ != nullptr;
    TakeBackDesign();
    if (!QueryUnload()) {
        if (wasKept) keptDesign_ = std::make_unique<DesignState::Design>(DesignState::Take());
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
    Forms::markUnloaded(this);
}
