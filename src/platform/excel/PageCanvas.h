#pragma once
// What the page painter draws, apart from where: lines, filled rectangles, pictures and texts as
// glyph runs already laid out. The print preview draws on a QPainter, the PDF file writes its own
// page content.
#include <QColor>
#include <QGlyphRun>
#include <QImage>
#include <QLineF>
#include <QPen>
#include <QRectF>
#include <QTransform>

class QPainter;

namespace xl {

class PageCanvas {
public:
    virtual ~PageCanvas() = default;
    // From the units of what is drawn next to the page's millimetres, counted from the paper's
    // top-left corner.
    virtual void setTransform(const QTransform& transform) = 0;
    virtual void fillRect(const QRectF& rect, const QColor& color) = 0;
    virtual void drawLine(const QLineF& line, const QPen& pen) = 0;
    virtual void drawImage(const QRectF& box, const QImage& image) = 0;
    // The glyphs at their positions, cut at `clip` unless it is null.
    virtual void drawGlyphs(const QGlyphRun& run, const QColor& color, const QRectF& clip) = 0;
};

// A canvas on a painter whose transformation, when the canvas is made, is the page's millimetres;
// the painter is as it was once the canvas is gone.
class PainterCanvas : public PageCanvas {
public:
    explicit PainterCanvas(QPainter& painter);
    ~PainterCanvas() override;
    PainterCanvas(const PainterCanvas&) = delete;
    PainterCanvas& operator=(const PainterCanvas&) = delete;
    void setTransform(const QTransform& transform) override;
    void fillRect(const QRectF& rect, const QColor& color) override;
    void drawLine(const QLineF& line, const QPen& pen) override;
    void drawImage(const QRectF& box, const QImage& image) override;
    void drawGlyphs(const QGlyphRun& run, const QColor& color, const QRectF& clip) override;

private:
    QPainter& painter_;
    QTransform page_;
};

} // namespace xl
