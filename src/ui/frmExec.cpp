#include "ui/frmExec.h"

#include "core/Start.h"
#include "import/Common_import.h"
#include "import/DesignState.h"
#include "import/WorkWithEX.h"
#include "model/VariantList.h"
#include "model/clsAttDoc.h"
#include "platform/excel/Workbook.h"
#include "platform/settings/Settings.h"
#include "platform/vb/VbClock.h"
#include "ui/Forms.h"
#include "ui/GenerationLinks.h"
#include "ui/Guarded.h"
#include "ui/PrintPreview.h"
#include "ui/ScreenFit.h"
#include "ui/WindowBusy.h"
#include "ui/frmMain.h"
#include "writer/DocumentKinds.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

QPointer<frmExec> loadedExec;

const QString kSettings = QStringLiteral("Settings");

const std::array<const char*, 6> kDateKeys{"RenewDateDesi", "RenewDateChec", "RenewDateAddi",
                                           "RenewDateNcon", "RenewDateAppr", "RenewDateIzme"};
// The picture of each section box: a short mark of the section.
const std::array<const char*, 6> kSectMarks{"Д", "СЕ", "Дет", "СИ", "ПИ", "М"};
const std::array<const char*, 6> kSectNames{"Документация",       "Сборочные единицы", "Детали",
                                            "Стандартные издели", "Прочие изделия",    "Материалы"};

void store(const QString& key, const QString& value) {
    Start::StoreSetting(Start::sAppEXEName, kSettings, key, value);
}

QString today() {
    return vb::Date().toString(QStringLiteral("dd.MM.yy"));
}

// The record's field of the layout a kind is formed in.
QString& layoutOf(const DocumentKinds::Row& kind) {
    return *Start::SettingText(QString::fromLatin1(kind.layoutKey));
}

bool& renewDate(int i) {
    std::array<bool*, 6> values{&Start::RenewDateDesi, &Start::RenewDateChec, &Start::RenewDateAddi,
                                &Start::RenewDateNcon, &Start::RenewDateAppr, &Start::RenewDateIzme};
    return *values.at(size_t(i));
}

// A count list from `first` to 20; a stored count the list lacks (the settings accept up to 29)
// is shown as one more entry, so that opening never changes it.
void fillCounts(QComboBox* box, int first, const QString& stored) {
    box->clear();
    for (int n = first; n <= 20; ++n)
        box->addItem(QString::number(n));
    int at = box->findText(stored);
    if (at < 0) {
        box->addItem(stored);
        at = box->count() - 1;
    }
    box->setCurrentIndex(at);
}

template <typename W>
W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QString indexed(const char* name, int i) {
    return QString::fromLatin1(name) + u'(' + QString::number(i) + u')';
}

} // namespace

frmExec* frmExec::Loaded() {
    return Forms::isLoaded(loadedExec) ? loadedExec.data() : nullptr;
}

frmExec* frmExec::Show(frmMain* owner) {
    frmExec* dialog = Loaded();
    if (!dialog) {
        dialog = new frmExec(owner);
        loadedExec = dialog;
        dialog->Form_Load();
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

frmExec::frmExec(frmMain* owner) : QDialog(owner), main_(owner) {
    setObjectName(QStringLiteral("frmExec"));
    setModal(false);
    // The choices scroll on a screen too small for them; the buttons stay in view below.
    auto* outer = new QVBoxLayout(this);
    auto* choices = new QWidget;
    auto* layout = new QVBoxLayout(choices);
    layout->setContentsMargins(0, 0, 0, 0);

    fraDoc = named(new QGroupBox(QStringLiteral("Генерироват&ь документ: "), this), QStringLiteral("fraDoc"));
    auto* docLayout = new QGridLayout(fraDoc);
    optDocOut.resize(size_t(DocumentKinds::DialogPlaces()));
    for (int k = 0; k < int(optDocOut.size()); ++k) {
        optDocOut[size_t(k)] = named(new QRadioButton(QString::fromUtf8(DocumentKinds::ByPlace(k)->caption), fraDoc),
                                     indexed("optDocOut", k));
        docLayout->addWidget(optDocOut[size_t(k)], k, 0);
        connectGuarded(optDocOut[size_t(k)], &QRadioButton::toggled, this, "optDocOut_Click", [this, k](bool on) {
            if (on) optDocOut_Click(k);
        });
    }
    // The reliability calculation is made by no builder yet: shown, not offered.
    optDocOut[size_t(DocumentKinds::Of(DocumentKinds::Kind::Reliability).dialogPlace)]->setEnabled(false);
    auto* sections = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        QToolButton* box = named(new QToolButton(fraDoc), indexed("chkSect", i));
        box->setCheckable(true);
        box->setText(QString::fromUtf8(kSectMarks[size_t(i)]));
        box->setToolTip(QStringLiteral("Раздел \"") + QString::fromUtf8(kSectNames[size_t(i)]) + u'"');
        connectGuarded(box, &QToolButton::clicked, this, "chkSect_Click", [this, i] { chkSect_Click(i); });
        chkSect[size_t(i)] = box;
        sections->addWidget(box);
    }
    sections->addStretch();
    docLayout->addLayout(sections, 1, 1, 1, 2);
    // The counts of the purchased-items list and of the card set share one row, one shown at a
    // time: with the section boxes they keep their room while hidden, so the dialog keeps its size
    // and its buttons stay under the pointer whichever document is chosen. Each count stands right
    // after its own caption, which labels it.
    lblProdCount = named(new QLabel(QStringLiteral("Кол. изделий:"), fraDoc), QStringLiteral("lblProdCount"));
    cboProdCount = named(new QComboBox(fraDoc), QStringLiteral("cboProdCount"));
    lblProdCount->setBuddy(cboProdCount);
    const int countsRow = int(optDocOut.size());
    docLayout->addWidget(lblProdCount, countsRow, 0);
    docLayout->addWidget(cboProdCount, countsRow, 1);
    lblForm4Count = named(new QLabel(QStringLiteral("Кол. листов ф. &4:"), fraDoc), QStringLiteral("lblForm4Count"));
    cboForm4Count = named(new QComboBox(fraDoc), QStringLiteral("cboForm4Count"));
    cboForm4Count->setToolTip(QStringLiteral("Количество листов формы 4, добавляемых в КРР"));
    lblForm4Count->setBuddy(cboForm4Count);
    lblForm5Count = named(new QLabel(QStringLiteral("ф. &5:"), fraDoc), QStringLiteral("lblForm5Count"));
    cboForm5Count = named(new QComboBox(fraDoc), QStringLiteral("cboForm5Count"));
    cboForm5Count->setToolTip(QStringLiteral("Количество листов формы 5, добавляемых в КРР"));
    lblForm5Count->setBuddy(cboForm5Count);
    docLayout->addWidget(lblForm4Count, countsRow, 0);
    docLayout->addWidget(cboForm4Count, countsRow, 1);
    auto* form5 = new QHBoxLayout;
    form5->addWidget(lblForm5Count);
    form5->addWidget(cboForm5Count);
    form5->addStretch();
    docLayout->addLayout(form5, countsRow, 2);
    std::vector<QWidget*> shownByKind{lblProdCount,  cboProdCount,  lblForm4Count,
                                      cboForm4Count, lblForm5Count, cboForm5Count};
    shownByKind.insert(shownByKind.end(), chkSect.begin(), chkSect.end());
    for (QWidget* w : shownByKind) {
        QSizePolicy keep = w->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        w->setSizePolicy(keep);
    }
    connectGuarded(cboProdCount, &QComboBox::activated, this, "cboProdCount_Click", &frmExec::cboProdCount_Click);
    connectGuarded(cboForm4Count, &QComboBox::activated, this, "cboForm4Count_Click", &frmExec::cboForm4Count_Click);
    connectGuarded(cboForm5Count, &QComboBox::activated, this, "cboForm5Count_Click", &frmExec::cboForm5Count_Click);
    layout->addWidget(fraDoc);

    fraForm = named(new QGroupBox(QStringLiteral("О&формление: "), this), QStringLiteral("fraForm"));
    auto* formLayout = new QGridLayout(fraForm);
    const std::array<const char*, 3> outCaptions{"Для п&ечати", "Для пр&осмотра", "Для ре&дактирования"};
    for (int m = 0; m < 3; ++m) {
        optOutFor[size_t(m)] =
            named(new QRadioButton(QString::fromUtf8(outCaptions[size_t(m)]), fraForm), indexed("optOutFor", m));
        formLayout->addWidget(optOutFor[size_t(m)], 0, m);
        connectGuarded(optOutFor[size_t(m)], &QRadioButton::toggled, this, "optOutFor_Click", [this, m](bool on) {
            if (on) optOutFor_Click(m);
        });
    }
    // Only the document formed for print has pages to draw.
    chkPdf = named(new QCheckBox(QStringLiteral("PDF"), fraForm), QStringLiteral("chkPdf"));
    chkPdf->setToolTip(QStringLiteral("Записать рядом с книгой её листы в PDF"));
    formLayout->addWidget(chkPdf, 0, 3);
    connectGuarded(chkPdf, &QCheckBox::clicked, this, "chkPdf_Click", &frmExec::chkPdf_Click);
    lblFirstPageNumber =
        named(new QLabel(QStringLiteral("Но&мер заглавного листа"), fraForm), QStringLiteral("lblFirstPageNumber"));
    cboFirstPageNumber = named(new QComboBox(fraForm), QStringLiteral("cboFirstPageNumber"));
    cboFirstPageNumber->setToolTip(QStringLiteral("Номер заглавного листа"));
    lblFirstPageNumber->setBuddy(cboFirstPageNumber);
    formLayout->addWidget(lblFirstPageNumber, 1, 0, 1, 2);
    formLayout->addWidget(cboFirstPageNumber, 1, 2);
    layout->addWidget(fraForm);

    fra = named(new QGroupBox(QStringLiteral("Вставить теку&щую дату:"), this), QStringLiteral("fra"));
    auto* dateLayout = new QGridLayout(fra);
    const std::array<const char*, 6> dateCaptions{"Р&азраб.", "Пров&.", "Доб. по&ле", "Н. ко&нтр.", "&Утв.", "И&зм."};
    for (int i = 0; i < 6; ++i) {
        chkDate[size_t(i)] =
            named(new QCheckBox(QString::fromUtf8(dateCaptions[size_t(i)]), fra), indexed("chkDate", i));
        lblDate[size_t(i)] = named(new QLabel(fra), indexed("lblDate", i));
        lblDate[size_t(i)]->setAlignment(Qt::AlignCenter);
        lblDate[size_t(i)]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00.00  ")));
        dateLayout->addWidget(chkDate[size_t(i)], 0, i);
        dateLayout->addWidget(lblDate[size_t(i)], 1, i);
        connectGuarded(chkDate[size_t(i)], &QCheckBox::clicked, this, "chkDate_Click", [this, i] { chkDate_Click(i); });
    }
    layout->addWidget(fra);

    fraVar = named(new QGroupBox(QStringLiteral("&Исполнения:"), this), QStringLiteral("fraVar"));
    auto* varLayout = new QVBoxLayout(fraVar);
    chkViewCiphers =
        named(new QCheckBox(QStringLiteral("Показать &шифры (коды)"), fraVar), QStringLiteral("chkViewCiphers"));
    connectGuarded(chkViewCiphers, &QCheckBox::clicked, this, "chkViewCiphers_Click", &frmExec::chkViewCiphers_Click);
    lbVars = named(new QListWidget(fraVar), QStringLiteral("lbVars"));
    lbVars->setSortingEnabled(true);
    lbVars->setMinimumHeight(90);
    connectGuarded(lbVars, &QListWidget::itemChanged, this, "lbVars_ItemCheck", &frmExec::lbVars_ItemCheck);
    varLayout->addWidget(chkViewCiphers);
    varLayout->addWidget(lbVars);
    layout->addWidget(fraVar);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdExecute = named(new QPushButton(QStringLiteral("&Генерировать"), this), QStringLiteral("cmdExecute"));
    QFont bold = cmdExecute->font();
    bold.setBold(true);
    cmdExecute->setFont(bold);
    // The bold caption keeps its width whole, frame and margins included.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, cmdExecute);
    const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, cmdExecute);
    const auto keepWhole = [&](QPushButton* button, const QFont& font, const QString& caption) {
        button->setMinimumWidth(QFontMetrics(font).horizontalAdvance(caption) + 2 * (frame + margin + 1));
    };
    keepWhole(cmdExecute, bold, QStringLiteral("Генерировать"));
    cmdExecute->setToolTip(QStringLiteral("Генерировать документ"));
    cmdExecute->setDefault(true);
    cmdExecute->setAutoDefault(true);
    cmdPreview =
        named(new QPushButton(QStringLiteral("П&редварительный просмотр"), this), QStringLiteral("cmdPreview"));
    cmdPreview->setAutoDefault(false);
    cmdPreview->setToolTip(QStringLiteral("Показать документ оформленным для печати, как он ляжет на бумагу, "
                                          "при любом выбранном оформлении книги"));
    keepWhole(cmdPreview, cmdPreview->font(), QStringLiteral("Предварительный просмотр"));
    cmdCancel = named(new QPushButton(QStringLiteral("Отмена"), this), QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    buttons->addWidget(cmdPreview);
    buttons->addWidget(cmdExecute);
    buttons->addWidget(cmdCancel);
    outer->addWidget(ScreenFit::scrolled(choices));
    outer->addLayout(buttons);
    ScreenFit::openWhole(this);
    connectGuarded(cmdExecute, &QPushButton::clicked, this, "cmdExecute_Click", &frmExec::cmdExecute_Click);
    connectGuarded(cmdCancel, &QPushButton::clicked, this, "cmdCancel_Click", &frmExec::cmdCancel_Click);
    connectGuarded(cmdPreview, &QPushButton::clicked, this, "cmdPreview_Click", &frmExec::cmdPreview_Click);
}

void frmExec::Form_Load() {
    loading_ = true;
    setWindowTitle(QStringLiteral("Генерировать") + QStringLiteral("   ") + Common::UserCaption());
    const int last = Start::LastDocOut.toInt();
    optDocOut[size_t(last >= 0 && last < int(optDocOut.size()) ? last : 0)]->setChecked(true);
    ProductVariants::ProductTable variants;
    QString numbers;
    QString xml;
    main_->ProductVarNums(variants, numbers, xml);
    cboFirstPageNumber->clear();
    for (int n = 1; n <= 7; ++n)
        cboFirstPageNumber->addItem(QString::number(n));
    cboFirstPageNumber->setCurrentIndex(0);
    lbVars->clear();
    for (const auto& variant : std::as_const(variants)) {
        if (variant[0].isEmpty()) continue;
        auto* line = new QListWidgetItem(variant[0] + u'\t' + variant[1] + u'\t' + variant[2]);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(Qt::Checked);
        lbVars->addItem(line);
    }
    lbVars->setCurrentRow(-1);
    for (int i = 0; i < 6; ++i)
        chkSect[size_t(i)]->setChecked(Start::SectSp[size_t(i)]);
    fillCounts(cboProdCount, 1, Start::VpProductsCount);
    fillCounts(cboForm4Count, 0, Start::KrrForm4Count);
    fillCounts(cboForm5Count, 0, Start::KrrForm5Count);
    showPdfTick();
    chkViewCiphers->setChecked(Start::ViewChifers != u"0");
    chkViewCiphers->setEnabled(tickedLines() > 1);
    groupSpecEnabled();
    for (int i = 0; i < 6; ++i) {
        chkDate[size_t(i)]->setChecked(renewDate(i));
        lblDate[size_t(i)]->setText(renewDate(i) ? today() : QString());
    }
    loading_ = false;
}

const DocumentKinds::Row& frmExec::chosenKind() const {
    const auto chosen = std::ranges::find_if(optDocOut, [](const QRadioButton* option) { return option->isChecked(); });
    return *DocumentKinds::ByPlace(chosen == optDocOut.end() ? 0 : int(chosen - optDocOut.begin()));
}

int frmExec::tickedLines() const {
    int ticked = 0;
    for (int i = 0; i < lbVars->count(); ++i)
        if (lbVars->item(i)->checkState() == Qt::Checked) ++ticked;
    return ticked;
}

void frmExec::optDocOut_Click(int k) {
    const DocumentKinds::Row& kind = *DocumentKinds::ByPlace(k);
    int mode = layoutOf(kind).toInt();
    if (!kind.edit && mode == 2) mode = 1;
    if (mode < 0 || mode > 2) mode = 2;
    {
        // The kind's mode is shown, not chosen: its handler would store it as the user's choice.
        const QSignalBlocker quiet(optOutFor[size_t(mode)]);
        optOutFor[size_t(mode)]->setChecked(true);
    }
    for (QToolButton* box : chkSect)
        box->setVisible(kind.kind == DocumentKinds::Kind::SP || kind.kind == DocumentKinds::Kind::GroupSP);
    optOutFor[2]->setEnabled(kind.edit);
    cboFirstPageNumberEnabled(kind.kind != DocumentKinds::Kind::Cards && !optOutFor[2]->isChecked());
    showPdfTick();
    CountVisible();
    if (loading_) return;
    Start::LastDocOut = QString::number(k);
    store(QStringLiteral("LastDocOut"), Start::LastDocOut);
}

void frmExec::optOutFor_Click(int m) {
    cboFirstPageNumberEnabled(m != 2);
    showPdfTick();
    CountVisible();
    if (loading_) return;
    const DocumentKinds::Row& kind = chosenKind();
    layoutOf(kind) = QString::number(m);
    store(QString::fromLatin1(kind.layoutKey), QString::number(m));
}

void frmExec::CountVisible() {
    const DocumentKinds::Kind kind = chosenKind().kind;
    lblProdCount->setVisible(kind == DocumentKinds::Kind::VP);
    cboProdCount->setVisible(kind == DocumentKinds::Kind::VP);
    for (QWidget* w : std::initializer_list<QWidget*>{lblForm4Count, cboForm4Count, lblForm5Count, cboForm5Count})
        w->setVisible(kind == DocumentKinds::Kind::Cards);
}

void frmExec::cboFirstPageNumberEnabled(bool e) {
    cboFirstPageNumber->setEnabled(e);
    QPalette look = cboFirstPageNumber->palette();
    look.setColor(QPalette::Base, palette().color(e ? QPalette::Base : QPalette::Button));
    cboFirstPageNumber->setPalette(look);
    lblFirstPageNumber->setEnabled(e);
    for (int i = 0; i < 6; ++i) {
        chkDate[size_t(i)]->setEnabled(e);
        lblDate[size_t(i)]->setText(e && chkDate[size_t(i)]->isChecked() ? today() : QString());
    }
}

void frmExec::chkSect_Click(int i) {
    if (loading_) return;
    const bool ticked = chkSect[size_t(i)]->isChecked();
    Start::SectSp[size_t(i)] = ticked;
    store(QStringLiteral("SectSp") + QString::number(i), ticked ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmExec::cboProdCount_Click() {
    if (loading_) return;
    Start::VpProductsCount = cboProdCount->currentText();
    store(QStringLiteral("VpProductsCount"), Start::VpProductsCount);
}

void frmExec::cboForm4Count_Click() {
    if (loading_) return;
    Start::KrrForm4Count = cboForm4Count->currentText();
    store(QStringLiteral("KrrForm4Count"), Start::KrrForm4Count);
}

void frmExec::cboForm5Count_Click() {
    if (loading_) return;
    Start::KrrForm5Count = cboForm5Count->currentText();
    store(QStringLiteral("KrrForm5Count"), Start::KrrForm5Count);
}

void frmExec::chkDate_Click(int i) {
    const bool ticked = chkDate[size_t(i)]->isChecked();
    lblDate[size_t(i)]->setText(ticked ? today() : QString());
    if (loading_) return;
    renewDate(i) = ticked;
    store(QString::fromLatin1(kDateKeys[size_t(i)]), ticked ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmExec::lbVars_ItemCheck() {
    chkViewCiphers->setEnabled(tickedLines() > 1);
    groupSpecEnabled();
}

void frmExec::groupSpecEnabled() {
    const DocumentKinds::Row& group = DocumentKinds::Of(DocumentKinds::Kind::GroupSP);
    QRadioButton* option = optDocOut[size_t(group.dialogPlace)];
    option->setEnabled(tickedLines() >= group.executions);
    option->setToolTip(option->isEnabled() ? QString() : QStringLiteral("Отметьте в списке не менее двух исполнений"));
}

void frmExec::chkViewCiphers_Click() {
    if (loading_) return;
    Start::ViewChifers = chkViewCiphers->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    store(QStringLiteral("ViewChifers"), Start::ViewChifers);
}

void frmExec::showPdfTick() {
    // Only the print form has pages to write: elsewhere the tick is off and shown so, the user's
    // choice kept for when the print form is chosen again.
    const bool print = optOutFor[0]->isChecked();
    const QSignalBlocker quiet(chkPdf);
    chkPdf->setEnabled(print);
    chkPdf->setChecked(
        print && vb::GetSetting(Start::sAppEXEName, kSettings, QStringLiteral("OutPdf"), QStringLiteral("0")) == u"1");
}

void frmExec::chkPdf_Click() {
    store(QStringLiteral("OutPdf"), chkPdf->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmExec::cmdExecute_Click() {
    generate({.workbook = true, .pdf = chkPdf->isEnabled() && chkPdf->isChecked()});
}

void frmExec::cmdPreview_Click() {
    const xl::Workbook* before = Spreadsheet::xlRunning.ActiveWorkbook();
    QString name;
    generate({.workbook = false, .pdf = false, .previewName = &name}, true);
    xl::Workbook* formed = Spreadsheet::xlRunning.ActiveWorkbook();
    if (!formed || formed == before) return;
    // Printed to a file, the pages go where the document's workbook would.
    const QString folder = QFileInfo(DesignState::DesignFile()).absolutePath();
    ShowPrintPreview(main_, *formed, QDir(folder).filePath(name + QStringLiteral(".pdf")), name);
    // The previewed document was never saved: it goes, and the dialog comes back for the next choice.
    formed->Close(false);
    if (main_) Show(main_);
}

void frmExec::generate(const WorkWithEX::OutputFiles& files, bool forPrint) {
    const QString date = today();
    const int firstSheet = cboFirstPageNumber->currentText().toInt();
    const DocumentKinds::Row& kind = chosenKind();
    Start::LastDocOut = QString::number(kind.dialogPlace);
    const Progress::Caption state = [main = QPointer<frmMain>(main_)](const QString& text) {
        if (main) main->lblState->setText(text);
    };
    if (kind.kind == DocumentKinds::Kind::Cards) {
        QString number;
        int position = 0;
        if (lbVars->count() > 0) {
            if (tickedLines() != 1) {
                Start::ShowError(QStringLiteral("Для вывода комплекта КРР должно быть выбрано одно исполнение."));
                return;
            }
            for (int i = 0; i < lbVars->count(); ++i)
                if (lbVars->item(i)->checkState() == Qt::Checked) number = lbVars->item(i)->text().section(u'\t', 0, 0);
            position = ProductVariants::PositionOf(DesignState::variants, number);
        }
        if (!Generation::cardsToExcel) {
            Start::ShowError(QStringLiteral("Генерация документов недоступна"));
            return;
        }
        hide();
        {
            const WindowBusy busy(*main_);
            main_->ShowWritten(Generation::cardsToExcel(number, position, state, files,
                                                        forPrint ? GenerationSettings::printLayout : Start::OutCrFor)
                                   .written);
        }
        store(QStringLiteral("LastDocOut"), Start::LastDocOut);
        return;
    }
    store(QStringLiteral("LastDocOut"), Start::LastDocOut);
    if (lbVars->count() > 0 && tickedLines() == 0) {
        Start::ShowError(QStringLiteral("Не выбраны номера исполнений"));
        return;
    }
    Generation::VariantTable variants;
    for (int i = 0; i < lbVars->count(); ++i) {
        if (lbVars->item(i)->checkState() != Qt::Checked) continue;
        const QStringList parts = lbVars->item(i)->text().split(u'\t');
        variants.append(std::array<QString, 3>{parts.value(0), chkViewCiphers->isChecked() ? parts.value(1) : QString(),
                                               parts.value(2)});
    }
    if (variants.isEmpty()) variants.append(std::array<QString, 3>{});
    // The stamp shows the document's own set only outside card-set mode; the card set's rows are
    // not the document's.
    if (!main_->bKrrMode) main_->GetDocProps(Start::oAttDoc, nullptr);
    const std::array<clsAttDoc::Field, 6> dates{clsAttDoc::aDesd, clsAttDoc::aChed, clsAttDoc::aAddd,
                                                clsAttDoc::aNcod, clsAttDoc::aAppd, clsAttDoc::aIzmd};
    for (int i = 0; i < 6; ++i)
        Start::oAttDoc.let(dates[size_t(i)], renewDate(i) ? date : QString());
    if (!Generation::documentFill) {
        Start::ShowError(QStringLiteral("Генерация документов недоступна"));
        return;
    }
    GenerationSettings settings = GenerationSettings::FromRecord();
    if (forPrint) settings.SetLayout(GenerationSettings::printLayout);
    hide();
    main_->GenerateDocument({.design = DesignState::Current(),
                             .title = QString::fromUtf8(kind.title),
                             .executions = variants,
                             .firstSheet = firstSheet,
                             .files = files,
                             .settings = settings,
                             .progress = state});
}

void frmExec::cmdCancel_Click() {
    close();
}

void frmExec::reject() {
    guardedHandler("cmdCancel_Click", [&] { cmdCancel_Click(); });
}

void frmExec::closeEvent(QCloseEvent* event) {
    event->accept();
    Forms::markUnloaded(this);
}
