#pragma once
// The printed pages of a worksheet, drawn by the program itself on a page canvas in millimetres:
// a PDF file's pages and the print preview's painter, with no office suite. Pages come from the
// print area (else the cells that show a value, a border or a fill), cut at the manual page
// breaks and where the paper is full, and lie on the paper as the page set-up places them.
// Borders print at the widths the office suite prints them.
//
// Left out: headers and footers, gridlines and headings (the forms print none), charts and shapes
// other than pictures, and number formats beyond those the cells show on screen.
#include "platform/excel/CellAddress.h"
#include "platform/excel/Style.h"
#include "platform/excel/Value.h"
#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QSizeF>
#include <QStringList>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

class QPainter;
class QTransform;

namespace xl {

class Cell;
class PageCanvas;
class Worksheet;
struct PageSetup;

// The width in points a border line prints at zoom 100.
double borderPoints(const BorderLine& line);

// The paper of a page set-up in millimetres, turned for landscape.
QSizeF paperMm(const PageSetup& setup);

// The font a cell's text is drawn in: the program's resolved font, unhinted as it prints.
QFont paintFont(const FontFormat& format);

class PagePainter {
public:
    // vb::Error naming the sheet and its pages where they are beyond what is ever printed.
    explicit PagePainter(const Worksheet& sheet);
    ~PagePainter();

    int pageCount() const { return int(pages_.size()); }
    QSizeF paperMm() const { return paper_; }
    // The print scale: the zoom, or what fits the pages asked for.
    double scale() const { return scale_; }
    // The cells of page `index` (from 0), in the order the pages print: down, then across.
    const Rect& page(int index) const { return pages_[size_t(index)]; }
    // Paints page `index` with the painter's unit one millimetre and its origin at the paper's
    // top-left corner.
    void paint(QPainter& painter, int index) const;
    void paint(PageCanvas& canvas, int index) const;
    // What the pages could not hold as the sheet asks, in words for the user: content between two
    // breaks larger than the paper, cut where it is full.
    const QStringList& notes() const { return notes_; }

private:
    void findArea();
    void findScale();
    void cutPages();
    // The cuts of [first, last] into runs that fit `room` millimetres, at the manual breaks and
    // where the paper is full; a run cut for want of room is named in the notes.
    std::vector<std::pair<int, int>> cut(int first, int last, const std::vector<double>& edge, double room,
                                         const std::set<int>& breaks, bool rows);
    double columnMm(int col) const;
    double x(int col) const { return colEdge_[size_t(col - area_.left)]; }
    double y(int row) const { return rowEdge_[size_t(row - area_.top)]; }
    QRectF cellRect(const Rect& cells) const;

    class PageMerges;
    // The rows of a page where a cell, its row, its column or the sheet has a style that may show
    // a fill or a border; the others need no visit cell by cell.
    std::vector<int> styledRows(const Rect& page) const;
    void paintFills(PageCanvas& canvas, const Rect& page, const std::vector<int>& styled,
                    const PageMerges& merges) const;
    void paintTexts(PageCanvas& canvas, const QTransform& sheetToPage, const Rect& page,
                    const PageMerges& merges) const;
    void paintText(PageCanvas& canvas, const QTransform& sheetToPage, const QRectF& box, StyleId styleId,
                   CellPos pos) const;

    // One line of a laid out text: its glyphs, each run in its colour, as the line lies at the
    // layout's left edge.
    struct LaidLine {
        std::vector<std::pair<QGlyphRun, QColor>> runs;
        double width = 0;
    };
    // A text laid out in its cell's font, in the layout's units: its lines, the height they take
    // and the widest of them.
    struct LaidText {
        std::vector<LaidLine> lines;
        double height = 0;
        double widest = 0;
    };
    // What a plain text's layout depends on; the same text of the same style in the same width is
    // shaped once, whichever cell and page show it.
    struct TextKey {
        QString text;
        StyleId style;
        double lineWidth;
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        size_t operator()(const TextKey& key) const;
    };
    LaidText layText(const QString& text, const Style& style, const Cell& cell, double lineWidth) const;
    // The cell's value as its number format shows it; a number shown once in a style is not
    // formatted again.
    QString shownText(const Value& value, StyleId styleId, const Style& style) const;
    struct NumberKeyHash {
        size_t operator()(const std::pair<quint64, StyleId>& key) const { return qHashMulti(0, key.first, key.second); }
    };
    const QFont& fontOf(StyleId id) const;
    void paintPictures(PageCanvas& canvas, const Rect& page) const;
    void paintBorders(PageCanvas& canvas, const Rect& page, const std::vector<int>& styled,
                      const PageMerges& merges) const;

    const Worksheet& sheet_;
    QSizeF paper_;
    QSizeF room_; // the paper within its margins, millimetres
    Rect area_;
    bool empty_ = false;
    double scale_ = 1;
    double digitMm_ = 0;
    std::vector<double> colEdge_; // millimetres at zoom 100 from the area's left, one past its last column
    std::vector<double> rowEdge_;
    std::vector<Rect> pages_;
    QStringList notes_;
    QImage device_; // the texts' layout device
    mutable std::vector<QImage> pictures_;
    mutable std::unordered_map<StyleId, QFont> fonts_;
    mutable std::unordered_map<TextKey, LaidText, TextKeyHash> texts_;
    mutable std::unordered_map<std::pair<quint64, StyleId>, QString, NumberKeyHash> numbers_;
};

} // namespace xl
