#include "platform/excel/PdfDocument.h"
#include "platform/excel/PdfFonts.h"
#include "platform/excel/PdfObjects.h"
#include "platform/vb/VbClock.h"
#include <QDateTime>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace xl {
namespace {

constexpr double kPointsPerMm = 72 / 25.4;

// The scale a transformation gives lengths, the same along every direction for the ones drawn.
double lengthScale(const QTransform& t) {
    return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

} // namespace

class PdfDocument::Canvas : public PageCanvas {
public:
    Canvas() {
        catalog_ = objects_.reserve();
        pages_ = objects_.reserve();
        resources_ = objects_.reserve();
        info_ = objects_.reserve();
    }

    void newPage(const QSizeF& paperMm) {
        closePage();
        open_ = true;
        width_ = paperMm.width() * kPointsPerMm;
        height_ = paperMm.height() * kPointsPerMm;
        height_ = std::round(height_ * 1000) / 1000;
        // The drawing's buffer is kept from page to page.
        content_.resize(0);
        content_.reserve(1 << 16);
        content_ += "2.834645669 0 0 -2.834645669 0 ";
        appendNumber(content_, height_, 3);
        content_ += " cm\n";
        forgetState();
        transform_ = QTransform();
        scale_ = 1;
    }

    QByteArray finish(const QString& title) {
        closePage();
        fonts_.write(objects_);
        objects_.begin(resources_);
        QByteArray& out = objects_.bytes();
        out += "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font <<";
        for (int f = 0; f < fonts_.count(); ++f)
            out += " /F" + QByteArray::number(f + 1) + ' ' + QByteArray::number(fonts_.objectOf(f)) + " 0 R";
        out += " >> /XObject <<";
        for (size_t i = 0; i < images_.size(); ++i)
            out += " /Im" + QByteArray::number(qsizetype(i + 1)) + ' ' + QByteArray::number(images_[i].second) + " 0 R";
        out += " >> >>";
        objects_.end();
        objects_.begin(pages_);
        out += "<< /Type /Pages /Kids [";
        for (const int page : pageObjects_)
            out += QByteArray::number(page) + " 0 R ";
        out += "] /Count " + QByteArray::number(qsizetype(pageObjects_.size())) + " >>";
        objects_.end();
        objects_.begin(catalog_);
        out += "<< /Type /Catalog /Pages " + QByteArray::number(pages_) + " 0 R >>";
        objects_.end();
        const QDateTime created = vb::SourceDate().value_or(QDateTime::currentDateTimeUtc()).toUTC();
        objects_.begin(info_);
        out += "<< /Title " + pdfText(title) + " /Creator " + pdfText(QStringLiteral("Зельт")) + " /Producer " +
               pdfText(QStringLiteral("Зельт")) +
               " /CreationDate (D:" + created.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z) >>";
        objects_.end();
        objects_.finish(catalog_, info_);
        return std::move(out);
    }

    void setTransform(const QTransform& transform) override {
        transform_ = transform;
        scale_ = lengthScale(transform);
    }

    void fillRect(const QRectF& rect, const QColor& color) override {
        endText();
        setFill(color);
        if (transform_.type() <= QTransform::TxScale) {
            const QRectF r = transform_.mapRect(rect);
            point(r.topLeft());
            appendNumber(content_, r.width());
            content_ += ' ';
            appendNumber(content_, r.height());
            content_ += " re f\n";
        } else {
            polygon(transform_.map(QPolygonF(rect)));
            content_ += "f\n";
        }
    }

    void drawLine(const QLineF& line, const QPen& pen) override {
        endText();
        setStroke(pen);
        // A page draws many lines: each is made whole before it joins the content.
        char text[2 * kPointRoom + 8];
        char* out = place(text, transform_.map(line.p1()));
        out = put(out, "m ");
        out = place(out, transform_.map(line.p2()));
        out = put(out, "l S\n");
        content_.append(text, out - text);
    }

    void drawImage(const QRectF& box, const QImage& image) override {
        if (image.isNull()) return;
        const int name = imageOf(image);
        endText();
        const QTransform place = QTransform(box.width(), 0, 0, -box.height(), box.left(), box.bottom()) * transform_;
        content_ += "q ";
        matrix(place);
        content_ += " cm /Im" + QByteArray::number(name) + " Do Q\n";
        forgetState();
    }

    void drawGlyphs(const QGlyphRun& run, const QColor& color, const QRectF& clip) override {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        if (glyphs.isEmpty() || positions.size() != glyphs.size()) return;
        const QRawFont raw = run.rawFont();
        const int font = fonts_.fontOf(raw);
        const bool clipped = !clip.isNull();
        if (clipped) {
            endText();
            content_ += "q ";
            polygon(transform_.map(QPolygonF(clip)));
            content_ += "W n\n";
        }
        setFill(color);
        const double size = raw.pixelSize();
        if (font < 0) {
            endText();
            drawOutlines(raw, glyphs, positions);
        } else {
            drawText(font, size, glyphs, positions);
        }
        if (run.underline() || run.strikeOut() || run.overline()) decorate(run, raw, color);
        if (clipped) {
            endText();
            content_ += "Q\n";
            forgetState();
        }
    }

private:
    // The lines under, through and over a run, where a text layout draws them.
    void decorate(const QGlyphRun& run, const QRawFont& raw, const QColor& color) {
        const QList<QPointF> positions = run.positions();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QPointF origin = positions.front();
        const double end =
            positions.back().x() + raw.advancesForGlyphIndexes(QList<quint32>{glyphs.back()}).value(0).x();
        const double left = std::floor(origin.x()), right = std::floor(end), thickness = raw.lineThickness();
        const auto bar = [&](double y) { fillRect(QRectF(left, y - thickness / 2, right - left, thickness), color); };
        if (run.underline()) bar(origin.y() + std::ceil(raw.underlinePosition()) + 0.5);
        if (run.strikeOut()) bar(origin.y() - raw.ascent() / 3);
        if (run.overline()) bar(origin.y() - raw.ascent());
    }

    void closePage() {
        if (!open_) return;
        open_ = false;
        endText();
        const int contents = objects_.stream(content_);
        const int page = objects_.begin();
        QByteArray& out = objects_.bytes();
        out += "<< /Type /Page /Parent " + QByteArray::number(pages_) + " 0 R /Resources " +
               QByteArray::number(resources_) + " 0 R /Contents " + QByteArray::number(contents) +
               " 0 R /MediaBox [0 0 ";
        appendNumber(out, width_, 3);
        out += ' ';
        appendNumber(out, height_, 3);
        out += "] >>";
        objects_.end();
        pageObjects_.push_back(page);
    }

    // What a restore or a new page leaves unknown.
    void forgetState() {
        font_ = -1;
        fontSize_ = -1;
        fill_.reset();
        stroke_.reset();
        lineWidth_ = -1;
        cap_ = -1;
        dash_ = -1;
    }

    // Texts drawn one after another share one text object; anything else ends it.
    void endText() {
        if (!inText_) return;
        inText_ = false;
        content_ += "ET\n";
    }

    // Room for a point's two numbers and their spaces.
    static constexpr size_t kPointRoom = 66;

    static char* place(char* out, QPointF p) {
        out = writeNumber(out, p.x());
        *out++ = ' ';
        out = writeNumber(out, p.y());
        *out++ = ' ';
        return out;
    }

    void point(QPointF p) {
        char text[kPointRoom];
        content_.append(text, place(text, p) - text);
    }

    void polygon(const QPolygonF& corners) {
        for (qsizetype i = 0; i < corners.size(); ++i) {
            point(corners[i]);
            content_ += i == 0 ? "m " : "l ";
        }
        content_ += "h ";
    }

    void matrix(const QTransform& m) {
        for (const double v : {m.m11(), m.m12(), m.m21(), m.m22()}) {
            appendNumber(content_, v, 6);
            content_ += ' ';
        }
        appendNumber(content_, m.dx());
        content_ += ' ';
        appendNumber(content_, m.dy());
    }

    void color(const QColor& c) {
        for (const int v : {c.red(), c.green(), c.blue()}) {
            appendNumber(content_, v / 255.0, 4);
            content_ += ' ';
        }
    }

    void setFill(const QColor& c) {
        if (fill_ == c.rgb()) return;
        fill_ = c.rgb();
        color(c);
        content_ += "rg\n";
    }

    void setStroke(const QPen& pen) {
        if (stroke_ != pen.color().rgb()) {
            stroke_ = pen.color().rgb();
            color(pen.color());
            content_ += "RG\n";
        }
        const double width = pen.widthF() * scale_;
        if (width != lineWidth_) {
            lineWidth_ = width;
            appendNumber(content_, width);
            content_ += " w\n";
        }
        const int cap = pen.capStyle() == Qt::SquareCap ? 2 : pen.capStyle() == Qt::RoundCap ? 1 : 0;
        if (cap != cap_) {
            cap_ = cap;
            content_ += QByteArray::number(cap) + " J\n";
        }
        if (int(pen.style()) != dash_ || (pen.style() != Qt::SolidLine && width != dashWidth_)) {
            dash_ = int(pen.style());
            dashWidth_ = width;
            content_ += '[';
            if (pen.style() != Qt::SolidLine)
                for (const qreal length : pen.dashPattern()) {
                    appendNumber(content_, length * width);
                    content_ += ' ';
                }
            content_ += "] 0 d\n";
        }
    }

    void drawText(int font, double size, const QList<quint32>& glyphs, const QList<QPointF>& positions) {
        // At most: a glyph's four digits and its move, and a line's placing for every glyph.
        // Grown only: a vector made smaller and larger again would fill its new room each time.
        if (const size_t room = size_t(glyphs.size()) * 160 + 64; scratch_.size() < room) scratch_.resize(room);
        char* out = scratch_.data();
        if (!inText_) {
            inText_ = true;
            out = put(out, "BT\n");
        }
        // The font is text state, kept from one text object to the next until a restore.
        const double fontSize = size * scale_;
        if (font != font_ || fontSize != fontSize_) {
            font_ = font;
            fontSize_ = fontSize;
            out = put(out, "/F");
            out = writeNumber(out, font + 1, 0);
            *out++ = ' ';
            out = writeNumber(out, fontSize, 5);
            out = put(out, " Tf\n");
        }
        static constexpr char kHex[] = "0123456789ABCDEF";
        qsizetype i = 0;
        while (i < glyphs.size()) {
            // One line of glyphs on the same baseline: placed once, each next glyph moved from
            // where the one before leaves it to where the layout put it.
            const QPointF origin = positions[i];
            const QTransform line = QTransform(1, 0, 0, -1, origin.x(), origin.y()) * transform_;
            // Most lines of a page turn alike: their turn is written once and copied.
            const std::array<double, 4> turn{line.m11() / scale_, line.m12() / scale_, line.m21() / scale_,
                                             line.m22() / scale_};
            if (turn != turn_) {
                turn_ = turn;
                char* text = turnText_.data();
                for (const double v : turn) {
                    text = writeNumber(text, v, 6);
                    *text++ = ' ';
                }
                turnSize_ = size_t(text - turnText_.data());
            }
            std::memcpy(out, turnText_.data(), turnSize_);
            out += turnSize_;
            out = writeNumber(out, line.dx());
            *out++ = ' ';
            out = writeNumber(out, line.dy());
            out = put(out, " Tm [<");
            double pen = 0; // thousandths of the size from the origin
            for (; i < glyphs.size() && positions[i].y() == origin.y(); ++i) {
                const double target = (positions[i].x() - origin.x()) * 1000 / size;
                const double move = std::round((pen - target) * 100) / 100;
                if (std::abs(move) >= 0.05) {
                    *out++ = '>';
                    out = writeNumber(out, move, 2);
                    *out++ = '<';
                    pen -= move;
                }
                const quint32 glyph = glyphs[i];
                *out++ = kHex[(glyph >> 12) & 0xF];
                *out++ = kHex[(glyph >> 8) & 0xF];
                *out++ = kHex[(glyph >> 4) & 0xF];
                *out++ = kHex[glyph & 0xF];
                pen += fonts_.use(font, glyph);
            }
            out = put(out, ">] TJ\n");
        }
        content_.append(scratch_.data(), out - scratch_.data());
    }

    template <size_t N>
    static char* put(char* out, const char (&text)[N]) {
        std::memcpy(out, text, N - 1);
        return out + N - 1;
    }

    // Glyphs of a font that cannot be embedded, drawn as their outlines.
    void drawOutlines(const QRawFont& raw, const QList<quint32>& glyphs, const QList<QPointF>& positions) {
        QPainterPath path;
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            path.addPath(raw.pathForGlyph(glyphs[i]).translated(positions[i]));
        path = transform_.map(path);
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            point(e);
            if (e.isMoveTo()) {
                content_ += "m ";
            } else if (e.isLineTo()) {
                content_ += "l ";
            } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
                point(path.elementAt(i + 1));
                point(path.elementAt(i + 2));
                content_ += "c ";
                i += 2;
            }
        }
        content_ += "f\n";
    }

    // The picture's name among the resources, its object written the first time.
    int imageOf(const QImage& image) {
        for (size_t i = 0; i < images_.size(); ++i)
            if (images_[i].first == image.cacheKey()) return int(i + 1);
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        const QByteArray size = " /Width " + QByteArray::number(image.width()) + " /Height " +
                                QByteArray::number(image.height()) + " /BitsPerComponent 8";
        QByteArray mask;
        if (image.hasAlphaChannel()) {
            const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
            QByteArray bytes;
            for (int y = 0; y < alpha.height(); ++y)
                bytes.append(reinterpret_cast<const char*>(alpha.constScanLine(y)), alpha.width());
            const int object = objects_.stream(bytes, " /Type /XObject /Subtype /Image /ColorSpace /DeviceGray" + size);
            mask = " /SMask " + QByteArray::number(object) + " 0 R";
        }
        QByteArray bytes;
        for (int y = 0; y < rgb.height(); ++y)
            bytes.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 3);
        const int object =
            objects_.stream(bytes, " /Type /XObject /Subtype /Image /ColorSpace /DeviceRGB" + size + mask);
        images_.emplace_back(image.cacheKey(), object);
        return int(images_.size());
    }

    PdfObjects objects_;
    PdfFonts fonts_;
    int catalog_ = 0, pages_ = 0, resources_ = 0, info_ = 0;
    std::vector<int> pageObjects_;
    std::vector<std::pair<qint64, int>> images_; // the picture's key and its object
    bool open_ = false;
    double width_ = 0, height_ = 0; // points
    QByteArray content_;
    std::vector<char> scratch_; // a text's operators before they join the content
    QTransform transform_;
    double scale_ = 1;
    std::optional<QRgb> fill_, stroke_;
    double lineWidth_ = -1, dashWidth_ = -1;
    int cap_ = -1, dash_ = -1;
    bool inText_ = false;
    // The last text line's turn and how it was written.
    std::array<double, 4> turn_{std::nan(""), 0, 0, 0};
    std::array<char, 4 * 33> turnText_{};
    size_t turnSize_ = 0;
    int font_ = -1;
    double fontSize_ = -1;
};

PdfDocument::PdfDocument() : canvas_(std::make_unique<Canvas>()) {}
PdfDocument::~PdfDocument() = default;

PageCanvas& PdfDocument::newPage(const QSizeF& paperMm) {
    canvas_->newPage(paperMm);
    return *canvas_;
}

QByteArray PdfDocument::finish(const QString& title) {
    return canvas_->finish(title);
}

} // namespace xl
