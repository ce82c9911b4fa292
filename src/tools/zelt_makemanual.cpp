// Build step: the user manual as one page that a desktop's browser opens, each picture it shows
// put inside it, so that the program's folder holds the manual as one file.
// Usage: zelt_makemanual <manual page> <page file>
#include "platform/error/VbError.h"
#include "platform/safe/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw vb::Error(vb::errFileNotFound, QStringLiteral("cannot read ") + path);
    return file.readAll();
}

// Every picture the page names by a relative path, as "src="img/name.png"", is put in its place.
QString withPictures(const QString& page, const QDir& folder) {
    static const QRegularExpression picture(QStringLiteral("src=\"([^\":]+\\.png)\""));
    QString out;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : picture.globalMatch(page)) {
        const QByteArray bytes = readAll(folder.filePath(match.captured(1)));
        out += page.mid(from, match.capturedStart() - from);
        out += QStringLiteral("src=\"data:image/png;base64,") + QString::fromLatin1(bytes.toBase64()) + u'"';
        from = match.capturedEnd();
    }
    return out + page.mid(from);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: zelt_makemanual <manual page> <page file>\n");
        return 2;
    }
    try {
        const QString source = QString::fromLocal8Bit(argv[1]);
        const QString page = QString::fromUtf8(readAll(source));
        vb::writeFile(QString::fromLocal8Bit(argv[2]), withPictures(page, QFileInfo(source).dir()).toUtf8(),
                      vb::SafeFile::Sync::No);
    } catch (const vb::Error& e) {
        std::fprintf(stderr, "zelt_makemanual: %s\n", e.what());
        return 1;
    }
    return 0;
}
