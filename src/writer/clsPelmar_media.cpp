/*
 * Cuts the last folder's name or path out of a full file name, and tells the release of a .dwg
 * drawing from the version tag found in its bytes.
 */
#include "platform/vb/VbError.h"
#include "writer/clsPelmar.h"
#include <QFile>

namespace {

// Gives -1 when there is no separator; LastFolderPath turns that into an empty path by adding 1.
qsizetype lastSeparator(const QString& ffn) {
    return std::max(ffn.lastIndexOf(u'\\'), ffn.lastIndexOf(u'/'));
}

struct VersionTag {
    const char* tag;
    const char* release;
};

// In this order: the first tag found anywhere in the file decides.
const VersionTag kVersionTags[] = {
    {"AC1032", "2023"}, {"AC1027", "2017"}, {"AC1024", "2012"},
    {"AC1021", "2009"}, {"AC1018", "2006"}, {"AC1015", "2002"},
};

} // namespace

QString clsPelmar::LastFolderName(const QString& ffn) {
    if (ffn.isEmpty()) return {};
    const qsizetype cut = lastSeparator(ffn);
    if (cut < 0) throw vb::Error(vb::errInvalidCall, QStringLiteral("В пути нет папки: ") + ffn);
    const QString folder = ffn.left(cut);
    // For "C:/a/b/x.dwg" folder is "C:/a/b" and the result "b"; with no further separator, -1 + 1
    // takes the folder whole.
    return folder.mid(lastSeparator(folder) + 1);
}

QString clsPelmar::LastFolderPath(const QString& ffn) {
    return ffn.left(lastSeparator(ffn) + 1);
}

QString clsPelmar::AutoCADVer(const QString& ffn) {
    // Another extension gives an empty result without opening the file, as does a drawing with
    // none of the tags; an unreadable drawing throws.
    if (!ffn.endsWith(QStringLiteral(".dwg"), Qt::CaseInsensitive)) return {};
    QFile file(ffn);
    if (!file.open(QIODevice::ReadOnly))
        throw vb::Error(vb::errFileNotFound, QStringLiteral("Файл не прочитан: ") + ffn);
    const QByteArray content = file.readAll();
    for (const VersionTag& v : kVersionTags)
        if (content.contains(v.tag)) return QString::fromLatin1(v.release);
    return {};
}
