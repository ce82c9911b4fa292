// The XML parts inside a valid package: the first byte picks a part of a workbook saved by
// another spreadsheet program, the rest replaces it, so the input gets past the zip layer.
#include "FuzzSupport.h"
#include "platform/error/VbError.h"
#include "platform/excel/Dump.h"
#include "platform/excel/xl.h"
#include "platform/system/MsgBox.h"

#include <QFile>
#include <zip.h>

namespace {

QByteArray basePackage;

QString packageWithPart(uint8_t choice, const QByteArray& content) {
    const QString path = fuzz::writeFile(QStringLiteral("book.xlsx"), basePackage);
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), 0, &error);
    if (!zip) fuzz::fail("base package opens");
    const zip_int64_t parts = zip_get_num_entries(zip, 0);
    zip_source_t* source = zip_source_buffer(zip, content.constData(), zip_uint64_t(content.size()), 0);
    if (parts <= 0 || !source || zip_file_replace(zip, zip_uint64_t(choice % parts), source, 0) != 0 ||
        zip_close(zip) != 0)
        fuzz::fail("part replaced");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::initialize(argc, argv);
    QFile file(QStringLiteral(ZELT_FIXTURES_DIR "/xlsx/libreoffice.xlsx"));
    if (!file.open(QIODevice::ReadOnly)) fuzz::fail("base package readable");
    basePackage = file.readAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray content = fuzz::bytes(data + 1, size - 1);
    const QString path = packageWithPart(data[0], content);
    vb::MsgBoxRecorder boxes;
    xl::Application app;
    try {
        xl::dump(app.Workbooks().Open(path, true));
    } catch (const vb::Error&) {
    }
    return 0;
}
