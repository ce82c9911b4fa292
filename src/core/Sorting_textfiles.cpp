#include "core/Sorting_textfiles.h"

#include "platform/vb/VbTextFile.h"

#include <QFile>

namespace Sorting {

QStringList ReadTextLines(const QString& ffn) {
    return vb::TextFile::read(ffn).lines;
}

bool CanOpenFile(const QString& ffn) {
    QFile file(ffn);
    return file.open(QIODevice::ReadOnly);
}

void WriteTextLines(const QString& ffn, const QStringList& lines) {
    vb::TextFile file;
    file.lines = lines;
    file.write(ffn);
}

} // namespace Sorting
