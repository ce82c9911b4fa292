#pragma once
// The document database: the second object on the program's database file. At start-up it loads
// its caches (record-split masks, registered designations, names, documents, products and the
// document-type dictionary) and closes the connection again; the designation parser reads the
// document-type dictionary. Every load reports its own failure and never keeps the next load
// from running.
#include "core/TextArray2D.h"
#include "db/DbConnection.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <variant>

class clsFunc;

class clsDesiDocDB {
public:
    clsDesiDocDB();
    ~clsDesiDocDB();

    // ---- Database file, connection and start-up loads ----

    // Stores the program folder and runs the start-up loads.
    void ThisAppPath(const QString& path);
    // Finds and opens the database file; false when none is found (silently) or it cannot be
    // opened (with the "ADODB_ConnectedODBC: " box). The path has its "../" resolved.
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
    void MaskArray();
    void RegistretedOboz();
    // Loads a query's columns into `cache` by the names, documents and products rules.
    void loadDictionary(TextArray2D& cache, const QString& member, const QString& sSQL, const QStringList& columns,
                        bool programBox);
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
};

namespace Start {
// Made anew by every run of the start-up sequence.
inline std::unique_ptr<clsDesiDocDB> oDesiDocDB;
} // namespace Start
