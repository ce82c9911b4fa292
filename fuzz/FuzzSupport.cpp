#include "FuzzSupport.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

namespace {
std::unique_ptr<QTemporaryDir> folder;
} // namespace

void initialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZELT_NO_OPEN", "1");
    // Lives until the process ends: destroyed among the static objects at exit, after Qt's own,
    // it would crash.
    new QApplication(*argc, *argv);
    // Every run writes files: in memory where it can, so a disk busy with other work does not
    // pass for a hang.
    const QString memory = QStringLiteral("/dev/shm");
    folder = QFileInfo(memory).isWritable()
                 ? std::make_unique<QTemporaryDir>(memory + QStringLiteral("/zelt-fuzz-XXXXXX"))
                 : std::make_unique<QTemporaryDir>();
}

QTemporaryDir& scratch() {
    return *folder;
}

QString scratchPath(const QString& name) {
    return folder->path() + QStringLiteral("/") + name;
}

QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = scratchPath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("scratch file written", path);
    return path;
}

void fail(const char* property, const QString& detail) {
    std::fprintf(stderr, "fuzz: %s does not hold: %s\n", property, detail.toUtf8().constData());
    std::abort();
}

} // namespace fuzz
