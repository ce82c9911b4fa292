#include "platform/excel/PdfDetails.h"
#include <QCryptographicHash>
#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace xl {
namespace {

struct Edit {
    qsizetype at = 0;
    qsizetype length = 0;
    QByteArray text;
};

// The offsets of the objects as the one cross-reference section lists them, and where it starts.
struct CrossReference {
    qsizetype at = 0;
    std::vector<qsizetype> offsets; // by object number; -1 for a free entry
};

std::optional<CrossReference> crossReference(const QByteArray& pdf) {
    const qsizetype start = pdf.lastIndexOf("startxref");
    if (start < 0) return std::nullopt;
    bool ok = false;
    const qsizetype at = pdf.mid(start + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || at <= 0 || at >= start || !pdf.mid(at).startsWith("xref\n0 ")) return std::nullopt;
    const qsizetype header = pdf.indexOf('\n', at + 5);
    const qsizetype count = pdf.mid(at + 7, header - at - 7).trimmed().toLongLong(&ok);
    // The writer's entries are twenty bytes each: "0000012345 00000 n \n".
    if (!ok || count <= 0 || header + 1 + count * 20 > start) return std::nullopt;
    CrossReference xref{at, {}};
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArray entry = pdf.mid(header + 1 + i * 20, 20);
        const qsizetype offset = entry.left(10).toLongLong(&ok);
        if (!ok || entry.size() != 20 || offset >= at) return std::nullopt;
        xref.offsets.push_back(entry.at(17) == 'n' ? offset : -1);
    }
    return xref;
}

// The dictionary of the object at `offset`: up to its stream or its end.
QByteArray dictionaryAt(const QByteArray& pdf, qsizetype offset, qsizetype limit) {
    qsizetype end = pdf.indexOf("endobj", offset);
    if (end < 0 || end > limit) end = limit;
    const qsizetype stream = pdf.indexOf("stream", offset);
    if (stream >= 0 && stream < end) end = stream;
    return pdf.mid(offset, end - offset);
}

// Six capitals made from the font's name, the same each time the same font is written.
QByteArray subsetTag(const QByteArray& name) {
    const QByteArray hash = QCryptographicHash::hash(name, QCryptographicHash::Sha256);
    QByteArray tag;
    for (int i = 0; i < 6; ++i)
        tag += char('A' + quint8(hash.at(i)) % 26);
    return tag;
}

// The PostScript name the font's naming table gives, or nothing.
QByteArray postScriptName(const QRawFont& font) {
    const QByteArray table = font.fontTable("name");
    const auto u16 = [&](qsizetype at) {
        return at + 2 <= table.size() ? (quint8(table.at(at)) << 8) | quint8(table.at(at + 1)) : 0;
    };
    const int count = u16(2), strings = u16(4);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 6 + qsizetype(i) * 12;
        if (u16(record + 6) != 6) continue;
        const int platform = u16(record), length = u16(record + 8), offset = u16(record + 10);
        const QByteArray bytes = table.mid(strings + offset, length);
        if (platform == 1) return bytes;
        if (platform == 3) {
            QByteArray latin;
            for (qsizetype k = 1; k < bytes.size(); k += 2)
                latin += bytes.at(k);
            return latin;
        }
    }
    return {};
}

// The height of the font's capitals in the PDF's glyph space (1000 to the em), found among the
// installed fonts by its PostScript name.
std::optional<int> capHeightOf(const QByteArray& name) {
    const QByteArray family = name.contains('-') ? name.left(name.indexOf('-')) : name;
    for (const QString& candidate : QFontDatabase::families()) {
        if (QString(candidate).remove(u' ').toLatin1() != family) continue;
        for (const QString& style : QFontDatabase::styles(candidate)) {
            const QRawFont raw = QRawFont::fromFont(QFontDatabase::font(candidate, style, 12));
            if (!raw.isValid() || postScriptName(raw) != name) continue;
            QRawFont large = raw;
            large.setPixelSize(1000);
            if (large.isValid() && large.capHeight() > 0) return int(std::lround(large.capHeight()));
        }
    }
    return std::nullopt;
}

void applyEdits(QByteArray& pdf, const CrossReference& xref, std::vector<Edit> edits) {
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
    const auto moved = [&](qsizetype offset) {
        qsizetype shift = 0;
        for (const Edit& e : edits)
            if (e.at < offset) shift += e.text.size() - e.length;
        return offset + shift;
    };
    QByteArray table = "xref\n0 " + QByteArray::number(qsizetype(xref.offsets.size())) + '\n';
    for (const qsizetype offset : xref.offsets)
        table += offset < 0 ? QByteArray("0000000000 65535 f \n")
                            : QByteArray::number(moved(offset)).rightJustified(10, '0') + " 00000 n \n";
    const qsizetype trailer = pdf.indexOf("trailer", xref.at);
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    const QByteArray tail =
        pdf.mid(trailer, startxref - trailer) + "startxref\n" + QByteArray::number(moved(xref.at)) + "\n%%EOF\n";
    QByteArray body = pdf.left(xref.at);
    for (auto e = edits.rbegin(); e != edits.rend(); ++e)
        body.replace(e->at, e->length, e->text);
    pdf = body + table + tail;
}

} // namespace

void exactPdfDetails(QByteArray& pdf, const std::vector<QSizeF>& paperMm) {
    const std::optional<CrossReference> xref = crossReference(pdf);
    if (!xref || pdf.indexOf("trailer", xref->at) < 0) return;
    static const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[0 0 ([\\d.]+) ([\\d.]+)\\]"));
    size_t page = 0;
    static const QRegularExpression fontName(QStringLiteral("/(?:BaseFont|FontName) /([A-Za-z0-9_.+-]+)"));
    static const QRegularExpression capHeight(QStringLiteral("/CapHeight (-?[\\d.]+)"));
    std::map<QByteArray, std::optional<int>> capHeights;
    std::vector<Edit> edits;
    for (const qsizetype offset : xref->offsets) {
        if (offset < 0) continue;
        const QString dictionary = QString::fromLatin1(dictionaryAt(pdf, offset, xref->at));
        // The writer rounds a page to whole points. The exact box keeps the rounded top, which the
        // page's drawing counts from, and so every line where it was on the paper.
        if (const auto m = mediaBox.match(dictionary); m.hasMatch() && page < paperMm.size()) {
            const double width = paperMm[page].width() * 72 / 25.4, height = paperMm[page].height() * 72 / 25.4;
            const double top = m.captured(2).toDouble();
            if (std::abs(width - m.captured(1).toDouble()) < 1 && std::abs(height - top) < 1)
                edits.push_back({offset + m.capturedStart(0), m.capturedLength(0),
                                 QStringLiteral("/MediaBox [0 %1 %2 %3]")
                                     .arg(top - height, 0, 'f', 3)
                                     .arg(width, 0, 'f', 3)
                                     .arg(top, 0, 'f', 3)
                                     .toLatin1()});
            ++page;
        }
        QByteArray descriptorFont;
        for (auto it = fontName.globalMatch(dictionary); it.hasNext();) {
            const auto m = it.next();
            // The writer tags the composite font alone, with a tag of its own: each font of the
            // subset takes one tag, made from its name without any.
            QByteArray name = m.captured(1).toLatin1();
            if (name.size() > 7 && name.at(6) == '+') name = name.mid(7);
            edits.push_back({offset + m.capturedStart(1), m.capturedLength(1), subsetTag(name) + '+' + name});
            if (m.captured(0).startsWith(QLatin1String("/FontName"))) descriptorFont = name;
        }
        if (descriptorFont.isEmpty()) continue;
        const auto m = capHeight.match(dictionary);
        if (!m.hasMatch()) continue;
        auto known = capHeights.find(descriptorFont);
        if (known == capHeights.end()) known = capHeights.emplace(descriptorFont, capHeightOf(descriptorFont)).first;
        if (known->second)
            edits.push_back({offset + m.capturedStart(1), m.capturedLength(1), QByteArray::number(*known->second)});
    }
    if (!edits.empty()) applyEdits(pdf, *xref, std::move(edits));
}

} // namespace xl
