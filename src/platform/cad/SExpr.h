#pragma once
// S-expressions as the KiCad design files write them: lists in parentheses, symbols (bare words and
// numbers) and strings in double quotes with backslash escapes, UTF-8 throughout. A document keeps
// the bytes it was parsed from and, for every node, where it lies in them, so that a writer can
// replace one string and leave every other byte as it was. The parser is bounded: nesting deeper
// than `MaxDepth`, more than `MaxNodes` elements, more than one top-level list, an unclosed list or
// string and stray bytes are errors that name the offset, never a crash or a guess.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <initializer_list>
#include <span>

namespace sexpr {

inline constexpr int MaxDepth = 200;
// Real files hold about one element in six bytes: this many take a file of fifty megabytes, and
// keep a file of one-letter words from taking gigabytes (a node is 12 bytes).
inline constexpr int MaxNodes = 1 << 23;

// The nodes lie in the order of the file, each list's elements right after it: a list's first
// element is the next node when it has any, and its first byte tells what a node is. A design's
// trees are kept while it is loaded, so a node holds no more than that.
struct Node {
    int begin = 0; // first byte: "(", the symbol's first byte, the opening quote
    int end = 0;   // one past the last byte: after ")", the symbol, the closing quote
    int next = -1; // the next element of the same list
};

struct ParseError {
    qsizetype offset = 0;
    QString reason; // in the program's words
};

class Document {
public:
    Document() = default;
    // Throws ParseError.
    static Document parse(QByteArray bytes);
    // The same, but of the root's elements only those whose keyword is in `whole` are read whole,
    // and within them a list whose keyword is in `alone` is not, nor one whose keyword is in
    // `aloneBelow` when it lies deeper than their own elements: any other keeps its keyword alone,
    // its bytes checked all the same. A reader that needs a few kinds of a large file's elements
    // builds no tree for the rest.
    static Document parse(QByteArray bytes, std::initializer_list<QByteArrayView> whole,
                          std::initializer_list<QByteArrayView> alone = {},
                          std::initializer_list<QByteArrayView> aloneBelow = {});

    const QByteArray& bytes() const { return bytes_; }
    int root() const { return nodes_.isEmpty() ? -1 : 0; }
    const Node& node(int i) const { return nodes_[i]; }
    int nodeCount() const { return int(nodes_.size()); }

    bool isList(int i) const { return i >= 0 && bytes_[nodes_[i].begin] == '('; }
    // The bytes of an atom as written (a string with its quotes and escapes).
    QByteArrayView raw(int i) const;
    // An atom's text: a symbol as written, a string unescaped; empty for a list or -1.
    QString text(int i) const;
    // An atom's text as UTF-8: the document's own bytes, not copied, unless a string holds escapes;
    // empty for a list or -1. It refers to the document, which must outlive it.
    QByteArray utf8(int i) const;
    // The first element of a list when it is a symbol (its keyword); empty otherwise.
    QByteArrayView head(int list) const;
    // Whether a list's keyword is `keyword`.
    bool headIs(int list, QByteArrayView keyword) const { return sameWord(head(list), keyword); }
    // Keywords are a few bytes long and mostly differ in their first: compared in place.
    static bool sameWord(QByteArrayView a, QByteArrayView b) {
        if (a.size() != b.size()) return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    // Element n of a list (0 the keyword), -1 beyond its end.
    int element(int list, int n) const;
    // The text of element n; empty when there is none.
    QString textAt(int list, int n) const { return text(element(list, n)); }
    // The first child list of `list` whose keyword is `keyword`, -1 when none.
    int child(int list, QByteArrayView keyword) const;
    // Every child list of `list` with that keyword, in order.
    QList<int> children(int list, QByteArrayView keyword) const;

private:
    struct Kept {
        std::span<const QByteArrayView> whole, alone, aloneBelow;
    };
    static Document read(QByteArray bytes, const Kept* kept);
    bool isString(int i) const { return bytes_[nodes_[i].begin] == '"'; }
    // A list's first element, -1 when it is empty.
    int firstOf(int list) const {
        return list + 1 < nodes_.size() && nodes_[list + 1].begin < nodes_[list].end ? list + 1 : -1;
    }

    QByteArray bytes_;
    QList<Node> nodes_;
};

// A text as a quoted string the way the design files write one.
QByteArray quoted(const QString& text);

} // namespace sexpr
