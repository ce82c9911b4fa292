#include "platform/excel/PageCanvas.h"
#include <QPainter>

namespace xl {

PainterCanvas::PainterCanvas(QPainter& painter) : painter_(painter), page_(painter.transform()) {
    painter_.save();
}

PainterCanvas::~PainterCanvas() {
    painter_.restore();
}

void PainterCanvas::setTransform(const QTransform& transform) {
    painter_.setTransform(transform * page_);
}

void PainterCanvas::fillRect(const QRectF& rect, const QColor& color) {
    painter_.fillRect(rect, color);
}

void PainterCanvas::drawLine(const QLineF& line, const QPen& pen) {
    painter_.setPen(pen);
    painter_.drawLine(line);
}

void PainterCanvas::drawImage(const QRectF& box, const QImage& image) {
    painter_.drawImage(box, image);
}

void PainterCanvas::drawGlyphs(const QGlyphRun& run, const QColor& color, const QRectF& clip) {
    painter_.save();
    if (!clip.isNull()) painter_.setClipRect(clip, Qt::IntersectClip);
    painter_.setPen(color);
    painter_.drawGlyphRun(QPointF(), run);
    painter_.restore();
}

} // namespace xl
