#pragma once
// Module Start: the state every run of the start-up sequence builds and the whole program reads,
// the settings record, the three message boxes, the activity log and the small start-up helpers.
// Folder texts use "/" as the separator: `sAppDir` is `sAppPath` followed by "/".
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace Start {

// ---- Shared start-up state ----

inline QString sCmpu;       // computer name
inline QString sUser;       // login name of the current user
inline QString sAppEXEName; // executable name without extension; the settings store's application name
inline QString sVersion;    // "major.minor.revision", the minor with at least two digits
inline QString sAppPath;    // program folder, no trailing separator
inline QString sAppDir;     // program folder followed by "/"

// The program's version numbers, from which `sVersion` and `ProductVersionText` are built.
inline int AppMajor = 1;
inline int AppMinor = 0;
inline int AppRevision = 0;

// Customer profiles, from marker files in the program folder.
inline bool bKvem045 = false;
inline bool bKvem089 = false;
inline bool bKvem = false; // bKvem045 or bKvem089
inline bool bPelun = false;

// The P-CAD window chosen in the load dialog.
inline QString sPcadApp;      // program kind, "pcb" or "sch"; also the executable's base name
inline QString sPcadTitle;    // its title; the window enumeration's work buffer
inline quintptr hPcadWnd = 0; // its window handle, 0 when none is chosen
inline bool bPelmar = false;  // the sibling add-in's window was seen; never cleared

inline QString sLanguage; // heading language of the document writer, "0" Russian

// Component database connection made by the start-up sequence.
inline bool bConn = false;
inline QString fnDB;              // file name of the database found
inline QString ffnDB;             // full path of that file
inline bool bDBConnected = false; // the database answered at start-up; never reset

inline bool bIsAdmin = false;
inline QStringList arrAdmins; // administrator logins; an empty first entry means none are defined
inline QStringList arrSectVP; // purchase-item sections in their stored order

// Attribute-name table, rows 0 to 8: [row][0] built-in name, [row][1] the user's name.
inline std::array<std::array<QString, 2>, 9> arrAttrNames;

// Running P-CAD windows, one entry per window: [row][0] title, [row][1] DBX version,
// [row][2] program kind, [row][3] window handle as decimal text. Empty: one entry with an empty title.
inline QList<std::array<QString, 4>> arrPcadWindows(1);

inline bool bReload = false;     // the main window's File > Load has been used in this run
inline int nSettsAttrIndex = -1; // attribute index the settings window opens on, -1 none

// Design source of the last load; exactly one is set once a design was loaded.
inline bool bFromAD = false;
inline bool bFromDX = false;
inline bool bFromOC = false;
inline bool bFromPC = false;
inline bool bFromEX = false;
// Full path of the chosen Altium Designer file, project or sheet; written by the load dialog.
inline QString ffnAD;
inline QString fnAD;  // the file name of `ffnAD`, shown in the main window's caption
inline QString ffnOC; // full path of the chosen OrCAD file
// The P-CAD window chosen in the load dialog: its DBX version and title.
inline int nDbxVersion = 0;
inline QString sEcadWindowTitle;

// Set while the main window loads or refreshes the design: the end-of-program watcher waits.
inline bool bBusy = false;
// The notes to the list of elements, one line per element.
inline QStringList arrNotes;

// ---- Settings record: one field per key of section "Settings" of application `sAppEXEName` ----

// General, windows and load
inline QString FormPositionStartUp;
inline QString FormPositionTarget;
inline QString FormPositionLast;
inline QString LastLoadECAD;
inline bool ViewNotes = false;
inline bool ViewTitle = false;
inline QString TypeOfRefDes;
inline bool bRefDesByGOST = false; // TypeOfRefDes is "RefDesByGOST"
inline QString FirmCodes;
inline QStringList arrFirmCodes; // FirmCodes split at ","; one empty entry when it is empty
inline QString NaimToAttrNaim;
inline QString TypeNaimen;
inline bool AutoTitle = false;
// A component the design leaves without a title is titled by its designator's letter code.
inline bool UntitledByLetter = true;
inline bool EmptyAttrDel = false;
inline bool ConvertValue = false;
inline bool EditValueFCLRZ = false;
inline bool LeaveValueAtDog = false;
inline bool ReliabilityCalculate = false;

// Document appearance
inline bool FontItalic = false;
inline QString ExcelFontName;
inline bool HeadGrBold = false;
inline bool HeadGrItalic = false;
inline bool HeadGrUline = false;
inline QString HeadGrAlign;
inline bool FuncBold = false;
inline bool FuncItalic = false;
inline bool FuncUline = false;
inline QString FuncAlign;
inline bool FuncNumbNotUline = false;
inline bool CustomFields = false;
inline bool AccountFields = false;
inline QString LinesExtWeight;
inline QString LinesIntWeight;
inline bool SpaceAfterComma = false;
inline bool SpaceBeforeValue = false;
inline bool SpaceBeforeUnit = false;
inline bool SpaceBeforePlusMinus = false;
inline bool SpaceBeforeToler = false;
inline bool SpaceBeforeProc = false;
inline bool SpaceBeforeAddit = false;
inline bool PedaOnNewPage = false;
inline bool AddLR = false;
inline int AddLRIfSheetsCountGreateThan = 0;
inline bool LinedLR = false;
inline bool LogoAdd = false;
inline QString LogoPath;

// List of elements
inline bool PeGrouping = false;
inline bool PEEqualsToOneLine = false;
inline QString RefDesDelim;
inline QString PERowsAfterGroup;
inline QString PERowsAfterElem;
inline bool PeSortSubHeads = false;
inline bool PEWithFieldZona = false;
inline bool ShowComponentLocation = false;
inline QString TypeComponentLocation;

// Specification
inline std::array<QString, 21> SpTDocForSectDocumentation;
inline QString QualSymbOfComponent;
inline QString QualSymbOfFunctionalGroup;
inline QString QualSymbOfDevice;
inline bool SpGrouping = false;
inline bool SpNaimByRows = false;
inline bool SpRefDesByRows = false;
inline bool SpOneCmpdRefDes = false;
inline bool SpDelimSingleRecrds = false;
inline bool SpNoteToSp = false;
inline std::array<bool, 6> SectSp{};

// List of purchased items
inline QString VpProductsCount;
inline bool VPWithSections = false;
inline bool VPSectOnNewPage = false;
inline bool VPListOfSections = false;
inline bool VPGrouping = false;
inline bool VPMultiline = false;
inline bool VPFillProdCode = false;
inline bool VPFillSupplier = false;
inline bool VPFillKudaVhodit = false;
inline bool VPSpecifyTopSpec = false;
inline bool VPImportDocumToNaim = false;

// Working-modes cards
inline QString KrrTitOrientation;
inline QString KrrContOrientation;
inline QString KrrContForm2;
inline QString KrrTocKoliView;
inline QString KrrForm4Count;
inline QString KrrForm5Count;
inline bool KrrNaimWithDocum = false;
inline bool KrrReplaceEmptyWithDash = false;

// Generate dialog
inline QString LastDocOut;
inline QString OutPeFor;
inline QString OutSpFor;
inline QString OutVpFor;
inline QString OutCrFor;
inline QString OutRcFor;
inline QString ViewChifers;
inline bool RenewDateDesi = false;
inline bool RenewDateChec = false;
inline bool RenewDateAddi = false;
inline bool RenewDateNcon = false;
inline bool RenewDateAppr = false;
inline bool RenewDateIzme = false;

// Reads every key into the settings record: defaults for missing keys, fallbacks for invalid
// values, then the customer-profile overrides. Needs the built-in names in column 0 of
// `arrAttrNames` and the profile flags. A store that cannot be read gives the defaults and is said
// once, as a store that cannot be written is.
void LoadSettings();
// Gives every field of the settings record its default, as on an empty store without a profile.
void ResetSettings();
// Stores a setting. A store that cannot be written never ends what the user does: the program
// goes on with the values it holds, and the first failure of the run says so.
void StoreSetting(const QString& app, const QString& section, const QString& key, const QString& value);
// Gathers the settings one step stores into one write of the store, made when the outermost batch
// ends; a write that fails there is taken as StoreSetting takes it.
class SettingsBatch {
public:
    SettingsBatch();
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;
};
inline bool bSettingsUnsavedSaid = false; // the user has been told that settings are not kept
// The values of this run that the store did not take, by application, section and key (letter
// case ignored); they hold until the program ends, so a return to the load dialog keeps them.
inline QHash<QString, QString> unsavedSettings;
// A stored setting, or this run's value that the store did not take.
QString ReadSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue = {});
// The record's field of a key whose value is kept as text; nullptr for a key that is no such one.
QString* SettingText(const QString& key);
// True for "1" to "9" and for two digits whose first is "1" or "2".
bool IsValidCount(const QString& text);

// ---- Start-up sequence (it wires every window, so it lives with main()) ----

// Runs the start-up sequence; a run that ends early leaves the load dialog unshown.
void Main();
// True when the administrator list defines none or holds `sUser` (letter case ignored).
bool IsUserAdmin();
// The grid control is a widget of the program: nothing to copy or register.
bool InstallOCX();
// Loads the DBX library of the chosen P-CAD program; shows why when it cannot.
bool InstalDBXDLL();
// The P-CAD folder from its program file: "sch.exe" (or else "pcb.exe") removed, case ignored.
QString EcadFolderFromExe(const QString& path);
// True when a file (hidden ones too) of that path exists; false for folders and empty paths.
bool PathExists(const QString& path);

// ---- Busy state ----

// The main window's busy look (false) or ready look (true), through the handler the main window
// registers; nothing happens while no main window exists. Errors of the handler reach the caller.
void SetMainFormReady(bool bReady);
inline std::function<void(bool bReady)> mainFormReady;

// ---- Message boxes, titled "Зельт" and `sVersion`; `extra` carries the caller's buttons ----

int ShowError(const QString& prompt, int extra = 0);
int ShowInfo(const QString& prompt, int extra = 0);
int AskQuestion(const QString& prompt, int extra = 0);
// A database operation that failed, in its standard form (its name, the engine's description and
// the statement) and in the user's words (what was not done and why); `writing` when what failed
// was a change of the database rather than a read. The windows show the standard form; a run
// without them sets `databaseFailed` to say it its own way.
void ShowDatabaseError(const QString& standard, const QString& plain, bool writing);
inline std::function<void(const QString& standard, const QString& plain, bool writing)> databaseFailed;
// A question answered by one of the named choices or Cancel: the choice's index, -1 for Cancel.
int AskChoice(const QString& prompt, const QStringList& choices);

// ---- Activity log and small helpers ----

// "Зельт major.minor.revision", the minor without padding.
QString ProductVersionText();
// Appends a line to the program log and the per-user log; never fails to its caller.
void WriteActivityLog(const QString& action);
// Locale-aware conversion; false and 0 when the text does not convert.
bool TryParseLong(const QString& text, int& value);
bool TryParseDouble(const QString& text, double& value);
// The file name without folder and extension; empty when either is missing.
QString FileTitleOf(const QString& path);
// Opens the first document "Зельт <sVersion>.*" of the program folder (never a program file), or
// shows that there is none; one the desktop cannot open is named in a box. Never fails.
void OpenUserManual();
// Puts the text on the clipboard and answers whether reading it back gives the same text.
bool CopyToClipboard(const QString& text);
// The pattern that tests a variant-tagged text for a segment of the two-digit variant number.
QString VarNumPattern(const QString& varNum);

} // namespace Start
