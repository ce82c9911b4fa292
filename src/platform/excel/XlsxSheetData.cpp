/*
 * Reads the cells and merged areas of a worksheet part straight from its bytes, or gives up with
 * nullopt. readPlainSheetData rules out markup that could mislead a byte search, finds the one
 * sheetData block and walks it with a Scanner: readRow takes a row and calls readCell for its
 * cells. One vector of attributes is passed down and refilled by each start tag, so values must be
 * taken out before the next tag is read. A refusal inside sheetData drops everything, while one
 * inside mergeCells just leaves that block in rest.
 */
#include "platform/excel/XlsxSheetData.h"
#include "platform/excel/CellAddress.h"
#include "platform/excel/XlsxParts.h"
#include <utility>

namespace xl::xlsx {

namespace {

struct Attribute {
    QByteArrayView name;
    QByteArrayView value;
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

// Reads the plain subset; every method returns false on anything outside it.
class Scanner {
public:
    Scanner(const char* at, const char* end) : at_(at), end_(end) {}

    void skipSpace() {
        while (at_ < end_ && isSpace(*at_))
            ++at_;
    }
    // Compared in place: most tries fail at the first character.
    bool take(QByteArrayView text) {
        // The length is compared first, so the loop cannot read past the end. On a mismatch the
        // position stays put, which lets a caller try one text after another.
        if (end_ - at_ < text.size()) return false;
        for (qsizetype i = 0; i < text.size(); ++i)
            if (at_[i] != text[i]) return false;
        at_ += text.size();
        return true;
    }
    // The start tag named `name` up to its end; `empty` when it closes itself. Attribute names
    // without prefixes, values in double quotes of printable ASCII without "<" or "&", each name once.
    bool startTag(QByteArrayView name, std::vector<Attribute>& attributes, bool& empty) {
        // Unlike take(), a failure here leaves the position somewhere inside the tag, so callers
        // give up on false instead of trying another reading.
        attributes.clear();
        if (!take("<") || !take(name)) return false;
        for (;;) {
            // A blank is required before each attribute. The same test makes the tag name match as
            // a whole: for "c" against "<cols", the "o" that follows is neither a blank nor an end
            // of tag, and the tag is refused.
            const bool spaced = at_ < end_ && isSpace(*at_);
            skipSpace();
            // Both ends of the tag return true; the assignment inside only records which of the
            // two was met.
            if (take("/>")) return empty = true;
            if (take(">")) return !(empty = false);
            if (!spaced) return false;
            const char* nameStart = at_;
            while (at_ < end_ && isNameChar(*at_))
                ++at_;
            if (at_ == nameStart || (*nameStart >= '0' && *nameStart <= '9') || *nameStart == '-' || *nameStart == '.')
                return false;
            const QByteArrayView attrName(nameStart, at_ - nameStart);
            skipSpace();
            if (!take("=")) return false;
            skipSpace();
            if (!take("\"")) return false;
            const char* valueStart = at_;
            while (at_ < end_ && *at_ != '"') {
                // Where char is signed, bytes above 0x7f are negative and fail the first
                // comparison; where it is unsigned, they fail the second. Tabs and line breaks
                // inside a value are refused too.
                if (*at_ < 0x20 || *at_ > 0x7e || *at_ == '<' || *at_ == '&') return false;
                ++at_;
            }
            if (!take("\"")) return false;
            for (const Attribute& a : attributes)
                if (a.name == attrName) return false;
            // The closing quote has been taken by now, hence the one less in the length.
            attributes.push_back({attrName, QByteArrayView(valueStart, at_ - valueStart - 1)});
        }
    }
    // Text up to the next "<": printable ASCII without "&" or ">".
    bool text(QByteArrayView& out) {
        const char* start = at_;
        while (at_ < end_ && *at_ != '<') {
            if (*at_ < 0x20 || *at_ > 0x7e || *at_ == '&' || *at_ == '>') return false;
            ++at_;
        }
        out = QByteArrayView(start, at_ - start);
        // Running out of input before a "<" is a failure, since at least an end tag has to follow.
        return at_ < end_;
    }
    const char* position() const { return at_; }

private:
    const char* at_;
    const char* end_;
};

// `known` is set on a match but not cleared otherwise, so the caller resets it before each lookup.
QByteArrayView valueOf(const std::vector<Attribute>& attributes, QByteArrayView name, bool& known) {
    for (const Attribute& a : attributes)
        if (a.name == name) return known = true, a.value;
    return {};
}

QString latin(QByteArrayView v) {
    return QString::fromLatin1(v);
}

// A cell reference of letters and a row number within the sheet.
std::optional<CellPos> plainRef(QByteArrayView ref) {
    // At most three letters and seven digits are read, which keeps both numbers well inside an
    // int. Letters count in base 26 with A as 1: "AB12" gives column 1 * 26 + 2 = 28 and row 12.
    // Characters left over, small letters, "$" signs and a row with a leading zero are refused.
    qsizetype i = 0;
    int col = 0;
    for (; i < ref.size() && i < 3 && ref[i] >= 'A' && ref[i] <= 'Z'; ++i)
        col = col * 26 + (ref[i] - 'A' + 1);
    const qsizetype letters = i;
    int row = 0;
    for (; i < ref.size() && i - letters < 7 && ref[i] >= '0' && ref[i] <= '9'; ++i)
        row = row * 10 + (ref[i] - '0');
    if (letters == 0 || i == letters || i != ref.size() || ref[letters] == '0' || row < 1 || row > kMaxRows ||
        col > kMaxColumns)
        return std::nullopt;
    return CellPos{row, col};
}

// The cell joins the row only once its end tag has been read, so a refusal adds nothing to
// row.cells.
bool readCell(Scanner& s, std::vector<Attribute>& attributes, PlainRow& row) {
    bool empty = false;
    if (!s.startTag("c", attributes, empty)) return false;
    int known = 0;
    bool has = false;
    PlainCell cell;
    const QByteArrayView ref = valueOf(attributes, "r", has);
    if (!has) return false;
    ++known;
    const std::optional<CellPos> pos = plainRef(ref);
    if (!pos) return false;
    cell.row = pos->row;
    cell.col = pos->col;
    has = false;
    const QByteArrayView style = valueOf(attributes, "s", has);
    known += has;
    // Up to nine digits, so that the number reads as the general reader reads it.
    if (style.size() > 9) return false;
    // An absent style is an empty view: the loop does not run and the style stays 0. Nine digits
    // reach 999999999 at most, which fits an unsigned.
    for (const char digit : style) {
        if (digit < '0' || digit > '9') return false;
        cell.style = cell.style * 10 + unsigned(digit - '0');
    }
    has = false;
    const QByteArrayView type = valueOf(attributes, "t", has);
    known += has;
    if (type == "inlineStr") return false;
    cell.type = type;
    // Names are unique within a tag, so equal counts mean that there is nothing besides r, s and
    // t. This has to be checked before the tag of the value clears the vector.
    if (known != int(attributes.size())) return false;
    if (!empty) {
        s.skipSpace();
        if (!s.take("</c>")) {
            bool emptyValue = false;
            // The value is the one child accepted. A formula element fails here, and so the whole
            // part goes to the general reader.
            if (!s.startTag("v", attributes, emptyValue) || !attributes.empty()) return false;
            if (!emptyValue) {
                QByteArrayView text;
                if (!s.text(text) || !s.take("</v>")) return false;
                cell.value = text;
            }
            s.skipSpace();
            if (!s.take("</c>")) return false;
        }
    }
    row.cells.push_back(std::move(cell));
    return true;
}

bool readRow(Scanner& s, std::vector<Attribute>& attributes, PlainSheetData& out) {
    bool empty = false;
    if (!s.startTag("row", attributes, empty)) return false;
    PlainRow row;
    bool has = false;
    const QByteArrayView number = valueOf(attributes, "r", has);
    bool ok = false;
    // The number is required: when it is absent the view is empty, and the conversion fails as
    // well.
    row.row = latin(number).toInt(&ok);
    if (!has || !ok || row.row < 1 || row.row > kMaxRows) return false;
    // Attributes other than these are passed over here, whereas readCell refuses those it does not
    // know. The loop must run before the cells are read, as they reuse the vector.
    for (const Attribute& a : attributes) {
        if (a.name == "customHeight")
            row.customHeight = isTrue(latin(a.value));
        else if (a.name == "hidden")
            row.hidden = isTrue(latin(a.value));
        else if (a.name == "customFormat")
            row.customFormat = isTrue(latin(a.value));
        else if (a.name == "ht")
            row.height = latin(a.value);
        else if (a.name == "s")
            row.style = latin(a.value);
    }
    if (!empty) {
        for (;;) {
            s.skipSpace();
            if (s.take("</row>")) break;
            if (!readCell(s, attributes, row)) return false;
        }
    }
    out.rows.push_back(std::move(row));
    return true;
}

// A merged area's reference: two plain cell references, top-left first, or one.
std::optional<Rect> plainArea(QByteArrayView ref) {
    // "B2:C5" gives top 2, left 2, bottom 5, right 3. A single reference serves as both corners,
    // and corners in the wrong order are refused.
    const qsizetype colon = ref.indexOf(':');
    const std::optional<CellPos> first = plainRef(colon < 0 ? ref : ref.first(colon));
    const std::optional<CellPos> last = colon < 0 ? first : plainRef(ref.sliced(colon + 1));
    if (!first || !last || last->row < first->row || last->col < first->col) return std::nullopt;
    return Rect{first->row, first->col, last->row, last->col};
}

// The place of a plain mergeCells block standing after `from`, and its areas; an empty place
// (at the part's end) when there is none.
std::pair<qsizetype, qsizetype> readPlainMerges(const QByteArray& part, qsizetype from, std::vector<Rect>& merges) {
    const std::pair<qsizetype, qsizetype> none{part.size(), part.size()};
    // The search covers the whole part, so a block standing before `from`, or a second one, counts
    // as not plain. The plural name keeps the single "<mergeCell " tags from matching.
    const qsizetype start = part.indexOf("<mergeCells");
    if (start < from || part.indexOf("<mergeCells", start + 1) >= 0) return none;
    Scanner s(part.constData() + start, part.constData() + part.size());
    std::vector<Attribute> attributes;
    bool empty = false;
    if (!s.startTag("mergeCells", attributes, empty) || attributes.size() > 1 ||
        (attributes.size() == 1 && attributes.front().name != "count"))
        return none;
    // Collected aside, so that a block refused halfway leaves `merges` untouched while its text
    // stays in the rest.
    std::vector<Rect> areas;
    if (!empty) {
        for (;;) {
            s.skipSpace();
            if (s.take("</mergeCells>")) break;
            bool closed = false;
            if (!s.startTag("mergeCell", attributes, closed) || !closed || attributes.size() != 1 ||
                attributes.front().name != "ref")
                return none;
            const std::optional<Rect> area = plainArea(attributes.front().value);
            if (!area) return none;
            areas.push_back(*area);
        }
    }
    merges = std::move(areas);
    return {start, s.position() - part.constData()};
}

// Where "<" followed by `mark` stands at or after `from`, or -1. Found through the mark, which is
// rare in a sheet part, rather than through "<", which opens every tag.
qsizetype markupAt(const QByteArray& part, char mark, qsizetype from) {
    // The mark stands one after its "<", so the search begins at from + 1, which also keeps i - 1
    // from falling below 0.
    for (qsizetype i = part.indexOf(mark, from + 1); i >= 0; i = part.indexOf(mark, i + 1))
        if (part[i - 1] == '<') return i - 1;
    return -1;
}

} // namespace

std::optional<PlainSheetData> readPlainSheetData(const QByteArray& part) {
    // Comments, character data, declarations and instructions may hide or fake a sheetData.
    const qsizetype declaration = markupAt(part, '?', 0);
    // One "<?" is let through, as a part normally opens with its XML declaration. The "?" of the
    // closing "?>" does not count, having no "<" before it.
    if (markupAt(part, '!', 0) >= 0 || (declaration >= 0 && markupAt(part, '?', declaration + 2) >= 0))
        return std::nullopt;
    // A longer name with the same beginning is found here too, but startTag then refuses it.
    const qsizetype start = part.indexOf("<sheetData");
    if (start < 0 || part.indexOf("<sheetData", start + 1) >= 0) return std::nullopt;
    Scanner s(part.constData() + start, part.constData() + part.size());
    std::vector<Attribute> attributes;
    bool empty = false;
    if (!s.startTag("sheetData", attributes, empty) || !attributes.empty()) return std::nullopt;
    PlainSheetData out;
    if (!empty) {
        for (;;) {
            s.skipSpace();
            if (s.take("</sheetData>")) break;
            if (!readRow(s, attributes, out)) return std::nullopt;
        }
    }
    const qsizetype end = s.position() - part.constData();
    const auto [mergesStart, mergesEnd] = readPlainMerges(part, end, out.merges);
    // The pieces before, between and after the two blocks. With sheetData at 100 to 500 and merges
    // at 520 to 600 in a part of 700 bytes, 100 + 20 + 100 bytes remain. Without plain merges both
    // places are the part's size, so the middle piece runs to the end and the last is empty.
    out.rest = part.left(start) + part.mid(end, mergesStart - end) + part.mid(mergesEnd);
    return out;
}

} // namespace xl::xlsx
