#include "platform/excel/DrawnBaseline.h"
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>
#include <vector>

namespace xl {
namespace {

// A device that keeps where its text items are drawn, in the resolution of another.
class ItemOrigins : public QPaintDevice {
public:
    explicit ItemOrigins(const QPaintDevice& like) : like_(like) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<QPointF>& origins() const { return engine_.origins; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
        case PdmWidthMM:
        case PdmHeightMM:
            return 1000;
        case PdmDpiX:
            return like_.logicalDpiX();
        case PdmDpiY:
            return like_.logicalDpiY();
        case PdmPhysicalDpiX:
            return like_.physicalDpiX();
        case PdmPhysicalDpiY:
            return like_.physicalDpiY();
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        default:
            return 1;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF& p, const QTextItem&) override { origins.push_back(p); }
        Type type() const override { return User; }
        std::vector<QPointF> origins;
    };

    const QPaintDevice& like_;
    mutable Engine engine_;
};

} // namespace

double drawnBaselineShift(const QTextCharFormat& format, const QPaintDevice* device) {
    if (!format.hasProperty(QTextFormat::TextBaselineOffset) || format.baselineOffset() == 0) return 0;
    // A character of the same font without the offset beside one with it.
    QTextLayout layout(QStringLiteral("00"), format.font(), device);
    layout.setFormats({{1, 1, format}});
    layout.beginLayout();
    layout.createLine().setLineWidth(1e6);
    layout.endLayout();
    ItemOrigins drawn(*device);
    QPainter painter(&drawn);
    layout.draw(&painter, QPointF());
    painter.end();
    const auto& origins = drawn.origins();
    return origins.size() == 2 ? origins[1].y() - origins[0].y() : 0;
}

} // namespace xl
