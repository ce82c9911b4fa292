#pragma once
// Module WorkWithEX (Excel-list part): reads a component list written by hand as a list of
// elements or a specification in a workbook of the running spreadsheet application, and turns
// every entry into one component record per designator. Entries over several rows, designator
// ranges, group headings with the common name, type and document, and plural names are
// understood. The reader never writes to the workbook.
#include "core/Progress.h"
#include "core/Spreadsheet.h"
#include "import/LoadAccount.h"
#include "platform/excel/Application.h"
#include "platform/vb/VbString.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace WorkWithEX {

// The Excel link: the application and the current workbook, set by the attach and the reader.
inline xl::Application* oExcelApp = nullptr;
inline xl::Workbook* oExcelBook = nullptr;

// The columns of the sheet being read, counted from 1 at the used range's first column; 0 absent.
inline int nColRefDes = 0;
inline int nColName = 0;
inline int nColQty = 0;
inline int nColOboz = 0;
inline int nColNote = 0;
// A bill of materials' further columns: the value and the description that add to the name, and
// the mark of parts not fitted; 0 absent. `bColFittedSaysFitted`: the mark column says which
// parts are fitted ("Fitted"), not which are left out ("DNP").
inline int nColValue = 0;
inline int nColDescription = 0;
inline int nColFitted = 0;
inline bool bColFittedSaysFitted = false;
// A bill's maker's part number, which adds to the name; the maker and a supplier's order code,
// which the purchased items print; 0 absent.
inline int nColPartNumber = 0;
inline int nColMaker = 0;
inline int nColCode = 0;
// The headings are a bill of materials' (English forms, or a value, description or not-fitted
// column): a name without a kind word takes its designator's kind from the component library.
inline bool bBillHeadings = false;
// The sheet row of the column headings, found among the first rows of the used range.
inline int nHeadRow = 0;
// How many rows from the used range's first one the column headings are looked for in.
inline constexpr int kHeadingRowsLooked = 30;
// Whether the list read from `sheet` is a specification: it has a designation column.
inline bool IsSpecification(const QString& sheet) {
    return !sheet.isEmpty() && nColOboz > 0;
}

// The used range of a sheet as a table of cell texts, row 1 its heading row. Cells are read on
// demand, and the rows that hold cells are listed once, so a range stretched by a stray formatted
// cell reads nothing of the blank rows it adds: each costs one slot number.
class CellTable {
public:
    // Row 1 is the sheet's row `headRow` (the used range's first row for 0); rows above it hold
    // nothing of the list.
    explicit CellTable(const xl::Worksheet& sheet, int headRow = 0);
    int RowCount() const { return rows_; }
    int ColumnCount() const { return columns_; }
    // The text of cell (row, col); empty outside the table or for a cell never filled.
    QString Text(int row, int col) const;
    // The text cell (row, col) shows: a number or a date under its number format ("03.10").
    QString Shown(int row, int col) const;
    // The sheet's cell under (row, col) of the table; nullptr outside the table or for a cell never
    // filled. Its own text is read without a copy, and a number without turning it into text.
    const xl::Cell* CellAt(int row, int col) const;
    // The row holds no cell at all, so every reading of it is empty.
    bool RowIsBlank(int row) const { return Slot(row) < 0; }
    // The sheet's own cell under (row, col) of the table.
    int SheetRow(int row) const { return top_ + row - 1; }
    int SheetColumn(int col) const { return left_ + col - 1; }
    const xl::Worksheet& Sheet() const { return sheet_; }

    // The row holds a cell inside the table.
    bool HoldsCells(int row) const { return Slot(row) >= 0; }
    // The rows that hold cells, in their order.
    const std::vector<int>& RowsWithCells() const { return filled_; }
    // The first row from `row` on that holds cells; RowCount() + 1 when none does.
    int NextRowWithCells(int row) const;
    // The place of the row in RowsWithCells(), -1 for a row without cells: the readers keep what
    // they make of a row by it.
    int Slot(int row) const;

    // Whether a row belongs to a title block, asked of every row more than once, and whether it
    // holds a caption of one, asked of the rows below as well; kept by slot for the list's columns
    // they were found with (-1 not yet found). The row of the executions' section title, which
    // each walk through the executions begins below: 0 for none, -1 not yet looked for.
    struct RowReadings {
        std::array<int, 5> columns{};
        std::vector<signed char> titleBlock, caption;
        int executionsTitle = -1;
        // The kind the component library gives each designator letter code asked for.
        QHash<QString, QString> kinds;
    };
    // The readings for the list's columns as they now stand.
    RowReadings& Readings() const;

private:
    const xl::Worksheet& sheet_;
    int top_ = 1, left_ = 1, rows_ = 0, columns_ = 0;
    std::vector<int> filled_;
    // The slot of each row up to the grid's last record (-1 for none): every reading of a row asks it.
    std::vector<int> slots_;
    mutable RowReadings readings_;
};

// The known names with their plurals made once, and their look-up by the start of a line. The
// list keeps the caller's (ascending) order, on which the choice among names that begin with one
// another relies.
class KnownNames {
public:
    explicit KnownNames(const QStringList& names = {});
    const QStringList& Names() const { return names_; }
    const QString& Plural(int i) const { return plurals_[i]; }
    // The next name of the list begins with this one (letter case ignored).
    bool BeginsNext(int i) const { return beginsNext_[size_t(i)]; }
    // The lowest list index whose name or plural equals the line or begins it before a blank
    // (letter case ignored), among names not longer than the line; -1 when none.
    int FirstCandidate(const QString& line) const;

private:
    QStringList names_;
    QStringList plurals_;
    // Both folded, made once for the comparisons of every line.
    QStringList foldedNames_, foldedPlurals_;
    // The folded names and plurals by their hashes, so that a part of a line is looked up without
    // copying it: each bucket (by the hash's low bits) holds its texts' indexes ascending, the
    // bucket's entries standing from buckets_[b] up to buckets_[b + 1] in byHash_. A look-up reads
    // the one or two entries of a bucket, not a search through them all.
    struct Hashed {
        size_t hash = 0;
        int index = 0;
        bool plural = false;
    };
    std::vector<Hashed> byHash_;
    std::vector<int> buckets_;
    size_t bucketMask_ = 0;
    qsizetype longest_ = 0; // of the folded names and plurals
    std::vector<bool> beginsNext_;
};

// The known documents, sorted by their folded text, so that every document that begins at a place
// of a line is found by a binary search and the links from each document to the longest other one
// that begins it.
class KnownDocuments {
public:
    explicit KnownDocuments(const QStringList& documents = {});
    const QStringList& Documents() const { return documents_; }
    // The list index of the first document equal to the line, else of the document that the line
    // holds first (at a place where several start, the later one of the list); -1 for none.
    // Letter case is ignored.
    int Find(const QString& line) const;

private:
    struct Entry {
        QStringView folded;  // in foldedTexts_
        int firstIndex = -1; // the first list index of this text
        int lastIndex = -1;  // the latest list index of this text
        int chainIndex = -1; // the latest list index of this text and of every entry that begins it
    };
    // The entry of the longest document that begins the text, or -1.
    int LongestStart(QStringView text) const;

    QStringList documents_;
    // The folded texts one after another in their sorted order, so that a search through them reads
    // one block, not a text of its own at each step. Never changed once made: its copies share it,
    // and the entries' views stay valid with them.
    QString foldedTexts_;
    std::vector<Entry> entries_;
    // The first two characters of each document (the one of a document of one) by a hash of their
    // codes: a line is searched only from the places where they stand.
    static size_t StartKey(QChar first, QChar second) { return (first.unicode() * 31u + second.unicode()) & 0xFFFFu; }
    std::vector<bool> starts_ = std::vector<bool>(0x10000);
    bool bShortest_ = false; // a document of one character is known
};

// (name, type, document) of one component name in a group heading.
using HeaderTriple = std::array<QString, 3>;

// ---- Reading a sheet ----

// Reads one sheet into `Common::arrComponents`. An empty workbook name reads the active workbook,
// an empty sheet name its active sheet; on return they hold the workbook's full name and the
// sheet's name. Failures are shown in message boxes; the records added so far stay. The executions
// the list declares are appended to `sXmlProds` as the product variants of a design.
void AttributesFromEX_2(const QStringList& arrNames, const QStringList& arrDocums, const Progress::Caption& lblProgress,
                        QString& sBookName, QString& sSheetName, LoadAccount::Account& account,
                        const Progress::Caption& panel1 = {}, const Progress::Caption& panel2 = {},
                        QString* sXmlProds = nullptr);
// The sheet the reader would read (the same choice of workbook and sheet, the same refusals, each
// said in its box), or nullptr; the names are completed as the reader completes them.
const xl::Worksheet* ListSheet(QString& sBookName, QString& sSheetName);
// The first two workbooks (name, active sheet name) whose active sheet is a component list, in
// opening order but for `first`, which the user opened to read and so is looked at before the rest.
void FindListSheets(QString& sBook1, QString& sSheet1, QString& sBook2, QString& sSheet2,
                    const xl::Workbook* first = nullptr);

// One row's texts, cleaned. A column the sheet lacks leaves its output as it was.
void ReadRow(const CellTable& arrCells, int nRow, QString& sRefDes, QString& sName, QString& sQty, QString& sNote,
             QString& sOboz);
// A name as the reader keeps it: blanks, dashes, quotes and designation codes tidied.
QString CleanName(QString sName);

// One row's cleaned texts and what they say about the row.
struct ListRow {
    QString sRefDes, sName, sQty, sNote, sOboz;
    bool bRefDes = false;     // the designator text begins with a designator
    bool bRefDesText = false; // designators that are to be read or named (begun or meant as such)
    bool bName = false;
    double nQty = 0;       // the number the quantity text begins with
    bool bQty = false;     // a positive number
    bool bQtyText = false; // anything in the quantity cell ("-" too)
    bool bOboz = false;
    // A group heading: no designators, no quantity, its text begins with a known name (singular
    // or plural); a heading typed into the designator cell of a list of elements counts too. So
    // does a text alone on its row whose first word is a plural ("Соединители"): a heading the
    // library does not know (`bUnknownHeading`).
    bool bHeading = false;
    bool bUnknownHeading = false;
    bool bDesignatorsInName = false; // the name cell holds designators only ("C3", "R1-R4")
    int nLook = 0;                   // bold, italic, underline of a name cell alone on its row
    bool bColumnHeadings = false;    // the column headings repeated after a page break, read as blank
    // A text in the designator cell that is no designators, alone on its row ("DO NOT INSTALL
    // COMPONENTS BELOW."): it ends the entry above; `bNotFittedText`, it marks the parts below
    // not fitted.
    bool bStopText = false;
    bool bNotFittedText = false;
    // A bill's maker and supplier's order code; `bAlternate`: the row holds only a maker's part
    // number (and its maker), an alternate of the entry above.
    QString sMaker, sCode;
    bool bAlternate = false;
    // Only a name: what a heading row or a name's further row holds.
    bool nameOnly() const { return bName && !bRefDesText && !bQtyText && !bOboz && sNote.isEmpty(); }
    // The quantity cell holds a text that is no quantity ("-" says none).
    bool qtyNotNumber() const { return bQtyText && !bQty && vb::Trim(sQty) != QStringLiteral("-"); }
    bool blank() const { return sRefDes.isEmpty() && sName.isEmpty() && sQty.isEmpty() && sNote.isEmpty() && !bOboz; }
};
ListRow ReadListRow(const CellTable& arrCells, int nRow, const KnownNames& arrNames);
// The rows of a sheet read with one set of known names, each row read once: the reader asks a row
// again as an entry's continuation, as the start of the next entry and as a heading above one.
// Only rows that hold cells are kept, for the list's columns they were read with.
class ListRows {
public:
    ListRows(const CellTable& cells, const KnownNames& names) : cells_(cells), names_(names) {}
    const CellTable& Cells() const { return cells_; }
    const KnownNames& Names() const { return names_; }
    // ReadListRow of the row.
    const ListRow& Row(int nRow) const;
    // A text alone on its row, begun with "*", with no designators on any row below it: the list's
    // own note at its end ("* Подбирают при регулировании."), no part of an entry's name.
    bool IsListNote(int nRow) const;
    // Lets go of the rows up to `nRow`, which the reading has passed and asks no more, while their
    // texts are fresh: their room takes the rows read next. A row asked again is read again. No row
    // handed out before may be held over the call.
    void Release(int nRow);

private:
    const CellTable& cells_;
    const KnownNames& names_;
    const ListRow blank_;
    mutable std::array<int, 5> columns_{};
    mutable int lastDesignatorRow_ = -1; // the last row with designators; -1 not yet looked for
    // The rows read and kept, and by the row's slot in the table its place among them (-1 not read
    // yet or let go of): no room is cleared for a row before it is read, and the room of the rows
    // let go of (`free_`) is taken again, so that only the rows in reach are held.
    mutable std::vector<ListRow> rows_;
    mutable std::vector<int> read_;
    mutable std::vector<int> free_;
    mutable int released_ = 0; // the slots below are let go of
};

// One entry of the list: its first row and the rows joined to it.
struct ListEntry {
    int nFirstRow = 0;
    int nLastRow = 0; // the last row that gave it designators, name or note
    QString sRefDes;  // single designators joined by ","
    // The cleaned designator text of its last row that had designators, as the rows read keep it:
    // asked only while its rows are joined.
    QStringView sRefDesTail;
    QString sName, sNote;
    int nLook = 0;         // the look of its first row's name cell
    int nRepeats = -1;     // "То же": the index of the entry whose name it repeats
    QString sTyped;        // everything typed for it: its group's heading, its rows, its designation
    double nQty = -1;      // the quantity written for it; -1 none
    size_t nRecord = 0;    // the index of its first record
    QString sFuncGroup;    // the designator of the functional group it is listed under; empty for none
    QString sMaker, sCode; // a bill's maker and supplier's order code
    // A specification's further value of adjustable designators listed above it ("R7*"): no
    // component of its own, and its quantity counts the value's pieces, not its designators.
    bool bAlternative = false;
    int nUnreadable = 0;
    int Count() const;
    // Its designators are not all written yet: the text ends with "," or a range mark, or the
    // quantity exceeds the designators read so far.
    bool Continues() const;
};

// The entries of a sheet in their order.
using ListEntries = std::vector<ListEntry>;

// The single designators of row `nRow`'s cleaned designator text, as `row` read it, joined by
// ",". What cannot be read as designators is named in `unreadable` ("строка <sheet row>: <text>")
// and left out: an item of the list, or the whole text when it does not begin with a designator
// yet looks meant as designators (it begins with a Latin letter or a digit and holds a Latin
// letter before a digit, or the cell holds a number), so that a note in the column is not named.
// A range written from the higher number to the lower gives its span.
QString RowDesignators(const CellTable& arrCells, int nRow, const ListRow& row, QStringList& unreadable);
// Joins the rows from `nRow` on into the entry; returns with `nRow` at the row where the next
// entry or group heading begins (the last row + 1 at the end of the table). `bMember`: the entry
// is a group's member, written without a name of its own. Designators it cannot read go to
// `unreadable` as RowDesignators names them.
void ReadContinuationRows(const ListRows& rows, int& nRow, int nLastRow, ListEntry& entry, bool bMember,
                          const KnownDocuments& arrDocums, QStringList& unreadable);
// The list's own columns of the row are empty (a printed sheet's frame may stand beside them).
bool ListColumnsBlank(const CellTable& arrCells, int nRow);
// The row holds a caption of a title block ("Изм.", "Разраб.", "Листов" …) in one of the list's columns.
bool IsTitleBlockRow(const CellTable& arrCells, int nRow);
// A repeated row of column headings, after which a list goes on.
bool IsColumnHeadingRow(const CellTable& arrCells, int nRow);
// The columns one row's headings name, counted from 1 at the used range's first column; 0 absent.
struct HeadingColumns {
    int refDes = 0, name = 0, qty = 0, oboz = 0, note = 0;
    int value = 0, description = 0, fitted = 0;
    int partNumber = 0, maker = 0, code = 0;
    bool fittedSaysFitted = false;
    bool bill = false;
    // A bill counts its quantity from the designators; an ESKD list has its three columns.
    bool complete() const { return refDes > 0 && name > 0 && (qty > 0 || bill); }
};
// The columns the headings of the sheet's row `nRow` name: the forms of an ESKD list or
// specification, and the English and Russian headings of a bill of materials (letter case and
// blanks aside). Of several name columns "Наименование" or "Comment" is the name; a value and a
// description beside it add to it.
HeadingColumns HeadingColumnsOfRow(const xl::Worksheet& sheet, int nRow);
// A text that says parts are not fitted ("DO NOT INSTALL", "DNI", "DNP", "Не устанавливать").
bool SaysNotFitted(const QString& sText);
// Whether the text in a column of not-fitted marks leaves the part out: any mark in a "DNP"
// column but a no, a no or "Not Fitted" in a "Fitted" one.
bool MarkedNotFitted(const QString& sMark, bool bColumnSaysFitted);
// The message for a sheet where no row of headings is found: which headings were looked for, in
// how many rows.
QString NoListHeadingsMessage(const xl::Worksheet& sheet);
// A column heading of notes: "Примечание" broken by a hyphen or not, "Примечания", "Прим.", "Примеч.".
bool IsNoteHeading(const QString& sHead);
// A section title of a specification ("Прочие изделия"), which ends the entry above it.
bool IsSectionTitle(const QString& sName);
// A type and its document alone ("К50-35 ОЖ0.464.214 ТУ"): the heading of a sub-group.
bool IsTypeAndDocument(const QString& sLine, const KnownDocuments& arrDocums);
// The whole line is a document.
bool IsDocumentOnly(const QString& sLine, const KnownDocuments& arrDocums);
// The text in small letters, Latin look-alike letters as their Cyrillic twins.
QString FoldLookAlikes(const QString& text);
// Whether the line begins with `start`, letter case and the alphabet of look-alike letters aside.
bool BeginsWithNoCase(const QString& sLine, const QString& start);
// A functional group's name as the program's lists print it: its number, then its name.
bool IsFunctionalGroupName(const QString& sName);
// The known name that begins the line, or empty; a plural in the line becomes the name.
QString NameFromLine(QString& sLine, const KnownNames& arrNames);
// The known document found first in the line, or empty.
QString DocumFromLine(const QString& sLine, const KnownDocuments& arrDocums);
// The first word of a text written as a name ("Соединитель", "Чип-конденсатор"): letters and
// hyphens only, a capital first and a small letter after it; a type ("С2-33Н", "К10-17б") or a
// value ("10 кОм") is no name.
bool BeginsWithNameWord(const QString& text);
// The look of the row's name cell that sets a heading apart: bold, italic, underlined bits.
int NameLook(const CellTable& arrCells, int nRow);
// The word ends as the plural table makes plurals end ("Соединители", "Дроссели").
bool IsPluralWord(const QString& word);
// The singular of such a word: the known name whose plural it is, else by the plural table; empty
// when neither knows it.
QString SingularOfPlural(const QString& word, const KnownNames& arrNames);
// "То же" or a ditto mark, which repeat the name of the entry above; `sMore` gets what is typed
// after it.
bool IsDitto(const QString& sName, QString& sMore);
// A heading that puts its adjective first ("Кварцевые резонаторы РК169"), with the noun first as
// names are written ("Резонаторы кварцевые РК169"); empty for any other text.
QString NounFirst(const QString& sHeading);
// The triples of a group heading; at least one (three empty texts when nothing was found).
QList<HeaderTriple> NaTyDoFromHeader(const QString& sHeader, const KnownNames& arrNames,
                                     const KnownDocuments& arrDocums);
void HeaderTripleForLine(const QList<HeaderTriple>& arrTriples, const QString& sLine, QString& sName, QString& sType,
                         QString& sDocum);
QString TypeFromLine(const QString& sLine, const QString& sName, const QString& sType, const QString& sDocum);
// One record per designator of the comma-separated list, after the last record (into slot 0
// while that slot is empty), in no functional group. `sChar`: the designator letters of the record made before, whose
// text a record of the same letters shares; it holds those of the last record made on return.
void ComponentsAdd(const QString& sRefDes, const QString& sName, const QString& sType, const QString& sAddit,
                   const QString& sDocum, const QString& sNote, QString& sChar);
// The block of one or more executions: its heading's row, the executions' numbers, and the
// cipher and literal written under the heading.
struct ExecutionBlock {
    int nFirstRow = 0;
    QStringList numbers;
    QString sCipher, sLiteral;
};
// A designation alone ("АБВГ.468179.001-01"), as execution headings and ciphers are written.
bool IsDesignationOnly(const QString& sText);
// The numbers of the executions a block's heading names, none for a text that is no such heading.
// A heading is a designation alone, the document's own designation (a project's name where the
// design has no designation) with the execution's suffix, or the suffix alone ("-01"); several
// parted by commas, "Исполнение" or "Исполнения" before them. The number is the suffix ("00" for
// the bare designation).
QStringList ExecutionNumbers(const QString& sText, const QString& sOwnDesignation);
bool IsExecutionHeading(const QString& sText, const QString& sOwnDesignation);
// The executions' blocks of the sheet, in their order: under "Переменные данные для исполнений",
// an execution heading alone on its row heads a block, unless it stands among the rows right under
// the block's own heading, where it is the execution's cipher.
std::vector<ExecutionBlock> ExecutionBlocks(const CellTable& arrCells, const QString& sOwnDesignation);
// The rows under "Переменные данные для исполнений" that look like a block's heading yet name no
// execution ("Исполнение 3"): "строка <sheet row>: <text>".
QStringList UntiedExecutionHeadings(const CellTable& arrCells, const QString& sOwnDesignation);
// The product-variants string of the executions the blocks declare, a segment for each in the
// blocks' order.
QString ExecutionsProducts(const std::vector<ExecutionBlock>& blocks);
// The index of the block that holds the row; -1 for the common part above the blocks.
int ExecutionBlockOf(const std::vector<ExecutionBlock>& blocks, int nRow);
// A designator read in several blocks (and nowhere else) becomes one record: a text the blocks
// agree on as it is, any other written per execution, and a note segment for every execution it
// is fitted in. The records left (the emptied ones dropped) are renumbered.
// `entryBlocks`, where given, holds each entry's block instead of the row's.
void MergeExecutions(const std::vector<ExecutionBlock>& blocks, const ListEntries& entries,
                     const std::vector<int>* entryBlocks = nullptr);
// The quantity columns of a group specification, each with its execution's number as the row
// under the headings gives it; none for any other sheet.
struct GroupColumn {
    int nCol = 0;
    QString number;
};
std::vector<GroupColumn> GroupSpecColumns(const CellTable& arrCells);
// The product-variants string of the group specification's executions, in its columns' order.
QString GroupSpecProducts(const std::vector<GroupColumn>& columns);
// The executions' blocks of a group specification: a block for each entry some execution does not
// take ("–" in its column), of the executions that take it, and each entry's block in `entryBlocks`
// (-1 for the entries every execution takes).
std::vector<ExecutionBlock> GroupSpecBlocks(const CellTable& arrCells, const std::vector<GroupColumn>& columns,
                                            const ListEntries& entries, std::vector<int>& entryBlocks);
// The entries against the records loaded for them: a designator loaded other than once (once per
// execution's block), a printed name not made of the words typed for the entry, a typed word that
// landed nowhere, a quantity other than the count of the designators, a record without a name.
// Each entry is judged as soon as it is read, while its texts and its first record are at hand;
// the designators written twice, which only the whole list tells, are looked for after.
class LoadedEntriesCheck {
public:
    LoadedEntriesCheck();
    ~LoadedEntriesCheck();
    LoadedEntriesCheck(const LoadedEntriesCheck&) = delete;
    LoadedEntriesCheck& operator=(const LoadedEntriesCheck&) = delete;
    // Judges the last of the entries, its records made and left as they are until Lines.
    void Add(const ListEntries& entries);
    // The box lines for the entries added that are not loaded as the list says; `entryBlocks`,
    // where given, holds each entry's block instead of the row's.
    QStringList Lines(const CellTable& arrCells, const ListEntries& entries, const std::vector<ExecutionBlock>& blocks,
                      const std::vector<int>* entryBlocks = nullptr) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};
// A row typed as a group's heading, its continuation or a sub-group's type and document.
struct HeadingRow {
    int nRow = 0;
    QString sText;
    bool bNamed = false; // its entries are named already as loaded without it
};
// The box lines for heading rows (in the sheet's order) whose words landed in no record of the
// entries read under them (after their heading and before the next one): the heading was taken for
// none of them.
QStringList CheckHeadingRows(const CellTable& arrCells, const std::vector<HeadingRow>& headings,
                             const ListEntries& entries);
// "строка <sheet row>: <designator text as typed>" of the entry's first row.
QString EntryRowText(const CellTable& arrCells, const ListEntry& entry);

// Whether the document files its components under assembly units or parts of the specification.
bool IsAssemblyOrPartDocument(const QString& sDocum);

// ---- Text helpers ----

// The number the quantity text begins with ("," read as "."); 0 for none: a row's quantity is
// there when it is positive.
double QuantityOf(const QString& text);
// True only with both flags when the cell's font is underlined single or mixed within the cell.
bool IsUnderlinedHeader(const xl::Worksheet& sheet, int nRow, int nCol, bool bStartsWithRefDes, bool bPositiveQty);
// The addition right after a text that ends in `glue`, else after the separator.
QString AppendWithSeparator(const QString& text, QChar glue, const QString& separator, const QString& addition);
QString CatalogNameQuote(const QString& text);
QString QuotedLettersToLatin(const QString& text);
QString CyrillicLettersToLatin(const QString& text);
// The text of a cell's value; empty for a cell never filled.
QString CellValueText(const xl::Worksheet& sheet, int nRow, int nCol);

} // namespace WorkWithEX

namespace WorkWithPC {

// The name of the active workbook, or the message why there is none; the four outputs name the
// first two workbooks whose active sheet is a component list (`first` looked at first).
QString AttachExcelActiveBook(QString& sBook1, QString& sSheet1, QString& sBook2, QString& sSheet2,
                              const xl::Workbook* first = nullptr);
// Finds the columns in the first row of the used range, among its first kHeadingRowsLooked rows,
// whose headings name the designator, name and quantity columns; true when one does. The row
// found is `nHeadRow`, the columns of a bill of materials beyond the five `nColValue`,
// `nColDescription` and `nColFitted`.
bool ListHeaderColumns(const xl::Worksheet* sheet, int& nColRefDes, int& nColName, int& nColQty, int& nColOboz,
                       int& nColNote);

} // namespace WorkWithPC
