#pragma once
// A zip container written in one pass: each part deflated as its bytes come, its checksum and sizes
// after it, the directory at the end. Nothing is held but a piece of output at a time.
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <vector>
#include <zlib.h>

namespace vb {
class SafeFile;
}

namespace xl::xlsx {

class ZipWriter {
public:
    // `level` is zlib's deflate level. Failures of the file throw the safe writer's vb::Error;
    // the compressor's own throw std::runtime_error.
    ZipWriter(vb::SafeFile& file, int level);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // A part's bytes go between begin and end, in as many writes as suit the caller.
    void begin(const QByteArray& name);
    void write(QByteArrayView bytes);
    void end();
    void add(const QByteArray& name, QByteArrayView bytes);
    // The directory; the file then holds the whole container.
    void finish();

private:
    struct Entry {
        QByteArray name;
        std::uint32_t crc = 0;
        std::uint64_t packed = 0;
        std::uint64_t size = 0;
        std::uint64_t offset = 0;
    };
    void deflatePiece(QByteArrayView bytes, int flush);
    void put(QByteArrayView bytes);
    void putU16(unsigned v);
    void putU32(std::uint64_t v);
    void flush();

    vb::SafeFile& file_;
    z_stream stream_{};
    std::vector<Entry> entries_;
    QByteArray out_;
    std::uint64_t offset_ = 0;
};

} // namespace xl::xlsx
