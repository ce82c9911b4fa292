#pragma once
// Module WorkWithAD: the reader of Altium schematic sheets, saved as ASCII or binary (their records
// read alike, SchSheetFile.h), from a project file or from one sheet. Loading fills three tables (the sheets with their
// per-sheet values, the designators with their sheets, owners and positions, the project lines) and the zone table; the
// component reading turns every designator into a component record of Common::arrComponents.
//
// The tables grow as they fill. A sheet keeps its lines, an index of them for the component
// reading and its per-sheet values as named fields; the designator table finds a designator's row
// through a hash index, so entering one is O(1).
#include "core/Progress.h"
#include "import/CommonASCII.h"
#include "import/Common_import.h"
#include "import/LoadAccount.h"
#include "import/SchSheetFile.h"
#include "platform/vb/VbTextFile.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <span>
#include <vector>

namespace WorkWithAD {

// At most this many sheets are read in one load.
inline constexpr int SheetSlots = 61;

// What the component reading looks up on one sheet, worked out in one pass over its lines rather
// than by scanning the sheet for every component.
struct SheetIndex {
    CommonASCII::RecordFields fields; // of every line
    QList<int> kinds;                 // record kind of every line, -1 for none
    // For every line, the component line that a backward search from the line before it finds:
    // the nearest line above of kind 1, passing only lines that name an owner; -1 for none.
    QList<int> componentAbove;
    // The parameter and sheet-symbol name lines of every owner record, in line order: by number
    // for the owners written as plain numbers (all of them in a sound file), else by text. The
    // lines of owner n are ownedLines[ownerStart[n]] up to ownedLines[ownerStart[n + 1]].
    QList<int> ownerStart;
    QList<int> ownedLines;
    QHash<QString, QList<int>> byOwnerText;

    std::span<const int> linesOf(QStringView sOwner) const;
};

// One sheet of the design: its lines and the values worked out while it was read. Every value is
// a text, empty while unset.
struct SheetSlot {
    QStringList lines; // the sheet file, line 0 the header
    // A sheet saved binary: its compound file and where each line's record stands; null for a
    // sheet saved as text.
    std::shared_ptr<const SchSheetFile::Binary> binary;
    SheetIndex index; // of `lines`: made when the sheet is read and again whenever a line changes
    // The designator rows given an entry of this sheet while it was read, before its number was
    // known, so that entering the number visits those rows only.
    QList<int> unnumberedRows;
    // The designator rows that stand on this sheet, in row order, with the sheet's occurrence in
    // the row; set once the designator table is sorted.
    QList<std::pair<int, int>> designatorRows;
    bool bBuilding = false;    // its components are being built: met again inside, it is a cycle
    int lastLine = -1;         // index of the last line
    QString groupFiles;        // sheet-file names of the functional group that claimed this sheet
    bool channelSheet = false; // claimed as read in channels, in each of the design's places of it
    QString zoneStartLine;     // index of the first line holding "NAME=ZoneStartNumber"
    QString zonesY;            // number of zones along Y
    QString zonesX;            // number of zones along X
    QString zoneHeight;        // ESKD zone height
    QString zoneWidth;         // ESKD zone width
    QString height;            // sheet height
    QString width;             // sheet width
    QString sheetNumber;
    QString fileName;     // the path after its last separator
    QString path;         // full path of the sheet file
    bool changed = false; // the write-back changed its lines since it was read or saved

    bool inUse() const { return !path.isEmpty(); }
};
using SheetTable = std::array<SheetSlot, SheetSlots>;

// The designators of the design, one row each in the order first met. Columns: 0 designator,
// 1 sheet slots, 2 sheet numbers, 3 owner record indexes, 4 part numbers, 5 unused, 6 and 7 the
// X and Y of the designator texts. ";" separates sheets, "," parts on one sheet. Column 0 is the
// row's key and is never changed once the row is entered.
class RefDesTable {
public:
    using Row = std::array<QString, 8>;

    int lastRow() const { return int(rows_.size()) - 1; } // -1 while empty
    bool isEmpty() const { return rows_.isEmpty(); }
    Row& operator[](int row) { return rows_[row]; }
    const Row& operator[](int row) const { return rows_[row]; }
    // The row of the designator, or -1.
    int find(const QString& sRefDes) const;
    // The row of the designator; a row holding only the designator is appended when there is
    // none, and `bAppended` says so.
    int findOrAppend(const QString& sRefDes, bool& bAppended);
    // Room for that many rows in all, so that entering them does not grow the index step by step.
    void reserve(int nRows);
    void clear();
    // Sorts the rows by the designator order of column 0.
    void sortByRefDes();

private:
    // The index: open addressing over a power-of-two number of slots, at most half of them used.
    // A slot keeps its designator's hash, so growing the index never hashes a designator again;
    // the designator itself is the key column of its row.
    struct Slot {
        size_t hash = 0;
        int row = -1; // -1 for a free slot
    };
    // The slot that holds the designator, or the free slot where it belongs.
    qsizetype slotOf(QStringView sRefDes, size_t hash) const;
    void growIndex(qsizetype nSlots);

    QList<Row> rows_;
    std::vector<Slot> slots_;
};

// ---- State of the loaded design ----

inline SheetTable arrSheetLines;
inline RefDesTable arrRefDesAD;
inline QStringList arrProjectLines;
// How the project file was read, so that writing it back keeps it.
inline vb::Encoding projectEncoding = vb::Encoding::Windows1251;
inline bool bProjectChanged = false;
// Zone rectangles of all sheets: 0 sheet number, 1 x1, 2 x2, 3 y1, 4 y2, 5 column number, 6 row
// letter, 7 zone name. Beside the rows it keeps the rows of each sheet number with their bounds as
// numbers, so that a designator's zone is looked for among the zones of its sheet only; the sheet
// number and the bounds of a row never change after it is appended.
class ZoneTable {
public:
    using Row = std::array<QString, 8>;

    ZoneTable() = default;
    ZoneTable(std::initializer_list<Row> rows);
    void append(const Row& row);
    int size() const { return int(rows_.size()); }
    const Row& operator[](int row) const { return rows_[row]; }
    QList<Row>::const_iterator begin() const { return rows_.cbegin(); }
    QList<Row>::const_iterator end() const { return rows_.cend(); }
    // Gives a zone its column number and name (columns 5 and 7).
    void renumber(int row, const QString& sColumn, const QString& sName);
    // The row of the first zone of the sheet that holds the point, or -1.
    int zoneAt(const QString& sSheetNumber, double x, double y) const;

private:
    struct Bounds {
        double x1, x2, y1, y2;
        int row;
    };
    QList<Row> rows_;
    QHash<QString, QList<Bounds>> bySheet_;
};
// Reset to one empty row at the start of a load.
inline ZoneTable arrZones;
inline bool bProjectAD = false;
inline bool bSheetAD = false;
// The designator script of the project, as folder and path; empty when the project has none.
inline QString ffnRefDesScript;
// A sheet that names one of the sheets it is read through has been reported in this load.
inline bool bCycleReported = false;
// Designators of multi-part components whose parts on several sheets disagree in their
// parameters: kept as separate components, named in one box at the end of the load.
inline QStringList arrPartsApart;
// By component index: the further sheets whose parts of a multi-part component were joined into
// that component; its parameters are written back to them too.
inline QHash<int, QList<int>> arrJoinedSheets;
// Reports a sheet met again inside its own hierarchy, once per load.
void ReportSheetCycle(const QString& ffnSheet);

// ---- Reader entry and components (WorkWithAD.cpp, WorkWithAD_components.cpp) ----

// Indexes the lines of a sheet for the component reading.
void IndexSheetLines(SheetSlot& slot);
// Gives every sheet the designator rows that stand on it; after the designator table is sorted.
void IndexDesignatorRows();

// True for the name of a project or sheet file; any other name is told in a box.
bool IsDesignFileName(const QString& ffn);
// Loads the chosen file and fills the component list, the product-variants string and the notes.
void AttributesFromAD(QString& sXmlProds, QStringList& arrNotes, const Progress::Caption& panelAll,
                      const Progress::Caption& panelExc, LoadAccount::Account& account);
// One level of the channels a sheet is read in: a sheet symbol placing a sheet that the design
// places more than once.
struct ChannelLevel {
    QString prefix;       // a channel array's name, or a plain symbol's
    int index = 0;        // the channel's index among the places of its sheet
    bool indexed = false; // its name carries the index
};
// The channels a sheet is read in, outermost first, and how the load names them.
struct ChannelPath {
    QList<ChannelLevel> levels;
    QString told; // the channel sheet's places, as the load's account names them
};
void AttributesFromADComp(QString& sXmlProds, int nSheetIndex, int& nExcluded, const QString& sParentRefDes,
                          const QString& sParentFuncGroupNumber, int nParentIndex, int nDepth,
                          const Progress::Caption& panelAll, const Progress::Caption& panelExc,
                          LoadAccount::Account& account, const ChannelPath& channels = {});
// The library reference of the component record last read, so that the parameters of one
// component read it once.
struct LibReferenceRead {
    int slot = -1;
    int line = -1;
    QString text;
};
// The next parameter of a component on one sheet from the cursor on; false, with the cursor past
// the last line, when there is none.
bool AttributeCompRead(const QString& sOwners, const QString& sSheets, int& nLine, int nLastLine, QString& sName,
                       QString& sValue, QString& sType, QString& sSheetFileNames, int k, LibReferenceRead& lastRead);
// The first slot whose path ends with the separator and the file name; -1 for none.
int SlotOfFile(const QString& sName);
// The document parameters of the loaded design; one empty row when there are none.
Common::DocAttrTable DocAttrNames();
// Sets the record count of the sheet's header line.
void UpdateWeight(SheetSlot& slot);

// ---- Channels (WorkWithAD_channels.cpp) ----

// A sheet symbol's placing of a sheet: one for each channel of a channel array.
struct Placement {
    int parentSlot = -1;
    QString owner; // the symbol's owner record on the parent sheet
    QString name;  // its designator row: the array's channel name, or the plain symbol's name
    int childSlot = -1;
    ChannelLevel level;
};
// Every placing of a sheet by a sheet symbol, and the project's channel naming, worked out once the
// sheets are read.
inline QList<Placement> arrPlacements;
void IndexPlacements();
// How many times the design places the sheet.
int PlacementsOf(int nSlot);
// The placing by the symbol of that owner and designator row on the parent sheet; null for none.
const Placement* PlacementAt(int nParentSlot, QStringView sOwner, const QString& sName);
// The sheet's places as the account names them: "×2 (CH_A1, CH_A2)".
QString ChannelsTold(int nSlot);
// The channel designators of the parts left out in ESKD mode: named by the load, not absent.
inline QSet<QString> arrChannelDesignators;
// The designator a part of a channel sheet takes in the channel, by the project's format
// ($Component, $RoomName, $ChannelAlpha, $ChannelIndex, $ChannelPrefix).
QString ChannelDesignator(const QString& sRefDes, const QList<ChannelLevel>& levels);

// ---- The project's variants (WorkWithAD_variants.cpp) ----

// An assembly variant of the project file: its description, the parts it changes (Kind 1: not
// fitted; 0: fitted, its parameters changed; 2: another part in its place) and the parameters it
// gives other values, each named by the part's designator.
struct ProjectVariant {
    struct Variation {
        QString designator;
        QString uniqueId; // the part's unique-ID path through the sheet symbols
        int kind = 0;
        QString alternatePart;
    };
    struct ParamVariation {
        QString designator;
        QString name;
        QString value;
    };
    QString description;
    QList<Variation> variations;
    QList<ParamVariation> parameters;
};
// The [ProjectVariantN] sections of the project lines, in file order.
QList<ProjectVariant> ProjectVariants(const QStringList& lines);
// A project without executions of its own takes its variants as executions 01, 02, … beside the
// base design's 00: the components' texts get a segment for each execution that changes them, the
// variants string one segment for each execution; a notice names them with their descriptions.
// A project with executions of its own keeps them, and the notice names the variants as not used.
void ApplyProjectVariants(QString& sXmlProds);

// ---- Write-back (WorkWithAD_writeback.cpp) ----

// What tells a file of the loaded design from the same file saved since: its size, its modification
// time in nanoseconds and its inode (every safe write replaces it).
struct FileStamp {
    qint64 size = -1;
    qint64 modified = 0;
    quint64 inode = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of a file as it lies now; an empty stamp when it cannot be read.
FileStamp StampOf(const QString& path);
// The stamp of every file of the loaded design, by path.
inline QHash<QString, FileStamp> arrFileStamps;
// The size and time of every file of the loaded design as the load left it.
void RememberFileStamps();
// Writes the changed attributes and card values of the components, the changed document
// attributes, the variants string and the notes into the loaded copy of the sheets and the project; true when anything
// was written. The counts: document attributes, components, component attributes written.
bool AttributesToAD(const QString& sXmlProds, const QStringList& arrNotes, int& nDocAttrs, int& nComps,
                    int& nCompAttrs);
// The loaded copy of the sheets and the project as it stands: a write-back into it that is refused
// or not saved puts it back, so that the next write-back starts from the files' lines.
struct LoadedCopy {
    std::unique_ptr<SheetTable> sheets;
    QStringList projectLines;
    bool projectChanged = false;
};
LoadedCopy KeepLoadedCopy();
void RestoreLoadedCopy(LoadedCopy&& copy);
// A sheet saved binary is never written over as text: vb::Error naming the sheet.
void RefuseTextWrite(const SheetSlot& slot);
// Saves every file the write-back changed, each through a temporary file, in the encoding and
// line ends it was read with. A file changed on disk since the load, or any failure, raises
// vb::Error before a file is replaced. Afterwards the loaded state is the written one.
void SaveChangedFiles();

// ---- Loading (WorkWithAD_sheets.cpp) ----

// The files of the design at Start::ffnAD, read before any sheet is: the project and the sheets it
// names, or the single sheet (the project alone where it cannot be read).
QStringList DesignFiles();
// Empties the tables and the zones for a new load.
void ResetTables();
// False when no sheet was read (the message was shown).
bool SheetsRead(LoadAccount::Account& account);
// Reads one sheet file into the loading table; `nNested` is the slot counter of the children.
void SheetsReadTemp(SheetTable& arrTemp, QStringList& arrSheets, const QString& ffnSheet, int nPrevSlot, int& nNested,
                    LoadAccount::Account& account);
void SheetToArray(SheetTable& arrTarget, const SheetTable& arrSource, const QString& ffnSheet, int nTarget,
                  int nSource);
// Enters the designator of a designator or sheet-symbol name line of an indexed sheet.
// `nComponentLine` is the component line the designator belongs to (the last one above it), -1
// when there is none.
bool AddRefDesToArray(SheetTable& arrTable, int nSlot, int nLine, int nComponentLine, LoadAccount::Account& account);
// "Repeat(CH,1,3)" gives "CH1,CH2,CH3", a channel array that cannot be expanded (a bound that is
// no number, the first above the last, too many channels) the empty text; a "Repeat" text of other
// parts is cut before its first "."; every text is trimmed.
QString ExpandRepeat(const QString& sText, QString& sFirst);

// ---- Sheet sizes and zones (WorkWithAD_zones.cpp) ----

void SheetSizes(SheetTable& arrTable, int nSlot, int nLine);
void ZonesCountESKD(SheetTable& arrTable, int nSlot, int nLine);
void ZonesToArray(SheetTable& arrTable, int nSlot);
QString ZonesNames(const QString& sSheetNumbers, const QString& sXs, const QString& sYs);
void ZoneStartNumberCorrect();
QString CeilDiv(long long a, long long b);
// The row letters of bands 1 to n (element k - 1 for band k, band 1 from Y = 0): style "1" from the
// bottom up, style "0" from the top down.
QStringList ZoneLetters(const QString& sStyle, int n);
QString NextZoneLetter(const QString& sLetter);

} // namespace WorkWithAD
