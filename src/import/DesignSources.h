#pragma once
// The sources a design is read from (Altium, DxDesigner, OrCAD, P-CAD, an Excel list, KiCad), one
// row each in the table `All()`: the load dialog's tab and page, the file kinds, the reader, the
// file the loaded design came from, the document attributes, the texts' escapes, the window's
// title, the write-back, the cross-probing and the command line's help. Whatever differs by source
// is asked of the loaded design's row (`Current()`), never of a source's flag; a new source joins
// as one row and its reader.
#include "core/Progress.h"
#include "import/Common_import.h"
#include "import/DesignState.h"
#include "import/LoadAccount.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class clsComponentSCH;

namespace DesignSources {

// What a reader is given: the design's file (empty for a design open in a running program's
// window), the sheet of a component list (empty: the sheet the window would read), the DxDesigner
// board, and where its progress shows; `list` shows a component list's book, then its sheet and how
// far the sheet is read.
struct ReadInput {
    QString path{};
    QString sheet{};
    QString board{};
    Progress::Caption all{}, excluded{}, state{}, list{};
};

// What the main window holds of a design that no file names: the load dialog's DxDesigner path
// (project > board > schematic) and the ticked list's book.
struct WindowNames {
    QString dxPath{};
    QString listBook{};
};

// Writing the window's edits back into the design.
struct WriteBackWay {
    // The program the design is held in is there to take it; says why not in a box. nullptr: the
    // design is files.
    bool (*reachable)() = nullptr;
    // Keeps the loaded copy of the design's files; what it returns puts that copy back.
    std::function<void()> (*keep)() = nullptr;
    // Lets go the loaded copy of the design's files where nothing will be written back, keeping what
    // the documents read; nullptr: the copy is small or held elsewhere.
    void (*release)() = nullptr;
    // Asks what the user must agree to before anything is written; nullptr: nothing to ask.
    bool (*agreed)() = nullptr;
    // Writes the attributes and counts what changed; false when nothing was written.
    bool (*write)(const QString& sXmlProds, const QStringList& arrNotes, int& nDoc, int& nComps, int& nAttrs) = nullptr;
    // The question before the design is saved, and the save.
    QString saveQuestion{};
    void (*save)() = nullptr;
    // Said after a failed write-back's box; empty: nothing more.
    QString failureHint{};
};

// Cross-probing with the program the design is open in. Where a way is missing, its refusal is
// said in a box; an empty refusal says nothing.
struct Probe {
    // Shows the components selected in the window on the schematic.
    void (*show)(const QList<const clsComponentSCH*>& selected) = nullptr;
    QString showRefused{};
    // The key of the component selected on the schematic; empty when none is.
    QString (*selected)() = nullptr;
    QString selectedRefused{};
};

// The load dialog's page on which a source's design is chosen.
struct LoadPage {
    enum Kind {
        // Path rows: the design's file, and with two rows a second design compared with the first.
        Files,
        // The DxDesigner project open in the program, its boards and their root schematics.
        ProjectBoards,
        // The design windows of the programs running.
        Windows,
        // The first two list sheets of the running spreadsheet, a second compared with the first.
        ListSheets,
    };
    Kind kind = Files;
    // The page shows on its tab. A hidden page of files still takes its first row's history.
    bool shown = true;
    // Files: the caption above the rows; empty: none.
    QString label{};
    // Files: the settings key of each row's path history, a row for each key.
    QStringList historyKeys{};
    // Files: the file dialog's title, and the kinds of file it offers as descriptions and patterns
    // ("*.a;*.b").
    QString chooseTitle{};
    QList<std::pair<QString, QString>> fileKinds{};
    // Files: whether a name the file dialog returns is taken; nullptr takes every one.
    bool (*chosen)(const QString& name) = nullptr;
    // Files: the source's path, which a row's text sets as it changes.
    QString* path = nullptr;
    // Whether the design can be read, asked before the loaded design goes; says why not where it
    // must. Files: the file named is one to read; other pages (the path empty): the program that
    // holds the design is there to give it. nullptr: every file, every time.
    bool (*readable)(const QString& path) = nullptr;
};

struct Source {
    // The load dialog's tab: its caption and its tooltip. A tab's number is the row's place.
    QString tab{};
    QString tip{};
    LoadPage page{};
    // Set while a design of this source is the loaded one.
    bool* loaded = nullptr;
    // The extensions of the files the command line reads as this source, without the point.
    QStringList extensions{};
    // The title attribute's built-in name, as the load dialog's tab of the kind sets it.
    QString titleAttribute{};
    // Reads the design into the loaded design's globals, `loaded` being set before; the design's
    // product-variants string comes back in `sXmlProds`. Raises on a failure that reads nothing.
    void (*read)(const ReadInput& input, QString& sXmlProds, LoadAccount::Account& account) = nullptr;
    // The file the loaded design was read from; empty for a design held in a program's window.
    QString (*file)() = nullptr;
    // The design's document attributes by their names in the design.
    Common::DocAttrTable (*docAttrNames)() = nullptr;
    // Takes a document attribute out of the design; nullptr where an emptied one stays.
    bool (*docAttrDelete)(const QString& sName) = nullptr;
    // What the command line's help says of the files; empty when the command line reads none.
    QString help{};
    // A book of several sheets: the sheet to read may be named.
    bool sheets = false;
    // A component list: its components carry no identity of the design, their texts are edited as
    // the list holds them, and nothing is written back.
    bool list = false;
    // The components lie on sheets of the design's files: a sheet's title takes its components in
    // or out, an attribute set in the window goes to the sheets its component lies on, and the
    // component's sheets or zones print in the list of elements' zone column.
    bool sheetFiles = false;
    // A component's "Type" attribute gives its type where none is set.
    bool typeAttribute = false;
    // A text of the design with its escapes read, and a text written with them; nullptr: as it is.
    QString (*textIn)(const QString& text) = nullptr;
    QString (*textOut)(const QString& text) = nullptr;
    // The file of the sheet a part of the loaded design stands on, as the load's account names its
    // place; nullptr or empty: the sheet's number.
    QString (*sheetFile)(const clsComponentSCH& comp) = nullptr;
    // The main window's title after its own name.
    QString (*caption)(const WindowNames& names) = nullptr;
    // nullptr: nothing is written back.
    const WriteBackWay* writeBack = nullptr;
    Probe probe{};
};

// The sources in the load dialog's order. A source joins here, its row at the end.
std::vector<Source>& All();
// The source of the loaded design, or nullptr when none is loaded.
const Source* Loaded();
// The row of the loaded design; an empty row, which reads, writes and probes nothing, when none is.
const Source& Current();
// The source that takes a file of that name (the extension's letter case aside), or nullptr.
const Source* Of(const QString& path);
// The row of the load dialog's tab numbered from 1, or nullptr.
const Source* Tab(int number);

// The extensions the readers take, without the point, in the table's order.
QStringList Extensions();
// True when some reader takes a file of that name (the extension's letter case aside).
bool Known(const QString& path);
// The extensions of the workbooks a component list is read from, and whether the file is one.
QStringList ListExtensions();
bool IsList(const QString& path);
// A workbook in the older binary format (.xls), which is not read, and the words that refuse it.
bool IsOldWorkbook(const QString& path);
QString OldWorkbookRefusal(const QString& path);
// True when the file is a book whose sheet to read may be named.
bool TakesSheet(const QString& path);
// The title attribute's built-in name that the load dialog's tab of the file's kind reads; empty
// when no reader takes the file.
QString TitleAttribute(const QString& path);
// The files the command line reads, a line for each source that reads any.
QStringList HelpLines();

// Reads the design of `path` as the load dialog's tab of its kind and the main window read it:
// the loaded design reset, the source set, the components, the notes and the document attributes
// read, the variants list made from the design's string. `sheet` names the sheet of a component
// list (empty: the sheet the window would read) and is ignored by the other kinds. Failures are
// said in boxes; false when no reader takes the file or the reader failed outright. The load's
// account comes back in `account`, for the caller to tell.
bool Load(const QString& path, const QString& sheet, LoadAccount::Account* account = nullptr);
// Lets go the loaded copy of the design's files, for a run that never writes the design back: the
// documents are made as before, with less memory held.
void ReleaseLoadedCopy();

// Reads a design by its source's reader beside the loaded one, which stays as it was whatever the
// reader did or raised; the design read comes back whole.
DesignState::Design ReadAside(const Source& source, const ReadInput& input);

// The sheet a component list was read from, and whether it is a specification: it has a designation
// column.
struct SheetRead {
    QString name;
    bool specification = false;
};
// A component list read beside the loaded design: the design it makes, whose file
// (`design.source.ffnEX`) is the book's full name, and its sheet.
struct ListRead {
    DesignState::Design design;
    SheetRead sheet;
};
// Reads a component list as the list's row reads it, beside the loaded design as `ReadAside` reads.
ListRead ReadListAside(const ReadInput& input);

// The workbook of that file open in the running spreadsheet, opened when it is not yet, made the
// active one; its full name. vb::Error when the file cannot be opened.
QString OpenWorkbook(const QString& path);

} // namespace DesignSources
