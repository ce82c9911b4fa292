// The check after the reading: every entry of the list against the records loaded from it, so
// that a list written in a way no rule of the reader foresaw is told, not misread in silence.
#include "core/WorkWithEX_plural.h"
#include "import/Common_import.h"
#include "import/WorkWithEX.h"
#include "model/DbxUtils.h"
#include "model/WorkWithEX_model.h"
#include "model/clsComponentSCH.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <QRegularExpression>

#include <algorithm>

#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <array>
#include <cmath>
#include <deque>
#include <optional>
#include <span>

namespace WorkWithEX {

namespace {

// Blanks and letter case aside, and the alphabet of look-alike letters. The folding keeps each
// character in its place and a blank a blank, so the blanks go from the folded text, made for it.
QString comparable(const QString& text) {
    return FoldLookAlikes(text).remove(QLatin1Char(' '));
}

// A text as the reader keeps it, its quotes aside (the cleaning puts a catalogue's name in quotes
// again).
QString Cleaned(const QString& text) {
    return CleanName(QString(text).remove(QLatin1Char('"'))).remove(QLatin1Char('"'));
}

// A word looked for, beside its folded form, which the search compares.
struct Word {
    QStringView text, folded;
};
using WordList = QVarLengthArray<Word, 16>;

// The words of a text the reader keeps, parted by blanks, each viewed beside its folded form: the
// text is folded once, not word by word. The folding folds each character alone, letter case
// included, and leaves blanks where they are, so the folded text parts into the folded words.
class Words {
public:
    explicit Words(QString cleaned) : text_(std::move(cleaned)), folded_(FoldLookAlikes(text_)) {
        const auto folded = QStringView(folded_).tokenize(u' ', Qt::SkipEmptyParts);
        auto foldedWord = folded.begin();
        for (const QStringView word : QStringView(text_).tokenize(u' ', Qt::SkipEmptyParts))
            words_.push_back({word, *foldedWord++});
    }
    const WordList& List() const { return words_; }

private:
    QString text_, folded_;
    // Views of the two texts, whose characters stay put when they are moved or shared by a copy.
    WordList words_;
};

// A text words are looked for in, quotes and blanks aside and folded; its plural is made for the
// first word not found as it stands.
class LookedIn {
public:
    explicit LookedIn(const QString& text)
        : unquoted_(QString(text).remove(QLatin1Char('"'))), folded_(comparable(unquoted_)) {}
    const QString& Folded() const { return folded_; }
    const QString& FoldedPlural() {
        if (!plural_) plural_ = comparable(ToPlural(unquoted_));
        return *plural_;
    }

private:
    QString unquoted_, folded_;
    std::optional<QString> plural_;
};

// The check's cleaning of headings' words and the texts they are looked for in, made once per
// text: headings recur, their words from heading to heading, and the records under a group from
// group to group.
class CheckTexts {
public:
    // The words of a heading row that must land in a record: punctuation and connecting words
    // aside. The views hold as long as the texts.
    WordList HeadingWords(const QString& text) {
        auto found = headings_.constFind(text);
        if (found == headings_.cend()) found = headings_.insert(text, Words(landing(text)));
        return found->List();
    }
    // Each text's once; the reference holds until the next call, which may move the table.
    LookedIn& In(const QString& text) {
        auto found = in_.find(text);
        if (found == in_.end()) found = in_.emplace(text, text);
        return *found;
    }

private:
    QString landing(const QString& text) {
        static const QStringList connecting = {QStringLiteral("и"), QStringLiteral("или")};
        QStringList out;
        // Word by word as typed: the reading parts a type written with a blank after its hyphen
        // ("Р1-12- ШКАБ.434110.002 ТУ") from the document, which a cleaning of the whole line joins.
        QStringList words;
        for (const QString& typed : QString(text).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            words += wordsOf(typed);
        for (QString word : words) {
            while (!word.isEmpty() && word.front().isPunct())
                word.remove(0, 1);
            while (!word.isEmpty() && word.back().isPunct())
                word.chop(1);
            if (!word.isEmpty() && !connecting.contains(word, Qt::CaseInsensitive)) out << word;
        }
        return out.join(QLatin1Char(' '));
    }
    // A copy of what is kept (which the next text made may move), sharing its characters.
    QStringList wordsOf(const QString& typed) {
        auto found = words_.constFind(typed);
        if (found == words_.cend())
            found = words_.insert(typed, Cleaned(typed).split(QLatin1Char(' '), Qt::SkipEmptyParts));
        return *found;
    }

    QHash<QString, QStringList> words_;
    QHash<QString, Words> headings_;
    QHash<QString, LookedIn> in_;
};

// Everything typed for the entry: its heading, its rows, its designation, and what the entry it
// repeats was typed with; empty when the entry repeats none, whose own text says it all.
QString typedWithRepeated(const ListEntries& entries, const ListEntry& entry) {
    if (entry.nRepeats < 0) return {};
    QString sTyped = entry.sTyped;
    for (int k = entry.nRepeats; k >= 0 && size_t(k) < entries.size(); k = entries[size_t(k)].nRepeats)
        sTyped += QLatin1Char(' ') + entries[size_t(k)].sTyped;
    return sTyped;
}

// The words not found in the text (blanks, quotes, letter case and look-alike letters aside); a
// name or adjective put in the singular is found by its plural, and, with `bEitherWay`, a plural
// by its singular. The reading takes a blank after a hyphen for none ("Р1-12- ШКАБ…" is read as
// the type "Р1-12-" and a document), so a word found in pieces parted after its hyphens is found.
WordList missing(const WordList& words, LookedIn& text, bool bEitherWay) {
    const QString& where = text.Folded();
    const auto found = [&](QStringView folded) {
        return where.contains(folded) || (bEitherWay && text.FoldedPlural().contains(folded));
    };
    const auto inPieces = [&](QStringView folded, const auto& self) -> bool {
        if (found(folded)) return true;
        for (qsizetype at = folded.indexOf(QLatin1Char('-')); at >= 0 && at + 1 < folded.size();
             at = folded.indexOf(QLatin1Char('-'), at + 1))
            if (found(folded.left(at + 1)) && self(folded.mid(at + 1), self)) return true;
        return false;
    };
    WordList out;
    for (const Word& word : words) {
        // The plural is made only for a word found neither whole nor in pieces.
        if (inPieces(word.folded, inPieces) || where.contains(comparable(ToPlural(word.text.toString())))) continue;
        out.push_back(word);
    }
    return out;
}

// The full name the record prints: title, type, the rest and the document. An empty part is left
// out rather than joined by blanks that would only be collapsed again.
QString Printed(const clsComponentSCH& comp) {
    const QString* const parts[] = {&comp.aTitle(), &comp.aType1(), &comp.aAddit(), &comp.aDocum()};
    QString printed;
    printed.reserve(comp.aTitle().size() + comp.aType1().size() + comp.aAddit().size() + comp.aDocum().size() + 3);
    for (const QString* part : parts) {
        if (part->isEmpty()) continue;
        if (!printed.isEmpty()) printed.append(QLatin1Char(' '));
        printed.append(*part);
    }
    return DbxUtils::CollapseSpaces(printed);
}

// What the name check of an entry looks at, seen in the record's and the entry's own texts, which
// the check leaves as they are: entries of one name and rows typed alike share it, so each is
// judged once, and the printed name is built only then.
struct NameCheck {
    NameCheck(const clsComponentSCH& comp, const QString& typed, const QString& name)
        : texts{comp.aTitle(), comp.aType1(), comp.aAddit(), comp.aDocum(), comp.aNote(), typed, name} {
        // Names differ as the texts they were typed with do: the typed text, the note and the
        // texts' lengths spread them over the table with two texts read once per entry, and the
        // comparison tells apart what they leave alike.
        hash = qHashMulti(0, typed, comp.aNote(), texts[0].size(), texts[1].size(), texts[2].size(), texts[3].size(),
                          name.size());
    }
    // The same texts viewed in one copy of them all, made in `copy`: the table keeps these, so that
    // a look-up compares with one piece of memory, not with the texts of an earlier entry and its
    // record spread over the list's.
    NameCheck ViewedIn(QString& copy) const {
        qsizetype size = 0;
        for (const QStringView text : texts)
            size += text.size();
        copy.reserve(size);
        for (const QStringView text : texts)
            copy.append(text);
        NameCheck kept = *this;
        qsizetype at = 0;
        for (QStringView& text : kept.texts) {
            text = QStringView(copy).sliced(at, text.size());
            at += text.size();
        }
        return kept;
    }
    size_t hash = 0;                  // compared first: equal texts hash alike
    std::array<QStringView, 7> texts; // title, type, rest, document, note, typed text, name
    bool operator==(const NameCheck&) const = default;
    friend size_t qHash(const NameCheck& check, size_t seed = 0) { return qHash(check.hash, seed); }
};

enum class NameVerdict { AsTyped, Unnamed, NotAsTyped };

// A designator viewed in its entry's text, with its hash made while that text is at hand: looking
// for designators written twice compares hashes before it reads another entry's text.
struct Designator {
    explicit Designator(QStringView one) : text(one), hash(qHash(one)) {}
    QStringView text;
    size_t hash;
    bool operator==(const Designator& other) const { return hash == other.hash && text == other.text; }
    friend size_t qHash(const Designator& one, size_t seed = 0) { return qHash(one.hash, seed); }
};

// The designators written more than once. Each takes a place in a table of at least twice their
// number by its hash, the next free one where that is taken: a place is asked a few times at most,
// and a text is read only where hashes are equal. No text is copied and nothing sorted.
QSet<Designator> WrittenTwice(const std::vector<Designator>& designators) {
    size_t size = 16;
    while (size < 2 * designators.size())
        size *= 2;
    std::vector<int> table(size, -1); // the index of the designator at each place
    QSet<Designator> twice;
    for (size_t i = 0; i < designators.size(); ++i) {
        const Designator& one = designators[i];
        for (size_t at = one.hash & (size - 1);; at = (at + 1) & (size - 1)) {
            int& place = table[at];
            if (place < 0) {
                place = int(i);
                break;
            }
            if (designators[size_t(place)] == one) {
                twice.insert(one);
                break;
            }
        }
    }
    return twice;
}

bool blank(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == QLatin1Char(' '); });
}

NameVerdict JudgeName(const clsComponentSCH& comp, const QString& sTyped, const QString& sName) {
    if (blank(comp.aTitle()) && blank(comp.aType1()) && blank(comp.aAddit())) return NameVerdict::Unnamed;
    // Made of the words typed for it and nothing else; every word typed on its rows in it. Each
    // name is judged once, so its texts are not kept; one loaded as typed prints as its text.
    const QString sPrinted = Printed(comp);
    const Words printedWords(Cleaned(sPrinted));
    LookedIn typed(sTyped);
    if (!missing(printedWords.List(), typed, false).isEmpty()) return NameVerdict::NotAsTyped;
    // A name printed as it was typed, and named so: its words were just found in the typed text,
    // which the printed text with its note begins with, so they are found there too.
    if (sName == sPrinted && sTyped == sPrinted) return NameVerdict::AsTyped;
    LookedIn printed(sPrinted + QLatin1Char(' ') + comp.aNote());
    const auto verdict = [&](const Words& words) {
        return missing(words.List(), printed, true).isEmpty() ? NameVerdict::AsTyped : NameVerdict::NotAsTyped;
    };
    return sName == sPrinted ? verdict(printedWords) : verdict(Words(Cleaned(sName)));
}

// The words found in no printed full name or note of the entries' records.
WordList LandingNowhere(CheckTexts& texts, WordList words, ListEntries::const_iterator from,
                        ListEntries::const_iterator to) {
    const auto& arrComponents = Common::arrComponents;
    for (auto at = from; at != to && !words.isEmpty(); ++at) {
        const ListEntry& entry = *at;
        for (size_t n = entry.nRecord; n < entry.nRecord + size_t(entry.Count()) && !words.isEmpty(); ++n)
            if (n < arrComponents.size() && arrComponents[n])
                words = missing(
                    words, texts.In(Printed(*arrComponents[n]) + QLatin1Char(' ') + arrComponents[n]->aNote()), true);
    }
    return words;
}

// Words alone, no type or document among them.
bool IsCategoryHeading(const QString& sText) {
    return std::none_of(sText.cbegin(), sText.cend(), [](QChar c) { return c.isDigit(); });
}

} // namespace

QStringList CheckHeadingRows(const CellTable& arrCells, const std::vector<HeadingRow>& headings,
                             const ListEntries& entries) {
    // The heading rows are kept in the order read, as the entries are: one walk down the entries
    // finds the first below each.
    std::vector<ListEntries::const_iterator> after; // the first entry below each heading row
    after.reserve(headings.size());
    auto below = entries.cbegin();
    for (const HeadingRow& heading : headings) {
        while (below != entries.cend() && below->nFirstRow <= heading.nRow)
            ++below;
        after.push_back(below);
    }
    CheckTexts texts;
    QStringList lines;
    for (size_t i = 0; i < headings.size();) {
        // Heading rows with no entry between them head the same entries: those up to the next heading.
        size_t last = i;
        while (last + 1 < headings.size() && after[last] == after[last + 1])
            ++last;
        const auto from = after[last];
        const auto to =
            last + 1 < headings.size()
                ? std::find_if(from, after[last + 1],
                               [&](const ListEntry& entry) { return entry.nFirstRow >= headings[last + 1].nRow; })
                : entries.cend();
        // A heading of words alone over entries each named in full ("Соединители", "Элементы
        // индикации") names their category: it gives them nothing, and nothing of it is lost.
        const bool bNamedInFull = from != to && std::all_of(from, to, [](const ListEntry& entry) {
                                      return entry.sTyped == entry.sName && BeginsWithNameWord(entry.sName);
                                  });
        for (; i <= last; ++i) {
            if (headings[i].bNamed || (bNamedInFull && IsCategoryHeading(headings[i].sText))) continue;
            const WordList lost = LandingNowhere(texts, texts.HeadingWords(headings[i].sText), from, to);
            if (lost.isEmpty()) continue;
            QStringList named;
            for (const Word& word : lost)
                named << word.text.toString();
            lines << QStringLiteral("строка %1: %2 — заголовок не вошёл в наименования: %3")
                         .arg(arrCells.SheetRow(headings[i].nRow))
                         .arg(headings[i].sText, named.join(QStringLiteral(", ")));
        }
    }
    return lines;
}

QString EntryRowText(const CellTable& arrCells, const ListEntry& entry) {
    // Made only for the entries the user is told of: the row is read again then.
    return QStringLiteral("строка ") + QString::number(arrCells.SheetRow(entry.nFirstRow)) + QStringLiteral(": ") +
           arrCells.Text(entry.nFirstRow, nColRefDes).simplified();
}

// Entry k's designators are designators[from[k]] up to designators[from[k + 1]], viewed in its
// text; what is said of it waits for the designators written twice (the place of a designator is
// made into a key only for those few).
struct LoadedEntriesCheck::State {
    struct Judged {
        bool bQtyDiffers = false;
        NameVerdict name = NameVerdict::AsTyped;
    };
    std::vector<Designator> designators;
    std::vector<size_t> from{0};
    std::vector<Judged> judged;
    QHash<NameCheck, NameVerdict> judgedNames;
    std::deque<QString> keyTexts; // the texts the verdicts' keys view, one copy per key
};

LoadedEntriesCheck::LoadedEntriesCheck() : state_(std::make_unique<State>()) {}

LoadedEntriesCheck::~LoadedEntriesCheck() = default;

void LoadedEntriesCheck::Add(const ListEntries& entries) {
    // A designator is written once in a list, or once in each execution's block of its own; the
    // functional groups each number their members on their own.
    State& state = *state_;
    const ListEntry& entry = entries.back();
    State::Judged& judged = state.judged.emplace_back();
    const size_t first = state.designators.size();
    if (!entry.bAlternative) {
        for (const QStringView text : QStringView(entry.sRefDes).tokenize(u',', Qt::SkipEmptyParts))
            state.designators.emplace_back(text);
    }
    state.from.push_back(state.designators.size());
    if (entry.bAlternative) return;
    const size_t count = state.designators.size() - first;
    // Designators not read are named already, with the quantity they may leave short; more
    // designators than the quantity, each item not read counted as one at least, are told still.
    const qsizetype nQty = std::lround(entry.nQty);
    judged.bQtyDiffers = entry.nQty >= 0 && (entry.nUnreadable == 0 ? nQty != qsizetype(count)
                                                                    : qsizetype(count) + entry.nUnreadable > nQty);
    const auto& arrComponents = Common::arrComponents;
    const clsComponentSCH* comp = entry.nRecord < arrComponents.size() ? arrComponents[entry.nRecord].get() : nullptr;
    if (!comp || count == 0) return;
    // An entry that repeats another is judged by what that one was typed with.
    const QString sRepeatedTyped = typedWithRepeated(entries, entry);
    const QString noName;
    const QString& sTyped = entry.nRepeats >= 0 ? sRepeatedTyped : entry.sTyped;
    const QString& sName = entry.nRepeats >= 0 ? noName : entry.sName;
    const NameCheck check(*comp, sTyped, sName);
    auto verdict = state.judgedNames.constFind(check);
    if (verdict == state.judgedNames.cend()) {
        const NameVerdict made = JudgeName(*comp, sTyped, sName);
        verdict = state.judgedNames.insert(check.ViewedIn(state.keyTexts.emplace_back()), made);
    }
    judged.name = *verdict;
}

QStringList LoadedEntriesCheck::Lines(const CellTable& arrCells, const ListEntries& entries,
                                      const std::vector<ExecutionBlock>& blocks,
                                      const std::vector<int>* entryBlocks) const {
    const State& state = *state_;
    const auto& arrComponents = Common::arrComponents;
    const std::vector<Designator>& designators = state.designators;
    const QSet<Designator> twice = WrittenTwice(designators);
    const auto refDesOf = [&](size_t k) {
        return std::span<const Designator>(designators.data() + state.from[k], state.from[k + 1] - state.from[k]);
    };
    QHash<QString, int> listed; // designator, block and functional group
    const auto key = [&](const Designator& one, const ListEntry& entry) {
        const int block =
            entryBlocks ? (*entryBlocks)[size_t(&entry - entries.data())] : ExecutionBlockOf(blocks, entry.nFirstRow);
        return one.text.toString() + QLatin1Char('|') + QString::number(block) + QLatin1Char('|') + entry.sFuncGroup;
    };
    const auto repeatedAt = [&](const Designator& one, const ListEntry& entry) {
        return twice.contains(one) && listed.value(key(one, entry)) > 1;
    };
    // The entries added are the first of `entries`.
    const size_t judgedEntries = state.judged.size();
    for (size_t k = 0; k < judgedEntries && !twice.isEmpty(); ++k)
        for (const Designator& one : refDesOf(k))
            if (twice.contains(one)) ++listed[key(one, entries[k])];
    QStringList lines;
    for (size_t k = 0; k < judgedEntries; ++k) {
        const std::span<const Designator> refDes = refDesOf(k);
        const State::Judged& judged = state.judged[k];
        QStringList repeated;
        if (!twice.isEmpty())
            for (const Designator& one : refDes)
                if (repeatedAt(one, entries[k]) && !repeated.contains(one.text)) repeated << one.text.toString();
        // Most entries are loaded as written: their texts are not read again.
        if (repeated.isEmpty() && !judged.bQtyDiffers && judged.name == NameVerdict::AsTyped) continue;
        const ListEntry& entry = entries[k];
        QStringList why;
        if (!repeated.isEmpty())
            why << QStringLiteral("записаны в списке не один раз: ") + repeated.join(QStringLiteral(", "));
        if (judged.bQtyDiffers)
            why << QStringLiteral("количество %1, а позиционных обозначений %2")
                       .arg(vb::CStr(entry.nQty))
                       .arg(refDes.size());
        if (judged.name == NameVerdict::Unnamed)
            why << QStringLiteral("нет наименования");
        else if (judged.name == NameVerdict::NotAsTyped)
            why << QStringLiteral("наименование «%1» загружено как «%2»")
                       .arg(entry.sName, Printed(*arrComponents[entry.nRecord]));
        lines << EntryRowText(arrCells, entry) + QStringLiteral(" — ") + why.join(QStringLiteral("; "));
    }
    return lines;
}

} // namespace WorkWithEX
