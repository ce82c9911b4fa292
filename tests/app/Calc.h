#pragma once
// The desktop spreadsheet program run headless on saved workbooks: converted to PDF and re-saved
// as .xlsx in one start each, with a profile of its own so that test processes running side by
// side do not share one; the PDF read back with the PDF tools.
#include "common/FormMeasure.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

namespace calc {

// The programs the checks need; empty when all are there, else the missing ones.
inline QStringList missingTools() {
    QStringList missing;
    for (const char* tool : {"soffice", "pdfinfo", "pdfseparate", "pdftotext"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) missing << QString::fromLatin1(tool);
    return missing;
}

// Converts the files to `format` ("pdf", "xlsx") into `outDir`; the converted paths in order, an
// empty list when the program failed.
inline QStringList convert(const QStringList& files, const QString& format, const QString& outDir,
                           const QString& profileDir) {
    QProcess soffice;
    QStringList args{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileDir).toString(),
                     QStringLiteral("--headless"),
                     QStringLiteral("--norestore"),
                     QStringLiteral("--convert-to"),
                     format,
                     QStringLiteral("--outdir"),
                     outDir};
    args << files;
    // Its certificate store lands in the folder it starts in.
    QDir().mkpath(outDir);
    soffice.setWorkingDirectory(outDir);
    soffice.start(QStringLiteral("soffice"), args);
    // Only a hang guard: beside a second suite on a loaded machine a conversion took past three minutes.
    if (!soffice.waitForFinished(900000) || soffice.exitCode() != 0) return {};
    QStringList out;
    for (const QString& file : files) {
        const QString path = QDir(outDir).filePath(QFileInfo(file).completeBaseName() + '.' + format);
        if (!QFileInfo::exists(path)) return {};
        out << path;
    }
    return out;
}

struct PdfPage {
    double width = 0;
    double height = 0;
};

// The size of every page of a PDF in points; empty when it cannot be read.
inline QList<PdfPage> pdfPages(const QString& pdf) {
    QList<PdfPage> pages;
    for (const auto& [width, height] : formmeasure::pdfPageSizes(pdf))
        pages.append({width / formmeasure::kMmPerPt, height / formmeasure::kMmPerPt});
    return pages;
}

// The text of a PDF in reading order; empty when it cannot be read.
inline QString pdfText(const QString& pdf) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!text.waitForFinished(60000) || text.exitCode() != 0) return {};
    return QString::fromUtf8(text.readAllStandardOutput());
}

// The first page of a PDF written to `target`.
inline bool firstPage(const QString& pdf, const QString& target) {
    QFile::remove(target);
    return QProcess::execute(QStringLiteral("pdfseparate"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                             QStringLiteral("-l"), QStringLiteral("1"), pdf, target}) ==
           0;
}

} // namespace calc
