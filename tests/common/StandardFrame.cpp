#include "common/StandardFrame.h"

#include "common/FormMeasure.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace standardframe {

namespace {

constexpr double kToleranceMm = 0.5;
constexpr double kFrameLineMm = 0.4; // a frame line is at least this thick

// The length of 0..span the intervals cover together.
double coveredLength(std::vector<std::pair<double, double>> spans, double span) {
    std::sort(spans.begin(), spans.end());
    double total = 0, reach = 0;
    for (auto [from, to] : spans) {
        from = std::max(from, reach);
        to = std::min(to, span);
        if (to > from) {
            total += to - from;
            reach = to;
        }
    }
    return total;
}

// The positions of the thick lines along one axis whose pieces together run at least `least` of
// 0..span, in order; a line's pieces are those within a tenth of a millimetre of each other.
std::vector<double> longLines(const formmeasure::PdfPage& page, bool vertical, double span, double least) {
    struct Line {
        double sum = 0;
        int pieces = 0;
        std::vector<std::pair<double, double>> spans;
    };
    std::map<long, Line> lines;
    for (const formmeasure::Stroke& s : page.strokes) {
        if (s.width < kFrameLineMm || (vertical ? !s.vertical() : !s.horizontal())) continue;
        const double at = vertical ? s.x1 : s.y1;
        Line& line = lines[std::lround(at * 10)];
        line.sum += at;
        ++line.pieces;
        line.spans.emplace_back(vertical ? s.y1 : s.x1, vertical ? s.y2 : s.x2);
    }
    std::vector<double> found;
    for (auto& [key, line] : lines)
        if (coveredLength(std::move(line.spans), span) >= least) found.push_back(line.sum / line.pieces);
    std::sort(found.begin(), found.end());
    return found;
}

constexpr double kTurnedFrameWidthMm = 287;

// The frame's outermost lines: its sides run its whole height (the side strip's line on a first
// sheet stops between its boxes), its top and bottom at least 40 % of the paper's width. A turned
// form's side strip lies along its top, the strip's lines as long as the frame's but for the gap
// between its boxes, so there the top and bottom run the frame's whole width.
std::optional<formmeasure::Frame> frameOf(const formmeasure::PdfPage& page, bool turned) {
    const double frameHeight = page.height - (turned ? 25 : 10);
    const std::vector<double> sides = longLines(page, true, page.height, 0.95 * frameHeight);
    const double edgeLength = turned ? 0.95 * kTurnedFrameWidthMm : 0.4 * page.width;
    const std::vector<double> edges = longLines(page, false, page.width, edgeLength);
    if (sides.empty() || edges.empty() || sides.back() - sides.front() < 10 || edges.back() - edges.front() < 10)
        return std::nullopt;
    return formmeasure::Frame{sides.front(), edges.front(), sides.back(), edges.back()};
}

struct Measure {
    const char* name;
    double got;
    double standard;
};

std::vector<Measure> measures(const formmeasure::Frame& f, double width, double height, bool turned) {
    if (turned) {
        const double near = std::min(f.top, height - f.bottom), far = std::max(f.top, height - f.bottom);
        return {{"left margin", f.left, 5},
                {"right margin", width - f.right, 5},
                {"frame width", f.right - f.left, kTurnedFrameWidthMm},
                {"frame height", f.bottom - f.top, 185},
                {"outer margin", near, 5},
                {"binding margin", far, 20}};
    }
    std::vector<Measure> rows{{"left margin", f.left, 20},
                              {"top margin", f.top, 5},
                              {"bottom margin", height - f.bottom, 5},
                              {"frame height", f.bottom - f.top, height - 10}};
    if (width > height && f.right - f.left < width / 2) {
        rows.push_back({"frame width", f.right - f.left, 185});
    } else {
        rows.push_back({"right margin", width - f.right, 5});
        rows.push_back({"frame width", f.right - f.left, width - 25});
    }
    return rows;
}

} // namespace

QString measure(const QString& pdf, const QList<int>& frameless, bool& ok) {
    std::vector<formmeasure::PdfPage> pages = formmeasure::pdfStrokes(pdf);
    const auto sizes = formmeasure::pdfPageSizes(pdf);
    QStringList report, failures;
    int measured = 0;
    double worst = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        formmeasure::PdfPage& page = pages[i];
        if (i < sizes.size()) std::tie(page.width, page.height) = sizes[i];
        const int number = int(i) + 1;
        std::optional<formmeasure::Frame> frame = frameOf(page, false);
        bool turned = false;
        if (page.width > page.height) {
            const auto asTurned = frameOf(page, true);
            if (asTurned && std::abs(asTurned->right - asTurned->left - kTurnedFrameWidthMm) < 7 &&
                std::abs(asTurned->bottom - asTurned->top - 185) < 7) {
                frame = asTurned;
                turned = true;
            }
        }
        if (!frame) {
            const bool asked = frameless.contains(number);
            report
                << QStringLiteral("page %1: no frame found%2").arg(number).arg(asked ? " (frameless as asked)" : "  !");
            if (!asked) failures << QStringLiteral("page %1 has no frame").arg(number);
            continue;
        }
        ++measured;
        report << QStringLiteral("page %1 (%2 x %3 mm%4):")
                      .arg(number)
                      .arg(page.width, 0, 'f', 0)
                      .arg(page.height, 0, 'f', 0)
                      .arg(turned ? ", portrait form turned" : "");
        for (const Measure& m : measures(*frame, page.width, page.height, turned)) {
            const double deviation = m.got - m.standard;
            worst = std::max(worst, std::abs(deviation));
            report << QStringLiteral("  %1 %2  standard %3  deviation %4%5")
                          .arg(QLatin1String(m.name), -20)
                          .arg(m.got, 8, 'f', 2)
                          .arg(m.standard, 6, 'f', 1)
                          .arg((deviation >= 0 ? QStringLiteral("+") : QString()) + QString::number(deviation, 'f', 2),
                               6)
                          .arg(std::abs(deviation) > kToleranceMm ? "  !" : "");
        }
    }
    if (measured == 0) failures << QStringLiteral("no page was measured");
    report << QStringLiteral("%1 of %2 pages measured; largest deviation %3 mm (tolerance %4 mm)")
                  .arg(measured)
                  .arg(pages.size())
                  .arg(worst, 0, 'f', 2)
                  .arg(kToleranceMm);
    for (const QString& failure : failures)
        report << QStringLiteral("FAIL: ") + failure;
    ok = worst <= kToleranceMm && failures.isEmpty();
    return report.join(u'\n');
}

} // namespace standardframe
