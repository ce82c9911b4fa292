#pragma once
// One component, or one functional group, of the loaded design: identity and position, the
// attribute texts per product variant with their loaded copies, the working-modes card values per
// variant, and the answers to which documents, sections and names the component goes under.
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <span>
#include <utility>
#include <vector>

// Card property values indexed 1 to 31 (slot 0 is unused), as the card set numbers them.
using CardProps = std::array<QString, 32>;
using CardFlags = std::array<bool, 32>;

class clsComponentSCH;
struct ValueNotation;
// A design's components in its order. A component names its functional groups by their positions
// here, so every rule that follows the groups is given the list; a view, so that the loaded list
// and a snapshot's are read where they are, never copied.
using DesignComponents = std::span<const std::shared_ptr<clsComponentSCH>>;

class clsComponentSCH {
public:
    clsComponentSCH();

    // Data fields, set by the readers and the editor.
    int mCompID = 0;
    int Index = 0;
    QString CompIndexes;
    bool IsAsse = false;
    bool IsPart = false;
    QString RefDes; // a trailing "*" marks a value chosen at adjustment
    QString RefDesForSort;
    QString StringCompoundRefDes; // the designator through its groups, group first
    QString StringRefDes;
    int SheetIndex = 0;
    QString SheetsIndexes;
    QString SheetsNumbers;
    QString SheetsFileNames;
    int ParentIndex = -1;
    QString FuncGroupsIndexes;
    QString Zones;
    bool ConstantData = false;
    bool VariableData = false;
    bool ThisFuncGroup = false;
    // The title was made from the designator's letter code, not loaded: a proposal that is no
    // change to write back until the user edits or confirms it.
    bool TitleMade = false;

    // The designator through its groups, component first. Outside any group both forms are the
    // designator: only a differing form is held, beside the group's parent.
    const QString& StringCompoundRefDes2() const;
    void StringCompoundRefDes2(const QString& text);
    // The number of the functional group the component stands in, or of the group it is; empty
    // outside any group.
    const QString& FuncGroupNumber() const { return grouped().funcGroupNumber; }
    void FuncGroupNumber(const QString& text);
    // The designator of the enclosing functional group; empty outside any group.
    const QString& ParentRefDes() const { return grouped().parentRefDes; }
    void ParentRefDes(const QString& text);
    // Its sort key, made when asked.
    QString ParentRefDesForSort() const;

    // Functional-group texts.
    void FGTitle(const QString& newFGTitle) { setRare(&Rare::fgTitle, newFGTitle); }
    const QString& FGTitle() const { return rare().fgTitle; }
    void FGAddit(const QString& newFGAddit) { setRare(&Rare::fgAddit, newFGAddit); }
    const QString& FGAddit() const { return rare().fgAddit; }
    void FGDocum(const QString& newFGDocum) { setRare(&Rare::fgDocum, newFGDocum); }
    const QString& FGDocum() const { return rare().fgDocum; }
    QString FGTitleAdditDocum() const;

    // Membership in the documents of a variant (the variants of arrVarNums, every variant for a
    // component without variants of its own) and a title there. For a component of the constant
    // data `sVN` becomes the number its texts are read through: its first variant, or none.
    bool CompToPE(DesignComponents design, QString& sVN) const;
    bool CompToSP(DesignComponents design, QString& sVN) const;
    bool CompToVP(DesignComponents design, QString& sVN) const;

    bool SheetIndexIsExist(int nSheetIndex) const;
    // True when FuncGroupsIndexes is a single number other than -1 and SheetsFileNames is set.
    bool IsFuncGroup() const;
    // "ID" and the number, once CompID is set; empty before.
    QString ItemKey() const;

    // Placeholder captions of a value that differs between variants.
    static const QString CONST_NAZVANIE, CONST_PODTIP, CONST_NOMINAL, CONST_DOB_INF, CONST_DOKUMENT, CONST_PRIMECHANIE;

    // Card properties: row 0 holds the values common to all variants, row r the values of
    // variant r - 1 ("00" is row 1). Growing the tables to a row below 0 or beyond 1000 raises
    // error 9.
    void ReDimPreserveCardProps(int iVN);
    CardProps GetArrayAttrInSch(CardFlags& bArrInSchIsChanged, bool& bIfOnlyChanged) const;
    CardProps GetArrayAttrPins(CardFlags& bArrPinsIsChanged, bool& bIfOnlyChanged) const;
    // A variant number that does not read as a whole number raises vb::Error.
    void SetArrayAttrInSch(const CardProps& arrAttrInSch);
    void SetArrayAttrPins(const CardProps& arrAttrPins);
    CardProps GetSchPropsByIndexVN(int iVN, CardFlags& bArrPropIsChanged) const;
    CardProps GetPinPropsByIndexVN(int iVN, CardFlags& bArrPropIsChanged) const;
    void SetSchPropsByIndexVN(const CardProps& arrSchProps, int iVN);
    void SetPinPropsByIndexVN(const CardProps& arrPinProps, int iVN);
    // The current values become the loaded ones, once the design holds them (written back).
    void CardPropsWritten();

    QString NaimForSortByVarNumb(const QString& sVN, const ValueNotation& notation) const;

    // A fixed property set beside the per-variant tables; each write appends the set's values
    // without blanks to its signature.
    QString GetStrPropsByIndexVN(int iVN) const;
    const QString& StringProps() const { return rare().stringProps; }
    void SchProps(const CardProps& newSchProps);
    const CardProps& SchProps() const;
    void PinProps(const CardProps& newPinProps);
    const CardProps& PinProps() const;
    bool IncludeByTitle() const;
    // The specification section of variant `sVN`, by the organisation's codes `firmCodes`.
    int SectSP(const QString& sVN, const QStringList& firmCodes) const;

    void CompID(int newCompID);
    int CompID() const { return mCompID; }
    void Char(const QString& newChar) { mChar = newChar; }
    const QString& Char() const { return mChar; }

    // Attribute texts: a write replaces the whole text, all variants at once.
    void aProdVars(const QString& newProdVars) { setRare(&Rare::prodVars, newProdVars); }
    const QString& aProdVars() const { return rare().prodVars; }
    void aTitle(const QString& newTitle) { setCurrent(mTitle, newTitle); }
    const QString& aTitle() const { return mTitle; }
    void aType(const QString& newType) { mType = newType; }
    const QString& aType() const { return mType; }
    void aType1(const QString& newType1) { setCurrent(mType1, newType1); }
    const QString& aType1() const { return mType1; }
    void aSType(const QString& NewSType) { setCurrent(mSType, NewSType); }
    const QString& aSType() const { return mSType; }
    void aValue(const QString& NewValue) { setCurrent(mValue, NewValue); }
    QString aValue() const; // trimmed of blanks
    void aToler(const QString& NewToler) { setRare(&Rare::toler, NewToler); }
    const QString& aToler() const { return rare().toler; }
    void aAddit(const QString& newAddit) { setCurrent(mAddit, newAddit); }
    const QString& aAddit() const { return mAddit; }
    void aDocum(const QString& newDocum); // "ТУ" is set apart from the text it sticks to
    const QString& aDocum() const { return mDocum; }
    void aNote(const QString& newNote) { setCurrent(mNote, newNote); }
    const QString& aNote() const { return mNote; }
    void aSupp(const QString& newSupp) { setRare(&Rare::supp, newSupp); }
    const QString& aSupp() const { return rare().supp; }
    void aCode(const QString& newCode) { setRare(&Rare::code, newCode); }
    const QString& aCode() const { return rare().code; }
    // Of a name the load made: the design's field that gave the printed type (empty: none gave
    // one), and a distributor's order code ("LCSC: C14663"), which the window shows beside it.
    void TypeMadeFrom(const QString& field) { setRare(&Rare::typeMadeFrom, field); }
    const QString& TypeMadeFrom() const { return rare().typeMadeFrom; }
    void OrderCode(const QString& code) { setRare(&Rare::orderCode, code); }
    const QString& OrderCode() const { return rare().orderCode; }

    // A text as the design holds it, read by the load: the loaded copy and the current text at once.
    // Where the record shows another text than the design holds, `current` is that text.
    void aTitleLoaded(const QString& text, const QString& current) {
        mTitle = current;
        setLoaded(&Loaded::title, mTitle, text);
    }
    void aTitleLoaded(const QString& text) { setLoadedAndCurrent(&Loaded::title, mTitle, text); }
    void aType1Loaded(const QString& text) { setLoadedAndCurrent(&Loaded::type1, mType1, text); }
    void aSTypeLoaded(const QString& text) { setLoadedAndCurrent(&Loaded::stype, mSType, text); }
    void aValueLoaded(const QString& text) { setLoadedAndCurrent(&Loaded::value, mValue, text); }
    void aAdditLoaded(const QString& text) { setLoadedAndCurrent(&Loaded::addit, mAddit, text); }
    void aDocumLoaded(const QString& text, const QString& current) {
        mDocum = tuApart(current);
        setLoaded(&Loaded::docum, mDocum, text);
    }
    void aDocumLoaded(const QString& text);
    void aNoteLoaded(const QString& text) { setLoadedAndCurrent(&Loaded::note, mNote, text); }

    // The texts as the design holds them: set by the load, and again by a write-back. The
    // changed-tests compare against them. Until a text is edited its loaded copy is the text itself.
    const QString& LoadTitle() const { return loaded(&Loaded::title, mTitle); }
    const QString& LoadType1() const { return loaded(&Loaded::type1, mType1); }
    const QString& LoadSType() const { return loaded(&Loaded::stype, mSType); }
    const QString& LoadValue() const { return loaded(&Loaded::value, mValue); }
    const QString& LoadAddit() const { return loaded(&Loaded::addit, mAddit); }
    const QString& LoadDocum() const { return loaded(&Loaded::docum, mDocum); }
    const QString& LoadNote() const { return loaded(&Loaded::note, mNote); }
    // The current texts become the loaded ones, once the design holds them (written back); a made
    // title the user left unconfirmed was not written.
    void TextsWritten();

    // Loaded copies set alone, and read under another name.
    void aTitleFile(const QString& newTitleFile) { setLoaded(&Loaded::title, mTitle, newTitleFile); }
    const QString& aTitleFile() const { return LoadTitle(); }
    void aType1File(const QString& newType1File) { setLoaded(&Loaded::type1, mType1, newType1File); }
    void aSTypeFile(const QString& newSTypeFile) { setLoaded(&Loaded::stype, mSType, newSTypeFile); }
    const QString& aSTypeFile() const { return LoadSType(); }
    void aValueFile(const QString& newValueFile) { setLoaded(&Loaded::value, mValue, newValueFile); }
    QString aValueFile() const; // trimmed of blanks
    void aTolerFile(const QString& newTolerFile) { LoadToler(newTolerFile); }
    QString aTolerFile() const; // trimmed of blanks
    void aAdditFile(const QString& newAdditFile) { setLoaded(&Loaded::addit, mAddit, newAdditFile); }
    const QString& aAdditFile() const { return LoadAddit(); }
    void aDocumFile(const QString& newDocumFile) { setLoaded(&Loaded::docum, mDocum, newDocumFile); }
    const QString& aDocumFile() const { return LoadDocum(); }
    void aNoteFile(const QString& newNoteFile) { setLoaded(&Loaded::note, mNote, newNoteFile); }
    const QString& aNoteFile() const { return LoadNote(); }
    void aSuppFile(const QString& newSuppFile) { LoadSupp(newSuppFile); }
    const QString& aSuppFile() const { return LoadSupp(); }
    void aCodeFile(const QString& newCodeFile) { LoadCode(newCodeFile); }
    const QString& aCodeFile() const { return LoadCode(); }
    void aProdVarsFile(const QString& newProdVarsFile) { LoadProdVars(newProdVarsFile); }

    // The loaded copies of the texts few components carry live with those texts, out of line: the
    // record then takes an allocation of the allocator's small sizes, which a large design's load
    // makes ten thousand times.
    const QString& LoadToler() const { return rare().loadToler; }
    void LoadToler(const QString& text) { setRare(&Rare::loadToler, text); }
    const QString& LoadSupp() const { return rare().loadSupp; }
    void LoadSupp(const QString& text) { setRare(&Rare::loadSupp, text); }
    const QString& LoadCode() const { return rare().loadCode; }
    void LoadCode(const QString& text) { setRare(&Rare::loadCode, text); }
    const QString& LoadProdVars() const { return rare().loadProdVars; }
    void LoadProdVars(const QString& text) { setRare(&Rare::loadProdVars, text); }

    // Changed-tests against the loaded copies.
    bool AttribsIsChanged() const;
    bool TitleIsChanged() const { return !TitleMade && mTitle != LoadTitle(); }
    bool Type1IsChanged() const { return mType1 != LoadType1(); }
    bool STypeIsChanged() const { return mSType != LoadSType(); }
    bool ValueIsChanged() const { return mValue != LoadValue(); } // compares the untrimmed text
    bool TolerIsChanged() const { return rare().toler != LoadToler(); }
    bool AdditIsChanged() const { return mAddit != LoadAddit(); }
    bool DocumIsChanged() const; // blanks do not count
    bool NoteIsChanged() const { return mNote != LoadNote(); }
    bool SuppIsChanged() const { return rare().supp != LoadSupp(); }
    bool CodeIsChanged() const { return rare().code != LoadCode(); }
    bool ProdVarsIsChanged() const { return rare().prodVars != LoadProdVars(); }

    // The type as a name prints it in variant `sVN`: empty where a made title's type only repeats
    // the value.
    QString PrintedType1(const QString& sVN) const;
    // The full name over all variants.
    QString PartNumber(const ValueNotation& notation) const;
    // True when the component is fitted in variant `sVN` by a variant of its own (arrVarNums).
    bool ComponentChecked(DesignComponents design, const QString& sVN) const;

    // The texts of one variant; the base texts for an empty number.
    QString TitleVarNum(const QString& sVN) const;
    QString STypeVarNum(const QString& sVN) const;
    QString ValueVarNum(const QString& sVN) const;
    QString TolerVarNum(const QString& sVN) const;
    QString AdditVarNum(const QString& sVN) const;
    QString DocumVarNum(const QString& sVN) const;
    // `bWithAdjKoli` False cuts the "=count" of the adjustment values.
    QString NoteVarNum(const QString& sVN, bool bWithAdjKoli) const;
    QString SuppVarNum(const QString& sVN) const;
    QString CodeVarNum(const QString& sVN) const;

    // The sort key of a value text; empty when no unit is recognised.
    static QString ValueTolerSort(const QString& sVal);
    // Entry 0 empty, then the alternative values of a component whose value is chosen at adjustment.
    QStringList ForAdjustment(const QString& sVN) const;

    // Per-variant writers: store and return the new text.
    QString TitleNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar);
    QString STypeNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar);
    QString ValueNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar);
    QString TolerNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar);
    QString AdditNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar);
    QString DocumNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar);
    QString NoteNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar);
    QString SuppNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar);
    QString CodeNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar);

    // Editor-box texts: "<>" where the variants differ and no variant is given.
    QString TitleForTextBox(const QString& sVN) const;
    QString STypeForTextBox(const QString& sVN) const;
    QString ValueForTextBox(const QString& sVN) const;
    QString AdditForTextBox(const QString& sVN) const;
    QString DocumForTextBox(const QString& sVN) const;
    QString NoteForTextBox(const QString& sVN, bool bWithAdjKoli) const;
    QString SuppForTextBox(const QString& sVN) const;
    QString CodeForTextBox(const QString& sVN) const;

    // The full name of the variant, and the same without the document.
    QString NaimForListView(const QString& sVN, QString& sNaimWithoutDocum, const ValueNotation& notation) const;
    QString NaimForListView(const QString& sVN, const ValueNotation& notation) const;

    // Component-list texts: "<caption>" where the variants differ and no variant is given.
    QString NoteForListView(const QString& sVN) const;
    QString SuppForListView(const QString& sVN) const;
    QString CodeForListView(const QString& sVN) const;
    // The variants the component is fitted in, sorted: its own (OwnVarNums) where the functional
    // groups that hold it are fitted, else those of the groups. One empty entry when there are
    // none: the component is in every variant.
    QStringList arrVarNums(DesignComponents design) const;
    // The variants the component's own texts fit it in: those of the Note's segments, else those of
    // a Title that has no text outside its segments.
    QStringList OwnVarNums() const;
    // True when the Note has no variant segment, so that the Title's segments place the component.
    bool PlacedByTitle() const;
    // Whether the Note, the Title or a group holding the component can name a variant at all; most
    // components name none and are in every variant without the full rule.
    bool MayNameVariants(DesignComponents design) const;
    QString StrVarNums(DesignComponents design) const;
    QString TextByVarNum(const QString& sAttr, const QString& sVN) const;
    // Every text but the title falls back to its base text, its variant segments dropped.
    void dropVariantSegments();

    // The specification section ("2", "3" or "5") of a designation: an organisation designation is
    // an assembly's or a part's under one of `firmCodes` only.
    static QString SectByOboz(const QString& sOboz, const QStringList& firmCodes);

private:
    // Card values are kept sparse: most components carry few of the 62 properties, and a
    // design holds thousands of records.
    struct CardValue {
        int row;
        int prop;
        QString current;
        QString loaded;
    };
    struct CardTable {
        std::vector<CardValue> values; // ordered by property, then row
    };
    // What few components carry: the texts of functional groups, tolerances, suppliers, product
    // codes and variants, and the card values. Held out of line, so that a record without them
    // stays small; made on the first write of something that is not empty.
    struct Rare {
        QString fgTitle, fgAddit, fgDocum;
        QString toler, supp, code, prodVars;
        QString loadToler, loadSupp, loadCode, loadProdVars;
        QString typeMadeFrom, orderCode;
        CardTable sch;
        CardTable pins;
        int cardRows = 1;
        QStringList signatures{QString()};
        // Set by few callers and never changed in place: shared by copies of the record.
        std::shared_ptr<const CardProps> fixedSch;
        std::shared_ptr<const CardProps> fixedPins;
        QString stringProps;
    };
    // The texts of a component within a functional group, held out of line for the same reason.
    struct Grouped {
        QString funcGroupNumber;
        QString parentRefDes;
        QString compoundRefDes2; // empty where it equals StringCompoundRefDes
    };
    // The loaded copies of the texts, held only while one differs from its current text: after a
    // load they are the texts themselves, and a record is read far more often than edited.
    struct Loaded {
        QString title, type1, stype, value, addit, docum, note;
    };
    // A part held out of line: a copy of the record holds a copy of its part.
    template <class Part>
    class OutOfLine {
    public:
        OutOfLine() = default;
        OutOfLine(const OutOfLine& other) : p_(other.p_ ? std::make_unique<Part>(*other.p_) : nullptr) {}
        OutOfLine(OutOfLine&&) noexcept = default;
        OutOfLine& operator=(const OutOfLine& other) {
            if (this != &other) p_ = other.p_ ? std::make_unique<Part>(*other.p_) : nullptr;
            return *this;
        }
        OutOfLine& operator=(OutOfLine&&) noexcept = default;
        ~OutOfLine() = default;
        const Part* get() const { return p_.get(); }
        Part& made() {
            if (!p_) p_ = std::make_unique<Part>();
            return *p_;
        }
        void drop() { p_.reset(); }

    private:
        std::unique_ptr<Part> p_;
    };
    // The part, or an empty one for a record that holds none.
    const Rare& rare() const;
    Rare& rareForWrite() { return mRare.made(); }
    // An empty text written to a record without the part leaves it without one.
    void setRare(QString Rare::*field, const QString& text);
    const Grouped& grouped() const;
    void setGrouped(QString Grouped::*field, const QString& text);
    const QString& loaded(QString Loaded::*field, const QString& current) const {
        const Loaded* part = mLoaded.get();
        return part ? part->*field : current;
    }
    // The part, made from the current texts when the record holds none.
    Loaded& loadedForWrite();
    // A write of a current text that would part it from its loaded copy keeps the loaded copies first.
    void setCurrent(QString& current, const QString& text) {
        if (!mLoaded.get() && current != text) loadedForWrite();
        current = text;
    }
    void setLoaded(QString Loaded::*field, const QString& current, const QString& text) {
        if (mLoaded.get() || text != current) loadedForWrite().*field = text;
    }
    // One text, loaded and current: nothing to compare.
    void setLoadedAndCurrent(QString Loaded::*field, QString& current, const QString& text) {
        current = text;
        if (mLoaded.get()) mLoaded.made().*field = text;
    }
    // SetVarSegment on a current text, through setCurrent.
    QString setVarSegment(QString& current, const QString& sNewText, const QString& sVN, bool bAddInToVar);
    // "ТУ" set apart from the text it sticks to.
    static QString tuApart(const QString& docum);

    // The text with every blank removed; the record compares documents, notes and card values so.
    static QString withoutBlanks(const QString& s);
    // The designator ends in the "*" of a value chosen at adjustment, after at least one character.
    bool adjustable() const { return RefDes.size() >= 2 && RefDes.endsWith(u'*'); }
    bool CompInVariant(DesignComponents design, QString& sVN) const;
    QStringList GroupVarNums(DesignComponents design, int depth) const;
    // arrVarNums within a chain of groups `depth` deep.
    QStringList VarNumsAt(DesignComponents design, int depth) const;
    // Whether every functional group holding the component is fitted in the variant.
    bool GroupsFitIn(DesignComponents design, const QString& sVN) const;
    bool NoteAllowsSP(const QString& sVN) const;
    bool NoteAndSTypeAllowVP(const QString& sVN) const;
    QString NaimText(const QString& sVN, QString& sNaimWithoutDocum, const ValueNotation& notation) const;
    // The name without and with its document, blanks not yet collapsed.
    std::pair<QString, QString> NaimParts(const QString& sVN, const ValueNotation& notation) const;
    QString CutAdjustmentValues(const QString& sNote) const;
    void loadCardTexts(CardTable Rare::*table, const CardProps& texts);
    void rebuildSignature(int row);
    CardProps propsOfRow(const CardTable& table, int iVN, CardFlags& changed) const;
    void setPropsOfRow(CardTable& table, const CardProps& props, int iVN);
    CardProps rebuiltTexts(const CardTable& table, CardFlags& changed, bool& bIfOnlyChanged) const;
    void appendFixedSignature();

    bool mKeyed = false; // CompID was set: the record has an ItemKey
    QString mChar;
    QString mTitle, mType, mType1, mSType, mValue, mAddit, mDocum, mNote;
    OutOfLine<Rare> mRare;
    OutOfLine<Grouped> mGrouped;
    OutOfLine<Loaded> mLoaded;
};

namespace Common {

// The components of the loaded design. A slot may hold no record (slot 0 after an Excel-list
// load); every walker skips such a slot. Copies share the records.
inline std::vector<std::shared_ptr<clsComponentSCH>> arrComponents;

} // namespace Common
