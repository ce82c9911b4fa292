#include "core/GenerationSettings.h"
#include "core/Start.h"
#include "model/DbxUtils.h"
#include "model/FixedNotes.h"
#include "model/VarTaggedText.h"
#include "model/clsComponentSCH.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"

#include <algorithm>

namespace {

const QString kNoTitle = QStringLiteral("No Title");
const QString kBlank = QStringLiteral(" ");

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// `count` digits from `at` on.
bool DigitsAt(QStringView s, qsizetype at, qsizetype count) {
    if (at < 0 || at + count > s.size()) return false;
    for (qsizetype i = at; i < at + count; ++i)
        if (!IsDigit(s[i])) return false;
    return true;
}

qsizetype TrailingDigits(QStringView s) {
    qsizetype n = 0;
    while (n < s.size() && IsDigit(s[s.size() - 1 - n]))
        ++n;
    return n;
}

// The designations are read character by character, as the wildcard patterns in the comments
// would match them: every loaded document is asked its section.

// "*#[-—]###", "*#[-—]##" or "*#[-—]##.##".
bool EndsInExecutionNumber(QStringView s) {
    const auto dashAfterDigit = [&](qsizetype at) {
        return at >= 1 && (s[at] == u'-' || s[at] == u'—') && IsDigit(s[at - 1]);
    };
    const qsizetype n = s.size();
    const qsizetype digits = TrailingDigits(s);
    if ((digits == 3 || digits == 2) && dashAfterDigit(n - digits - 1)) return true;
    return digits == 2 && n >= 7 && s[n - 3] == u'.' && DigitsAt(s, n - 5, 2) && dashAfterDigit(n - 6);
}

bool IsCapitalCyrillic(QChar c) {
    return c >= u'А' && c <= u'Я';
}

// "[А-Я][А-Я][А-Я][А-Я].######.###".
bool IsOrganisationDesignation(QStringView s) {
    return s.size() == 15 && std::all_of(s.begin(), s.begin() + 4, IsCapitalCyrillic) && s[4] == u'.' &&
           DigitsAt(s, 5, 6) && s[11] == u'.' && DigitsAt(s, 12, 3);
}

// "[А-Яа-я0-9][А-Яа-я0-9][1-6].###.###".
bool IsCodedDesignation(QStringView s) {
    const auto letterOrDigit = [](QChar c) { return (c >= u'А' && c <= u'я') || IsDigit(c); };
    return s.size() == 11 && letterOrDigit(s[0]) && letterOrDigit(s[1]) && s[2] >= u'1' && s[2] <= u'6' &&
           s[3] == u'.' && DigitsAt(s, 4, 3) && s[7] == u'.' && DigitsAt(s, 8, 3);
}

// Not empty and not "No Title".
bool IsTitle(const QString& sTitle) {
    return !sTitle.isEmpty() && sTitle != kNoTitle;
}

// Each functional group of `design` that `comp` is a member of, until `visit` answers true; true
// when it did.
template <typename Visit>
bool anyGroupOf(DesignComponents design, const clsComponentSCH& comp, Visit visit) {
    if (comp.FuncGroupsIndexes.isEmpty() || comp.FuncGroupsIndexes == QStringLiteral("-1")) return false;
    for (const QStringView entry : QStringView(comp.FuncGroupsIndexes).split(u',')) {
        bool ok = false;
        const int g = entry.trimmed().toInt(&ok);
        if (!ok || g < 0 || std::size_t(g) >= design.size() || !design[std::size_t(g)]) continue;
        const clsComponentSCH& group = *design[std::size_t(g)];
        if (&group == &comp || !group.ThisFuncGroup) continue;
        if (visit(group)) return true;
    }
    return false;
}

} // namespace

// The one membership rule. A segment of the Note fits the component in that variant; a Note
// without one leaves it to the segments of a Title that reads empty outside them. A Title with a
// text of its own is in every variant, its segments naming the component there; a segment of any
// other text says that the text differs in that variant, not that the component is only there.
QStringList clsComponentSCH::OwnVarNums() const {
    const QStringList byNote = VarTaggedText::VarNumsOfText(mNote);
    if (!byNote.first().isEmpty() || IsTitle(VarTaggedText::TextByVarNum(mTitle, {}))) return byNote;
    return VarTaggedText::VarNumsOfText(mTitle);
}

// The variants the functional groups holding the component are fitted in, joined: those a group
// names that its title reads in. One empty entry when it lies in no group or one of them is in
// every variant; the variants the groups name when none of them reads its title in any, so that
// no variant fits a member (GroupsFitIn refuses them all). `depth` ends a chain of groups that
// holds itself.
QStringList clsComponentSCH::GroupVarNums(DesignComponents design, int depth) const {
    const QStringList every{QString()};
    if (depth > 16) return every;
    QStringList named;
    QStringList fitted;
    const bool inEvery = anyGroupOf(design, *this, [&](const clsComponentSCH& group) {
        const QStringList numbers = group.VarNumsAt(design, depth + 1);
        if (numbers.first().isEmpty()) return true;
        named += numbers;
        for (const QString& number : numbers)
            if (IsTitle(group.TitleVarNum(number))) fitted << number;
        return false;
    });
    if (inEvery || named.isEmpty()) return every;
    QStringList& joined = fitted.isEmpty() ? named : fitted;
    joined.sort();
    joined.removeDuplicates();
    return joined;
}

// A member of a functional group follows its group: fitted where the group is, and of the
// variants it names itself only in those.
QStringList clsComponentSCH::VarNumsAt(DesignComponents design, int depth) const {
    const QStringList own = OwnVarNums();
    const QStringList byGroups = GroupVarNums(design, depth);
    if (own.first().isEmpty()) return byGroups;
    if (byGroups.first().isEmpty()) return own;
    QStringList both = own;
    both.removeIf([&](const QString& number) { return !byGroups.contains(number); });
    return both.isEmpty() ? own : both;
}

bool clsComponentSCH::MayNameVariants(DesignComponents design) const {
    return mNote.contains(QLatin1Char('<')) || mTitle.contains(QLatin1Char('<')) ||
           anyGroupOf(design, *this, [](const clsComponentSCH&) { return true; });
}

QStringList clsComponentSCH::arrVarNums(DesignComponents design) const {
    return VarNumsAt(design, 0);
}

// A component of the constant data reads the texts its variants share: its first variant's, or
// the base texts when it has no variant of its own. Any other component without variants of its
// own is in every variant and reads that variant's texts (a segment, else the base text).
bool clsComponentSCH::CompInVariant(DesignComponents design, QString& sVN) const {
    const QStringList nums = arrVarNums(design);
    bool inVariant = true;
    if (ConstantData)
        sVN = nums.first();
    else if (!nums.first().isEmpty())
        inVariant = !sVN.isEmpty() && nums.contains(sVN) && GroupsFitIn(design, sVN);
    // A member of a group without a title is left out with its group, in every document alike.
    if (nums.first().isEmpty()) inVariant = GroupsFitIn(design, sVN);
    return inVariant && IsTitle(TitleVarNum(sVN));
}

// A group that names a variant but has no title there is not fitted in it, nor are its members.
bool clsComponentSCH::GroupsFitIn(DesignComponents design, const QString& sVN) const {
    bool anyGroup = false;
    const bool fitted = anyGroupOf(design, *this, [&](const clsComponentSCH& group) {
        anyGroup = true;
        QString v = sVN;
        return group.CompToPE(design, v);
    });
    return fitted || !anyGroup;
}

bool clsComponentSCH::NoteAllowsSP(const QString& sVN) const {
    return FixedNotes::Of(NoteVarNum(sVN, false)).isEmpty();
}

bool clsComponentSCH::NoteAndSTypeAllowVP(const QString& sVN) const {
    if (STypeVarNum(sVN) == QStringLiteral("@")) return false;
    return NoteAllowsSP(sVN);
}

bool clsComponentSCH::CompToPE(DesignComponents design, QString& sVN) const {
    return CompInVariant(design, sVN);
}

bool clsComponentSCH::CompToSP(DesignComponents design, QString& sVN) const {
    const bool inVariant = CompInVariant(design, sVN);
    const bool allowed = NoteAllowsSP(sVN);
    return inVariant && allowed;
}

bool clsComponentSCH::CompToVP(DesignComponents design, QString& sVN) const {
    const bool inVariant = CompInVariant(design, sVN);
    const bool allowed = NoteAndSTypeAllowVP(sVN);
    return inVariant && allowed;
}

bool clsComponentSCH::IncludeByTitle() const {
    return IsTitle(mTitle);
}

int clsComponentSCH::SectSP(const QString& sVN, const QStringList& firmCodes) const {
    if (TextByVarNum(mSType, sVN) == QStringLiteral("@"))
        return SectByOboz(TextByVarNum(mDocum, sVN), firmCodes).toInt();
    return 5;
}

QString clsComponentSCH::SectByOboz(const QString& sOboz, const QStringList& firmCodes) {
    if (sOboz.isEmpty()) return QStringLiteral("5");
    QStringView s = sOboz;
    // An execution number is cut off first, at the last "-" (at the last "—" when there is none).
    if (EndsInExecutionNumber(s)) {
        const qsizetype dash = s.lastIndexOf(u'-');
        s = s.left(dash >= 0 ? dash : s.lastIndexOf(u'—'));
    }
    // The organisation form: assembly units and parts only under the organisation's own codes.
    if (IsOrganisationDesignation(s)) {
        for (const QString& code : firmCodes)
            if (s.startsWith(code))
                return s[5] == u'7' && s[6] >= u'1' && s[6] <= u'6' ? QStringLiteral("3") : QStringLiteral("2");
        return QStringLiteral("5");
    }
    if (IsCodedDesignation(s)) return QStringLiteral("2");
    // A decimal number of one to four places ends the designation: up to three places, all zeros,
    // are an assembly unit's, any other a part's.
    const qsizetype places = TrailingDigits(s);
    const qsizetype point = s.size() - places - 1;
    if (places >= 1 && places <= 4 && point >= 2 && s[point] == u'.' && IsDigit(s[point - 1]))
        return places <= 3 && s.sliced(point + 1).count(u'0') == places ? QStringLiteral("2") : QStringLiteral("3");
    if (s == u"СБ ") return QStringLiteral("2");
    if (s == u"ДЕ ") return QStringLiteral("3");
    return QStringLiteral("5");
}

bool clsComponentSCH::ComponentChecked(DesignComponents design, const QString& sVN) const {
    if (!sVN.isEmpty()) return arrVarNums(design).contains(sVN);
    // The segment pattern of no number is "@", which holds no wildcard: only a text of exactly
    // "@" matches it.
    const QString pattern = VarTaggedText::SegmentPattern(sVN);
    for (const QString* text :
         {&mTitle, &mType1, &mSType, &mValue, &mAddit, &mDocum, &mNote, &rare().supp, &rare().code})
        if (*text == pattern) return true;
    return false;
}

std::pair<QString, QString> clsComponentSCH::NaimParts(const QString& sVN, const ValueNotation& notation) const {
    using VarTaggedText::TextForDisplay;
    QString title, stype, value, toler, addit, docum;
    if (!sVN.isEmpty()) {
        title = TextByVarNum(mTitle, sVN);
        stype = TextByVarNum(mSType, sVN);
        value = TextByVarNum(aValue(), sVN);
        toler = TextByVarNum(rare().toler, sVN);
        addit = TextByVarNum(mAddit, sVN);
        docum = TextByVarNum(mDocum, sVN);
    } else {
        title = TextForDisplay(mTitle, sVN, CONST_NAZVANIE);
        stype = TextForDisplay(mSType, sVN, CONST_PODTIP);
        value = TextForDisplay(aValue(), sVN, CONST_NOMINAL);
        toler = TextForDisplay(rare().toler, sVN, QStringLiteral("ДОПУСК"));
        addit = TextForDisplay(mAddit, sVN, CONST_DOB_INF);
        docum = TextForDisplay(mDocum, sVN, CONST_DOKUMENT);
    }
    if (vb::Equal(title, kNoTitle, vb::Compare::Text)) title.clear();

    QString v;
    if (!value.isEmpty() && !vb::Like(value, QStringLiteral("<*>"))) {
        if (notation.convertValue) {
            QString rest = value;
            QString t = DbxUtils::ToleranceSplit(rest);
            if (!rest.isEmpty()) rest = DbxUtils::ValueNormalize(RefDes, rest);
            if (t.isEmpty()) t = TextByVarNum(rare().toler, sVN);
            if (!t.isEmpty()) t = DbxUtils::ToleranceNormalize(RefDes, t, notation);
            v = vb::Trim(rest + t);
        } else {
            v = vb::Trim(vb::Trim(value) + kBlank + toler);
        }
    }

    QString type = PrintedType1(sVN);
    bool atSign = false;
    const int at = vb::InStr(stype, QStringLiteral("@"));
    if (at > 0) {
        type = vb::Left(stype, at - 1);
        stype = vb::Mid(stype, at + 1);
        atSign = true;
    }

    QString n = title + kBlank + type + stype;
    if (!atSign || notation.leaveValueAtDog) {
        if (notation.typeNaimen == QStringLiteral("1")) {
            n = title + kBlank + v + kBlank + type + stype;
        } else {
            if (!v.isEmpty() && notation.spaceBeforeValue) n += kBlank;
            n += v;
        }
    }
    if (DbxUtils::BlankBeforeAddit(!v.isEmpty(), addit, notation)) n += kBlank;
    n += addit;
    QString full = n + kBlank + docum;
    return {std::move(n), std::move(full)};
}

QString clsComponentSCH::PrintedType1(const QString& sVN) const {
    if (!TitleMade) return mType1;
    // A name made at the load says the part's own text once: a library symbol named as its value
    // ("LM358" and "LM358") is that value.
    const auto bare = [](QString text) { return text.remove(u' '); };
    const QString value = TextByVarNum(aValue(), sVN);
    return !value.isEmpty() && bare(mType1).compare(bare(value), Qt::CaseInsensitive) == 0 ? QString() : mType1;
}

QString clsComponentSCH::NaimText(const QString& sVN, QString& sNaimWithoutDocum, const ValueNotation& notation) const {
    const auto [n, full] = NaimParts(sVN, notation);
    sNaimWithoutDocum = DbxUtils::CollapseSpaces(n);
    return DbxUtils::CollapseSpaces(full);
}

QString clsComponentSCH::NaimForListView(const QString& sVN, QString& sNaimWithoutDocum,
                                         const ValueNotation& notation) const {
    return NaimText(sVN, sNaimWithoutDocum, notation);
}

QString clsComponentSCH::NaimForListView(const QString& sVN, const ValueNotation& notation) const {
    QString withoutDocum;
    return NaimText(sVN, withoutDocum, notation);
}

QString clsComponentSCH::PartNumber(const ValueNotation& notation) const {
    return NaimForListView(QString(), notation);
}

// Every blank goes, so the blanks need no collapsing first.
QString clsComponentSCH::NaimForSortByVarNumb(const QString& sVN, const ValueNotation& notation) const {
    return NaimParts(sVN, notation).second.remove(QLatin1Char(' ')).toUpper();
}

namespace {

// The key of the number that ends at `pos`; `pos` moves to the character left of the number. A
// position left of the text (a unit at the very start) is a value without a number.
QString Value12(const QString& sVal, int& pos) {
    QString run;
    while (pos >= 1 && vb::Like(vb::Mid(sVal, pos, 1), QStringLiteral("[0-9,]"))) {
        run.prepend(sVal.at(pos - 1));
        --pos;
    }
    const int comma = vb::InStr(run, QStringLiteral(","));
    if (comma > 0) {
        const QString whole = vb::Left(run, comma - 1);
        const QString fraction = vb::Left(vb::Mid(run, comma + 1).leftJustified(12, QLatin1Char('0')), 12);
        return whole.rightJustified(12, QLatin1Char('0')) + fraction;
    }
    if (run.size() >= 12) return run;
    return run.rightJustified(12, QLatin1Char('0')) + QStringLiteral("000");
}

// A unit that names the class of a value: capacitances count only right after a digit.
struct UnitClass {
    QStringView unit; // each begins with a blank
    bool afterDigit;
    const char16_t* cls;
};

const UnitClass kUnitClasses[] = {
    {u" пФ", true, u"1_"},    {u" нФ", true, u"2_"},    {u" мкФ", true, u"3_"},  {u" Ф", true, u"4_"},
    {u" мкОм", false, u"0_"}, {u" мОм", false, u"1_"},  {u" Ом", false, u"2_"},  {u" кОм", false, u"3_"},
    {u" МОм", false, u"4_"},  {u" ГОм", false, u"5_"},  {u" ТОм", false, u"6_"}, {u" пГн", false, u"1_"},
    {u" нГн", false, u"2_"},  {u" мкГн", false, u"3_"}, {u" мГн", false, u"4_"}, {u" Гн", false, u"5_"},
    {u" Гц", false, u"0_"},   {u" кГц", false, u"1_"},  {u" МГц", false, u"2_"}, {u" ГГц", false, u"3_"},
    {u" ТГц", false, u"4_"},
};

// The value holds the unit (after a digit where the class asks for one). A unit begins with a
// blank, so only the value's few blanks are tried, not the whole value searched for every unit.
bool holdsUnit(QStringView sVal, const UnitClass& uc) {
    for (qsizetype p = sVal.indexOf(u' '); p >= 0; p = sVal.indexOf(u' ', p + 1))
        if (sVal.sliced(p).startsWith(uc.unit) &&
            (!uc.afterDigit || (p > 0 && sVal.at(p - 1) >= u'0' && sVal.at(p - 1) <= u'9')))
            return true;
    return false;
}

} // namespace

QString clsComponentSCH::ValueTolerSort(const QString& sVal) {
    if (sVal.isEmpty()) return {};
    for (const UnitClass& uc : kUnitClasses) {
        if (!holdsUnit(sVal, uc)) continue;
        const QString unit = uc.unit.toString();
        const int p1 = vb::InStr(sVal, unit);
        int p2 = vb::InStr(p1 + 1, sVal, unit);
        int pos = p1 - 1;
        QString key = QString::fromUtf16(uc.cls) + Value12(sVal, pos);
        if (p2 == 0) {
            p2 = vb::InStr(pos + 1, sVal, QStringLiteral(" %"));
            if (p2 == 0) p2 = vb::InStr(pos + 1, sVal, QStringLiteral("%"));
            if (p2 == 0) return key;
        }
        int pos2 = p2 - 1;
        return key + Value12(sVal, pos2);
    }
    return {};
}

QStringList clsComponentSCH::ForAdjustment(const QString& sVN) const {
    QStringList result{QString()};
    if (!adjustable()) return result;
    QString note = NoteForTextBox(sVN, true);
    if (note.isEmpty() || vb::InStr(mType, note) > 0) return result;
    note = DbxUtils::CollapseSpaces(note);
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    // A comma after a digit is a decimal comma, unless the digits are a count "=N"; every other
    // comma, and every ";", separates two values.
    QChar lastNonBlank;
    bool inCount = false; // the digits since the last non-digit follow an "="
    for (QChar& c : note) {
        if ((c == QLatin1Char(',') && (!isDigit(lastNonBlank) || inCount)) || c == QLatin1Char(';')) c = QChar(u'•');
        if (c == QLatin1Char(' ')) continue;
        if (!isDigit(c)) inCount = c == QLatin1Char('=');
        lastNonBlank = c;
    }
    // A value begins with a digit, after a lead-in ending in ":" ("Подбирают при регулировании:
    // 10 кОм, 12 кОм"); any other part is words of the note, such as the phrase the list of
    // elements prints for an adjustable component, and no value.
    const QString value = withoutBlanks(mValue);
    for (const QString& part : note.split(QChar(u'•'))) {
        const QString p = vb::Trim(part.mid(part.indexOf(u':') + 1));
        if (!p.isEmpty() && isDigit(p.front()) && withoutBlanks(p) != value) result.append(p);
    }
    return result;
}
