#pragma once
// The component library: the database object that finds the database file, shares one
// connection between nested operations, loads the caches the rest of the program reads (names,
// documents, record-split masks, cards and component properties) and stores what the user adds
// or changes. Every operation reports its own failures in one box and returns a neutral value.
#include "db/DbConnection.h"
#include "db/PropertiesTable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// 34 texts per card kind: 0 CARD_ID, 1 to 31 the parameter names, 32 CARD_NUMB, 33 CARD_NAME.
using CardsTable = QList<QStringList>;

class clsPCADMSEDB {
public:
    // The main window's status panel "db": connected or not, and the database path for its
    // tooltip (absent: the tooltip stays). Unset while the main window does not exist.
    static inline std::function<void(bool connected, const std::optional<QString>& tooltip)> dbPanel;
    // An input box: prompt, title, offered text; no answer when it was cancelled. Unset: cancelled.
    static inline std::function<std::optional<QString>(const QString& prompt, const QString& title,
                                                       const QString& offered)>
        inputBox;

    clsPCADMSEDB();

    // ---- Database file and connection ----

    void ThisAppPath(const QString& path);
    // Finds the database file from `sAppPath` and opens it; false (and no message) when no file is
    // found or it cannot be opened.
    bool ADODB_ConnectedODBC(const QString& sAppPath, QString& fnDB, QString& ffnDB);
    // True when a connection is open after the call; `bConn` is true only when this call opened it.
    bool ConnIsExist(bool& bConn, QString& fnDB, QString& ffnDB, bool bFrmMainShow);
    // Closes the connection when `bConn` is true.
    void ConnEnd(bool& bConn, bool bFrmMainShow);
    // Rows of `sTbl` whose columns equal the values (empty fld2, fld3: not tested); -1 when the
    // count could not be taken.
    int RecordsCount(const QString& sTbl, const QString& fld1, const QString& vlu1, const QString& fld2 = {},
                     const QString& vlu2 = {}, const QString& fld3 = {}, const QString& vlu3 = {});
    // The non-NULL values of one column (distinct and by the column when no order column is given);
    // one empty text when there are none; empty on failure.
    QStringList ExtractFromField(const QString& sTbl, const QString& sFld, const QString& sCmpu,
                                 const QString& sFieldOrderBy, bool bFrmMainShow);
    // Whether the database holds a table of that name, letter case ignored.
    bool TableIsExist(const QString& sTbl);

    // ---- Users and administrators ----

    // One login per element; one empty text when there is no administrator; empty on failure.
    QStringList AdminsFromDB();
    // Stores the administrator list and answers it as stored; empty on failure.
    QStringList AdminsToDB(const QStringList& arrAdmins, const QString& sCmpu, const QString& sUser);

    // ---- Names, documents and purchased-item sections ----

    void ExtractFromNAIMS(bool bFrmMainShow);
    void ExtractFromDOCUMS(bool bFrmMainShow);
    QStringList NamesFromDB() const;
    QStringList DocumsFromDB() const;
    // The longest leading run of words of `sNaim` that is a known name, as stored, with its section
    // in `sSectVP`; the first word (and `sSectVP` untouched) when none is known.
    QString NameFromNaim(const QString& sNaim, QString& sSectVP) const;
    // Rows inserted (1, or 0 when nothing was stored); -1 when no insert was made.
    int NameToDB(const QString& sNameSingular);
    int DocumToDB(const QString& sDocum);
    bool SectVPToDB(const QString& sSectVP, const QString& sName);
    // Stores the ordered section list; an element beginning with five blanks is a deleted section.
    void SectVPUpdate(const QStringList& sArrSectVP);

    // ---- Record-split masks ----

    void ArrayMaskUpdate();
    // Rows written (1) for the multi-line text `sStr` of kind `fldBR`; -1 when nothing was written.
    int MaskToDB(const QString& sStr, const QString& fldBR, const QString& sCmpu, const QString& sUser);
    // The one-line text with the remembered breaks of kind `fldBR` inserted; reads only the cache.
    QString StringWithBreak(const QString& sString, const QString& fldBR) const;

    // ---- Working-mode cards and component properties ----

    CardsTable ArrayCards();
    PropertiesTable ArrayProperties(bool bFrmMainShow);
    int FailureRateUpdate(const QString& sComponent, const QString& sFr, const QString& sCmpu, const QString& sUser);
    int CardNumberUpdate(const QString& sComponent, const QString& sCardNumb, const QString& sCmpu,
                         const QString& sUser);
    int PropNtdUpdate(const QString& sComponent, const QString& sCardNumb, const QString& sPropNumb,
                      const QString& sPropValue, const QString& sCmpu, const QString& sUser);

    // ---- Designator-letter value lists and component types ----

    // The text of a column of a letter code's row: of PCBCHARS, or of the table named.
    QString ByChar(const QString& sFld, const QString& sChar, const QString& sTbl = QStringLiteral("PCBCHARS"));
    // What the letter tables say of one letter code: the kinds of the standard's table PCBCHARS
    // (its titles) and those of the table of other standards' codes FOREIGNCHARS, each list the
    // commonest first.
    struct LetterKinds {
        QStringList eskd;
        // The PCBCHARS titles are the user's own, not the seeded ones: they alone count.
        bool byUser = false;
        QStringList foreign;
        // For each foreign kind, the standard's letter codes it corresponds to ("DA, DD"); empty
        // where the kind is no element of a circuit (a mounting hole, a fiducial).
        QStringList foreignEskd;
    };
    LetterKinds KindsByChar(const QString& sChar);
    // The kind of component a designator's letter code stands for, without a part's texts to
    // decide: the user's title, else the first kind of the standard's table while designators are
    // read by the standard and of the other codes' table while all are read, else of the other
    // table; empty for a code neither table gives a kind, or no element of a circuit.
    QString KindByChar(const QString& sChar);
    // Brings a database made before the letter tables up to date (see db/LetterTables.h); a
    // database the user may only read stays as it is.
    void LetterTablesUpToDate();
    int AttrListUpdate(const QString& sTbl, const QString& sChar, const QString& sAttrField, const QString& sAttrValue,
                       const QString& sCmpu, const QString& sUser);
    // Runs `body` on the open connection as one transaction, so that many small writes are
    // committed at once; what failed inside was reported and undone by its own operation.
    void InOneTransaction(const std::function<void()>& body);
    int RecordIsInsert(const QString& sTbl, const QString& sFld, const QString& sVal, const QString& sCmpu,
                       const QString& sUser);
    int TypeAdd(const QString& sType, const QString& sCmpu, const QString& sUser);
    QString TitleByType(const QString& sType) const;

    // ---- Component-type titles and card property names ----

    // Records affected by the last statement, -1 when nothing ran. Each reloads its cache.
    int Type1ToDB(const QString& sType, const QString& sType1, const QString& sCmpu, const QString& sUser);
    int TitleToDB(const QString& sType, const QString& sTitle, const QString& sCmpu, const QString& sUser);
    void ArrayType1ByTypeUpdate();
    void ArrayTitleByTypeUpdate();
    // The Type1 text of the type; the type itself when the cache holds none.
    QString Type1ByType(const QString& sType) const;
    // Names property `sPropNumb` ("1" to "31") of a card form.
    int PropNameUpdate(const QString& sCardNumb, const QString& sPropNumb, const QString& sPropName,
                       const QString& sCmpu, const QString& sUser);

private:
    friend struct clsPCADMSEDBTestAccess;

    // The PCBCHARS column of the value list of the attribute with that display name.
    static QString AttrColumnByName(const QString& name);
    enum class Run { NoConnection, Done, Failed };
    using Message = QString (*)(const QString& member, const QString& description, const QString& sql);

    // Runs `body` on the shared connection: opens it when none is open and closes only what it
    // opened. A failure closes that connection first, then shows `message`.
    Run run(bool bFrmMainShow, const QString& member, const std::function<void(QString& sSQL)>& body,
            Message message = standardMessage);
    static QString standardMessage(const QString& member, const QString& description, const QString& sql);
    db::DbConnection& conn() { return *conn_; }

    // The row of a component kind, inserted when the table has none, then `update` on it; both
    // or neither stay done. The result of `update` is the rows it changed.
    int updateComponentKind(const QString& kind, QString& sSQL, const std::function<int()>& update);

    void FillingArrayForMask();
    QString MaskFromString(const QString& sStr) const;
    int GetMaskID(const QString& sMask);
    PropertiesTable readProperties(const QString& sSQL);

    QString appPath_;
    std::unique_ptr<db::DbConnection> conn_;

    QList<QStringList> arrNaims_;         // 0 NAIM, 1 NAIMS, 2 SECT_VP
    QHash<QString, int> naimIndex_;       // case-folded NAIM to its first row
    QStringList arrDocums_;               // DOCUM
    QHash<QChar, QChar> arrWidthClasses_; // character to its width class
    QList<QStringList> arrMasks_;         // 0 PE, 1 PE_NT, 2 SP, 3 VP, 4 VP_SU, 5 VP_CD, 6 CR, 7 MASK_ID, 8 MASK
    QHash<QString, int> maskIndex_;       // MASK to its first row
    QList<std::pair<QString, QString>> arrTitleByType_; // title, type
    QHash<QString, QString> arrType1ByType_;            // type to the Type1 text of its first row
    std::optional<bool> hasForeignChars_;               // the database holds FOREIGNCHARS
};

namespace Start {
// Made anew by every run of the start-up sequence.
inline std::unique_ptr<clsPCADMSEDB> oPCADMSEDB;
// The component properties table, read by the main window's start.
inline PropertiesTable arrProperties;
} // namespace Start
