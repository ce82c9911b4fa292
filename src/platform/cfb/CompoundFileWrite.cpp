// Writing a compound file anew: the streams' sectors first (the large streams, then the mini
// stream), then the mini table, the directory, the allocation table and its extension. The
// directory's entries go out in the order and with the fields they were read with.
#include "platform/cfb/CompoundFile.h"
#include "platform/cfb/CompoundFileLayout.h"

#include <QtEndian>

namespace cfb {

namespace {

void put16(QByteArray& out, qsizetype at, uint16_t v) {
    qToLittleEndian(v, out.data() + at);
}

void put32(QByteArray& out, qsizetype at, uint32_t v) {
    qToLittleEndian(v, out.data() + at);
}

QByteArray table(const std::vector<uint32_t>& values, qsizetype unit) {
    QByteArray out((qsizetype(values.size()) * 4 + unit - 1) / unit * unit, '\xFF');
    for (size_t i = 0; i < values.size(); ++i)
        put32(out, qsizetype(i) * 4, values[i]);
    return out;
}

class Layout {
public:
    explicit Layout(qsizetype sectorSize) : sectorSize_(sectorSize) {}

    // Appends the bytes as a chain of whole sectors; its first sector, or the end mark when empty.
    uint32_t append(const QByteArray& data) {
        if (data.isEmpty()) return layout::EndOfChain;
        const uint32_t start = uint32_t(fat.size());
        const qsizetype count = (data.size() + sectorSize_ - 1) / sectorSize_;
        for (qsizetype k = 0; k < count; ++k)
            fat.push_back(k + 1 < count ? start + uint32_t(k) + 1 : layout::EndOfChain);
        body += data;
        body.resize(qsizetype(fat.size()) * sectorSize_, '\0');
        return start;
    }

    std::vector<uint32_t> fat;
    QByteArray body;

private:
    qsizetype sectorSize_;
};

} // namespace

QByteArray CompoundFile::toBytes() const {
    const qsizetype sectorSize = majorVersion_ == 4 ? 4096 : 512;
    Layout out(sectorSize);

    std::vector<uint32_t> starts(entries_.size(), 0);
    std::vector<uint32_t> miniFat;
    QByteArray miniStream;
    for (size_t i = 1; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.type != 2) continue;
        if (e.data.isEmpty()) {
            starts[i] = layout::EndOfChain;
        } else if (e.data.size() < qsizetype(miniCutoff_)) {
            const uint32_t start = uint32_t(miniFat.size());
            const qsizetype count = (e.data.size() + layout::MiniSectorSize - 1) / layout::MiniSectorSize;
            for (qsizetype k = 0; k < count; ++k)
                miniFat.push_back(k + 1 < count ? start + uint32_t(k) + 1 : layout::EndOfChain);
            miniStream += e.data;
            miniStream.resize(qsizetype(miniFat.size()) * layout::MiniSectorSize, '\0');
            starts[i] = start;
        } else {
            starts[i] = out.append(e.data);
        }
    }
    starts[0] = out.append(miniStream);
    const QByteArray miniTable = miniFat.empty() ? QByteArray() : table(miniFat, sectorSize);
    const uint32_t firstMiniFat = out.append(miniTable);

    const qsizetype perSector = sectorSize / layout::EntrySize;
    const qsizetype entryCount = (qsizetype(entries_.size()) + perSector - 1) / perSector * perSector;
    QByteArray directory(entryCount * layout::EntrySize, '\0');
    for (qsizetype i = 0; i < entryCount; ++i) {
        const qsizetype at = i * layout::EntrySize;
        const Entry blank;
        const Entry& e = i < qsizetype(entries_.size()) ? entries_[size_t(i)] : blank;
        for (qsizetype c = 0; c < e.name.size(); ++c)
            put16(directory, at + 2 * c, e.name[c].unicode());
        put16(directory, at + 0x40, e.name.isEmpty() ? 0 : uint16_t((e.name.size() + 1) * 2));
        directory[at + 0x42] = char(e.type);
        directory[at + 0x43] = char(e.color);
        put32(directory, at + 0x44, e.left);
        put32(directory, at + 0x48, e.right);
        put32(directory, at + 0x4C, e.child);
        std::copy(e.clsid.begin(), e.clsid.end(), directory.begin() + at + 0x50);
        put32(directory, at + 0x60, e.stateBits);
        std::copy(e.times.begin(), e.times.end(), directory.begin() + at + 0x64);
        const bool holdsData = e.type == 2 || e.type == 5;
        put32(directory, at + 0x74, holdsData ? starts[size_t(i)] : 0);
        const uint64_t size = e.type == 5 ? uint64_t(miniStream.size()) : e.type == 2 ? uint64_t(e.data.size()) : 0;
        qToLittleEndian(size, directory.data() + at + 0x78);
    }
    const uint32_t firstDirectory = out.append(directory);

    // The table covers its own sectors and those of its extension: grow both until they fit.
    const qsizetype perTable = sectorSize / 4;
    const qsizetype dataSectors = qsizetype(out.fat.size());
    qsizetype fatCount = 0, difatCount = 0;
    for (;;) {
        const qsizetype needFat = (dataSectors + fatCount + difatCount + perTable - 1) / perTable;
        const qsizetype needDifat = needFat > layout::HeaderDifatCount
                                        ? (needFat - layout::HeaderDifatCount + perTable - 2) / (perTable - 1)
                                        : 0;
        if (needFat == fatCount && needDifat == difatCount) break;
        fatCount = needFat;
        difatCount = needDifat;
    }
    std::vector<uint32_t> fat = out.fat;
    std::vector<uint32_t> fatSectors;
    for (qsizetype k = 0; k < fatCount; ++k) {
        fatSectors.push_back(uint32_t(fat.size()));
        fat.push_back(layout::FatSector);
    }
    for (qsizetype k = 0; k < difatCount; ++k)
        fat.push_back(layout::DifatSector);
    QByteArray bytes(sectorSize, '\0');
    const qsizetype headerDifat = std::min<qsizetype>(fatCount, layout::HeaderDifatCount);
    QByteArray difat;
    const uint32_t firstDifat = uint32_t(dataSectors + fatCount);
    for (qsizetype k = 0; k < difatCount; ++k) {
        std::vector<uint32_t> part;
        for (qsizetype j = 0; j < perTable - 1; ++j) {
            const qsizetype n = headerDifat + k * (perTable - 1) + j;
            part.push_back(n < fatCount ? fatSectors[size_t(n)] : layout::FreeSector);
        }
        part.push_back(k + 1 < difatCount ? firstDifat + uint32_t(k) + 1 : layout::EndOfChain);
        difat += table(part, sectorSize);
    }

    bytes.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    put16(bytes, 0x18, minorVersion_);
    put16(bytes, 0x1A, majorVersion_);
    put16(bytes, 0x1C, 0xFFFE);
    put16(bytes, 0x1E, majorVersion_ == 4 ? 12 : 9);
    put16(bytes, 0x20, 6);
    put32(bytes, 0x28, majorVersion_ == 4 ? uint32_t(directory.size() / sectorSize) : 0);
    put32(bytes, 0x2C, uint32_t(fatCount));
    put32(bytes, 0x30, firstDirectory);
    put32(bytes, 0x38, miniCutoff_);
    put32(bytes, 0x3C, firstMiniFat);
    put32(bytes, 0x40, uint32_t(miniTable.size() / sectorSize));
    put32(bytes, 0x44, difatCount > 0 ? firstDifat : layout::EndOfChain);
    put32(bytes, 0x48, uint32_t(difatCount));
    for (qsizetype k = 0; k < layout::HeaderDifatCount; ++k)
        put32(bytes, layout::HeaderDifatAt + 4 * k, k < headerDifat ? fatSectors[size_t(k)] : layout::FreeSector);
    bytes += out.body;
    bytes += table(fat, sectorSize);
    bytes += difat;
    return bytes;
}

} // namespace cfb
