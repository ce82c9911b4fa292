#pragma once
// Module WorkWithKC: the reader of KiCad designs, from the project file or from the root sheet. It
// follows the root sheet and every sheet it places, once per placement, takes each placed
// symbol's reference and unit for that placement, and turns every reference into one component
// record of Common::arrComponents through the same steps as the other readers. Its fields go
// through MapEcadAttribute under their own names; the project's text variables are the document
// attributes. The write-back changes only the edited field texts of the sheet files.
#include "core/Progress.h"
#include "import/Common_import.h"
#include "import/LoadAccount.h"
#include "import/WorkWithAD.h"
#include "platform/cad/SExpr.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <span>

namespace WorkWithKC {

// The source chosen on the load dialog's KiCad tab, beside the sources of module Start: the flag and
// the full path of the project or root sheet.
inline bool bFromKC = false;
inline QString ffnKC;

// The file versions read: KiCad 6 (its first files carry the earlier number) to KiCad 9.
inline constexpr int FirstVersion = 20210406;
inline constexpr int LastVersion = 20250114;
// The first version that keeps a symbol's per-placement data in the symbol itself.
inline constexpr int InstancesVersion = 20221002;
// Sheets nested deeper, or more placements than this, are not followed.
inline constexpr int MaxDepth = 32;
inline constexpr int MaxPlacements = 4096;
// The work a design may ask, far above any real one: the symbols of every placement together
// (a sheet placed many times inside sheets placed many times multiplies them), and the size of a
// sheet and of a project file.
inline constexpr qint64 MaxPlacedSymbols = 1000000;
inline constexpr qint64 MaxSheetBytes = qint64(48) << 20;
inline constexpr qint64 MaxProjectBytes = qint64(16) << 20;

// A field of a placed symbol or of a sheet symbol: its name, its text, and where the text lies in
// the file (the string node, -1 for a field made by the reader).
struct Field {
    QString name;
    QString value;
    int valueNode = -1;
};

} // namespace WorkWithKC

// A field moves as its bytes, as its texts do: the design's list of every unit's fields grows
// without making each field anew.
Q_DECLARE_TYPEINFO(WorkWithKC::Field, Q_RELOCATABLE_TYPE);

namespace WorkWithKC {

struct SheetFile {
    QString path;
    sexpr::Document doc;
    int version = 0;
    // The write-back's changes, all made on the bytes as read: the new texts of string nodes, and
    // the fields added to a symbol (after its last field). The bytes last saved tell whether the
    // file has changes to save.
    QHash<int, QString> texts;
    QHash<int, QList<Field>> added;
    QByteArray saved;
    // The placed symbols and the sheet symbols among the root's elements, in the file's order:
    // found in one pass, where every placement of the file would walk all its wires again.
    QList<int> symbols;
    QList<int> sheets;
};

// One placement of a sheet file in the design: the root, or a sheet symbol in a placed sheet.
struct Placement {
    int file = -1;
    int parent = -1;    // the placement whose sheet holds the sheet symbol; -1 for the root
    int sheetNode = -1; // that sheet symbol in the parent's file
    QString path;       // the sheet symbols' identifiers from the root's, "/" separated
    QString legacyPath; // the same without the root's identifier, as the root's own instance table names it
    QString page;
    QString name;
    QString fileName; // as the sheet symbol names it
    QList<Field> fields;
    double width = 297;
    double height = 210;
    // The sheet symbols' marks, held by every sheet below the one that sets them: out of every
    // list, and not fitted.
    bool inBom = true;
    bool dnp = false;
};

// One placed symbol in one placement.
struct Unit {
    int placement = -1;
    int symbol = -1; // node in the placement's file
    QString reference;
    int unit = 1;
    QString libName;
    // Its fields: the design's unitFields from firstField on.
    int firstField = 0;
    int fieldCount = 0;
    // KiCad 6: the value string of the symbol's entry in the root's instance table for this
    // placement, -1 when that entry holds none.
    int instanceValue = -1;
    double x = 0;
    double y = 0;
    bool dnp = false;
};

struct Design {
    QString projectPath; // empty without a project file
    QString rootPath;
    QString projectName;
    QByteArray projectBytes;
    // The text variables as the project holds them.
    QList<std::array<QString, 2>> variables;
    QList<SheetFile> files;
    QList<Placement> placements;
    QList<Unit> units;
    // The fields of every placed symbol, one symbol's after another's, shared by its units in
    // every placement of its file; a KiCad 6 unit with a value of its own has its own copy.
    QList<Field> unitFields;
    // By component index: the units it was read from, the first one first; none for a group.
    QList<QList<int>> componentUnits;
    // The project's text variables changed by the write-back since it was read or saved.
    bool projectChanged = false;
    // The components whose edited value the write-back puts into the sheet field it is read from
    // (see ValueFromSheetField) instead of their shared symbols, by index.
    QSet<int> valuesInSheetFields;
    QHash<QString, WorkWithAD::FileStamp> stamps;
};

// The loaded design.
inline Design oDesign;

// ---- Reading (WorkWithKC.cpp, WorkWithKC_sheets.cpp, WorkWithKC_components.cpp) ----

// Loads the design at WorkWithKC::ffnKC and fills the component list, the variants string and the notes.
void AttributesFromKC(QString& sXmlProds, QStringList& arrNotes, const Progress::Caption& panelAll,
                      const Progress::Caption& panelExc, LoadAccount::Account& account);
// Whether the bytes are those of a KiCad 5 schematic or project, which the reader does not read.
bool IsKiCad5(QByteArrayView bytes);
// The same for a file, whatever its name ends with; false for a file that cannot be read.
bool IsKiCad5File(const QString& path);
// What the user is told of a KiCad 5 file.
QString KiCad5Told(const QString& path);
// The root sheet of a project file or the sheet itself, and the project beside a root sheet.
void DesignPaths(const QString& ffnChosen, QString& ffnProject, QString& ffnRoot);
// What the reading of the sheets tells as it goes: each sheet file by its index as soon as it is
// parsed, before any other file is read, and each placement once its file is read, before the
// placements inside it.
struct SheetsTold {
    std::function<void(int)> parsed = [](int) {};
    std::function<void(int)> placed = [](int) {};
};
// Reads the project and every sheet placed from the root into `oDesign`; what could not be read is
// appended to `problems`. False when the root sheet itself was not read.
bool SheetsRead(QStringList& problems, const SheetsTold& told, LoadAccount::Account& account);
// Reads the placed symbols into `oDesign.units`: what each sheet file's symbols hold while the file
// is fresh from parsing, and each placement's units, in the order the placements are made.
SheetsTold UnitsReader(LoadAccount::Account& account);
// The fields a unit was read with, as its file writes them.
std::span<Field> FieldsOf(const Unit& unit);
// What building the components has to tell the user: the references whose units disagree in their
// fields and were kept apart, the sheets placed as channels but read apart because their
// placements differ, the notes of symbols not fitted that are not printed, the text variables no
// field, sheet or project defines, the references whose units were joined though their footprints
// differ (with those footprints), and the designators two symbols share, printed once.
struct Findings {
    QStringList partsApart;
    QStringList channelsApart;
    QStringList notesNotPrinted;
    QStringList unresolved;
    QList<std::pair<QString, QStringList>> footprints;
    QStringList duplicates;
};
// The components of the placed symbols, functional groups with their members under them.
Findings ComponentsBuild(QString& sXmlProds, int& nExcluded, const Progress::Caption& panelAll,
                         const Progress::Caption& panelExc, LoadAccount::Account& account);
// Two symbols under one designator in one place, fitted in one execution, are one part printed
// once: the later ones leave the component list, and the designator is among the findings with
// the sheets that hold it. Units of one part that disagree are no such symbols: they are named as
// such and stay.
void DuplicatesNamed(const QString& sXmlProds, Findings& findings);
// One box for the references not read as one component each (units that disagree, designators
// two symbols share) and the rest of the findings.
void TellDesignatorFaults(const Findings& findings);
// The files of the loaded design: the project and every sheet file.
QStringList DesignFiles();

// The name of a symbol's or a sheet symbol's property. Files up to KiCad 7 number the mandatory
// fields, whose names a translated KiCad wrote in its language: the number names them ("Reference",
// "Value", "Footprint", "Datasheet"; "Sheetname", "Sheetfile"); KiCad 6's "Sheet name" and "Sheet
// file" are those two as well.
QString FieldName(const sexpr::Document& doc, int property, bool sheet);
// A flag of a symbol or a sheet ("(dnp yes)", "(in_bom no)", "(dnp)"): set when written "yes" or
// without a value; false for no flag (-1).
bool IsYes(const sexpr::Document& doc, int flag);
// The paper of a sheet in millimetres, landscape unless the sheet says portrait.
void PaperSize(const sexpr::Document& doc, int paper, double& width, double& height);
// The zone of a point of a sheet: the frame's grid of 50 mm from its top left corner, 10 mm in from
// the paper's edges, columns numbered from the left and rows lettered from the top, followed by
// the page number as for sheets without a zone frame of their own.
QString ZoneName(double width, double height, double x, double y, const QString& page);

// ---- Text variables (WorkWithKC_variables.cpp) ----

// A field's text, empty for KiCad's "~" of a field left empty.
const QString& FieldText(const QString& value);
// The text as KiCad shows it: each "${NAME}" replaced by the unit's own field of that name (its
// reference for REFERENCE), else by a field or the name of the sheets holding it, or a text their
// title blocks write (TITLE, REVISION, ISSUE_DATE, COMPANY, COMMENT1 to COMMENT9), from the nearest
// sheet out, else by the project's text variable; a name none of them defines stays as written and
// is appended to `unresolved` once. Placement -1 and no unit read the project's variables alone.
QString ShownText(const QString& text, const Unit* unit, int placement, QStringList& unresolved);

// ---- Document attributes (WorkWithKC.cpp) ----

// The project's text variables; where the name is missing, the root sheet's title; their own text
// variables shown. One empty row when there are none.
Common::DocAttrTable DocAttrNames();
// Removes a document attribute from the loaded table; no file is written.
bool DocAttrDelete(const QString& sName);

// ---- Write-back (WorkWithKC_writeback.cpp) ----

// The components that change with `index` because they are read from the same placed symbols
// (a sheet file placed several times keeps one field text per symbol); their designators, each
// with its value and the value it takes where the edit gives it another.
QStringList ChangedWith(int index);
// A component's value that is a text variable alone, defined by a field of a sheet symbol above
// it, where writing the edited value into the shared symbol would change another placement's
// value: the sheet symbol's field can take the value instead, and with it every field that reads
// that variable there.
struct SheetFieldValue {
    int placement = -1; // the placement whose sheet symbol holds the field
    QString field;      // the field's name, as written
    QString before;     // its text
    QString variable;   // "${NAME}" as the value writes it
    // The components that change, each with its value before and after where that is the variable:
    // through the sheet field, and through the shared symbol.
    QStringList throughField;
    QStringList throughSymbol;
};
std::optional<SheetFieldValue> ValueFromSheetField(int index);
// Writes the changed fields and document attributes into the loaded copy; true when anything was
// written. The counts: document attributes, components, component attributes written.
bool AttributesToKC(const QString& sXmlProds, const QStringList& arrNotes, int& nDocAttrs, int& nComps,
                    int& nCompAttrs);
// The loaded copy before a write-back, so that one refused or not saved leaves it as it was.
struct LoadedCopy {
    QList<SheetFile> files;
    QByteArray projectBytes;
    QList<std::array<QString, 2>> variables;
    bool projectChanged = false;
};
LoadedCopy KeepLoadedCopy();
void RestoreLoadedCopy(LoadedCopy&& copy);
// Saves every changed file, all or none, through the safe writer; a file changed on disk since the
// load raises vb::Error before any file is replaced.
void SaveChangedFiles();
// The bytes of a sheet file with the write-back's changes.
QByteArray ChangedBytes(const SheetFile& file);
// The project file's bytes with a text variable set, added when missing; every other byte stays.
QByteArray WithTextVariable(const QByteArray& project, const QString& sName, const QString& sValue);

} // namespace WorkWithKC
