#include "platform/vb/VbString.h"

#include <QHash>

#include <optional>
#include <vector>

namespace vb {

namespace {

// One element of a Like pattern; every element but Run stands for exactly one character.
struct PatternItem {
    enum Kind { Literal, Digit, AnyOne, Run, Set };
    Kind kind = Literal;
    QChar literal;
    bool negated = false;
    std::vector<std::pair<char16_t, char16_t>> ranges;
};

// Reads the set that starts after the "[" at `open`; returns the position after its "]", or
// nothing when the set is not closed or holds a range written backwards.
std::optional<qsizetype> parseSet(const QString& pattern, qsizetype open, PatternItem& item) {
    qsizetype i = open + 1;
    if (i < pattern.size() && pattern[i] == u'!') {
        item.negated = true;
        ++i;
    }
    const qsizetype close = pattern.indexOf(u']', i);
    if (close < 0) return std::nullopt;
    while (i < close) {
        const char16_t first = pattern[i].unicode();
        // A "-" first or last in the set stands for itself.
        if (i + 2 < close && pattern[i + 1] == u'-') {
            const char16_t last = pattern[i + 2].unicode();
            if (last < first) return std::nullopt;
            item.ranges.emplace_back(first, last);
            i += 3;
        } else {
            item.ranges.emplace_back(first, first);
            ++i;
        }
    }
    return close + 1;
}

std::optional<std::vector<PatternItem>> parsePattern(const QString& pattern) {
    std::vector<PatternItem> items;
    for (qsizetype i = 0; i < pattern.size();) {
        PatternItem item;
        const QChar c = pattern[i];
        if (c == u'[') {
            const auto next = parseSet(pattern, i, item);
            if (!next) return std::nullopt;
            i = *next;
            // An empty set "[]" stands for the empty text: it takes no character.
            if (item.ranges.empty() && !item.negated) continue;
            item.kind = PatternItem::Set;
        } else {
            item.kind = c == u'#'   ? PatternItem::Digit
                        : c == u'?' ? PatternItem::AnyOne
                        : c == u'*' ? PatternItem::Run
                                    : PatternItem::Literal;
            item.literal = c;
            ++i;
            // Consecutive runs match what one run matches.
            if (item.kind == PatternItem::Run && !items.empty() && items.back().kind == PatternItem::Run) continue;
        }
        items.push_back(std::move(item));
    }
    return items;
}

bool inRanges(const PatternItem& item, char16_t c) {
    for (const auto& [first, last] : item.ranges)
        if (c >= first && c <= last) return true;
    return false;
}

bool matchesOne(const PatternItem& item, QChar c, bool noCase) {
    switch (item.kind) {
    case PatternItem::Digit:
        return c >= u'0' && c <= u'9';
    case PatternItem::AnyOne:
        return true;
    case PatternItem::Literal:
        return noCase ? c.toCaseFolded() == item.literal.toCaseFolded() : c == item.literal;
    case PatternItem::Set: {
        bool in = inRanges(item, c.unicode());
        if (!in && noCase) in = inRanges(item, c.toLower().unicode()) || inRanges(item, c.toUpper().unicode());
        return in != item.negated;
    }
    case PatternItem::Run:
        break;
    }
    return false;
}

// Wildcard matching with backtracking to the last run only, which suffices because every other
// element takes exactly one character: O(text × pattern) at worst.
bool matchItems(const std::vector<PatternItem>& items, const QString& text, bool noCase) {
    const auto count = static_cast<qsizetype>(items.size());
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype runAt = -1;
    qsizetype runText = 0;
    while (t < text.size()) {
        if (p < count && items[p].kind == PatternItem::Run) {
            runAt = p++;
            runText = t;
        } else if (p < count && matchesOne(items[p], text[t], noCase)) {
            ++p;
            ++t;
        } else if (runAt >= 0) {
            p = runAt + 1;
            t = ++runText;
        } else {
            return false;
        }
    }
    while (p < count && items[p].kind == PatternItem::Run)
        ++p;
    return p == count;
}

bool like(const QString& text, const QString& pattern, bool noCase) {
    // The patterns are the program's own few literals, tested over and over in per-item loops
    // (sort keys, designator lists): each is parsed once.
    using Parsed = std::optional<std::vector<PatternItem>>;
    thread_local QHash<QString, Parsed> parsed;
    auto it = parsed.constFind(pattern);
    if (it == parsed.cend()) {
        if (parsed.size() >= 4096) parsed.clear();
        it = parsed.insert(pattern, parsePattern(pattern));
    }
    return *it && matchItems(**it, text, noCase);
}

} // namespace

bool Like(const QString& text, const QString& pattern) {
    return like(text, pattern, false);
}

bool LikeNoCase(const QString& text, const QString& pattern) {
    return like(text, pattern, true);
}

} // namespace vb
