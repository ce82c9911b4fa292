#include "writer/WorkWithEX_fill.h"
#include "core/ListCode.h"
#include "core/Start.h"
#include "core/clsFunc.h"
#include "import/DesignState.h"
#include "import/WorkWithEX.h"
#include "model/clsAttDoc.h"
#include "platform/error/VbError.h"
#include "platform/excel/SheetName.h"
#include "platform/system/Beep.h"
#include "platform/vb/VbString.h"
#include "writer/DocumentBuilders.h"
#include "writer/DocumentName.h"
#include "writer/RegistrySheets.h"
#include "writer/clsPelmar.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace WorkWithEX {

using DocumentKinds::BookFill;

namespace {

using spis::kSpisName;

// The speed switches, turned on once by the first step that needs them and restored on every way
// out of the generation.
class Session {
public:
    Session(clsPelmar& writer, xl::Application* app) : writer_(writer), app_(app) {}
    ~Session() { Finish(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    void Optimize() {
        writer_.ExcelOptimize_ON(app_, flags_);
        switched_ = true;
    }
    void Finish() {
        if (switched_) clsPelmar::SkipFailing([&] { writer_.ExcelOptimize_OFF(app_, flags_); });
        switched_ = false;
    }

private:
    clsPelmar& writer_;
    xl::Application* app_;
    OptimizeFlags flags_{};
    bool switched_ = false;
};

int PeState(const GenerationSettings& settings) {
    return settings.peWithZona ? clsPelmar::PE_EDIT_Z : clsPelmar::PE_EDIT;
}

void PeLayout(clsPelmar& writer, const GenerationSettings& settings) {
    if (settings.peWithZona)
        writer.ColWidthAndHead_PE_Zona(settings.fontName, false);
    else
        writer.ColWidthAndHead_PE_NoZona(settings.fontName, false);
}

// The section "Прочие изделия" of an in-place specification removed, up to "Материалы".
void OtherItemsDelete(xl::Worksheet& sheet) {
    const xl::Range used = sheet.UsedRange();
    const xl::ValueArray values = used.Values2();
    const int colName = doccolumns::Numbered(doccolumns::Sp()).name - used.Column() + 1;
    int start = 0;
    int end = values.rows();
    for (int i = 1; i <= values.rows() && colName >= 1 && colName <= values.columns(); ++i) {
        const QString* text = std::get_if<QString>(&values(i, colName));
        if (!text) continue;
        if (*text == u"Прочие изделия") start = used.Row() + i - 1;
        if (*text == u"Материалы") {
            end = used.Row() + i - 2;
            break;
        }
    }
    if (start > 0 && start < end) sheet.Rows(QStringLiteral("%1:%2").arg(start).arg(end)).Delete(xl::xlShiftUp);
}

// The position after the lowest one of the column "Поз." plus a gap of two; 2 without one.
int FirstPositionAfterLast(const xl::Worksheet& sheet) {
    const int colPos = doccolumns::Numbered(doccolumns::Sp()).pos;
    for (int r = UsedRows(sheet); r >= 2; --r) {
        const QString text = CellText(sheet, r, colPos);
        if (text.isEmpty()) continue;
        int n = 0;
        return Start::TryParseLong(text, n) ? n + 3 : 2;
    }
    return 2;
}

QStringList InPlaceFill(clsPelmar& writer, xl::Application* app, xl::Worksheet* sheet, ProdTable& arrProds,
                        const GenerationInput& input, const std::shared_ptr<GenerationReport>& report) {
    xl::Workbook& book = *sheet->Parent();
    const GenerationSettings& settings = input.settings;
    const Progress::Caption& lblState = input.progress;
    const QStringList& notes = input.design.notes;
    Session session(writer, app);
    DocBuild build{.columns = {}, .settings = settings, .design = input.design, .report = report};
    int state = 0;
    clsPelmar::SkipFailing([&] { state = sheet ? writer.StateOfDocument(xl::SheetRef(sheet)) : 0; });
    auto begin = [&](const char* text) {
        clsPelmar::SkipFailing([&] { session.Optimize(); });
        clsPelmar::SkipFailing([&] { Progress::Show(lblState, QString::fromUtf8(text)); });
    };
    if (state == clsPelmar::PE_EDIT || state == clsPelmar::PE_EDIT_Z) {
        begin("Заполнение перечня элементов ...");
        clsPelmar::SkipFailing([&] { writer.Blank(settings.fontName, settings.fontItalic, xl::SheetRef(sheet)); });
        clsPelmar::SkipFailing([&] { PeLayout(writer, settings); });
        clsPelmar::SkipFailing([&] { PE_Create(build, *sheet, arrProds, notes, lblState, 3); });
    } else if (state == clsPelmar::SPA_EDIT) {
        begin("Заполнение спецификации ...");
        int firstPos = 2;
        clsPelmar::SkipFailing([&] { firstPos = FirstPositionAfterLast(*sheet); });
        clsPelmar::SkipFailing([&] { OtherItemsDelete(*sheet); });
        clsPelmar::SkipFailing(
            [&] { SP_VP_Create(build, *sheet, arrProds, notes, firstPos, UsedRows(*sheet) + 1, kSP, lblState); });
    } else if (state == clsPelmar::VPA_EDIT) {
        begin("Заполнение ведомости покупных изделий ...");
        clsPelmar::SkipFailing([&] { writer.Blank(settings.fontName, settings.fontItalic, xl::SheetRef(sheet)); });
        clsPelmar::SkipFailing([&] { writer.ColWidthAndHead_VPA(settings.fontName, false); });
        clsPelmar::SkipFailing(
            [&] { SP_VP_Create(build, *sheet, arrProds, notes, 0, UsedRows(*sheet), kVP, lblState); });
    }
    clsPelmar::SkipFailing([&] { book.Window().setZoom(100); });
    clsPelmar::SkipFailing([&] { book.Window().setWindowState(xl::xlMaximized); });
    session.Finish();
    QString folder = book.Path();
    const QStringList written =
        SaveAndOpen(book, QFileInfo(book.Name()).completeBaseName(), folder, input.design.file, input.files, *report);
    sys::beep();
    return written;
}

// `document`: the attributes the title block prints.
void Forming(clsPelmar& writer, xl::Worksheet& sheet, bool bForPrint, const GenerationSettings& settings,
             clsAttDoc& document) {
    const clsPelmar::FormingArgs args{.sProjIndexName = QString(),
                                      .bCustFields = settings.customFields,
                                      .bAccoFields = settings.accountFields,
                                      .bForPrint = bForPrint,
                                      .bAddLR = settings.addLR,
                                      .sLinesIntWeight = settings.linesIntWeight,
                                      .sLinesExtWeight = settings.linesExtWeight,
                                      .sFontName = settings.fontName,
                                      .bFontItalic = settings.fontItalic,
                                      .bPageSplitterUpdate = false,
                                      .bPedaWithNewPage = settings.pedaOnNewPage,
                                      .sLogo9Path = settings.logoPath,
                                      .sLogo27Path = QString(),
                                      .bLinedLR = settings.linedLR,
                                      .iLRSheets = settings.addLRIfSheetsOver,
                                      .iSepaHead = 0,
                                      .sArrTdocsMAD = {}};
    int nPagesCount = 0;
    bool bDisableEvents = false;
    writer.Forming(&document, sheet, args, nPagesCount, bDisableEvents);
}

QStringList NewWorkbook(clsPelmar& writer, xl::Application* app, ProdTable& arrProds, const GenerationInput& input,
                        const std::shared_ptr<GenerationReport>& report) {
    const QString& sTitle = input.title;
    const GenerationSettings& settings = input.settings;
    const Progress::Caption& lblState = input.progress;
    const DesignState::Snapshot& design = input.design;
    Session session(writer, app);
    DocBuild build{.columns = {}, .settings = settings, .design = design, .report = report};
    QCoreApplication::processEvents();
    clsPelmar::SkipFailing([&] { clsPelmar::AddInPelmarReInstall(app); });
    clsPelmar::SkipFailing([&] { session.Optimize(); });
    app->SheetsInNewWorkbook = 1;
    xl::Workbook* book = clsPelmar::ExcelWorkbookAdd(app);
    if (!book || !book->ActiveSheet()) return {};
    xl::Worksheet& sheet = *book->ActiveSheet();
    const QString d = design.attributes.get(clsAttDoc::aOboz);
    QString name, fileName;
    clsPelmar::SkipFailing([&] {
        name = NameOfDocument(design, sTitle);
        fileName = FileNameOfDocument(design, sTitle);
    });
    build.name = name;
    clsPelmar::SkipFailing([&] { SheetNameSet(sheet, name, *report); });
    clsPelmar::SkipFailing([&] { writer.Blank(settings.fontName, settings.fontItalic, xl::SheetRef(&sheet)); });
    QCoreApplication::processEvents();
    const DocumentKinds::Row& kind = *DocumentKinds::ByTitle(sTitle);
    DocumentKinds::BookFill fill{
        .writer = writer, .build = build, .sheet = sheet, .executions = arrProds, .progress = lblState};
    kind.builder(fill);
    const QString outFor = kind.layout ? settings.*kind.layout : QString();
    const bool bPrint = outFor == u"0";
    const bool bView = outFor == u"1";
    if (const QString empty = sTitle != kRC && !build.entries ? design.EmptyForNamedItems(sTitle) : QString();
        !empty.isEmpty()) {
        report->failure(empty);
        book->Close(false);
        return {};
    }
    clsPelmar::SkipFailing([&] { PageMarkers(writer, sheet); });
    if (bPrint || bView) {
        clsPelmar::SkipFailing([&] {
            Progress::Show(lblState, QStringLiteral("Оформление для ") +
                                         (bPrint ? QStringLiteral("печати") : QStringLiteral("простмотра")) +
                                         QStringLiteral("..."));
        });
        // The title block carries the document's own designation, with its code, as the sheet's
        // name does; the design's attributes keep theirs.
        clsAttDoc document = design.attributes;
        if (!d.isEmpty())
            clsPelmar::SkipFailing([&] { document.let(clsAttDoc::aOboz, DocumentCode(design, d, sTitle)); });
        clsPelmar::SkipFailing([&] { Forming(writer, sheet, bPrint, settings, document); });
    }
    clsPelmar::SkipFailing([&] { book->Window().setZoom(75); });
    clsPelmar::SkipFailing([&] { book->Window().setWindowState(xl::xlMaximized); });
    session.Finish();
    const QStringList written = SaveAndOpen(*book, vb::Trim(fileName), input.folder, design.file, input.files, *report);
    sys::beep();
    return written;
}

} // namespace

void PageMarkers(clsPelmar& writer, xl::Worksheet& sheet) {
    int nPagesCount = 0, sod = 0, cSpis = 0;
    writer.PageSpliterUpdate(sheet, false, nPagesCount, sod, {});
    writer.PageSpliterDelete(&sheet, cSpis, 0);
}

void Blank(BookFill& fill, int nSod, int nExecutions) {
    const GenerationSettings& settings = fill.build.settings;
    clsPelmar::SkipFailing([&] {
        fill.writer.DocumentBlank(xl::SheetRef(&fill.sheet), nSod, settings.fontName, settings.fontItalic, nExecutions);
    });
}

void Say(const BookFill& fill, const QString& text) {
    clsPelmar::SkipFailing([&] { Progress::Show(fill.progress, text); });
}

void BuildPE(BookFill& fill) {
    Say(fill, QStringLiteral("Заполнение перечня элементов ..."));
    Blank(fill, PeState(fill.build.settings));
    clsPelmar::SkipFailing(
        [&] { PE_Create(fill.build, fill.sheet, fill.executions, fill.build.design.notes, fill.progress, 3); });
}

void BuildSP(BookFill& fill) {
    Say(fill, QStringLiteral("Заполнение спецификации ..."));
    Blank(fill, clsPelmar::SPA_EDIT);
    const int startRow = UsedRows(fill.sheet) + 2;
    clsPelmar::SkipFailing([&] {
        SP_VP_Create(fill.build, fill.sheet, fill.executions, fill.build.design.notes, 0, startRow, kSP, fill.progress);
    });
    if (fill.build.settings.spDocumentation)
        clsPelmar::SkipFailing([&] { DocumentationSectionFill(fill.build, fill.sheet, startRow, fill.progress); });
}

void BuildVP(BookFill& fill) {
    Say(fill, QStringLiteral("Заполнение ведомости покупных изделий ..."));
    Blank(fill, clsPelmar::VPA_EDIT);
    clsPelmar::SkipFailing([&] {
        SP_VP_Create(fill.build, fill.sheet, fill.executions, fill.build.design.notes, 0, UsedRows(fill.sheet), kVP,
                     fill.progress);
    });
}

void BuildReliability(BookFill& fill) {
    Say(fill, QStringLiteral("Заполнение расчета надежности ..."));
}

void SheetNameSet(xl::Worksheet& oWorksheet, const QString& sName, GenerationReport& report) {
    if (sName.isEmpty()) return;
    const QString taken = xl::validSheetName(sName, oWorksheet);
    oWorksheet.setName(taken);
    // The document is whole under the other name: a notice, not a failure.
    if (taken != sName)
        report.notice(QStringLiteral("Excel не принимает имя листа \"%1\": лист назван \"%2\".").arg(sName, taken));
}

QString DocumentName(const DocBuild& build, const xl::Worksheet& oWorksheet) {
    return build.name ? *build.name : oWorksheet.Name();
}

QString HeadingDesignation(const DocBuild& build, const xl::Worksheet& oWorksheet) {
    const QString name = DocumentName(build, oWorksheet).section(u'(', 0, 0);
    return SplitListCode(vb::Trim(name).section(u' ', 0, 0)).base;
}

xl::Worksheet* InPlaceSheet(xl::Application& app) {
    xl::Workbook* book = app.ActiveWorkbook();
    const xl::Worksheet* spisSheet = book ? spis::sheetNamed(*book, kSpisName, spis::Match::Exactly) : nullptr;
    xl::Worksheet* active = book ? book->ActiveSheet() : nullptr;
    return spisSheet && active != spisSheet ? active : nullptr;
}

GenerationResult DocumentFill(const GenerationInput& input) {
    const auto report = std::make_shared<GenerationReport>(input.told);
    GenerationResult& result = report->result;
    const QString& sTitle = input.title;
    const DocumentKinds::Row* kind = DocumentKinds::ByTitle(sTitle);
    if (!sTitle.isEmpty() && (!kind || !kind->builder)) {
        sys::beep();
        report->failure(QStringLiteral("Неизвестный вид документа: ") + sTitle);
        return result;
    }
    if (kind && input.executions.size() < kind->executions) {
        sys::beep();
        report->failure(QStringLiteral("Для документа «%1» должно быть выбрано не менее %2 исполнений, выбрано: %3.")
                            .arg(sTitle)
                            .arg(kind->executions)
                            .arg(input.executions.size()));
        return result;
    }
    // The writer's state is this generation's alone.
    clsPelmar writer(*report);
    writer.Func(&Start::oFunc);
    ProdTable arrProds = input.executions;
    xl::Application* app = &Spreadsheet::xlRunning;
    if (input.inPlace) {
        result.written = InPlaceFill(writer, app, input.inPlace, arrProds, input, report);
        return result;
    }
    if (sTitle.isEmpty()) {
        sys::beep();
        report->failure(QStringLiteral("Лист Excel, подготовленный для оформления программой Пельмар, не доступен"));
        return result;
    }
    if (const QString nothing = input.design.NothingToGenerate(); !nothing.isEmpty()) {
        report->failure(nothing);
        return result;
    }
    result.written = NewWorkbook(writer, app, arrProds, input, report);
    return result;
}

} // namespace WorkWithEX
