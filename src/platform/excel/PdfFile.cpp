#include "platform/excel/PdfFile.h"
#include "platform/excel/PagePainter.h"
#include "platform/excel/PdfDetails.h"
#include "platform/excel/Worksheet.h"
#include "platform/safe/SafeFile.h"
#include "platform/vb/VbClock.h"
#include <QBuffer>
#include <QDateTime>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace xl {
namespace {

constexpr int kDotsPerInch = 1200;

// Every offset the cross-reference table and "startxref" give moved past the text changed before
// it: `changes` holds, in the order of the file, where a text was changed and by how many bytes.
void moveOffsets(QByteArray& pdf, const std::vector<std::pair<qsizetype, qsizetype>>& changes) {
    const auto moved = [&](qsizetype offset) {
        for (const auto& [at, delta] : changes)
            if (at < offset) offset += delta;
        return offset;
    };
    static const QRegularExpression entry(QStringLiteral("^(\\d{10}) \\d{5} n"), QRegularExpression::MultilineOption);
    const qsizetype table = pdf.lastIndexOf("\nxref\n");
    const qsizetype trailer = pdf.indexOf("trailer", table);
    if (table < 0 || trailer < 0) return;
    const QString entries = QString::fromLatin1(pdf.mid(table, trailer - table));
    for (auto it = entry.globalMatch(entries); it.hasNext();) {
        const auto m = it.next();
        const QByteArray offset = QByteArray::number(moved(m.captured(1).toLongLong())).rightJustified(10, '0');
        pdf.replace(table + m.capturedStart(1), 10, offset);
    }
    static const QRegularExpression start(QStringLiteral("startxref\\s+(\\d+)"));
    const auto m = start.match(QString::fromLatin1(pdf), trailer);
    if (m.hasMatch())
        pdf.replace(m.capturedStart(1), m.capturedLength(1), QByteArray::number(moved(m.captured(1).toLongLong())));
}

// The writer has no setter for its dates: with SOURCE_DATE_EPOCH set, each date it wrote is
// replaced by that time in UTC ("Z"), whatever the time zone it wrote, and the offsets after it
// follow, so that the file is the same in any zone.
void fixDates(QByteArray& pdf) {
    const std::optional<QDateTime> source = vb::SourceDate();
    if (!source) return;
    const QByteArray stamp = source->toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + 'Z';
    static const QRegularExpression date(QStringLiteral("/(CreationDate|ModDate) \\(D:([^)]*)\\)"));
    std::vector<std::pair<qsizetype, qsizetype>> changes;
    const QString text = QString::fromLatin1(pdf);
    for (auto it = date.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        changes.emplace_back(m.capturedStart(2), stamp.size() - m.capturedLength(2));
    }
    // From the last, so that each position is still the one found.
    for (auto it = changes.rbegin(); it != changes.rend(); ++it)
        pdf.replace(it->first, stamp.size() - it->second, stamp);
    if (std::any_of(changes.begin(), changes.end(), [](const auto& c) { return c.second != 0; }))
        moveOffsets(pdf, changes);
}

} // namespace

PdfPages pdfOf(const std::vector<const Worksheet*>& sheets, const QString& title) {
    PdfPages result;
    QBuffer buffer(&result.bytes);
    buffer.open(QIODevice::WriteOnly);
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    std::vector<QSizeF> paperMm;
    for (const Worksheet* sheet : sheets) {
        const PagePainter pages(*sheet);
        result.notes << pages.notes();
        for (int i = 0; i < pages.pageCount(); ++i) {
            const QPageSize size(pages.paperMm(), QPageSize::Millimeter);
            paperMm.push_back(pages.paperMm());
            if (!writer) {
                writer = std::make_unique<QPdfWriter>(&buffer);
                writer->setResolution(kDotsPerInch);
                writer->setTitle(title);
                writer->setCreator(QStringLiteral("Зельт"));
                writer->setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));
                painter.begin(writer.get());
            } else {
                writer->setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));
                writer->newPage();
            }
            painter.resetTransform();
            painter.scale(kDotsPerInch / 25.4, kDotsPerInch / 25.4);
            pages.paint(painter, i);
            ++result.pages;
        }
    }
    if (painter.isActive()) painter.end();
    writer.reset();
    exactPdfDetails(result.bytes, paperMm);
    fixDates(result.bytes);
    return result;
}

bool writePdf(const PdfPages& pdf, const QString& fileName, bool replace) {
    vb::SafeFile target(fileName);
    target.write(pdf.bytes);
    if (!replace) return target.commitNew();
    target.commit();
    return true;
}

} // namespace xl
