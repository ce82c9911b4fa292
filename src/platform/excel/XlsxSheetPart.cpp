/*
 * Writes one worksheet into the container as XML, along with its relationships and drawing.
 * SheetWriter::write() runs the whole course: it opens the sheet's entry, appends the elements to
 * the buffer out_, which pieceDone() empties into the container as it fills, and closes the entry
 * before the drawing and the relationships are added. On the way, cell texts become shared-string
 * indexes and styles become cell formats through the tables passed in, and column measures the
 * file cannot carry exactly are noted in tables_.exact. Those tables therefore gather entries as
 * the sheet is written and have to be saved after it.
 */
#include "platform/excel/XlsxSheetPart.h"
#include "platform/excel/Application.h"
#include "platform/excel/DisplayText.h"
#include "platform/excel/FormulaText.h"
#include "platform/excel/XlsxMedia.h"
#include "platform/excel/XlsxSharedStrings.h"
#include "platform/excel/XlsxSheetSettings.h"
#include "platform/excel/XlsxStyleSheet.h"
#include "platform/excel/XlsxStyles.h"
#include "platform/excel/XmlText.h"
#include "platform/excel/ZipWriter.h"
#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace xl::xlsx {

namespace {

// The sheet's text goes into the container in pieces of about this size.
constexpr qsizetype kPiece = qsizetype(1) << 16;
// The most characters a cell's text may have in the file.
constexpr qsizetype kMaxCellText = 32767;

// An outside address as a relationship's target: the characters an address may not hold
// percent-encoded, as spreadsheet programs write them.
QString linkTarget(const QString& address) {
    // A "%" that already begins an escape is kept, so an encoded address is not encoded twice: "a
    // b%20%" becomes "a%20b%20%25".
    static const QString unsafe = QStringLiteral(" \"<>[]^`{}|");
    QString out;
    for (qsizetype i = 0; i < address.size(); ++i) {
        const QChar c = address[i];
        const bool escaped = c == u'%' && i + 2 < address.size() && isxdigit(address[i + 1].toLatin1()) &&
                             isxdigit(address[i + 2].toLatin1());
        if (unsafe.contains(c) || (c == u'%' && !escaped))
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QChar(u'0')).toUpper();
        else
            out += c;
    }
    return out;
}

// Serves a single write(): the buffer, the relationships and the column count all start empty and
// are not reset afterwards. The book, the sheet and the container are held by reference and must
// outlive it.
class SheetWriter {
public:
    SheetWriter(const Workbook& book, const Worksheet& sheet, int position, SheetTables tables, ZipWriter& zip)
        : book_(book), sheet_(sheet), grid_(sheet.grid()), position_(position), tables_(tables), zip_(zip) {}

    bool write() {
        const QByteArray name = "sheet" + QByteArray::number(position_) + ".xml";
        zip_.begin("xl/worksheets/" + name);
        out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
               "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
        // Half a piece of headroom, because the buffer is checked after a row or a merged area is
        // complete and so usually passes kPiece before it is emptied.
        out_.reserve(kPiece + (kPiece >> 1));
        // From here on the order of the calls is the order of elements that the worksheet format
        // prescribes: properties, dimension, view, format, columns, rows, merges, links, page
        // setup, drawing. Spreadsheet programs may report a file with another order as damaged.
        if (sheet_.PageSetup().Zoom == 0) out_ += "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>";
        writeDimension();
        appendSheetView(out_, sheet_.view(), book_.ActiveSheet() == &sheet_);
        writeFormat();
        writeColumns();
        writeRows();
        writeMerges();
        writeLinks();
        appendPageSetup(out_, sheet_, tables_.exact);
        // The sheet names its drawing only when one of its pictures is an image to keep.
        const std::vector<Picture> pictures = Media::pictures(sheet_);
        if (!pictures.empty())
            out_ += "<drawing r:id=\"" +
                    relationship("drawing", "../drawings/drawing" + QString::number(position_) + ".xml", false) +
                    "\"/>";
        out_ += "</worksheet>";
        // The remainder, however small, has to go out before the entry is closed, and the entry
        // has to be closed before the drawing and the relationships open entries of their own.
        zip_.write(out_);
        zip_.end();
        if (!pictures.empty()) tables_.media.writeDrawing(sheet_, pictures, position_, tables_.exact, zip_);
        // The relationships part is added only when a link or a drawing asked for an id. The
        // closing tag is put on here, as relationship() leaves the list open.
        if (relationships_) zip_.add("xl/worksheets/_rels/" + name + ".rels", rels_ + "</Relationships>");
        return !pictures.empty();
    }

private:
    void pieceDone() {
        // Called between whole elements. Shrinking to zero keeps the reserved memory for the next
        // piece.
        if (out_.size() < kPiece) return;
        zip_.write(out_);
        out_.resize(0);
    }

    // Adds an entry to the sheet's relationships and returns its id, starting the list on the
    // first call. Ids follow the order of the calls: with two outside links and a picture, the
    // links get rId1 and rId2 and the drawing rId3.
    QByteArray relationship(const char* type, const QString& target, bool external) {
        if (!relationships_)
            rels_ = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
        const QByteArray id = "rId" + QByteArray::number(++relationships_);
        rels_ += "<Relationship Id=\"" + id + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/" +
                 "relationships/" + type + '"';
        appendAttribute(rels_, "Target", target);
        if (external) rels_ += " TargetMode=\"External\"";
        rels_ += "/>";
        return id;
    }

    void writeDimension() {
        // A top of 0 means that no cell has been found yet, and left starts at the far side so
        // that the first minimum replaces it.
        int top = 0, bottom = 0, left = kMaxColumns, right = 0;
        for (int r = 1; r < grid_.rowEnd(); ++r) {
            const RowData* row = grid_.row(r);
            if (!row) continue;
            const auto first =
                std::find_if(row->cells.begin(), row->cells.end(), [](const Cell& c) { return c.exists(); });
            if (first == row->cells.end()) continue;
            if (!top) top = r;
            bottom = r;
            left = std::min(left, int(first - row->cells.begin()) + 1);
            const auto last =
                std::find_if(row->cells.rbegin(), row->cells.rend(), [](const Cell& c) { return c.exists(); });
            // The distance from a reverse iterator to rend() is already the one-based column: with
            // cells at columns 2 and 5 in a row of 7, left becomes 2 and right 5. `last` cannot be
            // rend() here, since the forward search has found a cell.
            right = std::max(right, int(row->cells.rend() - last));
        }
        out_ += "<dimension ref=\"";
        if (top)
            appendArea(out_, top, left, bottom, right);
        else
            out_ += "A1";
        out_ += "\"/>";
    }

    void writeFormat() {
        out_ += "<sheetFormatPr defaultRowHeight=\"";
        appendNumber(out_, sheet_.StandardHeight());
        out_ += '"';
        // Without it a spreadsheet program works the default height out from another Normal font.
        if (sheet_.StandardHeight() != kDefaultRowHeight || book_.normalFont() != FontFormat())
            out_ += " customHeight=\"1\"";
        out_ += "/>";
    }

    void column(int first, int last, double width, bool hidden, StyleId style) {
        // The enclosing element is opened by the first column written, so a sheet without any gets
        // none; writeColumns() closes it by the same count.
        if (!columns_) out_ += "<cols>";
        ++columns_;
        out_ += "<col";
        appendAttribute(out_, "min", first);
        appendAttribute(out_, "max", last);
        out_ += " width=\"";
        appendNumber(out_, fileWidth(width));
        out_ += '"';
        // Format 0 is what a column has without the attribute, so it is left out.
        if (const int format = style != kNoStyle ? tables_.styles.cellFormat(style) : 0)
            appendAttribute(out_, "style", format);
        if (hidden) out_ += " hidden=\"1\"";
        if (width != sheet_.StandardWidth()) out_ += " customWidth=\"1\"";
        out_ += "/>";
    }

    void writeColumns() {
        // The sheet's own format is kept, as the application keeps it, on every column.
        const StyleId sheetStyle = grid_.sheetStyle() != 0 ? grid_.sheetStyle() : kNoStyle;
        const QString key = QString::number(sheet_.Index()) + u':';
        // The first column of a stretch with nothing of its own, or 0 when no stretch is open.
        // With a sheet style and a width on column 3 alone, the ranges written are 1 to 2, 3, and
        // 4 to kMaxColumns.
        int plainFrom = 0;
        const auto flushPlain = [&](int upTo) {
            // Without a sheet style a plain stretch needs no entry, and is simply forgotten.
            if (plainFrom && sheetStyle != kNoStyle) column(plainFrom, upTo, sheet_.StandardWidth(), false, sheetStyle);
            plainFrom = 0;
        };
        for (int c = 1; c <= kMaxColumns; ++c) {
            const ColumnData* col = grid_.column(c);
            if (!col || (col->width < 0 && !col->hidden && col->style == kNoStyle)) {
                if (!plainFrom) plainFrom = c;
                // With no sheet style to carry on, the first column without data ends the loop.
                // This counts on grid_.column() giving null only beyond the last column stored.
                if (!col && sheetStyle == kNoStyle) break;
                continue;
            }
            flushPlain(c - 1);
            const double width = col->width >= 0 ? col->width : sheet_.StandardWidth();
            column(c, c, width, col->hidden, col->style != kNoStyle ? col->style : sheetStyle);
            // Also a width of its own equal to the standard, which the file cannot tell from none.
            if (col->width >= 0 &&
                (widthFromFile(fileWidth(col->width)) != col->width || col->width == sheet_.StandardWidth()))
                tables_.exact.widths << key + QString::number(c) + u'=' + QString::number(col->width, 'g', 15);
            if (col->printMm >= 0)
                tables_.exact.columnMm << key + QString::number(c) + u'=' + QString::number(col->printMm, 'g', 15);
        }
        flushPlain(kMaxColumns);
        if (columns_) out_ += "</cols>";
    }

    void writeRows() {
        out_ += "<sheetData>";
        const double standard = sheet_.StandardHeight();
        for (int r = 1; r < grid_.rowEnd(); ++r) {
            const RowData* row = grid_.row(r);
            if (!row) continue;
            // A row without cells is still written when it has a height, a style or is hidden;
            // otherwise those would be lost. A negative height means that none is set.
            const bool options = row->height >= 0 || row->hidden || row->style != kNoStyle;
            const bool cells =
                std::any_of(row->cells.begin(), row->cells.end(), [](const Cell& c) { return c.exists(); });
            if (!options && !cells) continue;
            out_ += "<row";
            appendAttribute(out_, "r", r);
            if (const int format = row->style != kNoStyle ? tables_.styles.cellFormat(row->style) : 0) {
                appendAttribute(out_, "s", format);
                out_ += " customFormat=\"1\"";
            }
            // On a sheet of another standard height every row written carries its height, so
            // that programs which size a row without one to its fonts keep the form's.
            const double height = row->height >= 0 ? row->height : standard;
            // The second test writes the height even of a row that equals kDefaultRowHeight, when
            // the sheet's standard is a different one.
            if (height != kDefaultRowHeight || standard != kDefaultRowHeight) {
                out_ += " ht=\"";
                appendNumber(out_, height);
                out_ += "\" customHeight=\"1\"";
            }
            if (row->hidden) out_ += " hidden=\"1\"";
            if (!cells) {
                out_ += "/>";
                continue;
            }
            out_ += '>';
            for (int c = 1; c <= int(row->cells.size()); ++c) {
                // Cells are stored by column from zero, so column c is at c - 1. Places that hold
                // no cell are skipped.
                const Cell& cell = row->cells[c - 1];
                if (cell.exists()) writeCell({r, c}, cell);
            }
            out_ += "</row>";
            pieceDone();
        }
        out_ += "</sheetData>";
    }

    // A cell's start tag, made in one piece: a sheet has hundreds of thousands of them.
    class CellTag {
    public:
        CellTag(CellPos p, int format, const char* type) {
            put("<c r=\"");
            // writeCellName() writes straight into the buffer, and the pointer it returns gives
            // the new length.
            size_ = int(writeCellName(end(), p.row, p.col) - text_);
            put("\"");
            if (format) {
                put(" s=\"");
                put(format);
                put("\"");
            }
            if (type) {
                put(" t=\"");
                put(type);
                put("\"");
            }
        }
        // What follows the tag, when it is short: a literal or a number.
        void put(const char* text) {
            while (*text)
                text_[size_++] = *text++;
        }
        // Twenty characters hold the longest long long: nineteen digits and a sign.
        void put(long long number) { size_ = int(std::to_chars(end(), end() + 20, number).ptr - text_); }
        // A number as appendNumber writes it, with its element.
        void putValue(double number) {
            put("><v>");
            // The shortest form of a double that reads back exactly takes at most 24 characters,
            // so 32 are enough.
            size_ = int(std::to_chars(end(), end() + 32, number).ptr - text_);
            put("</v></c>");
        }
        void appendTo(QByteArray& out) const { out.append(text_, size_); }

    private:
        char* end() { return text_ + size_; }

        // Has no closing zero; size_ alone tells the length. The longest cell made here stays
        // below 90 characters: up to 41 for a tag with a ten-character reference, an
        // eleven-character format and the type "str", then 44 for a value. Text of unbounded
        // length must go to out_ instead, as put() does not measure it.
        char text_[128];
        int size_ = 0;
    };

    CellTag cellTag(CellPos p, const Cell& cell, const char* type) {
        return CellTag(p, tables_.styles.cellFormat(cell.style), type);
    }

    // Leaves the tag without its ">", which the caller adds together with what comes next.
    void startCell(CellPos p, const Cell& cell, const char* type) { cellTag(p, cell, type).appendTo(out_); }

    // Both forms of value() also close the cell, so they have to be the last thing written for it.
    void value(double v) {
        out_ += "<v>";
        appendNumber(out_, v);
        out_ += "</v></c>";
    }
    void value(QStringView text) {
        out_ += "<v>";
        appendXml(out_, text);
        out_ += "</v></c>";
    }

    void writeCell(CellPos p, const Cell& cell) {
        // A formula is tested before the contents, because its result comes from the application
        // and not from the cell.
        if (cell.formula()) {
            const Application& app = *sheet_.Application();
            const Value v = app.cellValue(sheet_.id(), p);
            const QString* s = std::get_if<QString>(&v);
            // Numbers, dates and empty results go without a type, which means a number in the
            // file; all other results are written as "str".
            const bool number = std::holds_alternative<double>(v) || std::holds_alternative<DateValue>(v) || isEmpty(v);
            startCell(p, cell, number ? nullptr : "str");
            out_ += "><f>";
            // The first character, the "=", is dropped, as the file keeps formulas without it.
            appendXml(out_, QStringView(cell.formula()->toA1(sheet_.id(), p, app)).mid(1));
            out_ += "</f>";
            // Other programs show the cached results at once. The file's Boolean and error
            // results stand as the text shown, which loading reads back as the value.
            if (s)
                value(*s);
            else if (auto d = std::get_if<double>(&v))
                value(*d);
            else if (auto dt = std::get_if<DateValue>(&v))
                value(dt->serial);
            else if (isEmpty(v))
                value(0.0);
            else
                value(displayText(v, QString()));
        } else if (const std::optional<QString> s = cell.text(); s && !s->isEmpty()) {
            // The size counts UTF-16 units. The exception leaves write() with the sheet's entry
            // begun but not ended, so the container must not be taken for a finished file.
            if (s->size() > kMaxCellText)
                throw std::runtime_error(QStringLiteral("ячейка %1%2: в тексте больше %3 знаков")
                                             .arg(columnName(p.col))
                                             .arg(p.row)
                                             .arg(kMaxCellText)
                                             .toStdString());
            CellTag tag = cellTag(p, cell, "s");
            tag.put("><v>");
            // A single run says nothing that the text alone would not need, so it goes to the
            // plain table; two or more get a rich entry. Each call also counts a use of the
            // string, so it must be made once for each cell written.
            tag.put(cell.runs() && cell.runs()->size() > 1 ? tables_.strings.index(*s, *cell.runs())
                                                           : tables_.strings.index(*s));
            tag.put("</v></c>");
            tag.appendTo(out_);
        } else if (const Value v = cell.value(); auto d = std::get_if<double>(&v)) {
            // A number's cell is put together whole in the tag's own buffer and appended to out_
            // once.
            CellTag tag = cellTag(p, cell, nullptr);
            tag.putValue(*d);
            tag.appendTo(out_);
        } else if (auto dt = std::get_if<DateValue>(&v)) {
            CellTag tag = cellTag(p, cell, nullptr);
            tag.putValue(dt->serial);
            tag.appendTo(out_);
        } else if (auto b = std::get_if<bool>(&v)) {
            CellTag tag = cellTag(p, cell, "b");
            tag.put(*b ? "><v>1</v></c>" : "><v>0</v></c>");
            tag.appendTo(out_);
        } else if (auto err = std::get_if<ErrorValue>(&v)) {
            // An error goes through out_ rather than the tag's buffer, because its literal is text
            // to be escaped.
            startCell(p, cell, "e");
            out_ += '>';
            value(QStringView(fx::errorLiteral(*err)));
        } else {
            // An empty text too is a blank cell in the file, as spreadsheet programs keep it.
            CellTag tag = cellTag(p, cell, nullptr);
            tag.put("/>");
            tag.appendTo(out_);
        }
    }

    void writeMerges() {
        const auto& all = sheet_.merges().all();
        // A sheet without merged areas gets no element at all, rather than an empty one.
        if (all.empty()) return;
        out_ += "<mergeCells";
        appendAttribute(out_, "count", qsizetype(all.size()));
        out_ += '>';
        for (const Rect& m : all) {
            out_ += "<mergeCell ref=\"";
            appendArea(out_, m.top, m.left, m.bottom, m.right);
            out_ += "\"/>";
            // The buffer may be emptied between areas, since a sheet can have very many of them.
            pieceDone();
        }
        out_ += "</mergeCells>";
    }

    void writeLinks() {
        if (sheet_.hyperlinks().begin() == sheet_.hyperlinks().end()) return;
        out_ += "<hyperlinks>";
        for (const HyperlinkData& h : sheet_.hyperlinks()) {
            out_ += "<hyperlink ref=\"";
            appendArea(out_, h.anchor.top, h.anchor.left, h.anchor.bottom, h.anchor.right);
            out_ += '"';
            // Only an outside address needs a relationship; a place within the workbook stands in
            // the location attribute. A link with both gets both.
            if (!h.address.isEmpty()) out_ += " r:id=\"" + relationship("hyperlink", linkTarget(h.address), true) + '"';
            if (!h.subAddress.isEmpty()) appendAttribute(out_, "location", h.subAddress);
            if (!h.screenTip.isEmpty()) appendAttribute(out_, "tooltip", h.screenTip);
            out_ += "/>";
        }
        out_ += "</hyperlinks>";
    }

    const Workbook& book_;
    const Worksheet& sheet_;
    const Grid& grid_;
    // Numbers the sheet's part, its relationships and its drawing alike, so it must differ between
    // the sheets of one container.
    int position_;
    SheetTables tables_;
    ZipWriter& zip_;
    // The text not yet handed to zip_.
    QByteArray out_;
    // Gathered here while the sheet's own entry is open, and added as a separate entry once that
    // is closed.
    QByteArray rels_;
    int relationships_ = 0;
    int columns_ = 0;
};

} // namespace

// Returns whether the sheet has a drawing part, so that the caller can know of it without looking
// at the pictures again.
bool writeSheetPart(const Workbook& book, const Worksheet& sheet, int position, SheetTables tables, ZipWriter& zip) {
    return SheetWriter(book, sheet, position, tables, zip).write();
}

} // namespace xl::xlsx
