#pragma once
// The text layer of a PDF as the PDF tools read it: every word with its box in millimetres from
// the page's top-left corner, page by page.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <vector>

namespace pdfwords {

struct Word {
    int page = 0; // from 1
    QString text;
    double left = 0, top = 0, right = 0, bottom = 0;
};

inline std::vector<Word> words(const QString& pdf) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    std::vector<Word> out;
    if (!tool.waitForFinished(120000) || tool.exitCode() != 0) return out;
    constexpr double mmPerPt = 25.4 / 72;
    QXmlStreamReader xml(tool.readAllStandardOutput());
    int page = 0;
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement()) continue;
        if (xml.name() == u"page") ++page;
        if (xml.name() != u"word") continue;
        const auto a = xml.attributes();
        Word w{page,
               {},
               a.value(QLatin1String("xMin")).toDouble() * mmPerPt,
               a.value(QLatin1String("yMin")).toDouble() * mmPerPt,
               a.value(QLatin1String("xMax")).toDouble() * mmPerPt,
               a.value(QLatin1String("yMax")).toDouble() * mmPerPt};
        w.text = xml.readElementText();
        out.push_back(w);
    }
    return out;
}

// The words of the text layer as it reads line by line: a letter and its subscript ("О₁") one
// word, as they stand on the page.
inline QStringList lineWords(const QString& pdf) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!tool.waitForFinished(120000) || tool.exitCode() != 0) return {};
    return QString::fromUtf8(tool.readAllStandardOutput())
        .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The words that leave ink on their page. A text drawn in the colour beneath it, as the forms hide
// theirs, is in another program's text layer but not on the paper, and the program writes none.
inline std::vector<Word> inked(const std::vector<Word>& words, const QString& pdf) {
    constexpr int kDpi = 50;
    QTemporaryDir dir;
    if (QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(kDpi), pdf,
                           dir.filePath(QStringLiteral("p"))}) != 0)
        return words;
    // pdftoppm numbers the pages with as many digits as the last page needs.
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("p-*.pgm")}, QDir::Files, QDir::Name);
    std::vector<QImage> pages;
    for (const QString& file : files)
        pages.push_back(QImage(dir.filePath(file)).convertToFormat(QImage::Format_Grayscale8));
    constexpr double pxPerMm = kDpi / 25.4;
    std::vector<Word> out;
    for (const Word& w : words) {
        if (w.page < 1 || w.page > int(pages.size())) continue;
        const QImage& page = pages[size_t(w.page - 1)];
        // The middle of the word's box: a table's rule along its top or foot is no ink of the word.
        const double quarter = (w.bottom - w.top) / 4;
        const QRect box = QRect(QPoint(int(w.left * pxPerMm) + 1, int((w.top + quarter) * pxPerMm)),
                                QPoint(int(w.right * pxPerMm) - 1, int((w.bottom - quarter) * pxPerMm)))
                              .intersected(page.rect());
        bool ink = false;
        for (int y = box.top(); y <= box.bottom() && !ink; ++y)
            for (int x = box.left(); x <= box.right() && !ink; ++x)
                ink = qGray(page.pixel(x, y)) < 192;
        if (ink) out.push_back(w);
    }
    return out;
}

} // namespace pdfwords
