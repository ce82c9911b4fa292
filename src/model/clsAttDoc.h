#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

// The document attribute set: everything about one document that does not come from its content
// rows (title block, side strip, change record, signatures, customer block, title page and
// approval blocks). Every field is a text with companions named after it: the loaded copy
// (suffix First), the changed flag (Modified), the reference (Ref) that the sheet frames print in
// place of the value, and a code read A_<code>. The writer and the document database reach the
// members by their names at run time (memberGet / memberLet / memberCall), so those names are an
// interface and are spelled exactly as the rest of the system uses them.
class clsAttDoc {
public:
    // The fields, in member order. A field's companions come from its entry in one descriptor
    // table; the operations below apply the companion rule to any field. aNaim, aTdoc, aMate and
    // aFirm are each followed by their three lines.
    // clang-format off
    enum Field {
        TitYes, TitDepa, TitCode, TitMark, TitYear,
        Stamp0, Stamp1, Stamp2, Stamp3, Stamp4, Stamp5,
        Post0, Post1, Post2, Post3, Post4, Post5,
        Postf0, Postf1, Postf2, Postf3, Postf4, Postf5,
        Postd0, Postd1, Postd2, Postd3, Postd4, Postd5,
        aFile, aShee, aPerv, aProj, aSpra,
        aIzme, aIzmk, aIzml, aNdoc, aIzmd,
        aJob1, aJob2, aJob3, aJob4, aJob5, aJob6, aJob7, aJob8, aJob9,
        aDesi, aChec, aTcon, aAddb, aAddf, aNcon, aAppr, aFam7, aFam8, aFam9,
        aDesd, aChed, aTcod, aAddd, aNcod, aAppd, aDat7, aDat8, aDat9,
        aAtop, aAlit, aAdoc, aIcus,
        aOboz, ObozLU,
        aNaim, aNaim1, aNaim2, aNaim3,
        aTdoc, aTdoc1, aTdoc2, aTdoc3,
        aMate, aMate1, aMate2, aMate3, aMateMCAD, aHatchStyleKO, aMateDBSW, aDensMCAD,
        aLite, aLit1, aLit2, aLit3,
        aMass, aScal, aPage, aPags,
        aFirm, aFirm1, aFirm2, aFirm3,
        aFrmt, aForm,
        aInpo, aInpd, aInvz, aIndu, aIndd,
        aFileNameCAD,
        FieldCount
    };
    // clang-format on

    // Which companions a field has.
    enum class Companions {
        Full,      // loaded copy, changed flag, reference
        NoRef,     // loaded copy, changed flag
        FirstOnly, // loaded copy
        ValueOnly, // none
    };

    struct FieldInfo {
        const char* name;
        Companions companions;
    };

    // One code read: A_<code>, and the field the code belongs to (FieldCount for the codes that
    // name no field).
    struct CodeRead {
        const char* code;
        Field field;
    };

    // Plain texts, read and written as they are.
    QString WhereUsed;
    QString CodeDoc;
    QString LiteProj;
    QString TrueMass;
    QString TrueScal;
    QString AlitProj;
    // Rows 1 to 4 of the title page of the working-modes card set (row 5 is TitYear).
    QString TitAppr;
    QString TitAgre;
    QString TitHead;
    QString TitReli;
    // Storage of the approval dates Postd0 to Postd5: value, loaded copy and reference.
    QString mPostd0, mPostd0First, mPostd0Ref;
    QString mPostd1, mPostd1First, mPostd1Ref;
    QString mPostd2, mPostd2First, mPostd2Ref;
    QString mPostd3, mPostd3First, mPostd3Ref;
    QString mPostd4, mPostd4First, mPostd4Ref;
    QString mPostd5, mPostd5First, mPostd5Ref;

    // A new set is cleared: every text empty except aPage and aPageFirst, which hold "1".
    clsAttDoc();

    // VB's "Object doesn't support this property or method": a member the set does not have.
    static constexpr long errNoSuchMember = 438;

    static const FieldInfo& info(Field field);
    // Which companions the field has: a loaded copy, a changed flag, a reference.
    static bool hasFirst(Field field);
    static bool hasFlag(Field field);
    static bool hasRef(Field field);
    // The 64 code reads in member order.
    static const std::array<CodeRead, 64>& codeReads();

    // The companion rule. Asking for a companion that the field lacks, or writing a read-only
    // one, throws vb::Error 438.
    QString get(Field field) const;
    void let(Field field, const QString& text);
    QString getFirst(Field field) const;
    void letFirst(Field field, const QString& text);
    bool modified(Field field) const;
    QString getRef(Field field) const;
    void letRef(Field field, const QString& text);

    // Array views over the approval blocks: six texts with the indexes 0 to 5. A write of a value
    // that holds no list of texts throws vb::Error 13, of fewer than six texts vb::Error 9.
    QVariant Stamp() const;
    void letStamp(const QVariant& value);
    QVariant Post() const;
    void letPost(const QVariant& value);
    QVariant Postf() const;
    void letPostf(const QVariant& value);
    QVariant Postd() const;
    void letPostd(const QVariant& value);

    // Read-only members computed from the fields.
    QString ObozIzmeNaim() const;
    // The letters as the title block shows them: the three cells joined by commas without trailing
    // empty ones; a first cell holding "См." alone.
    QString LettersShown() const;
    QString aNaimMultiLine() const;
    QString aNaimSingleLine() const;
    QString aNaimForDB() const;
    QString NaimCrLf() const;
    QString aTdocDB() const;
    QString TdocCrLf() const;
    QString aMateForDB() const;
    QString MateCrLf() const;
    QString aFirmForDB() const;
    QString FirmCrLf() const;
    static QString LiteLast(const QString& sLiteString);

    void Clear();
    // Every CR and LF made a blank, runs of blanks collapsed, trimmed.
    static QString SingleLine(const QString& sMultiLine);
    // Runs of blanks collapsed to one, blanks beside a CR LF removed, the ends trimmed.
    static void OneSpace(QString& text);

    // Access by member name. Unknown names, and writes of read-only members, throw vb::Error 438.
    // Texts come back as QString, changed flags as bool, array views as QStringList; a value given
    // to a text member becomes its text as VB's CStr makes it (numbers with the decimal comma).
    QVariant memberGet(const QString& name) const;
    void memberLet(const QString& name, const QVariant& value);
    // The methods without arguments reachable by name ("Clear").
    void memberCall(const QString& name);

private:
    template <class Text>
    struct TextsOf {
        Text* value;
        Text* first;
        Text* ref;
    };
    struct Stored {
        QString value, first, ref;
    };

    // Where a field keeps its value, loaded copy and reference.
    TextsOf<QString> texts(Field field);
    TextsOf<const QString> texts(Field field) const;
    void require(Field field, bool present, const char* companion) const;

    // Processed value writes and computed reads, one per field that departs from the rule.
    static QString projectCut(const QString& text);
    void letLines3(Field field, const QString& text);
    QString mateRead() const;
    QString mateFirstRead() const;
    QString firmRead() const;
    QString mateMcadRead() const;
    QString densMcadRead() const;
    static QString literal(const QString& cell1, const QString& cell2, const QString& cell3);
    static bool beginsWithZagot(const QString& text);

    QVariant arrayView(Field first) const;
    void letArrayView(Field first, const QVariant& value);

    static QString JoinWithSpaces(const QString& text1, const QString& text2, const QString& text3);
    static void SplitLines3(QString& text, QString& line1, QString& line2, QString& line3);
    static QString JoinLines3(const QString& line1, const QString& line2, const QString& line3);
    static QString CrLfPositions(const QString& text);

    std::array<Stored, FieldCount> store_;
};

namespace Start {
// The set of the document being generated and the set of the working-modes card set; the start-up
// sequence makes both anew on every run.
inline clsAttDoc oAttDoc;
inline clsAttDoc oAttDocKrr;
} // namespace Start
