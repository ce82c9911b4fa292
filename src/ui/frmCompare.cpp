#include "ui/frmCompare.h"

#include "core/API.h"
#include "core/Start.h"
#include "core/clsFunc.h"
#include "import/Common_import.h"
#include "import/DesignSources.h"
#include "import/DesignState.h"
#include "model/ListCompare.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"
#include "ui/Forms.h"
#include "ui/Guarded.h"
#include "ui/RefDesIcons.h"
#include "ui/ScreenFit.h"
#include "ui/frmLoad.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

namespace {

QPointer<frmCompare> loadedCompare;

const QColor kRed(255, 0, 0);
constexpr int kIconKey = Qt::UserRole; // the picture key of a row or header

enum Column { cRefDes, cDoc1, cDoc2, cCommon, cGroup, cSort };

QString afterLastSeparator(const QString& path) {
    return path.mid(std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')) + 1);
}

void setRowLook(QTreeWidgetItem* row, bool differs) {
    for (int c = 0; c < row->columnCount(); ++c) {
        QFont font = row->font(c);
        font.setBold(differs);
        row->setFont(c, font);
        row->setForeground(c, differs ? QBrush(kRed) : QApplication::palette().brush(QPalette::WindowText));
    }
}

bool isRed(const QTreeWidgetItem* row) {
    return row->foreground(0).color() == kRed;
}

} // namespace

frmCompare* frmCompare::Loaded() {
    return Forms::isLoaded(loadedCompare) ? loadedCompare.data() : nullptr;
}

frmCompare* frmCompare::Show(bool loadFromMain) {
    frmCompare* window = Loaded();
    if (!window) {
        window = new frmCompare;
        loadedCompare = window;
    }
    window->LoadFromMain(loadFromMain);
    window->Form_Load();
    return window;
}

frmCompare::frmCompare(QWidget* owner) : QMainWindow(owner) {
    setObjectName(QStringLiteral("frmCompare"));
    setWindowTitle(QStringLiteral("Сравнение документов"));
    // Opened from the load dialog, the window may come before the main window has named the row
    // pictures.
    RefDesIcons::registerKeys();
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* client = new QWidget(this);
    setCentralWidget(client);
    auto* layout = new QVBoxLayout(client);

    auto* top = new QGridLayout;
    auto* folder = new QLabel(client);
    folder->setObjectName(QStringLiteral("imgCommonPath"));
    folder->setPixmap(RefDesIcons::draw(QStringLiteral("...")).pixmap(16, 16));
    txtCommonPath = new QLineEdit(QStringLiteral("Общий путь"), client);
    txtCommonPath->setObjectName(QStringLiteral("txtCommonPath"));
    txtCommonPath->setReadOnly(true);
    txtCommonPath->setFrame(false);
    QPalette face = txtCommonPath->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    txtCommonPath->setPalette(face);
    top->addWidget(folder, 0, 0);
    top->addWidget(txtCommonPath, 0, 1);
    for (int i = 0; i < 2; ++i) {
        imgDoc1[size_t(i)] = new QLabel(client);
        imgDoc1[size_t(i)]->setObjectName(QStringLiteral("imgDoc1(%1)").arg(i));
        imgDoc1[size_t(i)]->setFixedSize(16, 16);
        lblWorkBookName[size_t(i)] =
            new QLabel(i == 0 ? QStringLiteral("Документ 1") : QStringLiteral("Документ 2"), client);
        lblWorkBookName[size_t(i)]->setObjectName(QStringLiteral("lblWorkBookName(%1)").arg(i));
        top->addWidget(imgDoc1[size_t(i)], i + 1, 0);
        top->addWidget(lblWorkBookName[size_t(i)], i + 1, 1);
    }
    lblDifferencesCount = new QLabel(QStringLiteral("Несовпадающих записей — 0"), client);
    lblDifferencesCount->setObjectName(QStringLiteral("lblDifferencesCount"));
    top->addWidget(lblDifferencesCount, 3, 0, 1, 2);
    top->setColumnStretch(1, 1);
    layout->addLayout(top);

    lvCompare = new QTreeWidget(client);
    lvCompare->setObjectName(QStringLiteral("lvCompare"));
    lvCompare->setRootIsDecorated(false);
    lvCompare->setUniformRowHeights(true);
    lvCompare->setAllColumnsShowFocus(true);
    lvCompare->setContextMenuPolicy(Qt::CustomContextMenu);
    lvCompare->setHeaderLabels({QStringLiteral("БЦО"), QStringLiteral("Документ 1"), QStringLiteral("Документ 2"),
                                QStringLiteral("Одинаковое начало"), QStringLiteral("Функциональная группа"),
                                QStringLiteral("Sort")});
    lvCompare->header()->setMinimumSectionSize(0);
    const std::array<int, 6> widths{1100, 5000, 5000, 5000, 4000, 0};
    for (int c = 0; c < 6; ++c)
        lvCompare->setColumnWidth(c, API::TwipsToPixelsX(widths[size_t(c)]));
    lvCompare->setColumnHidden(cSort, true);
    connectGuarded(lvCompare, &QWidget::customContextMenuRequested, this, "lvCompare_PopUp",
                   &frmCompare::lvCompare_PopUp);
    layout->addWidget(lvCompare, 1);

    auto* buttons = new QHBoxLayout;
    cmdDiffPrev = new QPushButton(QStringLiteral("&Предыдущее отличие"), client);
    cmdDiffPrev->setObjectName(QStringLiteral("cmdDiffPrev"));
    cmdDiffNext = new QPushButton(QStringLiteral("&Следующее отличие"), client);
    cmdDiffNext->setObjectName(QStringLiteral("cmdDiffNext"));
    cmdUpdate = new QPushButton(QStringLiteral("&Обновить"), client);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdUpdate->setDefault(true);
    cmdExit = new QPushButton(QStringLiteral("&Закрыть"), client);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    for (QPushButton* button : {cmdDiffPrev, cmdDiffNext, cmdExit})
        button->setAutoDefault(false);
    buttons->addWidget(cmdDiffPrev);
    buttons->addWidget(cmdDiffNext);
    buttons->addStretch();
    buttons->addWidget(cmdUpdate);
    buttons->addWidget(cmdExit);
    layout->addLayout(buttons);
    connectGuarded(cmdDiffPrev, &QPushButton::clicked, this, "GoToDifference", [this] { GoToDifference(-1); });
    connectGuarded(cmdDiffNext, &QPushButton::clicked, this, "GoToDifference", [this] { GoToDifference(1); });
    connectGuarded(cmdUpdate, &QPushButton::clicked, this, "UpdateCompare", &frmCompare::UpdateCompare);
    connectGuarded(cmdExit, &QPushButton::clicked, this, "cmdExit_Click", &frmCompare::cmdExit_Click);

    stBar = new QLabel(this);
    stBar->setObjectName(QStringLiteral("stBar"));
    statusBar()->addWidget(stBar, 1);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    QAction* exit = file->addAction(QStringLiteral("В&ыход"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    connectGuarded(exit, &QAction::triggered, this, "cmdExit_Click", &frmCompare::cmdExit_Click);
    QMenu* view = menuBar()->addMenu(QStringLiteral("&Вид"));
    const auto item = [&](const QString& text, const char* name, Qt::Key key, auto handler) {
        QAction* action = view->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(QKeySequence(key));
        connectGuarded(action, &QAction::triggered, this, name, handler);
    };
    item(QStringLiteral("Предыдущее отличие"), "mnuDiffPrev", Qt::Key_F1, [this] { GoToDifference(-1); });
    item(QStringLiteral("&Следующее отличие"), "mnuDiffNext", Qt::Key_F2, [this] { GoToDifference(1); });
    view->addSeparator();
    item(QStringLiteral("&Обновить"), "mnuUpdate", Qt::Key_F5, [this] { UpdateCompare(); });
    // Enter and Esc: the default and the cancel button.
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    connectGuarded(escape, &QAction::triggered, this, "cmdExit_Click", &frmCompare::cmdExit_Click);
    addAction(escape);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QAction(this);
        enter->setShortcut(QKeySequence(key));
        connectGuarded(enter, &QAction::triggered, this, "cmdUpdate_Click", [this] { cmdUpdate->click(); });
        addAction(enter);
    }

    mnuPopUp = new QMenu(QStringLiteral("PopUp"), this);
    mnuPopUp->setObjectName(QStringLiteral("mnuPopUp"));
    for (int i = 0; i < 4; ++i) {
        mnuCopy[size_t(i)] = mnuPopUp->addAction(QString());
        mnuCopy[size_t(i)]->setObjectName(QStringLiteral("mnuCopy(%1)").arg(i));
    }
    popupShow = [](QMenu* menu, const QPoint& at) { return menu->exec(at); };
    // The size it was drawn at, where the screen has room; its layout gives the least.
    resize(API::TwipsToPixelsX(14340), API::TwipsToPixelsY(8565));
    ScreenFit::keepOnScreen(this);
}

void frmCompare::Form_Load() {
    for (int i = 0; i < 2; ++i)
        tags_[size_t(i)].clear();
    // Which documents: the load dialog's two Altium or KiCad designs or two Excel workbooks; from the main
    // window, its own list against the active sheet.
    if (const frmLoad* dialog = frmLoad::Loaded()) {
        const QStringList compared = dialog->ComparedNames();
        const bool books = DesignSources::Tab(dialog->tabIndex())->sheets;
        for (int i = 0; i < int(compared.size()); ++i) {
            tags_[size_t(i)] = compared[i];
            if (books) lblWorkBookName[size_t(i)]->setText(tags_[size_t(i)]);
        }
    }
    show();
    QCoreApplication::processEvents();
    UpdateCompare();
}

frmCompare::ComponentList frmCompare::readExcel(QString& sBook, QString& sSheet) {
    const Progress::Caption progress = [this](const QString& text) { stBar->setText(text); };
    DesignSources::ListRead read = DesignSources::ReadListAside({.path = sBook, .list = progress});
    sBook = read.design.source.ffnEX;
    sSheet = read.sheet.name;
    specification_ = specification_ || read.sheet.specification;
    return std::move(read.design.arrComponents);
}

frmCompare::ComponentList frmCompare::readDesign(const QString& ffn) const {
    const DesignSources::Source* source = DesignSources::Of(ffn);
    if (!source) throw vb::Error(vb::errFileNotFound, QStringLiteral("файл не проект: ") + ffn);
    const Progress::Caption progress = [this](const QString& text) { stBar->setText(text); };
    return DesignSources::ReadAside(*source, {.path = ffn, .all = progress, .excluded = progress}).arrComponents;
}

void frmCompare::documentIcon(int doc, const QString& ffn) {
    // A document whose type has no picture (an Altium project) is shown without one.
    const QString extension = ffn.contains(u'.') ? ffn.mid(ffn.lastIndexOf(u'.') + 1).toLower() : QString();
    const bool known = RefDesIcons::documentKeys().contains(extension);
    imgDoc1[size_t(doc)]->setPixmap(known ? icon_(extension).pixmap(16, 16) : QPixmap());
    QTreeWidgetItem* header = lvCompare->headerItem();
    header->setIcon(cDoc1 + doc, known ? icon_(extension) : QIcon());
    header->setData(cDoc1 + doc, kIconKey, known ? extension : QString());
}

void frmCompare::UpdateCompare() {
    lblDifferencesCount->setText(QStringLiteral("Несовпадающих записей — 0"));
    lblDifferencesCount->setToolTip(QString());
    QPalette look = lblDifferencesCount->palette();
    look.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    lblDifferencesCount->setPalette(look);
    QFont font = lblDifferencesCount->font();
    font.setBold(false);
    lblDifferencesCount->setFont(font);
    lvCompare->clear();
    lvCompare->headerItem()->setText(cCommon, QStringLiteral("Одинаковое начало"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    specification_ = false;
    try {
        // A list of elements in its workbook's name ("ПЭ3 ...") is document 2.
        const QString pattern = QStringLiteral("*П[ЛПСЭ][34][ (]*");
        int first = 0;
        if (!vb::Like(lblWorkBookName[1]->text(), pattern) && vb::Like(lblWorkBookName[0]->text(), pattern)) first = 1;
        const QString doc1 = tags_[size_t(first)];
        const QString doc2 = tags_[size_t(1 - first)];
        const frmLoad* dialog = frmLoad::Loaded();
        const DesignSources::Source* source = DesignSources::Tab(dialog ? dialog->tabIndex() : 0);
        // Two books of the list tab, or two design files of another tab.
        const bool listTab = source && source->sheets;

        // Each document by its full file name: the design's own file, or the book's as its reader
        // gives it back.
        ComponentList list1;
        QString ffn1 = doc1;
        QString sheet;
        const bool fromMain = loadFromMain_ && !occuToCompare_.empty() && occuToCompare_.front();
        if (fromMain) {
            list1 = occuToCompare_;
            ffn1 = DesignState::DesignFile();
        } else if (loadFromMain_) {
            throw vb::Error(vb::errInvalidCall, QStringLiteral("нет списка компонентов главного окна"));
        } else if (listTab) {
            list1 = readExcel(ffn1, sheet);
        } else {
            list1 = readDesign(doc1);
        }
        documentIcon(0, ffn1);
        const QString header1 = afterLastSeparator(ffn1);

        ComponentList list2;
        QString sheet2;
        QString ffn2 = doc2;
        if (fromMain) {
            ffn2.clear();
            list2 = readExcel(ffn2, sheet2);
        } else if (listTab) {
            list2 = readExcel(ffn2, sheet2);
        } else {
            list2 = readDesign(doc2);
            sheet2 = afterLastSeparator(doc2);
        }
        documentIcon(1, ffn2);
        int count1 = 0;
        int count2 = 0;
        QString sList;
        int nCommon = 0;
        const int nDiff = CompareLists(list1, list2, count1, count2, sList, nCommon);

        QString rest1;
        QString rest2;
        const QString common = Start::oFunc.CommonPath(ffn1, ffn2, rest1, rest2, false);
        txtCommonPath->setText(common.isEmpty() ? QString() : common + QStringLiteral("..."));
        const std::array<QString, 2> rests{rest1, rest2};
        const std::array<QString, 2> full{ffn1, ffn2};
        for (int i = 0; i < 2; ++i) {
            lblWorkBookName[size_t(i)]->setText(rests[size_t(i)].isEmpty() ? QString()
                                                                           : QStringLiteral("...") + rests[size_t(i)]);
            lblWorkBookName[size_t(i)]->setToolTip(full[size_t(i)]);
        }
        lblDifferencesCount->setText(QStringLiteral("Несовпадающих записей — ") + QString::number(nDiff) +
                                     QStringLiteral("  ") + sList);
        lblDifferencesCount->setToolTip(sList);
        look.setColor(QPalette::WindowText, nDiff == 0 ? QApplication::palette().color(QPalette::WindowText) : kRed);
        lblDifferencesCount->setPalette(look);
        font.setBold(nDiff > 0);
        lblDifferencesCount->setFont(font);
        QTreeWidgetItem* header = lvCompare->headerItem();
        header->setText(cDoc1, header1 + QStringLiteral("   (") + QString::number(count1) + u')');
        header->setText(cDoc2, sheet2 + QStringLiteral("   (") + QString::number(count2) + u')');
        header->setText(cCommon, QStringLiteral("Одинаковое начало   (") + QString::number(nCommon) + u')');
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        setUpdatesEnabled(true);
        Start::ShowError(QStringLiteral("UpdateCompare:") + vb::vbCrLf + vb::vbCrLf + vb::Description(error));
        return;
    }
    QApplication::restoreOverrideCursor();
    setUpdatesEnabled(true);
}

int frmCompare::CompareLists(const ComponentList& list1, const ComponentList& list2, int& count1, int& count2,
                             QString& sList, int& nCommon) {
    lvCompare->clear();
    const ListCompare::Result result = ListCompare::Compare(
        list1, list2,
        [](const std::exception& error) {
            Start::ShowError(QStringLiteral("Сравнение не выполнено:") + vb::vbCrLf + vb::vbCrLf +
                             vb::Description(error));
        },
        specification_);
    // The rows join the list together, in the order they were made.
    QList<QTreeWidgetItem*> added;
    for (const ListCompare::Row& line : result.rows) {
        auto* row = new QTreeWidgetItem(QStringList{line.refDes});
        const QString icon = Common::RefDesIconKey(Common::ilRefDesIcons, line.refDes, true);
        row->setData(cRefDes, kIconKey, icon);
        row->setIcon(cRefDes, icon_(icon));
        row->setText(cDoc1, line.names[0]);
        row->setText(cDoc2, line.names[1]);
        row->setText(cCommon, line.common);
        row->setText(cGroup, line.group);
        row->setText(cSort, line.sort);
        // New rows have the look of an equal row.
        if (line.differs) setRowLook(row, true);
        added.append(row);
    }
    lvCompare->addTopLevelItems(added);
    count1 = result.counts[0];
    count2 = result.counts[1];
    sList = result.sList;
    nCommon = result.nCommon;
    return result.differing;
}

void frmCompare::GoToDifference(int direction) {
    const int rows = lvCompare->topLevelItemCount();
    if (rows == 0) return;
    const QList<QTreeWidgetItem*> selected = lvCompare->selectedItems();
    const int current = selected.isEmpty() ? 0 : lvCompare->indexOfTopLevelItem(selected.first());
    for (int p = current + direction; p >= 0 && p < rows; p += direction) {
        QTreeWidgetItem* row = lvCompare->topLevelItem(p);
        if (!isRed(row)) continue;
        lvCompare->clearSelection();
        lvCompare->setCurrentItem(row);
        row->setSelected(true);
        lvCompare->scrollToItem(row);
        return;
    }
}

bool frmCompare::HasSelectedItem() const {
    return lvCompare->topLevelItemCount() > 0 && !lvCompare->selectedItems().isEmpty();
}

void frmCompare::lvCompare_PopUp(const QPoint& at) {
    if (!HasSelectedItem()) return;
    const QTreeWidgetItem* row = lvCompare->selectedItems().first();
    const QString T = row->text(cRefDes);
    const QString S1 = row->text(cDoc1);
    const QString S2 = row->text(cDoc2);
    const QString S3 = row->text(cCommon);
    const QString copy = QStringLiteral("Копировать  ");
    const auto quoted = [](const QString& text) { return u'\'' + text + u'\''; };
    mnuCopy[0]->setText(copy + quoted(T));
    mnuCopy[1]->setText(copy + quoted(S1));
    mnuCopy[1]->setVisible(S2.isEmpty() || !S3.isEmpty() || !S1.isEmpty());
    mnuCopy[2]->setText(copy + quoted(S2));
    mnuCopy[2]->setVisible((!S3.isEmpty() && !S2.isEmpty()) || S1.isEmpty());
    mnuCopy[3]->setText(copy + quoted(T) + QStringLiteral("   ") + quoted(S1) + QStringLiteral("   ") + quoted(S2));
    QAction* chosen = popupShow(mnuPopUp, lvCompare->viewport()->mapToGlobal(at));
    QString text;
    if (chosen == mnuCopy[0]) text = T;
    if (chosen == mnuCopy[1]) text = S1;
    if (chosen == mnuCopy[2]) text = S2;
    if (chosen == mnuCopy[3]) {
        text = T + u'\t' + S1 + u'\t' + S2;
        while (text.contains(QStringLiteral("\t\t")))
            text.replace(QStringLiteral("\t\t"), QStringLiteral("\t"));
    }
    if (chosen) Start::CopyToClipboard(text);
}

void frmCompare::cmdExit_Click() {
    close();
}

void frmCompare::closeEvent(QCloseEvent* event) {
    guardedHandler("Form_Unload", [&] { Form_Unload(event); });
}

void frmCompare::Form_Unload(QCloseEvent* event) {
    hide();
    if (loadFromMain_) {
        if (frmMain* main = frmMain::Loaded()) main->show();
    } else if (frmLoad* dialog = frmLoad::Loaded()) {
        dialog->show();
    }
    event->accept();
    Forms::markUnloaded(this);
}

QIcon frmCompare::icon_(const QString& key) {
    if (const auto found = icons_.constFind(key); found != icons_.constEnd()) return *found;
    return icons_.insert(key, RefDesIcons::draw(key)).value();
}
