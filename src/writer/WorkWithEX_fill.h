#pragma once
// Module WorkWithEX (document part): the generation of the list of elements, the specification and
// the list of purchased items in the running spreadsheet, and the content rows of the list of
// elements with the sheet passes and building blocks the other documents share. Every text from
// the design, the settings or the database goes into its cell as a text; only quantities are
// numbers.
#include "core/GenerationSettings.h"
#include "core/Progress.h"
#include "import/DesignState.h"
#include "model/WorkWithEX_model.h"
#include "platform/excel/xl.h"
#include "writer/DocColumns.h"
#include "writer/DocumentFiles.h"
#include "writer/GenerationResult.h"
#include "writer/ValueTextMemo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <exception>
#include <memory>
#include <optional>

namespace WorkWithEX {

// The chosen product variants, one entry per variant: [0] number ("00", "01" …), [1] cipher,
// [2] literal.
using ProdTable = QList<std::array<QString, 3>>;

// What the builders of one document share while they fill its sheet. The generation makes one per
// document and hands it down; the content builder sets all the columns of its kind at its start,
// so nothing of an earlier generation survives, and the passes and the sections written after it
// read them from here. The builders read their settings and the design here too, never the
// settings record or the loaded design; the generation puts its input's here, a builder called
// alone takes the record's and the design its caller gives.
struct DocBuild {
    ColumnNumbers columns{};
    GenerationSettings settings = GenerationSettings::FromRecord();
    DesignState::Snapshot design;
    // The name the generation built for the document; none for a sheet filled in place, which goes
    // by its own name.
    std::optional<QString> name = std::nullopt;
    // Whether a component's record entered the document.
    bool entries = false;
    // Where its steps report what failed; a builder called alone keeps it here for its caller.
    std::shared_ptr<GenerationReport> report = std::make_shared<GenerationReport>();
};

// ---- Driver and document code ----

// The document kinds a generation is asked for, by their titles.
inline const QString kPE = QStringLiteral("Перечень элементов");
inline const QString kSP = QStringLiteral("Спецификация");
inline const QString kVP = QStringLiteral("Ведомость покупных изделий");
inline const QString kRC = QStringLiteral("Расчет надежности");
inline const QString kKRR = QStringLiteral("Карты рабочих режимов");

// What one generation is asked for, as a value: the window builds it from its state, the command
// line from its arguments, each with the snapshot of the design it loaded. The generation reads the
// design there alone and writes nothing into it; the window brings its notes up to their box before
// the call and shows itself busy around it.
struct GenerationInput {
    DesignState::Snapshot design;
    // The document kind by its title; the empty title fills the sheet given in place.
    QString title;
    // The edit sheet of a workbook with a registry sheet that the document is filled on in place;
    // none: a new workbook.
    xl::Worksheet* inPlace = nullptr;
    // Number, cipher and literal of each chosen execution; one empty row when none is chosen.
    ProdTable executions{{}};
    // The number chosen in the generate dialog's "Номер заглавного листа", carried for the record
    // only: every document numbers its sheets from its own title sheet, so no builder reads it.
    int firstSheet = 1;
    // The folder the workbook goes to; empty: beside the design.
    QString folder{};
    OutputFiles files{};
    GenerationSettings settings = GenerationSettings::FromRecord();
    // Shows each step's text while it runs; unset shows nothing.
    Progress::Caption progress{};
    // Told each failure and notice as the generation reports it; unset tells no one.
    GenerationReport::Listener told{};
};

// The documents written, what failed and what the user should know come back in the result.
GenerationResult DocumentFill(const GenerationInput& input);
// The sheet a generation fills in place: the active sheet of the application's active workbook
// when that workbook holds a registry sheet and another sheet is active; none otherwise.
xl::Worksheet* InPlaceSheet(xl::Application& app);
// The full designation of a document of the kind; never fails. Without a designation the design's
// window or file names it.
QString DocumentCode(const DesignState::Snapshot& design, const QString& sOboz, const QString& sTitle);
// The section "Документация" of a specification, inserted at `nRow`; a failing call ends it.
void DocumentationSectionFill(const DocBuild& build, xl::Worksheet& oWorksheet, int nRow,
                              const Progress::Caption& lblState);
// The name a generation gives the design's document of the kind, its sheet and its file: the full
// designation with the change, if any, in brackets.
QString NameOfDocument(const DesignState::Snapshot& design, const QString& sTitle);
// The name its files take: the document's, with the kind's word after the designation where the
// kind shares its document's name with another (the group specification with the specification).
QString FileNameOfDocument(const DesignState::Snapshot& design, const QString& sTitle);
// Where a generated workbook is saved: in the folder given, else beside the design's file, else in
// the user's documents folder, under a name no file has yet (nor its PDF, `withPdf`), or the
// document's own name when it is to `replace` the file there. A name to replace that holds a link,
// or another user's file, is left as it is: `leftAlone` (where given) says which and whose, and the
// next free name is chosen. vb::Error naming the document and the folders tried when none of them
// is writable.
QString GeneratedBookPath(const QString& sBaseName, const QString& sFolder, const QString& sDesignFile,
                          bool withPdf = false, bool replace = false, QStringList* leftAlone = nullptr);
// The PDF beside a workbook: its name with ".pdf".
QString PdfPathOf(const QString& bookPath);
// The generated workbook saved there (and its PDF, as `files` asks for a formed one) and opened
// with the desktop's program; the files written, in order. A file that cannot be written is one
// failure in the report and the workbook stays open; the next generation tries again.
QStringList SaveAndOpen(xl::Workbook& book, const QString& sBaseName, const QString& sFolder,
                        const QString& sDesignFile, const OutputFiles& files, GenerationReport& report,
                        bool formed = true);

// ---- The list of elements ----

// Errors end it, reported as a failure; what was written stays.
void PE_Create(DocBuild& build, xl::Worksheet& oWorksheet, ProdTable& arrProds, const QStringList& arrNotes,
               const Progress::Caption& lblState, int nFirstRow);
QString NotePhraseBreak(const QString& sNote, const QString& sPhrase, const QString& sBroken);
// A fixed note as the list of elements prints it, broken over the lines of its narrow column; any
// other text as it is.
QString FixedNoteBroken(const QString& sNote);

// ---- The specification and the list of purchased items ----

// Errors end it, reported as a failure; what was written stays, working columns included.
void SP_VP_Create(DocBuild& build, xl::Worksheet& oWorksheet, ProdTable& arrProds, const QStringList& arrNotes,
                  int nFirstPos, int nStartRow, const QString& sTitle, const Progress::Caption& lblState);
// Its second half: the records on the sheet brought into document order; errors reach the caller.
void SP_VP_RowPasses(const DocBuild& build, xl::Worksheet& oWorksheet, ProdTable& arrProds, const QStringList& arrNotes,
                     int nFirstPos, int nFirstRow, int nLastRecord, bool bSP, const Progress::Caption& lblState);
// A supply document of a foreign firm, which goes into the name; false unless the setting asks.
bool IsImportDocum(const GenerationSettings& settings, const QString& sDocum);
void SP_VP_TitleTypeDocumInsert(const DocBuild& build, xl::Worksheet& oWorksheet, int nFirstRow, bool bSP);
// nLastRow 0: down to the end of the used range.
void SortingByRefDes(const DocBuild& build, xl::Worksheet& oWorksheet, int nFirstRow, int nLastRow);
// An empty alternative changes nothing; sQty stays as it was. The memo serves one document. `own`,
// when given, holds the texts of the value sAlt is: its reading as an alternative is kept there.
void AlternativeValueApply(const GenerationSettings& settings, ValueTextMemo& memo, const QString& sRefDes,
                           QString sAlt, QString& sQty, QString& sSType, QString& sValue, const QString& sToler,
                           QString& sValueToler, QString& sValueSort, ValueTexts* own = nullptr);
// These four leave their errors to the caller.
void RowBlocksSort(xl::Worksheet& oWorksheet, int nStartRow, int nKey1, int nKey2, int nKey3);
void RowsSplitByColumn(const DocBuild& build, xl::Worksheet& oWorksheet, int nKeyCol, int nStartRow);
void SectionBlankRowsDelete(const DocBuild& build, xl::Worksheet& oWorksheet, int nStartRow);
// The position number written, its type the smaller the more digits it has.
void PositionWrite(xl::Worksheet& oWorksheet, int nRow, int nCol, int nNumber);
void RowNumbersWrite(const DocBuild& build, xl::Worksheet& oWorksheet, int nFirstNumber, int nStartRow);
// The Windchill part-import sheet of the components in the variant, in a new workbook saved in
// `sFolder` (beside the design when it is empty) and opened; of `files` only whether it replaces a
// file of its name counts.
GenerationResult WindchillImportSheet(const DesignState::Snapshot& design, const QString& sVarNum,
                                      const GenerationSettings& settings, const QString& sFolder = {},
                                      const OutputFiles& files = {}, const GenerationReport::Listener& told = {});

// ---- Row insertion and cell formatting; errors reach the caller ----

void RowsInsert(xl::Worksheet& oWorksheet, int nRow, int nCount);
void CellValueSet(xl::Range oCell, const QString& sText, int nHorAlign, int nUnderline);
void CellFormatSet(xl::Range oCell, const QString& sAlign, bool bBold, bool bItalic, bool bUline);
void ContinuationRowPrepare(const DocBuild& build, xl::Worksheet& oWorksheet, int nRow);

// ---- Sheet passes; those that trap their errors report one failure and end ----

void PE_SplitAndHead(const DocBuild& build, xl::Worksheet& oWorksheet, const Progress::Caption& lblState);
void PE_RowsAfterElem(const DocBuild& build, xl::Worksheet& oWorksheet, const Progress::Caption& lblState);
void PE_RowsAfterGroupAndElem(const DocBuild& build, xl::Worksheet& oWorksheet, const Progress::Caption& lblState);
void Summing(const DocBuild& build, xl::Worksheet& oWorksheet, int colRefDes, int nFirstRow, int colNote, bool bVP,
             int colKoliAdj);
QString NumberFormatByDecimals(double number);
void BreakLine(const DocBuild& build, xl::Worksheet& oWorksheet, int nCol, const QString& fldBR, int nFirstRow,
               bool bFuncGroups);
// A text of the column shrunk to fit that would print below readable capitals is broken over rows
// at its blanks, in the field of `fieldMm`, and no longer shrunk.
void ShrinkOrBreak(const DocBuild& build, xl::Worksheet& oWorksheet, int nCol, double fieldMm, int nFirstRow);
void SheetLocationNotes(const DocBuild& build, xl::Worksheet& oWorksheet, int colRefDes, int nFirstRow);
bool IsRangeText(const QString& sText);
void DocumNotesFormat(QString& sFirstLine, QStringList& arrNotes, int nLast, int& nStart);
// The note lines a document prints: every line with text, in order. The design's empty lines stay
// in arrNotes, where the write-back numbers the lines, and are only left out of the printing.
QStringList PrintedNotes(const QStringList& arrNotes);
void PE_PedaSectionWrite(const DocBuild& build, xl::Worksheet& oWorksheet, const ProdTable& arrProds,
                         const QString& sOboz, int nFirstRow, int colName, int colVar);
void SP_PedaSectionWrite(const DocBuild& build, xl::Worksheet& oWorksheet, const ProdTable& arrProds,
                         const QString& sOboz, int nFirstRow, int colOboz, int colName, int colVar, bool bSp);
void ExecLiteralRows(const DocBuild& build, xl::Worksheet& oWorksheet, const ProdTable& arrProds,
                     const QString& sVarNum, int& nRow);

// ---- Sheet reading and writing shared by the passes ----

// The end-of-content test: some cell of rows nRow to nRow + 30 shows a text. It stops at the first
// such row, so a walk over filled rows reads one row per step.
bool ContentFrom(const xl::Worksheet& oWorksheet, int nRow);
// Whether some cell of the row shows a text (its `Text` is not uniformly empty).
bool RowShowsText(const xl::Worksheet& oWorksheet, int nRow);
QString CellText(const xl::Worksheet& oWorksheet, int nRow, int nCol);
// Writes the text as a text, whatever it looks like; the empty text empties the cell.
void PutText(xl::Worksheet& oWorksheet, int nRow, int nCol, const QString& sText);
// The description of a failure for the reports of the trapping routines.
QString ErrorDescription(const std::exception& e);
// The row count of the used range.
int UsedRows(const xl::Worksheet& oWorksheet);
// The last row holding a text or a value; 0 on an empty sheet. Rows with only a format (the empty
// rows inserted between groups) count in the used range but not here.
int LastContentRow(const xl::Worksheet& oWorksheet);

} // namespace WorkWithEX
