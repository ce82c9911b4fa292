// Recognising names, types and documents in the lines of a component list: the known names and
// plurals at the start of a line, the known documents inside it, and the triples of a group
// heading.
#include "import/WorkWithEX.h"

#include "core/WorkWithEX_plural.h"
#include "platform/vb/VbString.h"

#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <array>

namespace WorkWithEX {

namespace {

// The small Latin letters that look like Cyrillic ones, each over its Cyrillic twin.
constexpr char16_t kFoldedLatin[] = u"abcehkmoptxy";
constexpr char16_t kFoldedCyrillic[] = u"авсенкмортху";

// The Cyrillic twin of each of those letters by its code, any other character of the first 128 as it is.
constexpr std::array<char16_t, 128> kTwins = [] {
    std::array<char16_t, 128> twins{};
    for (char16_t c = 0; c < twins.size(); ++c)
        twins[c] = c;
    for (size_t k = 0; kFoldedLatin[k] != 0; ++k)
        twins[kFoldedLatin[k]] = kFoldedCyrillic[k];
    return twins;
}();

// A small letter as `fold` leaves it: a Latin look-alike becomes its Cyrillic twin.
QChar twinOf(QChar lower) {
    return lower.unicode() < kTwins.size() ? QChar(kTwins[lower.unicode()]) : lower;
}

// Each character up to the last small Russian letter folded, by its code: the first 128 and the
// Russian letters, nearly every character of a list, are folded here; the others are 0, left to the
// Unicode tables.
constexpr std::array<char16_t, u'я' + 1> kFolded = [] {
    std::array<char16_t, u'я' + 1> folded{};
    for (char16_t c = 0; c < kTwins.size(); ++c)
        folded[c] = kTwins[c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c];
    for (char16_t c = u'А'; c <= u'Я'; ++c)
        folded[c] = c - u'А' + u'а';
    for (char16_t c = u'а'; c <= u'я'; ++c)
        folded[c] = c;
    return folded;
}();

// A character folded on its own: all but the halves of a pair and the one capital whose small
// letter takes two (U+0130).
bool foldsAlone(QChar c) {
    return !c.isSurrogate() && c.unicode() != 0x130;
}

// Such a character folded: made small, a Latin look-alike turned into its Cyrillic twin.
QChar foldedChar(QChar c) {
    const char16_t code = c.unicode();
    if (code < kFolded.size() && kFolded[code] != 0) return QChar(kFolded[code]);
    return twinOf(c.toLower());
}

// Folding that keeps every character in its place, so positions in the folded text are positions
// in the text. Besides letter case it ignores which alphabet a look-alike letter was typed in: a
// list typed with the keyboard layout switched half-way ("Kонденсатор", "C2-33H") still names
// what the library knows.
QString fold(const QString& text) {
    QString folded = std::all_of(text.cbegin(), text.cend(), foldsAlone) ? text : text.toLower();
    for (QChar& c : folded)
        c = foldedChar(c);
    return folded;
}

// A part of a line folded as `fold` folds it, on the stack: the look-ups of every row's lines fold
// them without making a text.
class Folded {
public:
    explicit Folded(QStringView text) : chars_(text.size()) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!foldsAlone(text[i])) {
                const QString folded = fold(text.toString());
                chars_.clear();
                chars_.append(folded.constData(), folded.size());
                return;
            }
            chars_[i] = foldedChar(text[i]);
        }
    }
    QStringView view() const { return {chars_.constData(), chars_.size()}; }

private:
    QVarLengthArray<QChar, 128> chars_;
};

// Two texts of one length the same once folded, compared in place: the comparisons of a list's
// lines with its names run for every row.
bool sameFolded(QStringView a, QStringView b) {
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (!foldsAlone(a[i]) || !foldsAlone(b[i])) return fold(a.toString()) == fold(b.toString());
        if (foldedChar(a[i]) != foldedChar(b[i])) return false;
    }
    return true;
}

bool startsWithNoCase(QStringView text, QStringView start) {
    return text.size() >= start.size() && sameFolded(text.left(start.size()), start);
}

// The text begins with `start` and a blank after it.
bool startsWithWordNoCase(const QString& text, const QString& start) {
    return text.size() > start.size() && text[start.size()] == QLatin1Char(' ') && startsWithNoCase(text, start);
}

bool equalNoCase(QStringView a, QStringView b) {
    return a.size() == b.size() && sameFolded(a, b);
}

// The place of the first occurrence of `find` from 0, letter case and alphabet ignored; -1 for none.
// Texts whose characters all fold alone are compared in place, character by character, without a
// folded copy of either.
qsizetype indexOfNoCase(QStringView text, QStringView find) {
    const auto alone = [](QStringView t) { return std::all_of(t.begin(), t.end(), foldsAlone); };
    if (find.isEmpty() || !alone(text) || !alone(find)) return Folded(text).view().indexOf(Folded(find).view());
    const QChar first = foldedChar(find.front());
    for (qsizetype at = 0; at + find.size() <= text.size(); ++at)
        if (foldedChar(text[at]) == first && sameFolded(text.sliced(at + 1, find.size() - 1), find.sliced(1)))
            return at;
    return -1;
}

// Replaces the first occurrence of `find` (letter case and alphabet ignored).
void replaceFirstNoCase(QString& text, const QString& find, const QString& with) {
    const qsizetype at = indexOfNoCase(text, find);
    if (at >= 0) text.replace(at, find.size(), with);
}

// The text sorts before the other, in the order of their characters' codes. Most steps of a search
// through texts that differ early are decided by the first two characters, compared here without a
// call; a step past them compares the whole texts.
bool sortsBefore(QStringView text, QStringView other) {
    const qsizetype n = std::min<qsizetype>({2, text.size(), other.size()});
    for (qsizetype k = 0; k < n; ++k)
        if (text[k] != other[k]) return text[k] < other[k];
    return text < other;
}

} // namespace

KnownNames::KnownNames(const QStringList& names) : names_(names) {
    plurals_.reserve(names.size());
    foldedNames_.reserve(names.size());
    foldedPlurals_.reserve(names.size());
    std::vector<Hashed> texts;
    texts.reserve(2 * size_t(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        plurals_ << ToPlural(names[i]);
        foldedNames_ << fold(names[i]);
        texts.push_back({qHash(foldedNames_[i]), i, false});
        // A name that is its own plural is found by the name alone.
        const bool bPluralDiffers = plurals_[i] != names[i];
        foldedPlurals_ << (bPluralDiffers ? fold(plurals_[i]) : foldedNames_[i]);
        if (bPluralDiffers) texts.push_back({qHash(foldedPlurals_[i]), i, true});
        longest_ = std::max({longest_, foldedNames_[i].size(), foldedPlurals_[i].size()});
    }
    // As many buckets as texts or more, a power of two; each text placed in its bucket in the order
    // of the list, so that a bucket's indexes ascend.
    size_t buckets = 1;
    while (buckets < texts.size())
        buckets *= 2;
    bucketMask_ = buckets - 1;
    buckets_.assign(buckets + 1, 0);
    for (const Hashed& text : texts)
        ++buckets_[(text.hash & bucketMask_) + 1];
    for (size_t b = 1; b < buckets_.size(); ++b)
        buckets_[b] += buckets_[b - 1];
    byHash_.resize(texts.size());
    std::vector<int> next(buckets_.cbegin(), buckets_.cend() - 1);
    for (const Hashed& text : texts)
        byHash_[size_t(next[text.hash & bucketMask_]++)] = text;
    beginsNext_.resize(size_t(names.size()));
    for (int i = 0; i + 1 < names.size(); ++i)
        beginsNext_[size_t(i)] = startsWithNoCase(names[i + 1], names[i]);
}

int KnownNames::FirstCandidate(const QString& line) const {
    // No name is longer than the longest: the rest of a long line is not folded.
    const qsizetype limit = longest_ + 1;
    const bool whole = line.size() <= limit;
    const Folded foldedLine(whole ? QStringView(line) : QStringView(line).left(limit));
    const QStringView folded = foldedLine.view();
    int best = -1;
    for (int end = 0; end <= folded.size(); ++end) {
        if (end < folded.size() && folded[end] != QLatin1Char(' ')) continue;
        if (end == folded.size() && !whole) break;
        const QStringView prefix = folded.left(end);
        const size_t hash = qHash(prefix);
        const size_t bucket = hash & bucketMask_;
        for (int k = buckets_[bucket]; k < buckets_[bucket + 1]; ++k) {
            const Hashed& text = byHash_[size_t(k)];
            if (best >= 0 && text.index >= best) break;
            const QString& candidate = text.plural ? foldedPlurals_[text.index] : foldedNames_[text.index];
            if (text.hash == hash && names_[text.index].size() <= line.size() && QStringView(candidate) == prefix) {
                best = text.index;
                break;
            }
        }
    }
    return best;
}

KnownDocuments::KnownDocuments(const QStringList& documents) : documents_(documents) {
    // Each document folded beside its list index, sorted by the folded text and then by the index:
    // the copies of one text stand together, the first of the list first.
    std::vector<std::pair<QString, int>> folded;
    folded.reserve(size_t(documents.size()));
    for (int i = 0; i < documents.size(); ++i)
        if (!documents[i].isEmpty()) folded.emplace_back(fold(documents[i]), i);
    std::sort(folded.begin(), folded.end());
    // Each distinct text once, in one piece made before any view of it is taken.
    qsizetype length = 0;
    for (const auto& [text, index] : folded)
        length += text.size();
    foldedTexts_.reserve(length);
    std::vector<std::pair<qsizetype, size_t>> spans; // the place of each distinct text, its first copy
    for (size_t k = 0; k < folded.size(); ++k) {
        if (k > 0 && folded[k].first == folded[k - 1].first) continue;
        spans.emplace_back(foldedTexts_.size(), k);
        foldedTexts_ += folded[k].first;
    }
    // A document sorts after every document that begins it, and every text between the two begins
    // with the shorter one: the documents that begin the one at hand are those left on the stack.
    std::vector<size_t> starts;
    entries_.reserve(spans.size());
    for (const auto& [at, k] : spans) {
        size_t end = k + 1;
        while (end < folded.size() && folded[end].first == folded[k].first)
            ++end;
        const int last = folded[end - 1].second;
        Entry entry{QStringView(foldedTexts_).sliced(at, folded[k].first.size()), folded[k].second, last, last};
        while (!starts.empty() && !entry.folded.startsWith(entries_[starts.back()].folded))
            starts.pop_back();
        if (!starts.empty()) entry.chainIndex = std::max(last, entries_[starts.back()].chainIndex);
        starts_[StartKey(entry.folded[0], entry.folded.size() > 1 ? entry.folded[1] : QChar())] = true;
        bShortest_ = bShortest_ || entry.folded.size() == 1;
        starts.push_back(entries_.size());
        entries_.push_back(entry);
    }
}

int KnownDocuments::LongestStart(QStringView text) const {
    QStringView probe = text;
    while (!probe.isEmpty()) {
        const auto after = std::upper_bound(entries_.begin(), entries_.end(), probe,
                                            [](QStringView t, const Entry& e) { return sortsBefore(t, e.folded); });
        if (after == entries_.begin()) return -1;
        const Entry& candidate = *(after - 1);
        if (probe.startsWith(candidate.folded)) return int(after - 1 - entries_.begin());
        // Only a document within the common start of the two can still begin the text.
        qsizetype common = 0;
        while (common < probe.size() && common < candidate.folded.size() && probe[common] == candidate.folded[common])
            ++common;
        probe = probe.left(common);
    }
    return -1;
}

int KnownDocuments::Find(const QString& line) const {
    const Folded folded(line);
    const QStringView text = folded.view();
    for (qsizetype at = 0; at < text.size(); ++at) {
        // Most places begin no document, as their first two characters tell.
        if (!starts_[StartKey(text[at], at + 1 < text.size() ? text[at + 1] : QChar())] &&
            !(bShortest_ && starts_[StartKey(text[at], QChar())]))
            continue;
        const int found = LongestStart(text.sliced(at));
        if (found < 0) continue;
        // A line that is a document is the longest document that begins it: the first of the list
        // with its text.
        const Entry& entry = entries_[size_t(found)];
        return at == 0 && entry.folded.size() == text.size() ? entry.firstIndex : entry.chainIndex;
    }
    return -1;
}

QString NameFromLine(QString& sLine, const KnownNames& arrNames) {
    if (sLine.isEmpty()) return {};
    const QStringList& names = arrNames.Names();
    const int i = arrNames.FirstCandidate(sLine);
    if (i < 0) return {};
    const QString& sName = names[i];
    const QString& sPlural = arrNames.Plural(i);
    if (equalNoCase(sLine, sName)) return sName;
    if (equalNoCase(sLine, sPlural)) {
        replaceFirstNoCase(sLine, sPlural, sName);
        return sName;
    }
    // A longer name that begins with this one is chosen when the line holds it; most names begin
    // no other, which the index knows without comparing them.
    const bool bLonger = arrNames.BeginsNext(i);
    if (startsWithWordNoCase(sLine, sName)) {
        int choice = i;
        for (int j = i + 1; bLonger && j < names.size() && startsWithNoCase(names[j], names[choice]); ++j)
            if (startsWithNoCase(sLine, names[j])) choice = j;
        return names[choice];
    }
    int choice = i;
    for (int j = i + 1; bLonger && j < names.size() && startsWithNoCase(names[j], names[choice]); ++j)
        if (startsWithWordNoCase(sLine, arrNames.Plural(j)) || equalNoCase(sLine, arrNames.Plural(j))) choice = j;
    replaceFirstNoCase(sLine, arrNames.Plural(choice), names[choice]);
    return names[choice];
}

QString DocumFromLine(const QString& sLine, const KnownDocuments& arrDocums) {
    if (sLine.isEmpty()) return {};
    const int i = arrDocums.Find(sLine);
    return i < 0 ? QString() : arrDocums.Documents()[i];
}

namespace {

// A document written the way designations are written, which the known documents may lack:
// "АЖЯР.673511.006 ТУ", "бК0.348.806-01 ТУ", "ГОСТ 7798-70". Its place in the line and its length.
std::pair<qsizetype, qsizetype> DocumByForm(const QString& sLine) {
    static const QRegularExpression form(QStringLiteral(
        "(?:^|\\s)((?:[А-ЯЁA-Zа-яё]{2,4}\\d?\\.\\d{3,6}\\.\\d{3}(?:-\\d{2,3})?(?:\\s*ТУ)?)|(?:О?СТ\\s*[\\d.]+-\\d+)|"
        "(?:ГОСТ\\s*(?:Р\\s*)?[\\d.]+-\\d+))(?=$|[\\s,;])"));
    const QRegularExpressionMatch m = form.match(sLine);
    if (!m.hasMatch()) return {-1, 0};
    return {m.capturedStart(1), m.capturedLength(1)};
}

// The place of the first word of the text from which a known name begins; -1 for none.
qsizetype NextNameAt(const QString& sText, const KnownNames& arrNames) {
    for (qsizetype at = 0; at < sText.size(); ++at) {
        if (at > 0 && sText[at - 1] != QLatin1Char(' ')) continue;
        if (sText[at] == QLatin1Char(' ')) continue;
        QString sLine = sText.mid(at);
        if (!NameFromLine(sLine, arrNames).isEmpty()) return at;
    }
    return -1;
}

QString TrimmedOfSeparators(QString text) {
    text = vb::Trim(text);
    while (text.endsWith(QLatin1Char(',')) || text.endsWith(QLatin1Char(';')))
        text = vb::Trim(text.chopped(1));
    return text;
}

} // namespace

namespace {

// A word of letters and hyphens only.
bool isWord(const QString& word) {
    if (word.isEmpty()) return false;
    for (const QChar c : word)
        if (!(c.isLetter() || c == QLatin1Char('-'))) return false;
    return true;
}

// The row of the plural table whose plural ending ends the word, the longest one; -1 for none.
int PluralRow(const QString& word) {
    if (!isWord(word)) return -1;
    int best = -1;
    qsizetype bestLength = 0;
    for (int i = 0; i < arrPluralEndings.size(); ++i) {
        const QStringView ending = QStringView(arrPluralEndings[i][1]).chopped(1);
        if (ending.size() > bestLength && word.size() > ending.size() && word.endsWith(ending, Qt::CaseInsensitive)) {
            best = i;
            bestLength = ending.size();
        }
    }
    return best;
}

// An adjective in the plural as headings write it: small letters, ending in "ые" or "ие".
bool isPluralAdjective(const QString& word) {
    return isWord(word) && word.size() > 3 && word.front().isLower() &&
           (word.endsWith(QStringLiteral("ые")) || word.endsWith(QStringLiteral("ие")));
}

// The adjective in the singular, agreeing with the noun: the plural table makes "ные" of "ный",
// "ная" and "ное" alike, so only the noun's gender tells them apart.
QString singularAdjective(const QString& word, const QString& noun) {
    const QString stem = word.chopped(2);
    const QChar last = noun.isEmpty() ? QChar() : noun.back().toLower();
    if (last == QChar(u'а') || last == QChar(u'я')) return stem + QStringLiteral("ая");
    if (last == QChar(u'о') || last == QChar(u'е')) return stem + QStringLiteral("ое");
    return stem + (word.endsWith(QStringLiteral("ие")) ? QStringLiteral("ий") : QStringLiteral("ый"));
}

// The singular of a noun in the plural: a known name whose plural it is, else the plural table read
// backwards; empty when neither knows the word.
QString singularNoun(const QString& word, const KnownNames& arrNames) {
    for (int i = 0; i < arrNames.Names().size(); ++i)
        if (equalNoCase(arrNames.Plural(i), word)) return arrNames.Names()[i];
    const int row = PluralRow(word);
    if (row < 0) return {};
    const QString singular = word.chopped(arrPluralEndings[row][1].size() - 1) + arrPluralEndings[row][0].chopped(1);
    return singular.front().toUpper() + singular.mid(1);
}

QString firstWord(const QString& text) {
    return text.left(text.indexOf(QLatin1Char(' ')));
}

QString afterFirstWord(const QString& text) {
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : vb::Trim(text.mid(blank + 1));
}

// The names a heading's name words give: the name with the adjectives after it, put in the singular
// ("Резисторы постоянные" → "Резистор постоянный"), and each further member of "A и B"; the words
// taken are cut off the text.
QStringList HeadingNames(const QString& sName, QString& sRest, const KnownNames& arrNames) {
    QStringList names{sName};
    while (!sRest.isEmpty()) {
        const QString word = firstWord(sRest);
        if (isPluralAdjective(word)) {
            names.back() += QLatin1Char(' ') + singularAdjective(word, firstWord(names.back()));
            sRest = afterFirstWord(sRest);
            continue;
        }
        const QString member =
            word == QStringLiteral("и") ? singularNoun(firstWord(afterFirstWord(sRest)), arrNames) : QString();
        if (member.isEmpty()) break;
        names << member;
        sRest = afterFirstWord(afterFirstWord(sRest));
    }
    return names;
}

// The document that begins first in the text: a known one, or one written the way designations are
// written; its place and length, the place -1 for none.
std::pair<qsizetype, qsizetype> FirstDocument(const QString& sText, const KnownDocuments& arrDocums) {
    // The empty rest a heading's last document leaves is not given to the pattern.
    if (sText.isEmpty()) return {-1, 0};
    const QString sDocum = DocumFromLine(sText, arrDocums);
    const qsizetype at = sDocum.isEmpty() ? -1 : indexOfNoCase(sText, sDocum);
    if (at >= 0) return {at, sDocum.size()};
    return DocumByForm(sText);
}

// The types of a heading's part with the document each takes: the one after it, or none.
QList<std::pair<QString, QString>> TypesAndDocuments(QString sPart, const KnownDocuments& arrDocums) {
    // "К1533ЛА3 и К1533ЛН1" are two types as much as "К1533ЛА3, К1533ЛН1".
    static const QRegularExpression separator(QStringLiteral("[,;]\\s*(?=\\D)|\\s+и\\s+"));
    QList<std::pair<QString, QString>> pairs;
    const auto addTypes = [&](const QString& sTypes, const QString& sDocum) {
        const qsizetype before = pairs.size();
        // Most parts name one type: the pattern is run only where a separator may stand.
        const bool bSeveral =
            std::any_of(sTypes.cbegin(), sTypes.cend(), [](QChar c) { return c == u',' || c == u';' || c == u'и'; });
        for (const QString& typed : bSeveral ? sTypes.split(separator) : QStringList{sTypes})
            if (const QString type = TrimmedOfSeparators(typed); !type.isEmpty()) pairs.append({type, sDocum});
        if (pairs.size() == before && (!sDocum.isEmpty() || pairs.isEmpty())) pairs.append({QString(), sDocum});
    };
    while (true) {
        sPart = TrimmedOfSeparators(sPart);
        while (sPart.startsWith(QLatin1Char(',')) || sPart.startsWith(QLatin1Char(';')))
            sPart = vb::Trim(sPart.mid(1));
        const auto [at, length] = FirstDocument(sPart, arrDocums);
        if (at < 0) {
            if (!sPart.isEmpty() || pairs.isEmpty()) addTypes(sPart, {});
            return pairs;
        }
        addTypes(sPart.left(at), sPart.mid(at, length));
        sPart = sPart.mid(at + length);
    }
}

} // namespace

QList<HeaderTriple> NaTyDoFromHeader(const QString& sHeader, const KnownNames& arrNames,
                                     const KnownDocuments& arrDocums) {
    QList<HeaderTriple> arrTriples;
    QString sRest = sHeader;
    while (true) {
        QString sLine = sRest;
        const QString sName = NameFromLine(sLine, arrNames);
        if (sName.isEmpty()) {
            const int blank = vb::InStr(sRest, QStringLiteral(" "));
            if (blank == 0) break;
            sRest = vb::Mid(sRest, blank + 1);
            continue;
        }
        sRest = vb::Trim(vb::Mid(sLine, sName.size() + 1));
        const QStringList names = HeadingNames(sName, sRest, arrNames);
        // This name's part of the heading runs to the next known name: its types and documents.
        const qsizetype next = NextNameAt(sRest, arrNames);
        const QString sPart = next < 0 ? sRest : sRest.left(next);
        sRest = next < 0 ? QString() : sRest.mid(next);
        for (const auto& [sType, sDocum] : TypesAndDocuments(sPart, arrDocums))
            for (const QString& name : names)
                arrTriples.append({name, sType, sDocum});
        if (sRest.isEmpty()) break;
    }
    if (arrTriples.isEmpty()) arrTriples.append(HeaderTriple{});
    return arrTriples;
}

QString NounFirst(const QString& sHeading) {
    const QString word = firstWord(sHeading);
    const QString rest = afterFirstWord(sHeading);
    if (word.isEmpty() || !word.front().isUpper() || !isPluralAdjective(word.front().toLower() + word.mid(1)) ||
        !isWord(firstWord(rest)))
        return {};
    const QString noun = firstWord(rest);
    return vb::Trim(noun.front().toUpper() + noun.mid(1) + QLatin1Char(' ') + word.toLower() + QLatin1Char(' ') +
                    afterFirstWord(rest));
}

bool BeginsWithNameWord(const QString& text) {
    const QStringView word = QStringView(text).left(text.indexOf(QLatin1Char(' ')));
    if (word.size() < 3 || !word.front().isUpper()) return false;
    bool small = false;
    for (const QChar c : word) {
        if (!(c.isLetter() || c == QLatin1Char('-'))) return false;
        small = small || c.isLower();
    }
    return small;
}

bool IsDocumentOnly(const QString& sLine, const KnownDocuments& arrDocums) {
    const auto [at, length] = FirstDocument(sLine, arrDocums);
    return at == 0 && length == sLine.size();
}

bool IsTypeAndDocument(const QString& sLine, const KnownDocuments& arrDocums) {
    const auto [at, length] = FirstDocument(sLine, arrDocums);
    if (at <= 0 || at + length != sLine.size()) return false;
    const QString sType = vb::Trim(sLine.left(at));
    return !sType.contains(QLatin1Char(' ')) && !BeginsWithNameWord(sType);
}

bool IsDitto(const QString& sName, QString& sMore) {
    static const QRegularExpression ditto(QStringLiteral("^(?:[Тт]о\\s+же|-?\"-?)(?:$|[\\s,]+(.*)$)"));
    // Every ditto begins with one of these: the pattern is run for no other name.
    if (sName.isEmpty() || !QStringView(u"Тт-\"").contains(sName.front())) return false;
    const QRegularExpressionMatch m = ditto.match(sName);
    if (!m.hasMatch()) return false;
    sMore = vb::Trim(m.captured(1));
    return true;
}

bool IsPluralWord(const QString& word) {
    return PluralRow(word) >= 0;
}

QString SingularOfPlural(const QString& word, const KnownNames& arrNames) {
    return singularNoun(word, arrNames);
}

QString FoldLookAlikes(const QString& text) {
    return fold(text);
}

bool BeginsWithNoCase(const QString& sLine, const QString& start) {
    return startsWithNoCase(sLine, start);
}

bool IsFunctionalGroupName(const QString& sName) {
    static const QRegularExpression numbered(QStringLiteral("^\\d+\\s+\\S"));
    return numbered.match(sName).hasMatch();
}

void HeaderTripleForLine(const QList<HeaderTriple>& arrTriples, const QString& sLine, QString& sName, QString& sType,
                         QString& sDocum) {
    const HeaderTriple* chosen = nullptr;
    if (arrTriples.size() == 1) {
        chosen = &arrTriples.front();
    } else {
        for (const HeaderTriple& triple : arrTriples)
            if (!triple[1].isEmpty() && startsWithNoCase(sLine, triple[1]) &&
                (!chosen || triple[1].size() > (*chosen)[1].size()))
                chosen = &triple;
        // "Вилки и розетки": the member the line names, or the first when the heading gives no type.
        for (const HeaderTriple& triple : arrTriples)
            if (!chosen && startsWithNoCase(sLine, triple[0] + QLatin1Char(' '))) chosen = &triple;
        const bool bTyped = std::any_of(arrTriples.cbegin(), arrTriples.cend(),
                                        [](const HeaderTriple& triple) { return !triple[1].isEmpty(); });
        if (!chosen && !bTyped) chosen = &arrTriples.front();
    }
    if (!chosen) return;
    sName = (*chosen)[0];
    sType = (*chosen)[1];
    if (sDocum.isEmpty()) sDocum = (*chosen)[2];
}

QString TypeFromLine(const QString& sLine, const QString& sName, const QString& sType, const QString& sDocum) {
    // Cut as views of the line, asked several times of each entry's text: only what is left is made a text.
    const auto trimmed = [](QStringView text) {
        while (text.startsWith(u' '))
            text = text.sliced(1);
        while (text.endsWith(u' '))
            text.chop(1);
        return text;
    };
    // The line less a leading part, or empty when the line is that part.
    const auto cutStart = [&](QStringView line, const QString& part) {
        if (equalNoCase(line, part)) return QStringView();
        return startsWithNoCase(line, part) ? trimmed(line.sliced(part.size())) : line;
    };
    QStringView rest = sLine;
    if (!sName.isEmpty()) rest = cutStart(rest, sName);
    if (!rest.isEmpty() && !sType.isEmpty()) rest = cutStart(rest, sType);
    if (!rest.isEmpty() && !sDocum.isEmpty()) {
        if (equalNoCase(rest, sDocum)) return {};
        const qsizetype at = indexOfNoCase(rest, sDocum);
        if (at > 0) rest = trimmed(rest.left(at));
    }
    if (rest.size() == sLine.size()) return sLine;
    return rest.isEmpty() ? QString() : rest.toString();
}

} // namespace WorkWithEX
