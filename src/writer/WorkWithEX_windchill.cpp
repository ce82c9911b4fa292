#include "core/ListCode.h"
#include "core/Start.h"
#include "import/DesignState.h"
#include "import/WorkWithEX.h"
#include "model/DbxUtils.h"
#include "model/ValueTolerTexts.h"
#include "model/clsComponentSCH.h"
#include "platform/excel/XlsxFile.h"
#include "platform/vb/VbString.h"
#include "writer/WorkWithEX_fill.h"
#include "writer/clsPelmar.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <array>
#include <vector>

namespace WorkWithEX {

namespace {

constexpr int kColumns = 17;
constexpr int kHeadRow = 6;
constexpr int kColName = 3, kColChar = 16, kColDocum = 17;

const std::array<const char*, kColumns> kHeadings{
    "Type",         "Number",        "Name",           "End Item", "Phantom", "Trace Code",
    "Generic Type", "Assembly Mode", "Location",       "Revision", "View",    "State",
    "Source",       "Defaul Unit",   "Gathering Part", "Char",     "Docum"};

// The constant part attributes; empty where the row carries the component's own texts.
const std::array<const char*, kColumns> kConstants{
    "WCTYPE|wt.part.WTPart", "",       "",    "true", "false", "S", "standard", "Other", "", "0",
    "Конструкторское",       "INWORK", "buy", "ea",   "false", "",  ""};

using Row = std::array<QString, kColumns + 1>;

// The part row of a selected component of `design`, or nothing.
bool PartRow(const GenerationSettings& settings, DesignComponents design, const clsComponentSCH& comp,
             const QString& sVarNum, Row& row) {
    QString v = sVarNum;
    if (comp.ThisFuncGroup || !comp.CompToSP(design, v)) return false;
    const int section = comp.SectSP(v, settings.firmCodes);
    if (section != 4 && section != 5) return false;
    QString type1 = comp.PrintedType1(v);
    QString sType = comp.STypeVarNum(v);
    DbxUtils::SplitAtSign(type1, sType);
    QString value, toler, valueToler, valueKey;
    Start::ValueTolerTexts(settings.notation, comp, v, comp.RefDes, value, toler, valueToler, valueKey);
    const QString addit = comp.AdditVarNum(v);
    const QString docum = comp.DocumVarNum(v);
    const QString middle = settings.notation.typeNaimen == u"1" ? valueToler + " " + type1 + sType + " " + addit
                                                                : type1 + sType + " " + valueToler + " " + addit;
    const QString name = vb::Trim(DbxUtils::CollapseSpaces(comp.TitleVarNum(v) + " " + middle + " " + docum));
    for (int c = 1; c <= kColumns; ++c)
        row[c] = QString::fromUtf8(kConstants[c - 1]);
    row[2] = name;
    row[kColName] = name;
    row[kColChar] = comp.Char();
    row[kColDocum] = docum;
    return true;
}

// The design a sheet is of: its designation, or the name of its file where it has none.
QString designationOf(const DesignState::Snapshot& design) {
    const QString oboz = vb::Trim(design.attributes.get(clsAttDoc::aOboz));
    const QString base = oboz.isEmpty() ? QString() : SplitListCode(oboz).base;
    return base.isEmpty() ? QFileInfo(design.file).completeBaseName() : base;
}

// The sheet's file name: the execution's own, which a replacing run takes over only from a sheet of
// the same design; a sheet of another design there keeps its file, said, and this one goes under
// the designation.
QString sheetName(const QString& own, const QString& designation, const QString& folder,
                  const DesignState::Snapshot& design, const OutputFiles& files, GenerationReport& report) {
    if (!files.replace) return own;
    const QString path = GeneratedBookPath(own, folder, design.file, false, true);
    if (QFileInfo(path).completeBaseName() != own || !QFileInfo(path).isFile()) return own;
    QString held;
    try {
        xl::Application reader;
        held = xl::readXlsx(reader, path, true)->Subject();
    } catch (const std::exception&) {
        // Whatever cannot be read tells no design: it is not this one's.
    }
    if (held == designation) return own;
    const QString named = designation + u' ' + own;
    report.notice(QStringLiteral("Файл %1 — не лист Windchill проекта %2 и оставлен как есть; лист записан под "
                                 "именем «%3.xlsx».")
                      .arg(QDir::toNativeSeparators(path), designation, named));
    return named;
}

} // namespace

GenerationResult WindchillImportSheet(const DesignState::Snapshot& design, const QString& sVarNum,
                                      const GenerationSettings& settings, const QString& sFolder,
                                      const OutputFiles& files, const GenerationReport::Listener& told) {
    GenerationReport report(told);
    GenerationResult& result = report.result;
    if (const QString nothing = design.NothingToGenerate(); !nothing.isEmpty()) {
        report.failure(nothing);
        return result;
    }
    xl::Application& app = Spreadsheet::xlRunning;
    xl::Workbook& book = app.Workbooks().Add();
    xl::Worksheet* sheet = book.ActiveSheet();
    for (int i = book.Worksheets().Count(); i >= 1; --i) {
        xl::Worksheet& other = book.Worksheets().Item(i);
        if (&other != sheet) clsPelmar::SkipFailing([&] { other.Delete(); });
    }

    std::vector<Row> rows(kHeadRow);
    rows[0][1] = QStringLiteral("ImportSheetType=PART");
    for (int c = 1; c <= kColumns; ++c)
        rows[kHeadRow - 1][c] = QString::fromUtf8(kHeadings[c - 1]);
    for (const auto& comp : design.components) {
        Row row;
        if (comp && PartRow(settings, design.components, *comp, sVarNum, row)) rows.push_back(std::move(row));
    }
    const int last = int(rows.size());

    clsPelmar::SkipFailing([&] { sheet->Cells().setNumberFormat(QStringLiteral("General")); });
    // The base execution's sheet keeps its name; each other execution's names its number.
    const QString sName = sVarNum == u"00" ? QStringLiteral("PTnull") : QStringLiteral("PT") + sVarNum;
    clsPelmar::SkipFailing([&] { sheet->setName(sName); });
    clsPelmar::SkipFailing([&] {
        for (int r = 1; r <= last; ++r)
            for (int c = 1; c <= kColumns; ++c)
                if (!rows[r - 1][c].isEmpty()) sheet->setCellValue({r, c}, rows[r - 1][c]);
        app.contentChanged(*sheet, xl::Rect{1, 1, last, kColumns});
    });
    if (last > kHeadRow + 1)
        clsPelmar::SkipFailing([&] {
            sheet->Rows(QStringLiteral("%1:%2").arg(kHeadRow + 1).arg(last))
                .Sort({{sheet->Cells(kHeadRow + 1, kColChar), xl::xlAscending},
                       {sheet->Cells(kHeadRow + 1, kColDocum), xl::xlAscending},
                       {sheet->Cells(kHeadRow + 1, kColName), xl::xlAscending}},
                      xl::xlNo, false);
        });
    // A name listed before in sort order goes, wherever it stands: parts of one name but other
    // letters or documents need not be neighbours.
    QSet<QString> listed;
    std::vector<int> repeated;
    for (int r = kHeadRow + 1; r <= last; ++r)
        clsPelmar::SkipFailing([&] {
            const QString name = sheet->Cells(r, kColName).Text();
            if (listed.contains(name)) repeated.push_back(r);
            listed.insert(name);
        });
    for (auto r = repeated.crbegin(); r != repeated.crend(); ++r)
        clsPelmar::SkipFailing([&] { sheet->Rows(*r).Delete(); });
    clsPelmar::SkipFailing([&] { sheet->Columns(kColDocum).Delete(); });
    clsPelmar::SkipFailing([&] { sheet->Columns(kColChar).Delete(); });
    clsPelmar::SkipFailing([&] { sheet->UsedRange().Columns().AutoFit(); });
    clsPelmar::SkipFailing([&] { sheet->Range(QStringLiteral("A1")).Select(); });
    clsPelmar::SkipFailing([&] { book.Window().setWindowState(xl::xlMaximized); });
    // The file is named by the number for every execution, so that no two designs' base sheets
    // share one name; it keeps the design's designation, which tells whose sheet it is.
    const QString designation = designationOf(design);
    book.setSubject(designation);
    const QString name = sheetName(QStringLiteral("PT") + sVarNum, designation, sFolder, design, files, report);
    result.written = SaveAndOpen(book, name, sFolder, design.file, files, report, false);
    return result;
}

} // namespace WorkWithEX
