#pragma once
// The document database: the second object on the program's database file. At start-up it loads
// its caches (record-split masks, registered designations, names, documents, products and the
// document-type dictionary) and closes the connection again; the designation parser reads the
// document-type dictionary. Every load reports its own failure and never keeps the next load
// from running.
#include "core/TextArray2D.h"
#include "db/DbConnection.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <variant>

class clsAttDoc;
class clsFunc;

// A change-notice attribute object: composes a notice's number from its parts. The seven-part
// call of the program-wide object passes an empty DSP.
class EcoAttrObject {
public:
    virtual ~EcoAttrObject() = default;
    virtual QString EcoByParts(const QString& sCode, const QString& sNumb, const QString& sNKit, const QString& sCkit,
                               const QString& sYY, const QString& sZhio, const QString& sSuff, const QString& sDsp) = 0;
};

class clsDesiDocDB {
public:
    clsDesiDocDB();
    ~clsDesiDocDB();

    // ---- Database file, connection and start-up loads ----

    // Stores the program folder and runs the start-up loads.
    void ThisAppPath(const QString& path);
    // Finds and opens the database file; false when none is found (silently) or it cannot be
    // opened (with the "Не удалось открыть базу данных:" box). The path has its "../" resolved.
    bool ADODB_ConnectedODBC(const QString& sAppPath, QString& fnMDB, QString& ffnMDB);
    bool ConnIsExist(bool& bConn, QString& fnMDB, QString& ffnMDB);
    void ConnEnd(bool& bConn);
    // Rows of `sTbl` whose columns equal the values; -1 when `vlu1` is empty or the count could not
    // be taken. A single row of DOCUMS, MATES, PRCHS or NAIMS gives its identifier in `rid`. The
    // values are bound as they are: a caller passes a name with its apostrophes single.
    int RecordsCount(const QString& sTbl, const QString& fld1, const QString& vlu1, const QString& fld2,
                     const QString& vlu2, const QString& fld3, const QString& vlu3, int& rid);
    // Whether the database holds a table of that name, letter case ignored.
    bool TableIsExist(const QString& tbl);
    // The file name and the folder (ending in "/") where the last connection found the database;
    // empty until the object has connected once. The database backup copies from them.
    const QString& dbFile() const { return dbFile_; }
    const QString& dbFolder() const { return dbFolder_; }

    void ExtractFromNAIMS();
    TextArray2D ExtractFromDOCUMS();
    TextArray2D ExtractFromPRODUCTS();

    // ---- Document-type dictionary ----

    // With bForCAD and bForSpec: the dictionary table of 14 columns, one row per type (the
    // document-type cache). Otherwise the list of column `fld` for the kind the flags choose.
    // Empty (no rows) when the load failed; a row whose break list is bad keeps its one-line name,
    // reported in one box for all such rows.
    std::variant<TextArray2D, QStringList> DocTypeFromDB(const QString& fld, bool bForCAD, bool bForSpec,
                                                         bool bForWordESKD, bool bforWordSPDS);
    // Looks a document code up, after taking off a sheet suffix and a sub-number; an empty code is
    // never found.
    bool ThisCodeDoc(const QString& sStr, QString& sCodeDoc, QString& sTypeDocOneLine, QString& sTypeDocMultiLine);

    // ---- Designation parser ----

    // Splits a designation text; the result is the product designation followed by the document
    // code, empty when the text holds no designation.
    QString ObozFromString(const QString& sStr, QString& sObozProd, QString& sCodeDoc, QString& sTypeDocOneLine,
                           QString& sTypeDocMultiLine, QString& sNaimen, QString& sObozWithSpace, QString& sIzme,
                           QString& sIzmRnd);

    // ---- Rows, tables and schema (table and column names must be in the schema) ----

    bool RecordsIsExist(const QString& sTbl);
    // -1 without a connection or on failure.
    int RecordIsExist(const QString& sTbl, const QString& sFld, const QString& sVlu);
    // Rows deleted; -1 without a connection or on failure.
    int RecordIsDelete(const QString& tbl, const QString& fld, int rid);
    int RecordDeleteByVal(const QString& tbl, const QString& fld, const QString& sVal);
    // 1 when the value was new and stored, 0 when empty or present, -1 when it could not be counted.
    int AttrToDB(const QString& sTbl, const QString& sFld, const QString& sVal);
    // Sets `fld` to `val` in the rows whose `colWhere` equals `rid` (sValWhere empty) or `sValWhere`;
    // rows changed, 0 without a connection or on failure. An empty `colWhere` selects nothing.
    int FieldUpdate(const QString& tbl, const QString& fld, const QString& val, const QString& colWhere, int rid,
                    const QString& sValWhere);
    // The same with a condition of column = value pairs joined by AND.
    int FieldUpdate(const QString& tbl, const QString& fld, const QString& val,
                    const QList<std::pair<QString, QString>>& where);
    // Keeps one row per one-line text with its companion column and the audit columns; rows
    // written, -1 when there was nothing to write, 0 when the rows could not be counted.
    int TextInToDB(const QString& sTbl, const QString& sFld, const QString& sFldCrLf, const QString& sTxt,
                   const QString& sNumCrLf, const QString& sCmpu, const QString& sUser);
    // The non-NULL values of a column; one empty text when there are none; no elements without a
    // connection.
    QStringList ExtractFromField(const QString& tbl, const QString& fld, const QString& sFieldOrderBy,
                                 const QString& sWhereFld, const QString& sWhereVal, bool bIsWorker);
    int IDFromDB(const QString& tbl, const QString& fldID, const QString& fld, const QString& txt);
    // Tests for a column (letter case ignored) and adds it when a type is given.
    bool ColumnIsExist(const QString& tbl, const QString& fld, const QString& sTypeData);
    // `fld` is the new column's name, optionally followed by a blank and its type.
    bool ColumnAdd(const QString& tbl, const QString& fld);
    // `sFields`: "NAME TYPE" entries joined by ","; `sPrimaryKey`: some of those names.
    bool CreateTable(const QString& tbl, const QString& sFields, const QString& sPrimaryKey);
    // A consistent copy of the database file in the folder "333" beside it.
    void BackupDB(const QString& sAction, const QString& fnDB, const QString& sUserLastName, const QString& sCmpu);

    // ---- Designation registry ----

    // 3 not of the designation form, 0 not registered, 1 registered, 2 registered with a developer.
    int ObozIsRegistered(const QString& sOboz, const QString& sNaim, QString& sNaimFromRegistry, QString& sProj);
    // Column 1 of each row receives the next free designation after column 0's classification code.
    void GetNewOboz(TextArray2D& arrOboz) const;
    bool NaimToRegistry(const QString& sOboz, const QString& sNaim);
    // The registered designation, or "".
    QString ObozToRegistry(const QString& sOboz, const QString& sNaim, const QString& sProj, const QString& sDesi,
                           const QString& sPrim, const QString& sCmpu, const QString& sUser);
    // Rows of `arrDocs` (0 designation, 1 name) whose stored document was updated.
    int DocsToDB(const TextArray2D& arrDocs, const QString& sCmpu, const QString& sUser);

    // ---- Designation lists by kind: 0 id, 1 designation, 2 name, 3 name with its line breaks ----

    void ExtractObozNaim(TextArray2D& arrList, const QString& sSect, QString& sProj, bool bFromDocus);
    void ExtractObozNaimFromDocus(TextArray2D& arrList, const QString& sSect);
    QString TextFromDBWidthCrLf(const QString& table, const QString& column, const QString& breakColumn,
                                const QString& text, int& id);

    // ---- Stored document attributes ----

    // 1 one row (its id in `rid`), 0 none, the count when several, -1 without identity or connection.
    int DocumIsExist(const clsAttDoc& attDoc, int& rid);
    bool AttribsToDB(clsAttDoc& oAD, const QString& sCmpu, const QString& sUser);
    int DocuAttribsInsert(const clsAttDoc& oAD, const QString& sCmpu, const QString& sUser);
    // "Excel" or "FileAI": 1 loaded, 0 no single row, -1 no connection or failure.
    int AttribsFromDOCUS(clsAttDoc& attDoc, const QString& sQueryType);
    void MassScalFromDB(const clsAttDoc& attDoc, QString& sMass, QString& sScal);
    // 0 designation, 1 first use; the last row empty. No elements without a connection.
    TextArray2D PrimaryUsed();

    // ---- Change notices (a null attribute object: the class's own numbering) ----

    // The eight parts of a notice's number, as ECO_ATTR holds them.
    struct EcoNumberParts {
        QString code, numb, nkit, ckit, yy, zhio, suff, dsp;
    };

    QString EcoByParts(const QString& sCode, const QString& sNumb, const QString& sNKit, const QString& sCkit,
                       const QString& sYY) const;
    QString LastIzmEcoPgs(const QString& sOboz);
    bool ECO_ObozIsAnn(const QString& sOboz);
    QStringList ECO_EcoList(EcoAttrObject* oAttEco, bool bForEdit, bool bForView, const QString& sUser);
    QStringList ECO_ListObozByEcoID(int nEcoID);
    int ECO_ContentDelete(int nEcoID, const QString& sOboz, int& nLastIzme);
    int ECO_ContentInsert(int nEcoID, EcoAttrObject* oAttEco, const QString& sOboz, int& nIzme, const QString& sCmpu,
                          const QString& sUser);
    bool ECO_ObozIsEdit(EcoAttrObject* oAttEco, const QString& sOboz, QString& sEco, int& nEcoID);
    bool ECO_ObozIsEdit2(int lContID, QString& sEco, const QString& sOboz, int& nDocs5000Count);

    // ---- Change-notice settings, product codes, project letters ----

    QString ECO_GetValEcoSett(const QString& sFld, const QString& sUser);
    bool ECO_bGetValEcoSett(const QString& sFld, const QString& sUser);
    QString ECO_CodeByProduct(const QString& sProd, bool& bIndeoNumbPI, bool& bIndeoNumbPR);
    QString ECO_EcoCodeByProd(const QString& sProd);
    QString ECO_ProductByProject(const QString& sProj);
    void LiteFromDB(clsAttDoc& oAD, const QString& sPj);

    // ---- Technical requirements (lists indexed (column, row)) ----

    TextArray2D TTGroups();
    TextArray2D TTPointsFromDB(const QString& sGroup);
    int TTPointInToDB(const QString& sPointDB, int& rid, const QString& sGroup, const QString& sDescr);
    TextArray2D TTStorageFromDB(int iNumStor);
    void TTFromDOCUS(TextArray2D& arrPointsByOboz, TextArray2D& arrPointsByNaim, TextArray2D& arrPointsByMate);
    int TTPointsGroupChange(const TextArray2D& arrPoints);
    int TTFavoriteChange(const QString& sPointDB, int iIndex);
    TextArray2D TTFavoritesFromDB();
    int TTSaveStorageInToDB(const QStringList& arrTextTT, const QString& sNumStor);
    TextArray2D TTStorageNameFromDB();
    int TTStorageNameUpdate(const QString& sStorKey, const QString& sStorName);
    int TTToDOCUS(const QString& sOboz, const QString& sNaim, const QString& sIzme, const QString& sTT);

    // ---- Record-split masks of the document database ----

    // Remembers the line breaks of a multi-line text under its width mask for kind `fldBR`.
    int MaskToDB(const QString& str, const QString& fldBR);
    // The one-line text with the breaks remembered in the table put back.
    QString StringWithBreak(const QString& str, const QString& fldBR);
    // The same from the mask cache, every break written as `sBreakSign`.
    QString StringWithBreak2(const QString& str, const QString& fld, const QString& sBreakSign);
    // Keeps a dictionary row of a text with its break positions; rows written, -1 on failure.
    int RecordInToDB(const QString& sTbl, const QString& fldText, const QString& fldCrLf, const QString& sMultiLine,
                     int rid);

    // ---- Per-computer defaults and settings (table SETTS, one row per computer) ----

    // Fills the empty fields of the set, reached by member name, from the computer's row; makes
    // the row for a new computer. Failures pass to the caller (438 for a member the set lacks).
    void AttribsGetByDefault(clsAttDoc& oAD, const QString& sCmpu, bool bKvem089);
    int AttribSetByDefault(const QString& sFld, const QString& sVal, const QString& sCmpu);
    int SaveSettingDB(const QString& sFld, const QString& sVal, const QString& sCmpu);
    QString GetSettingDB(const QString& sFld, const QString& sCmpu);

    // ---- Users, logins and application messages ----

    QStringList ExtractWorkers();
    // Logins whose column `sAdminField` is set; one empty text when there are none.
    QStringList AdminsFromDB(const QString& sAdminField);
    // Sets the column for the listed logins, clears it for the others, adds the missing ones;
    // answers the administrators as stored, no elements on failure.
    QStringList AdminsToDB(const QStringList& arrAdmins, const QString& sAdminField, const QString& sCmpu,
                           const QString& sUser);
    int AppMessageToDB(const QString& sAppName, const QString& sAppMess, const QString& sCmpu, const QString& sUser);
    int AppMessageDelDB(const QString& sAppName, const QString& sCmpu, const QString& sUser);
    // 0 login, 1 last name, 2 department; kept by the object for the two translations below.
    TextArray2D LoginAndSurname();
    QString LoginToSurname(const QString& sLogin, QString& sGroupName) const;
    QString SurnameToLogin(const QString& sSurname) const;

    // ---- Document-type order and codes (lists as the document-type cache holds them) ----

    // Orders rows l to h of the list by weight (column 12).
    static void SortTDocByWeight(TextArray2D& arrTDoc, int l, int h);
    // One type's place, or with an empty id every type's place in weight order; rows changed.
    int DocTypeShift(const QString& sId, const QString& sNumb, TextArray2D& arrTDocDB);
    int DocTypeFavToDB(const QString& sTDocID, bool bAddToDB);
    QString DocumCodeByDocumType(const QString& sTDoc, const QString& sCdoc);
    QString DocumTypeByDocumCode(const QString& sCdoc, bool bSPDS);

    // ---- Name, document and product dictionaries ----

    // 0 FULL_GOST, 1 ABBR, 2 FULL; one empty row when there are none.
    TextArray2D ExtractDrawWords();
    // Writes the one given value (the others hold "•") for the key `sDocum` and mirrors it in the
    // cache of its table.
    bool SectCodeSuppTechOperToDB(const QString& sDocum, const QString& sSectVP, const QString& sCodeVP,
                                  const QString& sSuppPur, const QString& sSuppDse, const QString& sTechDse,
                                  const QString& sOperPur, const QString& sOperDse);
    // Adds a document, or renames `sDocumOld`; rows changed, -1 when nothing was sent.
    int DocumToDB(const QString& sDocum, const QString& sDocumOld);
    int NameToDB(const QString& sNameSingular, const QString& sNamePlural, const QString& sNameSingularOld);
    QString GetProductSupp(const QString& sProduct) const;
    QString GetProductTech(const QString& sProduct) const;

    // ---- Name and document of a component line (caches only) ----

    QString OneToMany(const QString& strOne) const;
    // A text that begins with a plural group name begins with its singular name afterwards.
    void PluralToSingular(QString& sString) const;
    // The longest known name at the start of `sNaim`, as stored; empty when none is known.
    QString NameFromNaim(const QString& sNaim, QString& sNaimPlural, QString& sSectVP) const;
    QString DocumFromLine(const QString& sLine, QString& sSectVP, QString& sCodeVP, QString& sSuppVP,
                          QString& sOperVE) const;
    static QString QuoteCorrection(const QString& sStr, bool bQuoteToApos);
    // Splits a line into the name (left in `sNaim`, without its document) and the known document.
    QString DocumFromNaim(QString& sNaim, const QString& sSubtitle, QString& sZagotDlya);
    // The same by standards and fixed patterns; `sNaTyDoc` is the heading of the line.
    QString DocumByNaim(QString& sNaim, const QStringList& arrStd, const QString& sNaTyDoc, QString& sZagotDlya);
    // The two-digit position in `arrStd` of the standard the name carries; empty without one.
    QString AbbrStdPlusNameForSort(const QStringList& arrStd, const QString& sNaim);

    // ---- Materials, purchased items and the ordering of standard products ----

    static QString FREQUENT_MATES() { return QStringLiteral("---Часто используемые материалы..."); }
    static QString INFREQUENT_MATES() { return QStringLiteral("---Редко используемые материалы..."); }
    static QString ASSIGNED_MATES() { return QStringLiteral("---Назначенные материалы..."); }
    static QString LAST_ALL_MATES() { return QStringLiteral("---Последние материалы..."); }
    // Three captions, then the materials of the chosen list.
    QStringList FrequentMatesFromDB(const QString& tbl, const QString& fld, bool bFrequent, bool bInfrequent,
                                    bool bLast, const QString& sMateMCAD);
    QString MateMCADByObozMate(const QString& sMate, QString& sPartDens);
    QStringList MateObozByMateAI(const QString& sMateAI);
    // 0 id, 1 group, 2 name, 3 name with its breaks, 4 unit; one empty row when there are none.
    void StanPrchMateFromDB(const QString& tbl, const QString& fld, const QString& fldCrLf, TextArray2D& arrRec,
                            const QStringList& arrStd, bool bStan, const QString& sMateGr);
    int PrchMateToDB(const QStringList& arrPrch, const QStringList& arrMate);
    int FrequentMateToDB(const QString& sTbl, const QString& sFld, const QString& sVal, bool bFrequent);
    int MateMCADToDB(const clsAttDoc& attDoc);
    // Orders a record table by product name, then standard, then the rest of the name.
    void SortStan(TextArray2D& arrStan, const QStringList& arrStd);
    void SortByStd(TextArray2D& arrStan, const QStringList& arrStd, int ub1, int l, int h);
    void SortStanWithoutStd(TextArray2D& arrStan, const QStringList& arrStd, int ub1, int l, int h);

    // ---- Caches, indexed (column, row) ----

    // 0 SP, 1 SP_PRMA, 2 SP_PRMB, 3 PE, 4 VP, 5 VP_CD, 6 VP_SU, 7 VS, 8 VE, 9 OP, 10 MASK.
    const TextArray2D& maskCache() const { return arrMask_; }
    // 0 INDE, 1 full designation, 2 NAIM, 3 DESI, 4 DATA, 5 FIRM, 6 CODE, 7 NUMB, 8 REG_ID.
    const TextArray2D& registryCache() const { return arrRegistry_; }
    // 0 NAIM, 1 NAIMS, 2 SECT_VP.
    const TextArray2D& naimsCache() const { return arrNaims_; }
    // 0 DOCUM, 1 SECT_VP, 2 CODE_VP, 3 SUPP_VP, 4 operational documents.
    const TextArray2D& documsCache() const { return arrDocums_; }
    // 0 PRODUCT, 1 PROD_CODE, 2 PROD_SAMPLE, 3 PROD_SECT, 4 PROD_SUPP, 5 PROD_TECH, 6 PROD_OPER.
    const TextArray2D& productsCache() const { return arrProducts_; }
    // 0 TDOC_ID, 4 CDOC, 5 MULTIPLY_AS_DIRECTED, 6 TDOC, 7 multi-line TDOC, 8 SDOC, 10 GDOC,
    // 11 NUMB, 12 WDOC, 13 FAVOUR.
    const TextArray2D& docTypeCache() const { return arrTDocs_; }

private:
    // The last row of the mask, names, documents and products caches as the start-up sizes them:
    // a table of up to this many rows and one more fills them without growing.
    static constexpr int kPresizedLastRow = 10000;
    static constexpr int kMaskColumns = 11;
    static constexpr int kNaimsColumns = 3;
    static constexpr int kDocumsColumns = 5;
    static constexpr int kProductsColumns = 7;
    static TextArray2D presized(int columns) { return TextArray2D(0, columns - 1, 0, kPresizedLastRow); }

    enum class Run { NoConnection, Done, Failed };
    enum class Box { Warning, Program };
    // Runs `body` on the shared connection, opening it when none is open and closing only what it
    // opened. A failure shows `prefix` and the description in the chosen box.
    Run run(const QString& prefix, Box box, const std::function<void()>& body);
    // The same with the whole message made from the failure's description.
    Run run(const std::function<QString(const QString&)>& message, Box box, const std::function<void()>& body);
    int MaxCounterValue(const QString& table, const QString& column);
    // Adds a dictionary text or rewrites the row counted by `old`; rows changed, -1 when none sent.
    int dictionaryTextToDB(const QString& table, const QString& column, const QString& idColumn,
                           const QList<std::pair<QString, QString>>& values, const QString& old);
    int DocumIsExist(const clsAttDoc& attDoc, int& rid, bool cleanUp);
    int DocuAttribsUpdate(const clsAttDoc& oAD, int rid, const QString& sCmpu, const QString& sUser);
    // The notice number from the attribute object, or from the class's own numbering without one.
    QString ecoNumber(EcoAttrObject* oAttEco, const EcoNumberParts& parts) const;
    int ECO_LastIzme(int nEcoID, const QString& sOboz);
    int ECO_NextIzme(int nEcoID, const QString& sOboz);
    void MaskArray();
    // Index of the mask cache: case-folded mask to its first row.
    void indexMasks();
    static bool NaimHasStd(const QString& name, const QStringList& arrStd);
    void QuickSortStd(TextArray2D& arrStan, const QStringList& arrStd, int ub1, int l, int h);
    // Index of the names cache: case-folded NAIM to its first row, and the first empty row.
    void indexNaims();
    static QString SubtitlePlusNaim(QString heading, const QString& line, const QString& document);
    QString MaskFromString(const QString& sStr) const;
    static void BreaksExtract(const QString& text, QString& oneLine, QString& positions);
    void RegistretedOboz();
    // Index of the registry cache: case-folded designation to its first row, and organisation
    // with classification code to its last row.
    void indexRegistry();
    // Loads a query's columns into `cache`, `width` columns wide, by the names, documents and
    // products rules.
    void loadDictionary(TextArray2D& cache, int width, const QString& member, const QString& sSQL,
                        const QStringList& columns, bool programBox);
    static QString BreaksInsert(const QString& text, const QString& positions);
    QString readWord(const QString& w, const QString& n, QString& sObozProd, QString& sCodeDoc,
                     QString& sTypeDocOneLine, QString& sTypeDocMultiLine, QString& sObozWithSpace, QString& sIzme,
                     QString& sIzmRnd, bool& gaveUp);

    QString appPath_;
    QString dbFile_;
    QString dbFolder_;
    std::unique_ptr<db::DbConnection> conn_;
    std::unique_ptr<clsFunc> func_;

    TextArray2D arrMask_;
    TextArray2D arrRegistry_;
    TextArray2D arrNaims_;
    TextArray2D arrDocums_;
    TextArray2D arrProducts_;
    TextArray2D arrTDocs_;
    TextArray2D arrLogins_;
    QHash<QString, int> maskIndex_;
    QHash<QString, int> naimIndex_;
    int naimsFirstEmpty_ = 0;
    QHash<QString, int> registryByOboz_;
    QHash<QString, int> registryLastByCode_;
};

namespace Start {
// Made anew by every run of the start-up sequence.
inline std::unique_ptr<clsDesiDocDB> oDesiDocDB;
// Set by a host only; while it is unset the document database numbers notices itself.
inline EcoAttrObject* oAttEcoGlobal = nullptr;
} // namespace Start
