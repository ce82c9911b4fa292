/*
 * Builds a card set on one sheet of a new workbook, copying page blanks out of a template
 * workbook. CardsToExcel obtains the application, lets CardSetBuild make the workbook and saves it
 * if one comes back. One KrrRun carries the ordered components, the contents entries, the
 * attribute set and the target sheet through the work, so each stage relies on what earlier stages
 * left there. The checks that need no workbook come first, then the template is found or opened
 * and the pages are filled; the contents numbers wait until the pages exist. TemplateSession
 * restores the application's state on the way out.
 */
#include "cards/WorkWithKR.h"

#include "core/Start.h"
#include "import/DesignState.h"
#include "import/WorkWithEX.h"
#include "model/clsAttDoc.h"
#include "platform/error/VbError.h"
#include "platform/system/Beep.h"
#include "platform/vb/VbClock.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "writer/DocumentName.h"
#include "writer/FormGeometry.h"
#include "writer/WorkWithEX_fill.h"
#include "writer/clsPelmar.h"

#include <QDir>

namespace WorkWithKR {

namespace {

// Serves as a prefix, not a full name: it matches kTemplateOurs as well, which is why TemplateFile
// tests that one by itself first.
const QString kTemplateName = QStringLiteral("FormsKRR.xls");
const QString kTemplateOurs = QStringLiteral("FormsKRR.xlsx");

// Runs one optional action and swallows a std::exception from it, so each call that may fail
// separately needs its own Step. An action whose failure matters must leave a trace the caller
// checks, as opening the template does with its null pointer.
template <class F>
void Step(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
        // Window looks, focus and closing the template only: the card set stands as written.
    }
}

// The hook is empty when no window registered one, as in a run without windows; an exception from
// it must not keep the report that follows from being made.
void Front() {
    if (mainWindowToFront) Step(mainWindowToFront);
}

// Shares its name with the namespace Progress. A name before "::" is looked up among namespaces
// and types only, so Progress::Show still reaches the namespace.
void Progress(const Progress::Caption& lblState, const QString& text) {
    Progress::Show(lblState, text);
}

// The template beside the program: the first file whose name begins with "FormsKRR.xls", ours
// preferred.
QString TemplateFile() {
    const QDir dir(Start::sAppDir);
    if (QFileInfo(dir.filePath(kTemplateOurs)).isFile()) return kTemplateOurs;
    // Sorting by name makes the choice repeatable when several files match: "FormsKRR.xls" is
    // taken before "FormsKRR.xlsm".
    const QStringList found = dir.entryList({kTemplateName + u'*'}, QDir::Files, QDir::Name);
    return found.isEmpty() ? QString() : found.first();
}

// The signature dates: today where the setting renews them, empty where it does not.
void SignatureDates(clsAttDoc& doc, const GenerationSettings& settings) {
    const QString today = vb::Date().toString(QStringLiteral("dd.MM.yy"));
    // The order here is the order of settings.renewDates: the two are paired by index, so a field
    // moved or added here needs the same change there. A date that is not renewed is overwritten
    // with an empty text, not kept.
    const clsAttDoc::Field dates[] = {clsAttDoc::aDesd, clsAttDoc::aChed, clsAttDoc::aAddd,
                                      clsAttDoc::aNcod, clsAttDoc::aAppd, clsAttDoc::aIzmd};
    for (std::size_t i = 0; i < std::size(dates); ++i)
        doc.let(dates[i], settings.renewDates[i] ? today : QString());
}

// The designation of the set for the variant, stored into the set's attribute set; returns the
// sheet name.
QString Designation(clsAttDoc& doc, const DesignState::Snapshot& design, const QString& sVarNum,
                    const QString& sSheetName) {
    // Variant "03" gives "-03"; no variant and "00" both give the bare designation.
    const QString suffix = sVarNum.isEmpty() || sVarNum == u"00" ? QString() : u'-' + sVarNum;
    if (doc.get(clsAttDoc::aOboz).isEmpty())
        doc.let(clsAttDoc::aOboz,
                WorkWithEX::DocumentCode(design, design.attributes.get(clsAttDoc::aOboz), WorkWithEX::kKRR));
    QString sheetName;
    const QString oboz = doc.get(clsAttDoc::aOboz);
    if (!oboz.isEmpty()) {
        // The last blank parts the designation from its document code. Positions count from 1 and
        // 0 means no blank, in which case the whole text is the base and the code stays empty.
        const int blank = vb::InStrRev(oboz, QStringLiteral(" "));
        QString base = blank > 0 ? vb::Trim(vb::Left(oboz, blank - 1)) : oboz;
        QString code = blank > 0 ? vb::Trim(vb::Mid(oboz, blank + 1)) : QString();
        // A variant suffix already present is dropped before the new one is added, so suffixes do
        // not pile up when the stored designation is used again. With variant "03", "АБВГ.123-02
        // Д4" splits into "АБВГ.123-02" and "Д4", is cut to "АБВГ.123" and becomes "АБВГ.123-03
        // Д4".
        if (vb::Like(base, QStringLiteral("*[-—]##"))) {
            int cut = vb::InStrRev(base, QStringLiteral("-"));
            if (cut == 0) cut = vb::InStrRev(base, QStringLiteral("—"));
            base = vb::Left(base, cut - 1);
        }
        if (code.isEmpty()) code = QStringLiteral("Д4");
        const QString designation = base + suffix + u' ' + code;
        doc.let(clsAttDoc::aOboz, designation);
        sheetName = designation;
        const QString izme = doc.get(clsAttDoc::aIzme);
        // The change mark goes into the sheet name only; the stored designation stays without it.
        // Mark "2" gives a sheet name ending in "Д4(2)".
        if (!izme.isEmpty()) sheetName += u'(' + izme + u')';
    } else {
        // With no designation to be had, the new sheet's own name stands in: "Sheet1" with variant
        // "03" gives "SHEET1-03 Д4", stored as the designation too.
        sheetName = vb::UCase(sSheetName) + suffix + QStringLiteral(" Д4");
        doc.let(clsAttDoc::aOboz, sheetName);
    }
    // A name already in the set's attributes wins; the design's name only fills a gap.
    if (doc.aNaimForDB().isEmpty()) doc.let(clsAttDoc::aNaim, design.attributes.aNaimForDB());
    return sheetName;
}

void PrintSetUp(xl::Workbook& book, KrrRun& run) {
    xl::Worksheet& sheet = *run.oKrrSheet;
    xl::PageSetup& setup = sheet.PageSetup();
    setup.PrintArea = QStringLiteral("$A:$BC");
    // Placed by the card frame's millimetres rather than centred with no margins at 97 %, which
    // printed the frame off the standard's 20/5/5/5 mm.
    formgeometry::placeCardFrame(setup);
    setup.Orientation = xl::xlLandscape;
    setup.PaperSize = xl::xlPaperA4;
    xl::Window window = book.Window();
    // Each window setting has its own Step, so one that fails does not stop those after it.
    Step([&] { window.setScrollRow(1); });
    Step([&] { window.setScrollColumn(1); });
    Step([&] { window.setZoom(75); });
    Step([&] { window.setDisplayGridlines(false); });
    Step([&] { window.setView(xl::xlPageBreakPreview); });
    Step([&] { window.setDisplayHeadings(false); });
    // A page every 44 rows; the columns A to BC fit one page, so no vertical break.
    sheet.ResetAllPageBreaks();
    // The break stands before the first row of each page after the first: three pages give breaks
    // at rows 45 and 89, a single page gives none.
    for (int k = 1; k < run.nSheets; ++k)
        sheet.HPageBreaks().Add(sheet.Rows(kPageRows * k + 1));
}

// What every way out of a run that reached the template does: the template closed unless the
// user had it open, the screen updated again, the main window ready.
class TemplateSession {
public:
    TemplateSession(xl::Application* app) : app_(app) {}
    ~TemplateSession() { Close(); }
    TemplateSession(const TemplateSession&) = delete;
    TemplateSession& operator=(const TemplateSession&) = delete;
    // May be called more than once: the pointer is cleared, so the destructor after an explicit
    // call does not close the template again. A failing close still lets the screen updating come
    // back on.
    void Close() {
        if (oTemplate_ && !alreadyOpen_) Step([&] { oTemplate_->Close(false); });
        oTemplate_ = nullptr;
        app_->ScreenUpdating = true;
    }
    xl::Workbook* oTemplate_ = nullptr;
    // Must be set before the template is opened here; otherwise the run's own copy would pass for
    // the user's and stay open.
    bool alreadyOpen_ = false;

private:
    xl::Application* app_;
};

} // namespace

QString CardNameIn(const CardsTable& cards, const QString& sCardNumb) {
    // The first matching row wins. A row too short for column 32 reads as an empty number instead
    // of failing.
    for (const QStringList& card : cards)
        if (card.value(32) == sCardNumb) return card.value(33);
    return {};
}

xl::Application* ExcelGetOrStart(bool& bAlreadyRunning) {
    bAlreadyRunning = true;
    // The address of a shared object: never null, and not the caller's to delete.
    return &Spreadsheet::xlRunning;
}

CardSetBuilt CardSetBuild(xl::Application* app, const DesignState::Snapshot& design, const GenerationSettings& settings,
                          const CardTable& table, const CardExecution& execution, GenerationReport& report,
                          const Progress::Caption& lblState) {
    const QString& sVarNum = execution.number;
    const int iVarIndex = execution.position;
    KrrRun run{
        .settings = settings, .writer = std::make_shared<clsPelmar>(report), .oAttDocKrr = design.cardAttributes};
    // Whatever ends the run, the set's attribute set goes back as the run left it.
    const auto built = [&run](xl::Workbook* kept) { return CardSetBuilt{kept, run.oAttDocKrr}; };
    bool any = false;
    // The component list may hold null slots, so a list that is not empty can still have no
    // components.
    for (const auto& comp : design.components)
        any = any || comp != nullptr;
    if (!any) {
        report.failure(QStringLiteral("Компоненты для КРР отсутствуют"));
        return built(nullptr);
    }
    Progress(lblState, QStringLiteral("Проверки ..."));
    // Has to precede the two builders below, which work from the ordered components and their card
    // forms in the run. It reports its own errors, so it stands outside the try.
    SortingComponentsForKRR(run, design.components, design.variants, table.properties, sVarNum, iVarIndex,
                            settings.notation, report);
    try {
        Form3ListBuild(run, sVarNum);
        KrrContentsBuild(run, table.cards);
    } catch (const std::exception& e) {
        sys::beep();
        Front();
        report.failure(QStringLiteral("CardsToExcel: ") + WorkWithEX::ErrorDescription(e));
        return built(nullptr);
    }
    // Still before the application is touched: returning here leaves no workbook to close and no
    // screen state to restore.
    if (run.arrKrrContents.isEmpty()) {
        Front();
        sys::beep();
        report.failure(QStringLiteral("Ни одному из компонентов не назначена форма КРР") + vb::vbCrLf + vb::vbCrLf +
                       QStringLiteral("Выделите компонент в "
                                      "списке и выберите его форму в поле \"КРР:\" редактора: она назначается "
                                      "всем компонентам этого наименования."));
        return built(nullptr);
    }
    const QString templateFile = TemplateFile();
    if (templateFile.isEmpty()) {
        Front();
        sys::beep();
        report.failure(QStringLiteral("Не найден файл") + vb::vbCrLf + Start::sAppDir + kTemplateName + u'*');
        return built(nullptr);
    }
    const QString templatePath = QDir(Start::sAppDir).absoluteFilePath(templateFile);

    Progress(lblState, QStringLiteral("Подключение к Excel ..."));
    app->ScreenUpdating = false;
    // From here on every return, and an exception too, passes through the destructor, which turns
    // screen updating back on.
    TemplateSession session(app);
    Progress(lblState, QStringLiteral("Загрузка бланков ..."));
    app->SheetsInNewWorkbook = 1;
    xl::Workbook* book = clsPelmar::ExcelWorkbookAdd(app);
    // Compares files rather than path texts, so a template the user already has open is found even
    // if its path is spelled differently, and is used instead of being opened again.
    for (const auto& open : app->books())
        if (QFileInfo(open->FullName()) == QFileInfo(templatePath)) session.oTemplate_ = open.get();
    session.alreadyOpen_ = session.oTemplate_ != nullptr;
    // A failed opening leaves the pointer null; the check of the title blank below catches that
    // and reports it.
    if (!session.oTemplate_) Step([&] { session.oTemplate_ = &app->Workbooks().Open(templatePath, true); });
    run.oKrrTemplate = session.oTemplate_;
    run.oKrrSheet = book ? book->ActiveSheet() : nullptr;
    const QString titleForm = settings.krrTitOrientation == u"1" ? QStringLiteral("1") : QStringLiteral("1 верт");
    if (book) Step([&] { book->Activate(); });
    xl::Worksheet* titleBlank = run.oKrrTemplate ? run.oKrrTemplate->Sheets().find(titleForm) : nullptr;
    // One exit for three cases: the template did not open, it lacks the title form, or there is no
    // target sheet. The new workbook is discarded, so the caller has nothing to save.
    if (!titleBlank || !run.oKrrSheet) {
        if (book) Step([&] { book->Close(false); });
        session.Close();
        Front();
        sys::beep();
        report.failure(QStringLiteral("Форма '") + titleForm + QStringLiteral("' в бланках КРР не найдена."));
        return built(nullptr);
    }

    bool cancelled = false;
    try {
        Progress(lblState, QStringLiteral("Заполнение комплекта КРР. ..."));
        // The dates and the designation must be in the run's attribute set before the title page
        // and the inscriptions are filled, since those read their fields from it.
        SignatureDates(run.oAttDocKrr, settings);
        // Val gives 0 for a text that does not begin with a number, so an empty setting also means
        // print.
        const bool print = vb::Val(settings.outCrFor) == 0;
        Progress(lblState, QStringLiteral("Заполнение комплекта КРР. Титульный лист ..."));
        WorkWithEX::SheetNameSet(*run.oKrrSheet, Designation(run.oAttDocKrr, design, sVarNum, run.oKrrSheet->Name()),
                                 report);
        titleBlank->Cells().Copy(run.oKrrSheet->Cells());
        // The blanks' column widths count the digits of the template's Normal font.
        const xl::FontFormat& normal = run.oKrrTemplate->normalFont();
        book->setNormalFont(normal.name, normal.size);
        KrrTitlePageFill(run, run.oKrrSheet->Range(QStringLiteral("A1:BC44")), settings.krrTitOrientation);
        // The contents sheets come right after the title page, before the pages they list, so only
        // the places for the page texts are fixed here. Without a contents blank the whole
        // workbook is dropped, unlike a cancel later on.
        if (!KrrContentsLayout(run, lblState)) {
            Progress(lblState, QStringLiteral("Выгрузка бланков ..."));
            Step([&] { book->Close(false); });
            session.Close();
            sys::beep();
            return built(nullptr);
        }
        // From here a cancel skips the remaining body sheets but keeps the workbook with the pages
        // already made.
        cancelled = !run.arrForm3List.isEmpty() && !Form3Sheets(run, lblState);
        if (!cancelled && settings.krrForm4Count != u"0")
            cancelled = !BlankFormSheets(run, QStringLiteral("4"), settings.krrForm4Count, lblState);
        if (!cancelled && settings.krrForm5Count != u"0")
            cancelled = !BlankFormSheets(run, QStringLiteral("5"), settings.krrForm5Count, lblState);
        // Kept apart from `cancelled` so that the change-registration sheet is still added after
        // the cards were cancelled; the two are joined once that sheet is done.
        bool cardsCancelled = false;
        if (!cancelled)
            cardsCancelled = !CardSheets(run, table.properties, design.variants, sVarNum, iVarIndex, lblState);
        if (!cancelled) {
            Progress(lblState, QStringLiteral("Заполнение комплекта КРР. ЛР ..."));
            // Cleared so that the flag read below tells only of this sheet's blank, not of an
            // earlier cancel.
            run.bKrrCancel = false;
            QString noText;
            const xl::Range page = KrrFormCopy(run, QStringLiteral("ЛР"), QStringLiteral("B42"), noText);
            cancelled = cardsCancelled || run.bKrrCancel;
            // A missing blank gives no page to write on; the user has been told by then, and only
            // the inscription is skipped.
            if (!page.isNothing()) KrrStampFill21(run, page, QStringLiteral("0"));
            run.oKrrSheet->Range(QStringLiteral("A1")).Select();
        }
        if (!cancelled) {
            // Only now are all pages copied and the page texts of the entries complete. A
            // cancelled set goes without these numbers, the print layout and the common font.
            KrrContentsNumbers(run);
            if (print) {
                Progress(lblState, QStringLiteral("Оформление для печати ..."));
                // Print layout is optional: if it fails part way, the set is kept as it stands.
                Step([&] { PrintSetUp(*book, run); });
            }
            run.oKrrSheet->Cells().Font().setName(QStringLiteral("Arial Narrow"));
        }
    } catch (const std::exception& e) {
        sys::beep();
        Front();
        report.failure(QStringLiteral("CardsToExcel: ") + WorkWithEX::ErrorDescription(e));
        session.Close();
        // The workbook is returned even though filling failed, so CardsToExcel goes on to save the
        // pages written up to the error, with the failure in the report.
        return built(book);
    }
    Progress(lblState, QStringLiteral("Выгрузка бланков ..."));
    session.Close();
    Step([&] { book->Activate(); });
    Step([&] { book->Window().setZoom(70); });
    Step([&] { book->Window().setScrollRow(1); });
    Step([&] { book->Window().setScrollColumn(1); });
    sys::beep();
    return built(book);
}

CardSetResult CardsToExcel(const DesignState::Snapshot& design, const GenerationSettings& settings,
                           const CardTable& table, const CardExecution& execution, const QString& sFolder,
                           const WorkWithEX::OutputFiles& files, const Progress::Caption& lblState,
                           const GenerationReport::Listener& told) {
    GenerationReport report(told);
    bool bAlreadyRunning = false;
    xl::Application* app = ExcelGetOrStart(bAlreadyRunning);
    CardSetBuilt built = CardSetBuild(app, design, settings, table, execution, report, lblState);
    xl::Workbook* book = built.book;
    // Without a workbook the list of written files stays as it was, and the result carries just
    // the report and the attribute set.
    if (book && book->ActiveSheet())
        report.result.written =
            WorkWithEX::SaveAndOpen(*book, book->ActiveSheet()->Name(), sFolder, design.file, files, report);
    return {std::move(report.result), std::move(built.oAttDocKrr)};
}

} // namespace WorkWithKR
