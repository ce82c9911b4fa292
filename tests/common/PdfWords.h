#pragma once
// The text layer of a PDF as the PDF tools read it: every word with its box in millimetres from
// the page's top-left corner, page by page.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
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

} // namespace pdfwords
