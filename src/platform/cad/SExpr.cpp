#include "platform/cad/SExpr.h"

#include <algorithm>
#include <array>
#include <limits>

namespace sexpr {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool endsSymbol(char c) {
    return isBlank(c) || c == '(' || c == ')' || c == '"';
}

[[noreturn]] void fail(qsizetype offset, const char* reason) {
    throw ParseError{offset, QString::fromUtf8(reason)};
}

// The offset past the closing quote of the string opening at `start`.
qsizetype stringEnd(const char* data, qsizetype size, qsizetype start) {
    qsizetype i = start + 1;
    while (i < size && data[i] != '"')
        i += data[i] == '\\' ? 2 : 1;
    if (i >= size) fail(start, "строка не закрыта");
    return i + 1;
}

// Inside a list kept as its keyword alone only parentheses and quotes matter: blanks and symbols
// are passed over a byte at a time without telling them apart.
enum ByteKind : unsigned char { Plain, Open, Close, Quote };

constexpr std::array<ByteKind, 256> byteKinds = [] {
    std::array<ByteKind, 256> kinds{};
    kinds[size_t('(')] = Open;
    kinds[size_t(')')] = Close;
    kinds[size_t('"')] = Quote;
    return kinds;
}();

// The rest of a list kept as its keyword alone, from just after its keyword: the offset past its
// closing parenthesis. Its strings and nesting are checked as the parser checks them elsewhere,
// with `around` the lists open outside it.
qsizetype skipList(const char* data, qsizetype size, qsizetype i, qsizetype around) {
    qsizetype depth = 1;
    while (true) {
        while (i < size && byteKinds[static_cast<unsigned char>(data[i])] == Plain)
            ++i;
        if (i >= size) fail(size, "файл обрезан: список не закрыт");
        switch (byteKinds[static_cast<unsigned char>(data[i])]) {
        case Open:
            if (around + depth >= MaxDepth) fail(i, "вложенность слишком глубока");
            ++depth;
            ++i;
            break;
        case Close:
            ++i;
            if (--depth == 0) return i;
            break;
        default:
            i = stringEnd(data, size, i);
        }
    }
}

} // namespace

Document Document::parse(QByteArray bytes) {
    return read(std::move(bytes), nullptr);
}

Document Document::parse(QByteArray bytes, std::initializer_list<QByteArrayView> whole,
                         std::initializer_list<QByteArrayView> alone,
                         std::initializer_list<QByteArrayView> aloneBelow) {
    const Kept kept{std::span(whole.begin(), whole.size()), std::span(alone.begin(), alone.size()),
                    std::span(aloneBelow.begin(), aloneBelow.size())};
    return read(std::move(bytes), &kept);
}

// `kept` null: every list read whole.
Document Document::read(QByteArray bytes, const Kept* kept) {
    Document doc;
    doc.bytes_ = std::move(bytes);
    const char* data = doc.bytes_.constData();
    const qsizetype size = doc.bytes_.size();
    if (size > qsizetype(std::numeric_limits<int>::max() / 2)) fail(0, "файл слишком велик");
    QList<Node>& nodes = doc.nodes_;
    // The design files hold about one element in six bytes: the list seldom grows while it is read.
    nodes.reserve(std::min<qsizetype>(size / 5 + 1, MaxNodes));
    // Per open list: its node and its last element so far, which the next element follows.
    QList<std::pair<int, int>> open;
    bool rootDone = false;
    const auto append = [&](Node node) {
        const int index = int(nodes.size());
        if (index >= MaxNodes) fail(node.begin, "слишком много элементов");
        // Grown by half, not doubled, and never past the bound: the memory stays near the input's.
        if (index == nodes.capacity()) nodes.reserve(std::min<qsizetype>(index + index / 2 + 1024, MaxNodes));
        if (!open.isEmpty()) {
            int& last = open.last().second;
            if (last >= 0) nodes[last].next = index;
            last = index;
        }
        nodes.append(node);
        return index;
    };
    qsizetype i = 0;
    // A skipped byte-order mark leaves every offset as it is in the bytes.
    if (size >= 3 && QByteArrayView(data, 3) == "\xEF\xBB\xBF") i = 3;
    while (i < size) {
        const char c = data[i];
        if (isBlank(c)) {
            ++i;
            continue;
        }
        if (open.isEmpty() && (rootDone || c != '(')) fail(i, rootDone ? "данные после конца файла" : "это не список");
        if (c == '(') {
            if (open.size() >= MaxDepth) fail(i, "вложенность слишком глубока");
            open.append({append(Node{int(i), 0, -1}), -1});
            ++i;
        } else if (c == ')') {
            nodes[open.last().first].end = int(i + 1);
            open.removeLast();
            rootDone = open.isEmpty();
            ++i;
        } else if (c == '"') {
            const qsizetype start = i;
            i = stringEnd(data, size, start);
            append(Node{int(start), int(i), -1});
        } else {
            const qsizetype start = i;
            while (i < size && !endsSymbol(data[i]))
                ++i;
            const int index = append(Node{int(start), int(i), -1});
            // A list's keyword: the list read on only when it is wanted whole. The root is depth 1.
            const QByteArrayView word(data + start, i - start);
            const auto among = [&](std::span<const QByteArrayView> words) {
                for (const QByteArrayView w : words)
                    if (sameWord(w, word)) return true;
                return false;
            };
            const qsizetype depth = open.size();
            if (kept && depth >= 2 && open.last().first == index - 1 &&
                (depth == 2 ? !among(kept->whole) : among(kept->alone) || (depth >= 4 && among(kept->aloneBelow)))) {
                const int keyword = open.last().first;
                open.removeLast();
                i = skipList(data, size, i, open.size());
                nodes[keyword].end = int(i);
            }
        }
    }
    if (!open.isEmpty()) fail(size, "файл обрезан: список не закрыт");
    if (!rootDone) fail(size, "файл пуст");
    return doc;
}

QByteArrayView Document::raw(int i) const {
    if (i < 0 || i >= nodes_.size() || isList(i)) return {};
    const Node& n = nodes_[i];
    return QByteArrayView(bytes_).sliced(n.begin, n.end - n.begin);
}

QString Document::text(int i) const {
    const QByteArrayView bytes = raw(i);
    if (bytes.isEmpty() || !isString(i)) return QString::fromUtf8(bytes);
    const QByteArrayView inner = bytes.sliced(1, bytes.size() - 2);
    if (!inner.contains('\\')) return QString::fromUtf8(inner);
    QByteArray plain;
    plain.reserve(inner.size());
    for (qsizetype k = 0; k < inner.size(); ++k) {
        char c = inner[k];
        if (c == '\\' && k + 1 < inner.size()) {
            c = inner[++k];
            if (c == 'n')
                c = '\n';
            else if (c == 'r')
                c = '\r';
            else if (c == 't')
                c = '\t';
        }
        plain += c;
    }
    return QString::fromUtf8(plain);
}

QByteArray Document::utf8(int i) const {
    QByteArrayView bytes = raw(i);
    if (!bytes.isEmpty() && isString(i)) {
        bytes = bytes.sliced(1, bytes.size() - 2);
        if (bytes.contains('\\')) return text(i).toUtf8();
    }
    return QByteArray::fromRawData(bytes.data(), bytes.size());
}

QByteArrayView Document::head(int list) const {
    if (!isList(list)) return {};
    const int first = firstOf(list);
    if (first < 0) return {};
    // Asked of every element a reader walks: its first byte alone tells a symbol.
    const Node& n = nodes_[first];
    const char c = bytes_[n.begin];
    if (c == '(' || c == '"') return {};
    return QByteArrayView(bytes_.constData() + n.begin, n.end - n.begin);
}

int Document::element(int list, int n) const {
    if (!isList(list)) return -1;
    int i = firstOf(list);
    for (; i >= 0 && n > 0; --n)
        i = nodes_[i].next;
    return i;
}

int Document::child(int list, QByteArrayView keyword) const {
    for (int i = element(list, 1); i >= 0; i = nodes_[i].next)
        if (isList(i) && headIs(i, keyword)) return i;
    return -1;
}

QList<int> Document::children(int list, QByteArrayView keyword) const {
    QList<int> found;
    for (int i = element(list, 1); i >= 0; i = nodes_[i].next)
        if (isList(i) && headIs(i, keyword)) found.append(i);
    return found;
}

QByteArray quoted(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (const char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

} // namespace sexpr
