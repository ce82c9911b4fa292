#include "platform/excel/ZipWriter.h"
#include "platform/safe/SafeFile.h"
#include <stdexcept>

namespace xl::xlsx {

namespace {
// Output goes to the file in pieces of about this size.
constexpr qsizetype kPiece = qsizetype(1) << 18;
// The entries' time is fixed, so that the same workbook gives the same bytes: 1 January 1980.
constexpr unsigned kDosTime = 0;
constexpr unsigned kDosDate = (1 << 5) | 1;
// Sizes and checksum follow the data; names are UTF-8.
constexpr unsigned kFlags = 0x0008 | 0x0800;
constexpr unsigned kDeflated = 8;
constexpr unsigned kVersion = 20;
// The plain container's fields hold sizes below 4 GiB; the reader takes far less anyway.
constexpr std::uint64_t kLimit = 0xFFFFFFFFu;
} // namespace

ZipWriter::ZipWriter(vb::SafeFile& file, int level) : file_(file) {
    out_.reserve(kPiece + (kPiece >> 2));
    if (deflateInit2(&stream_, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("не хватило памяти");
}

ZipWriter::~ZipWriter() {
    deflateEnd(&stream_);
}

void ZipWriter::put(QByteArrayView bytes) {
    out_.append(bytes.data(), bytes.size());
    offset_ += std::uint64_t(bytes.size());
    if (out_.size() >= kPiece) flush();
}

void ZipWriter::putU16(unsigned v) {
    const char b[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
    put(QByteArrayView(b, 2));
}

void ZipWriter::putU32(std::uint64_t v) {
    if (v > kLimit) throw std::runtime_error("книга больше 4 ГБ");
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    put(QByteArrayView(b, 4));
}

void ZipWriter::flush() {
    file_.write(out_);
    out_.resize(0);
}

void ZipWriter::begin(const QByteArray& name) {
    Entry e;
    e.name = name;
    e.offset = offset_;
    e.crc = std::uint32_t(crc32(0, nullptr, 0));
    entries_.push_back(e);
    putU32(0x04034b50);
    putU16(kVersion);
    putU16(kFlags);
    putU16(kDeflated);
    putU16(kDosTime);
    putU16(kDosDate);
    putU32(0);
    putU32(0);
    putU32(0);
    putU16(unsigned(name.size()));
    putU16(0);
    put(name);
    if (deflateReset(&stream_) != Z_OK) throw std::runtime_error("ошибка сжатия");
}

void ZipWriter::deflatePiece(QByteArrayView bytes, int flush) {
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream_.avail_in = uInt(bytes.size());
    char chunk[1 << 16];
    int result = Z_OK;
    do {
        stream_.next_out = reinterpret_cast<Bytef*>(chunk);
        stream_.avail_out = sizeof chunk;
        result = deflate(&stream_, flush);
        if (result == Z_STREAM_ERROR) throw std::runtime_error("ошибка сжатия");
        const qsizetype made = qsizetype(sizeof chunk - stream_.avail_out);
        entries_.back().packed += std::uint64_t(made);
        put(QByteArrayView(chunk, made));
    } while (stream_.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
}

void ZipWriter::write(QByteArrayView bytes) {
    Entry& e = entries_.back();
    // zlib counts in 32 bits: a long piece goes in parts.
    constexpr qsizetype kMaxIn = qsizetype(1) << 30;
    for (qsizetype at = 0; at < bytes.size(); at += kMaxIn) {
        const QByteArrayView part = bytes.sliced(at, std::min(kMaxIn, bytes.size() - at));
        e.crc = std::uint32_t(crc32(e.crc, reinterpret_cast<const Bytef*>(part.data()), uInt(part.size())));
        e.size += std::uint64_t(part.size());
        deflatePiece(part, Z_NO_FLUSH);
    }
}

void ZipWriter::end() {
    deflatePiece({}, Z_FINISH);
    const Entry& e = entries_.back();
    putU32(0x08074b50);
    putU32(e.crc);
    putU32(e.packed);
    putU32(e.size);
}

void ZipWriter::add(const QByteArray& name, QByteArrayView bytes) {
    begin(name);
    write(bytes);
    end();
}

void ZipWriter::finish() {
    const std::uint64_t directory = offset_;
    for (const Entry& e : entries_) {
        putU32(0x02014b50);
        putU16(kVersion);
        putU16(kVersion);
        putU16(kFlags);
        putU16(kDeflated);
        putU16(kDosTime);
        putU16(kDosDate);
        putU32(e.crc);
        putU32(e.packed);
        putU32(e.size);
        putU16(unsigned(e.name.size()));
        putU16(0);
        putU16(0);
        putU16(0);
        putU16(0);
        putU32(0);
        putU32(e.offset);
        put(e.name);
    }
    const std::uint64_t size = offset_ - directory;
    if (entries_.size() > 0xFFFF) throw std::runtime_error("слишком много частей");
    putU32(0x06054b50);
    putU16(0);
    putU16(0);
    putU16(unsigned(entries_.size()));
    putU16(unsigned(entries_.size()));
    putU32(size);
    putU32(directory);
    putU16(0);
    flush();
}

} // namespace xl::xlsx
