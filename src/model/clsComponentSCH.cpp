#include "model/clsComponentSCH.h"

#include "model/clsRefDes.h"

#include "platform/vb/VbString.h"

#include <charconv>

const QString clsComponentSCH::CONST_NAZVANIE = QStringLiteral("НАЗВАНИЕ");
// The "O" in second place is a Latin capital, as stored designs have it.
const QString clsComponentSCH::CONST_PODTIP = QStringLiteral("П") + QChar(u'O') + QStringLiteral("ДТИП");
const QString clsComponentSCH::CONST_NOMINAL = QStringLiteral("НОМИНАЛ");
const QString clsComponentSCH::CONST_DOB_INF = QStringLiteral("ДОБ. ИНФ.");
const QString clsComponentSCH::CONST_DOKUMENT = QStringLiteral("ДОКУМЕНТ");
const QString clsComponentSCH::CONST_PRIMECHANIE = QStringLiteral("ПРИМЕЧАНИЕ");

clsComponentSCH::clsComponentSCH() = default;

const clsComponentSCH::Rare& clsComponentSCH::rare() const {
    static const Rare none;
    const Rare* part = mRare.get();
    return part ? *part : none;
}

void clsComponentSCH::setRare(QString Rare::*field, const QString& text) {
    if (!text.isEmpty() || mRare.get()) rareForWrite().*field = text;
}

const clsComponentSCH::Grouped& clsComponentSCH::grouped() const {
    static const Grouped none;
    const Grouped* part = mGrouped.get();
    return part ? *part : none;
}

void clsComponentSCH::setGrouped(QString Grouped::*field, const QString& text) {
    if (!text.isEmpty() || mGrouped.get()) mGrouped.made().*field = text;
}

const QString& clsComponentSCH::StringCompoundRefDes2() const {
    const QString& differing = grouped().compoundRefDes2;
    return differing.isEmpty() ? StringCompoundRefDes : differing;
}

void clsComponentSCH::StringCompoundRefDes2(const QString& text) {
    setGrouped(&Grouped::compoundRefDes2, text == StringCompoundRefDes ? QString() : text);
}

void clsComponentSCH::FuncGroupNumber(const QString& text) {
    setGrouped(&Grouped::funcGroupNumber, text);
}

void clsComponentSCH::ParentRefDes(const QString& text) {
    setGrouped(&Grouped::parentRefDes, text);
}

QString clsComponentSCH::ParentRefDesForSort() const {
    return Start::oRefDes.RefDesForSort(ParentRefDes());
}

QString clsComponentSCH::FGTitleAdditDocum() const {
    const Rare& part = rare();
    return vb::Trim(part.fgTitle + QStringLiteral(" ") + part.fgAddit + QStringLiteral(" ") + part.fgDocum);
}

bool clsComponentSCH::SheetIndexIsExist(int nSheetIndex) const {
    if (SheetsIndexes.isEmpty()) return false;
    return SheetsIndexes.split(QLatin1Char(';')).contains(QString::number(nSheetIndex));
}

bool clsComponentSCH::IsFuncGroup() const {
    // A list of several groups, or an empty one, is not read as a group number.
    bool isNumber = false;
    const int group = FuncGroupsIndexes.toInt(&isNumber);
    return isNumber && group != -1 && !SheetsFileNames.isEmpty();
}

void clsComponentSCH::CompID(int newCompID) {
    mCompID = newCompID;
    mKeyed = true;
}

QString clsComponentSCH::ItemKey() const {
    if (!mKeyed) return {};
    char key[16] = "ID";
    const auto end = std::to_chars(key + 2, key + sizeof key, mCompID).ptr;
    return QString::fromLatin1(key, end - key);
}

QString clsComponentSCH::aValue() const {
    return vb::Trim(mValue);
}

QString clsComponentSCH::tuApart(const QString& docum) {
    static const QString tu = QStringLiteral("ТУ");
    // The patterns "*[! ]ТУ" and "ТУ[! ]*", tested directly: every loaded component passes here.
    const qsizetype n = docum.size();
    if (n >= 3 && docum.endsWith(tu) && docum.at(n - 3) != QLatin1Char(' '))
        return vb::Left(docum, vb::Len(docum) - 2) + QStringLiteral(" ") + tu;
    if (n >= 3 && docum.startsWith(tu) && docum.at(2) != QLatin1Char(' '))
        return tu + QStringLiteral(" ") + vb::Mid(docum, 3);
    return docum;
}

void clsComponentSCH::aDocum(const QString& newDocum) {
    setCurrent(mDocum, tuApart(newDocum));
}

void clsComponentSCH::aDocumLoaded(const QString& text) {
    mDocum = tuApart(text);
    // Setting "ТУ" apart adds a blank: a text as long as the one read is that text.
    if (mLoaded.get() || mDocum.size() != text.size()) loadedForWrite().docum = text;
}

clsComponentSCH::Loaded& clsComponentSCH::loadedForWrite() {
    if (!mLoaded.get()) mLoaded.made() = Loaded{mTitle, mType1, mSType, mValue, mAddit, mDocum, mNote};
    return mLoaded.made();
}

void clsComponentSCH::TextsWritten() {
    const Loaded* part = mLoaded.get();
    if (part && TitleMade && part->title != mTitle) {
        QString title = part->title;
        mLoaded.made() = Loaded{std::move(title), mType1, mSType, mValue, mAddit, mDocum, mNote};
    } else {
        mLoaded.drop();
    }
    LoadToler(aToler());
    LoadSupp(aSupp());
    LoadCode(aCode());
    LoadProdVars(aProdVars());
}

QString clsComponentSCH::aValueFile() const {
    return vb::Trim(LoadValue());
}
QString clsComponentSCH::aTolerFile() const {
    return vb::Trim(LoadToler());
}

QString clsComponentSCH::withoutBlanks(const QString& s) {
    return s.contains(QLatin1Char(' ')) ? QString(s).remove(QLatin1Char(' ')) : s;
}

bool clsComponentSCH::DocumIsChanged() const {
    return withoutBlanks(mDocum) != withoutBlanks(LoadDocum());
}

bool clsComponentSCH::AttribsIsChanged() const {
    if (TitleIsChanged() || Type1IsChanged() || STypeIsChanged() || ValueIsChanged() || TolerIsChanged() ||
        AdditIsChanged() || DocumIsChanged() || NoteIsChanged() || SuppIsChanged() || CodeIsChanged() ||
        ProdVarsIsChanged())
        return true;
    CardFlags flags{};
    bool changed = false;
    GetArrayAttrInSch(flags, changed);
    if (changed) return true;
    GetArrayAttrPins(flags, changed);
    return changed;
}
