#pragma once
// The reference-designator rules: validity, letter code and numbers, sort keys and sorting, the
// expansion of ranges ("R1...R3", "R1-R3") into single designators and the grouping of single
// designators into ranges with the caller's range mark, and the trailing asterisks that mark a
// value chosen at adjustment. Keeps no state.
#include <QString>
#include <QStringList>

class clsRefDes {
public:
    // Kept for the callers that hand a designator over; no rule reads it.
    void RefDes(const QString& newRefDes) { mRefDes = newRefDes; }
    // Zero to four digits, one or two capital Latin letters, one to four digits; trailing "*"
    // ignored.
    bool IsRefDes(QStringView sRefDes) const;
    bool IsRefDes(const QString& sRefDes) const { return IsRefDes(QStringView(sRefDes)); }
    // The parts of a designator of the plain form digits, Latin letters, digits (the first run may
    // be empty), as views into it; false for any other text. For such a text the parts are
    // NumLeft, Char and NumRight, found without building a text.
    static bool SplitPlain(QStringView sRefDes, QStringView& sLeft, QStringView& sChar, QStringView& sRight);
    // Per "-"-separated part: letter code, left and right number padded to five digits; "00000"
    // in front of a designator without "-".
    QString RefDesForSort(const QString& sRefDes) const;
    // The same key appended to `key`: a key that follows a prefix is made with no text of its own.
    void AppendRefDesForSort(QString& key, const QString& sRefDes) const;
    // The first run of Latin letters when a digit follows it; "No" for a number; else the text.
    QString Char(const QString& sRefDes) const;
    // Char's letters as a view into the designator; empty where Char gives "No" or the text.
    static QStringView Letters(QStringView sRefDes);
    // Type: everything before the trailing digits; number: those digits ("0" when there are none).
    void RefDesTypeNumber(const QString& sRefDes, QString& sRefDesType, QString& sRefDesNumber) const;
    // The digits just before the first Latin letter of a text that begins with a digit.
    QString NumLeft(const QString& sRefDes) const;
    // The digits after the last Latin letter (then `sRefDesLeft` is the text up to that letter),
    // or the whole text of one to three digits.
    QString NumRight(const QString& sRefDes, QString& sRefDesLeft) const;
    QString NumRight(const QString& sRefDes) const;
    // Sorts and groups a list into ranges; items holding `sQualSymbComp` stay alone, and a
    // designator listed twice is listed twice (the list keeps its count of items). On an error
    // shows the error box and returns the list unchanged.
    QString SingleToGroup(const QString& sStringRefDes, const QString& sRefDesDelim,
                          const QString& sQualSymbComp) const;
    // Expands the ranges, items joined by ","; a range without numbers, of more than ten thousand
    // designators or beyond a hundred thousand in the whole list is reported in one error box and
    // left out, the rest of the list kept. A compound designator (A1-R5) stays whole.
    QString GroupToSingle(const QString& sStringRefDes) const;
    QString WithoutAsterics(const QString& sRefDes, QString& sAsterics) const;
    QString WithoutAsterics(const QString& sRefDes) const;
    // The trailing run of "*".
    QString RefDesAsterics(const QString& sRefDes) const;
    // Sorts positions l..h by the natural-order keys of the utility library; error 9 when the
    // range leaves the list.
    void SortByRefDes(QStringList& arrRefDes, int l, int h) const;
    // Cuts a list into rows of one or two items (grouped with "-"); every row but the last ends
    // with ",". The third text is not used.
    QStringList RefDesByRows(const QString& sStrRefDes, bool bSpaceAfterComma, const QString& sUnused = {}) const;
    // Whether the text up to the first separator or range mark is a designator.
    bool StartsWithRefDes(const QString& strRefDes) const;

private:
    void AppendPartForSort(QString& key, const QString& sPart) const;
    // The items of a list with its ranges expanded, handed to `add` in their order: an item as it
    // stands as add(item, -1), a designator of a range as add(letters, number). The bad runs are
    // reported and left out.
    template <class Add>
    void expandItems(const QString& sStringRefDes, Add add) const;

    QString mRefDes;
};

namespace Start {
// The designator rules every part of the program goes through; the start-up sequence makes it.
inline clsRefDes oRefDes;
} // namespace Start
