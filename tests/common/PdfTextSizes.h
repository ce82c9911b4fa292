#pragma once
// The sizes the text of a PDF prints at, read from its content streams as a reader draws them: each
// run of text's font size through its text matrix and every transformation around it, and the
// height of its font's capitals from the font's descriptor. Made for the PDFs the program writes:
// one content stream per page, deflated, fonts as composite fonts with one descendant.
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <array>
#include <cmath>
#include <vector>

namespace pdftextsizes {

// A run of text shown: its page (from 1), font, origin in millimetres from the page's top-left
// corner and the height of its capitals on paper.
struct Run {
    int page = 0;
    QString font;
    double x = 0, y = 0;
    double capitalMm = 0;
};

namespace detail {

using Matrix = std::array<double, 6>; // a b c d e f

inline Matrix times(const Matrix& m, const Matrix& n) {
    return {m[0] * n[0] + m[1] * n[2], m[0] * n[1] + m[1] * n[3],        m[2] * n[0] + m[3] * n[2],
            m[2] * n[1] + m[3] * n[3], m[4] * n[0] + m[5] * n[2] + n[4], m[4] * n[1] + m[5] * n[3] + n[5]};
}

inline QByteArray object(const QByteArray& pdf, const QByteArray& number) {
    const QRegularExpression start(QStringLiteral("(?:^|\\s)%1 0 obj").arg(QString::fromLatin1(number)));
    const QRegularExpressionMatch m = start.match(QString::fromLatin1(pdf));
    if (!m.hasMatch()) return {};
    const qsizetype end = pdf.indexOf("endobj", m.capturedEnd());
    return pdf.mid(m.capturedEnd(), end - m.capturedEnd());
}

inline QByteArray reference(const QByteArray& dictionary, const char* key) {
    const QRegularExpression re(QStringLiteral("/%1\\s*\\[?\\s*(\\d+) 0 R").arg(QLatin1String(key)));
    return re.match(QString::fromLatin1(dictionary)).captured(1).toLatin1();
}

inline double number(const QByteArray& dictionary, const char* key) {
    const QRegularExpression re(QStringLiteral("/%1\\s+(-?[\\d.]+)").arg(QLatin1String(key)));
    return re.match(QString::fromLatin1(dictionary)).captured(1).toDouble();
}

inline QByteArray inflated(const QByteArray& streamObject) {
    const qsizetype start = streamObject.indexOf("stream") + 6;
    qsizetype from = start;
    while (from < streamObject.size() && (streamObject[from] == '\r' || streamObject[from] == '\n'))
        ++from;
    const QByteArray data = streamObject.mid(from, streamObject.lastIndexOf("endstream") - from);
    // qUncompress takes the expected size before the zlib stream; it is a hint it grows beyond.
    QByteArray sized(4, '\0');
    qToBigEndian<quint32>(quint32(data.size() * 20 + 1024), sized.data());
    return qUncompress(sized + data);
}

} // namespace detail

// Every run of text of every page; empty when the file cannot be read.
inline std::vector<Run> runs(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray pdf = file.readAll();
    std::vector<Run> out;
    QHash<QByteArray, double> capitals; // per font object
    const QRegularExpression pageRe(QStringLiteral("/Type /Page\\b(?!s)"));
    int page = 0;
    for (auto it = pageRe.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const qsizetype at = it.next().capturedStart();
        const QByteArray dictionary = pdf.mid(at, pdf.indexOf(">>", at) - at);
        ++page;
        const double heightPt = QRegularExpression(QStringLiteral("/MediaBox \\[\\s*[\\d.]+ [\\d.]+ [\\d.]+ ([\\d.]+)"))
                                    .match(QString::fromLatin1(dictionary))
                                    .captured(1)
                                    .toDouble();
        const QByteArray resources = detail::object(pdf, detail::reference(dictionary, "Resources"));
        const QByteArray content = detail::inflated(detail::object(pdf, detail::reference(dictionary, "Contents")));
        QHash<QByteArray, QByteArray> fonts; // resource name to font object
        for (auto f =
                 QRegularExpression(QStringLiteral("/(F\\d+) (\\d+) 0 R")).globalMatch(QString::fromLatin1(resources));
             f.hasNext();) {
            const QRegularExpressionMatch m = f.next();
            fonts.insert(m.captured(1).toLatin1(), m.captured(2).toLatin1());
        }
        std::vector<detail::Matrix> stack{{1, 0, 0, 1, 0, 0}};
        detail::Matrix text{1, 0, 0, 1, 0, 0}, line = text;
        QByteArray font;
        double size = 0;
        QList<QByteArray> operands;
        for (const QByteArray& token : content.simplified().split(' ')) {
            if (token.isEmpty()) continue;
            const char c = token.front();
            if (c == '/' || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == '<' || c == '(' || c == '[') {
                operands << token;
                continue;
            }
            const auto arg = [&](int i) { return operands.value(operands.size() - 6 + i).toDouble(); };
            if (token == "q") {
                stack.push_back(stack.back());
            } else if (token == "Q") {
                if (stack.size() > 1) stack.pop_back();
            } else if (token == "cm" && operands.size() >= 6) {
                stack.back() = detail::times({arg(0), arg(1), arg(2), arg(3), arg(4), arg(5)}, stack.back());
            } else if (token == "BT") {
                text = line = {1, 0, 0, 1, 0, 0};
            } else if (token == "Tf" && operands.size() >= 2) {
                font = operands[operands.size() - 2].mid(1);
                size = operands.back().toDouble();
            } else if (token == "Tm" && operands.size() >= 6) {
                text = line = {arg(0), arg(1), arg(2), arg(3), arg(4), arg(5)};
            } else if (token == "Td" && operands.size() >= 2) {
                line = detail::times({1, 0, 0, 1, operands[operands.size() - 2].toDouble(), operands.back().toDouble()},
                                     line);
                text = line;
            } else if ((token == "Tj" || token == "TJ") && fonts.contains(font)) {
                const QByteArray& fontObject = fonts.value(font);
                if (!capitals.contains(fontObject)) {
                    const QByteArray descendant =
                        detail::object(pdf, detail::reference(detail::object(pdf, fontObject), "DescendantFonts"));
                    capitals.insert(fontObject,
                                    detail::number(detail::object(pdf, detail::reference(descendant, "FontDescriptor")),
                                                   "CapHeight"));
                }
                const detail::Matrix m = detail::times(text, stack.back());
                const double scale = std::sqrt(std::abs(m[0] * m[3] - m[1] * m[2]));
                constexpr double mmPerPt = 25.4 / 72;
                out.push_back({page, QString::fromLatin1(font), m[4] * mmPerPt, (heightPt - m[5]) * mmPerPt,
                               size * scale * capitals.value(fontObject) / 1000 * mmPerPt});
            }
            operands.clear();
        }
    }
    return out;
}

// Every run whose capitals stand lower than `leastMm`, described for a message.
inline QStringList smallerThan(const QString& path, double leastMm) {
    QStringList small;
    for (const Run& r : runs(path))
        if (r.capitalMm < leastMm)
            small << QStringLiteral("page %1 at %2, %3 mm: capitals %4 mm")
                         .arg(r.page)
                         .arg(r.x, 0, 'f', 1)
                         .arg(r.y, 0, 'f', 1)
                         .arg(r.capitalMm, 0, 'f', 2);
    return small;
}

} // namespace pdftextsizes
