// The compound-file reader on any bytes: it either refuses them or reads a file that, written
// anew, reads again with the same streams, also after one stream was replaced.
#include "FuzzSupport.h"
#include "platform/cfb/CompoundFile.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QString error;
    auto file = cfb::CompoundFile::read(fuzz::bytes(data, size), error);
    if (!file) {
        if (error.isEmpty()) fuzz::fail("a refused file is said why");
        return 0;
    }
    const QStringList names = file->streamNames();
    if (!names.isEmpty()) file->replaceStream(names.first(), QByteArray(int(size % 5000), 'r'));
    const auto again = cfb::CompoundFile::read(file->toBytes(), error);
    if (!again) fuzz::fail("the written file reads again", error);
    if (again->streamNames() != names) fuzz::fail("the written file holds the same streams");
    for (const QString& name : names)
        if (again->stream(name) != file->stream(name)) fuzz::fail("a stream keeps its bytes", name);
    return 0;
}
