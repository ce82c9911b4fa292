#pragma once
// clsFunc, the utility library: texts, numbers, units, sort keys, designations, tables and files.
// Its operations work on their arguments; an instance keeps only its work buffer, its unit table
// and the link to the document database. Out arguments (QString& / bool&) are emptied or cleared
// by the operation itself before it fills them.
#include "core/TextArray2D.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class clsFunc {
public:
    // The document database's DocumFromNaim: takes the name and a subtitle in and out, gives the
    // blank's tail, and returns the document designation found in the name.
    using DocumFromNaimLink = std::function<QString(QString& sNaim, QString& sSubtitle, QString& sZagot)>;

    clsFunc(); // Class_Initialize

    void DesiDocDB(DocumFromNaimLink mNewDesiDocDB);
    static QString ZAGOTOV_DLYA();
    QString FormatedMaterialQuantity(float val, QString& sUnit, bool bLenInMeters, bool bWieghtInKg) const;
    QString FormatedMaterialValue(float val) const;
    bool StandardProduct(const QString& sNaim, const QStringList& arrStd, QString& sStan) const;
    QString BaseOboz(const QString& sObozIsp, QString& sBase, QString& sIsp, QString& sDocCode) const;
    // Only the designation without its execution. "…001ПЭ3" keeps its code here; clsPelmar::BaseOboz splits it.
    QString BaseOboz(const QString& sObozIsp) const;
    // Sort rows iFirst..iLast of a column-major (column, row) table, or of a row-major (row, column)
    // one, by the texts in column iCol, or by their StringForNumericSort keys with bNumeric. Errors
    // are shown in a box and end that sort.
    void SortTwoDimArray(TextArray2D& arr, int iCol, int iFirst, int iLast, bool bNumeric) const;
    void SortTwoDimArrayRange(TextArray2D& arr, int iCol, int iFirst, int iLast, bool bNumeric) const;
    // Swap rows i and j of a column-major or of a row-major table; error 9 for a row outside it.
    void RearrangementArrayItems(TextArray2D& arrItems, int i, int j) const;
    void RearrangementRangeArrayItems(TextArray2D& arrItems, int i, int j) const;
    // The number just before the first unit of the unit table found in the text, a blank and that
    // unit ("4,7 кОм"); empty when there is none.
    QString ValueWithUnitE(const QString& sStr) const;
    // The natural-order key: numbers in fixed-width fields, electrical values in their base unit.
    // A number too long for its field shows one box per sort (see KeyBoxOnce) and gives the key
    // built so far.
    QString StringForNumericSort(const QString& sStr) const;
    // The first run of digits without leading zeros; the texts before and after it.
    QString ExtractNaturalNumber(const QString& sStr, QString& sPrefix, QString& sSuffix) const;
    // The first number with a decimal comma and no trailing fraction zeros; the unit after it and
    // the texts before and after it.
    QString ExtractRealNumber(const QString& sStr, QString& sUnit, QString& sPrefix, QString& sSuffix) const;
    // The first row 0.. of a column-major table whose text in column indFind equals strFind
    // ignoring letter case; -1 when there is none. Error 9 when that column lies outside the table.
    int FindTwoDimArray(const TextArray2D& arr2D, const QString& strFind, int indFind) const;
    // Blanks sRezult (its first 512 characters) and writes the texts over it from the start, up to
    // the first empty one, never making it longer; error 5 when a text would start past its end.
    void StrCon(QString& sRezult, const QString& str0, const QString& str1 = {}, const QString& str2 = {},
                const QString& str3 = {}, const QString& str4 = {}, const QString& str5 = {}, const QString& str6 = {},
                const QString& str7 = {}, const QString& str8 = {}, const QString& str9 = {}, const QString& str10 = {},
                const QString& str11 = {}, const QString& str12 = {}, const QString& str13 = {}) const;
    // The 25-character key of the standard a name cites and its number, or empty.
    QString StanForSort(const QString& sNaim, const QStringList& arrStd, QString& sStanWithNumb,
                        QString& sNameBeforeStan, QString& sStanNumb, QString& sStdWithoutYear,
                        QString& sStdFromNaim) const;
    // Error 5 when a number part is longer than its 20-character field.
    QString NaimWithoutStdForSort(const QString& sNaim, const QStringList& arrStd) const;
    // Without a document database link the name keeps its document part.
    QString NaimBeforeDocumForSort(const QString& sNaim) const;
    // Error 5 when a run of digits is longer than its 10-character field.
    QString StringWithNumericForSort(const QString& sStr) const;
    // The name from the cited abbreviation on ("ГОСТ 7798-70"); empty when the name cites none
    // followed by a blank.
    QString StdWithNumber(const QString& sNaim, const QStringList& arrStd) const;
    QString AbbrStdCountry(const QString& sNaim, const QStringList& arrStd, QString& sAbbrStdIndex) const;
    QString SingleString(const QString& sString, const QString& sWidthoutSign = {}) const;
    QString StringForCompare(const QString& sStr, bool bStrFromCAD) const;
    QString StringForCompare2(const QString& sStr, bool bWithoutSpaces) const;
    QString LettersRusToEng(const QString& sStr) const;
    bool QuantityIsEqual(const QString& sQty1, const QString& sQty2) const;
    // The quantity in the unit sUnitCompare; -1 when that unit is of another kind, 0 when the
    // text has no unit.
    float NumberWithUnitForCompare(const QString& sNumberWithUnit, QString& sUnit, const QString& sUnitCompare) const;
    QString NaimFrom_WD_Zagot(const QString& sNaim, QString& sAfterNaim) const;
    QString CommonPath(const QString& ffn1, const QString& ffn2, QString& sEndPath1, QString& sEndPath2,
                       bool bWithSpaces) const;
    int IzmFromFFN(const QString& obd, const QString& ffn, QString& sNaimenWithoutIzme) const;
    // The quantity in metres (square, cubic); the given text when it cannot be converted.
    QString DimentionInM(const QString& sQty) const;
    // The mass in kilograms; the given text when it cannot be converted.
    QString MassInKG(const QString& sQty) const;
    // The mass with a unit chosen by its magnitude; empty for 0.
    QString MassWithUnit(double dMassKG, bool bInToKG, bool bInToG, bool bWithoutKg, QString& sMassUnit,
                         int& nNumberDecimalPlaces, bool bWithoutUnitMG) const;
    bool DirectoryExists(const QString& fdn, QString& dn) const;
    QString UnitFromBeginString(const QString& sStr) const;
    QString UnitFromEndString(const QString& sStr, bool& bMass, bool& bLenght, bool& bArea, bool& bVolume) const;
    // 0 for a text that is not a 32-bit whole number (halves round to even).
    int StrToLong(const QString& str) const;
    bool FileExists(const QString& ffn, QString& fn, QString& ffnFound) const;
    // Sort positions iFirst..iLast; error 6 for a position beyond a sheet's rows, error 9 outside the list.
    void SortString(QStringList& arr, int iFirst, int iLast) const;
    void SortNumber(QList<short>& arr, int iFirst, int iLast) const;

    // While one lives, StringForNumericSort shows its box for a too-long number only once: a sort
    // builds many keys and would otherwise show the same box for each.
    class KeyBoxOnce {
    public:
        explicit KeyBoxOnce(const clsFunc& func);
        ~KeyBoxOnce();
        KeyBoxOnce(const KeyBoxOnce&) = delete;
        KeyBoxOnce& operator=(const KeyBoxOnce&) = delete;

    private:
        const clsFunc& func_;
        bool outer_;
    };

private:
    QString StdPattern(const QString& sAbbr) const;
    QString StrFromCAD(const QString& sStr) const;
    float MassForCompare(float val, const QString& sUnit, const QString& sUnitCompare) const;
    float LenghtForCompare(float val, const QString& sUnit, const QString& sUnitCompare) const;
    float AreaForCompare(float val, const QString& sUnit, const QString& sUnitCompare) const;
    float VolumeForCompare(float val, const QString& sUnit, const QString& sUnitCompare) const;

    QString sBuffer_;      // work buffer: 512 blanks
    QStringList arrUnits_; // unit table of ValueWithUnitE
    DocumFromNaimLink desiDocDB_;
    mutable int keyBoxScopes_ = 0;
    mutable bool keyBoxShown_ = false;
};

namespace Start {
// The utility library every part of the program calls; the start-up sequence makes it anew.
inline clsFunc oFunc;
} // namespace Start
