#include "core/clsCRC.h"

#include "platform/error/VbError.h"
#include "platform/safe/FileAccess.h"
#include "platform/vb/VbTextFile.h"

#include <array>

namespace {

using Table = std::array<std::uint32_t, 256>;

constexpr Table makeCrc16Table() {
    Table table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t r = i << 8;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 0x8000u) ? (r << 1) ^ 0x1021u : r << 1;
        table[i] = r & 0xFFFFu;
    }
    return table;
}

constexpr Table makeCrc32Table() {
    Table table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t r = i;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 1u) ? (r >> 1) ^ 0xEDB88320u : r >> 1;
        table[i] = r;
    }
    return table;
}

constexpr Table kCrc16Table = makeCrc16Table();
constexpr Table kCrc32Table = makeCrc32Table();

} // namespace

clsCRC::clsCRC() {
    setAlgorithm(1);
}

qint32 clsCRC::AddBytes(const QByteArray& ByteArray) {
    if (crc32_) {
        std::uint32_t r = crc32Register_;
        for (const char c : ByteArray)
            r = (r >> 8) ^ kCrc32Table[(r ^ static_cast<std::uint8_t>(c)) & 0xFFu];
        crc32Register_ = r;
    } else {
        std::uint32_t r = crc16Register_;
        for (const char c : ByteArray)
            r = ((r << 8) ^ kCrc16Table[((r >> 8) ^ static_cast<std::uint8_t>(c)) & 0xFFu]) & 0xFFFFu;
        crc16Register_ = r;
    }
    return value();
}

qint32 clsCRC::AddString(const QString& Text) {
    return AddBytes(vb::encode(Text, vb::Encoding::Windows1251));
}

void clsCRC::setAlgorithm(int New_Value) {
    crc32_ = New_Value != 0;
    Clear();
}

int clsCRC::Algorithm() const {
    return crc32_ ? -1 : 0;
}

qint32 clsCRC::CalculateBytes(const QByteArray& ByteArray) {
    Clear();
    return AddBytes(ByteArray);
}

std::optional<qint32> clsCRC::CalculateFile(const QString& Filename) {
    const QByteArray bytes = vb::readFile(Filename, vb::FileKind::Text);
    if (bytes.isEmpty()) return std::nullopt;
    return CalculateBytes(bytes);
}

qint32 clsCRC::CalculateString(const QString& Text) {
    return CalculateBytes(vb::encode(Text, vb::Encoding::Windows1251));
}

qint32 clsCRC::value() const {
    return crc32_ ? static_cast<qint32>(~crc32Register_) : static_cast<qint32>(crc16Register_ & 0xFFFFu);
}

void clsCRC::setValue(qint32 New_Value) {
    if (crc32_)
        crc32Register_ = static_cast<std::uint32_t>(New_Value);
    else
        crc16Register_ = static_cast<std::uint32_t>(New_Value);
}

void clsCRC::Clear() {
    crc16Register_ = 0;
    crc32Register_ = 0xFFFFFFFFu;
}
