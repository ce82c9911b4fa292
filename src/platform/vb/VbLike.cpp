#include "platform/vb/VbString.h"

#include <optional>

namespace vb {

namespace {

// The pattern is read where it stands, element by element: every element but "*" stands for
// exactly one character, and a set "[...]" is searched at each use. Patterns are short literals,
// so reading a set again costs less than keeping a parsed copy.
class Pattern {
public:
    explicit Pattern(const QString& text) : p_(text) {}

    // Every set closed and no range written backwards.
    bool valid() const {
        for (qsizetype i = 0; i < p_.size(); i = next(i))
            if (p_[i] == u'[' && !setEnd(i)) return false;
        return true;
    }
    qsizetype size() const { return p_.size(); }
    bool isRun(qsizetype at) const { return p_[at] == u'*'; }
    // The element after the one at `at`; an empty set "[]" takes no character, so it is passed.
    qsizetype next(qsizetype at) const {
        at = p_[at] == u'[' ? *setEnd(at) : at + 1;
        return skipEmptySets(at);
    }
    qsizetype skipEmptySets(qsizetype at) const {
        while (at + 1 < p_.size() && p_[at] == u'[' && p_[at + 1] == u']')
            at += 2;
        return at;
    }
    bool matchesOne(qsizetype at, QChar c, bool noCase) const {
        switch (p_[at].unicode()) {
        case u'#':
            return c >= u'0' && c <= u'9';
        case u'?':
            return true;
        case u'[': {
            bool in = inSet(at, c.unicode());
            if (!in && noCase) in = inSet(at, c.toLower().unicode()) || inSet(at, c.toUpper().unicode());
            return in != (p_[at + 1] == u'!');
        }
        default:
            return noCase ? c.toCaseFolded() == p_[at].toCaseFolded() : c == p_[at];
        }
    }

private:
    qsizetype setFirst(qsizetype open) const {
        return open + 1 < p_.size() && p_[open + 1] == u'!' ? open + 2 : open + 1;
    }
    // The position after the "]" of the set at `open`; nothing when it is not closed or holds a
    // range written backwards.
    std::optional<qsizetype> setEnd(qsizetype open) const {
        const qsizetype first = setFirst(open);
        const qsizetype close = p_.indexOf(u']', first);
        if (close < 0) return std::nullopt;
        for (qsizetype i = first; i < close;)
            if (i + 2 < close && p_[i + 1] == u'-') {
                if (p_[i + 2] < p_[i]) return std::nullopt;
                i += 3;
            } else {
                ++i;
            }
        return close + 1;
    }
    // A "-" first or last in the set stands for itself.
    bool inSet(qsizetype open, char16_t c) const {
        const qsizetype first = setFirst(open);
        const qsizetype close = p_.indexOf(u']', first);
        for (qsizetype i = first; i < close;)
            if (i + 2 < close && p_[i + 1] == u'-') {
                if (c >= p_[i].unicode() && c <= p_[i + 2].unicode()) return true;
                i += 3;
            } else {
                if (c == p_[i].unicode()) return true;
                ++i;
            }
        return false;
    }

    const QString& p_;
};

// Wildcard matching with backtracking to the last run only, which suffices because every other
// element takes exactly one character: O(text × pattern) at worst.
bool like(const QString& text, const QString& patternText, bool noCase) {
    const Pattern pattern(patternText);
    if (!pattern.valid()) return false;
    const qsizetype count = pattern.size();
    qsizetype t = 0;
    qsizetype p = pattern.skipEmptySets(0);
    qsizetype runAt = -1;
    qsizetype runText = 0;
    while (t < text.size()) {
        if (p < count && pattern.isRun(p)) {
            runAt = p;
            p = pattern.next(p);
            runText = t;
        } else if (p < count && pattern.matchesOne(p, text[t], noCase)) {
            p = pattern.next(p);
            ++t;
        } else if (runAt >= 0) {
            p = pattern.next(runAt);
            t = ++runText;
        } else {
            return false;
        }
    }
    while (p < count && pattern.isRun(p))
        p = pattern.next(p);
    return p == count;
}

} // namespace

bool Like(const QString& text, const QString& pattern) {
    return like(text, pattern, false);
}

bool LikeNoCase(const QString& text, const QString& pattern) {
    return like(text, pattern, true);
}

} // namespace vb
