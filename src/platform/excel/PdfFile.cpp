#include "platform/excel/PdfFile.h"
#include "platform/excel/PagePainter.h"
#include "platform/excel/Worksheet.h"
#include "platform/safe/SafeFile.h"
#include <QBuffer>
#include <QDateTime>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <memory>

namespace xl {
namespace {

constexpr int kDotsPerInch = 1200;

// The writer has no setter for its dates: with SOURCE_DATE_EPOCH set, each date it wrote is
// replaced by that time in a text of the same length, so the cross-reference offsets stay right.
void fixDates(QByteArray& pdf) {
    bool ok = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    if (!ok) return;
    const QByteArray stamp =
        QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    static const QRegularExpression date(QStringLiteral("/(CreationDate|ModDate) \\(D:(\\d{14})([^)]*)\\)"));
    const QString text = QString::fromLatin1(pdf);
    for (auto it = date.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        // The time zone as the writer gave it ("+01'00'", "Z"), now UTC in the same length.
        const qsizetype length = m.capturedLength(3);
        const QByteArray zone =
            length >= 7 ? QByteArray("+00'00'").leftJustified(length, ' ') : QByteArray("Z").leftJustified(length, ' ');
        pdf.replace(m.capturedStart(2), 14, stamp);
        pdf.replace(m.capturedStart(3), length, zone.left(length));
    }
}

} // namespace

PdfPages pdfOf(const std::vector<const Worksheet*>& sheets, const QString& title) {
    PdfPages result;
    QBuffer buffer(&result.bytes);
    buffer.open(QIODevice::WriteOnly);
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    for (const Worksheet* sheet : sheets) {
        const PagePainter pages(*sheet);
        result.notes << pages.notes();
        for (int i = 0; i < pages.pageCount(); ++i) {
            const QPageSize size(pages.paperMm(), QPageSize::Millimeter);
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
