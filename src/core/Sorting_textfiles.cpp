#include "core/Sorting_textfiles.h"

#include "platform/safe/FileAccess.h"
#include "platform/vb/VbTextFile.h"

#include <unistd.h>

namespace Sorting {

QStringList ReadTextLines(const QString& ffn) {
    return vb::TextFile::read(ffn).lines;
}

bool CanOpenFile(const QString& ffn) {
    int error = 0;
    const int fd = vb::openForReading(ffn, error);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

void WriteTextLines(const QString& ffn, const QStringList& lines) {
    vb::TextFile file;
    file.lines = lines;
    file.write(ffn);
}

} // namespace Sorting
