// Reading a compound file: every offset, count and chain taken from the file is checked before it
// is followed, so a damaged or hostile file ends in a description rather than a crash or a hang.
#include "platform/cfb/CompoundFile.h"
#include "platform/cfb/CompoundFileLayout.h"

#include <QtEndian>

#include <cstring>

namespace cfb {

namespace {

struct Fault {
    QString text;
};

[[noreturn]] void fail(const QString& text) {
    throw Fault{text};
}

uint16_t u16(QByteArrayView bytes, qsizetype at) {
    return qFromLittleEndian<uint16_t>(bytes.data() + at);
}

uint32_t u32(QByteArrayView bytes, qsizetype at) {
    return qFromLittleEndian<uint32_t>(bytes.data() + at);
}

} // namespace

class Reader {
public:
    explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}

    CompoundFile read() {
        readHeader();
        readFat();
        readDirectory();
        readMiniStream();
        walkTree();
        readStreams();
        file_.entries_ = std::move(entries_);
        return std::move(file_);
    }

private:
    void readHeader() {
        if (!isCompoundFile(bytes_)) fail(QStringLiteral("нет подписи составного файла"));
        if (bytes_.size() < layout::HeaderSize) fail(QStringLiteral("файл короче заголовка"));
        if (u16(bytes_, 0x1C) != 0xFFFE) fail(QStringLiteral("неизвестный порядок байтов"));
        file_.minorVersion_ = u16(bytes_, 0x18);
        file_.majorVersion_ = u16(bytes_, 0x1A);
        const uint16_t sectorShift = u16(bytes_, 0x1E);
        if (!((file_.majorVersion_ == 3 && sectorShift == 9) || (file_.majorVersion_ == 4 && sectorShift == 12)))
            fail(QStringLiteral("неизвестная версия %1 с размером сектора 2^%2")
                     .arg(file_.majorVersion_)
                     .arg(sectorShift));
        if (u16(bytes_, 0x20) != 6) fail(QStringLiteral("неизвестный размер малого сектора"));
        sectorSize_ = qsizetype(1) << sectorShift;
        // A last sector cut short is read as if padded with zeros, as the format's own writers leave some.
        sectorCount_ = (bytes_.size() - 1) / sectorSize_;
        file_.miniCutoff_ = u32(bytes_, 0x38);
        fatSectors_ = u32(bytes_, 0x2C);
        firstDirectory_ = u32(bytes_, 0x30);
        firstMiniFat_ = u32(bytes_, 0x3C);
        firstDifat_ = u32(bytes_, 0x44);
        difatSectors_ = u32(bytes_, 0x48);
        if (fatSectors_ > sectorCount_ || difatSectors_ > sectorCount_)
            fail(QStringLiteral("таблица размещения больше самого файла"));
        sectorUsed_.assign(size_t(sectorCount_), false);
    }

    // The sector's bytes, zero-padded where the file ends inside it.
    QByteArray sector(uint32_t index) const {
        const qsizetype at = (qsizetype(index) + 1) * sectorSize_;
        QByteArray out = bytes_.sliced(at, std::min(sectorSize_, bytes_.size() - at)).toByteArray();
        out.resize(sectorSize_, '\0');
        return out;
    }

    void claim(uint32_t index, const char* what) {
        if (index >= sectorCount_)
            fail(QStringLiteral("%1: сектор %2 за концом файла").arg(QString::fromUtf8(what)).arg(index));
        if (sectorUsed_[index])
            fail(
                QStringLiteral("%1: сектор %2 занят дважды (петля в цепочке)").arg(QString::fromUtf8(what)).arg(index));
        sectorUsed_[index] = true;
    }

    void readFat() {
        std::vector<uint32_t> fatSectors;
        for (qsizetype i = 0; i < layout::HeaderDifatCount && fatSectors.size() < fatSectors_; ++i)
            fatSectors.push_back(u32(bytes_, layout::HeaderDifatAt + 4 * i));
        uint32_t next = firstDifat_;
        const qsizetype perDifat = sectorSize_ / 4 - 1;
        for (uint32_t n = 0; n < difatSectors_ && fatSectors.size() < fatSectors_; ++n) {
            claim(next, "DIFAT");
            const QByteArray s = sector(next);
            for (qsizetype i = 0; i < perDifat && fatSectors.size() < fatSectors_; ++i)
                fatSectors.push_back(u32(s, 4 * i));
            next = u32(s, 4 * perDifat);
        }
        if (fatSectors.size() < fatSectors_) fail(QStringLiteral("таблица размещения описана не вся"));
        fat_.reserve(fatSectors.size() * size_t(sectorSize_ / 4));
        for (uint32_t index : fatSectors) {
            claim(index, "FAT");
            const QByteArray s = sector(index);
            for (qsizetype i = 0; i < sectorSize_ / 4; ++i)
                fat_.push_back(u32(s, 4 * i));
        }
    }

    // The sectors of the chain from start; every one in the file, in the table and not met before.
    std::vector<uint32_t> chain(uint32_t start, const char* what) {
        std::vector<uint32_t> out;
        for (uint32_t index = start; index != layout::EndOfChain;) {
            if (index >= fat_.size())
                fail(QStringLiteral("%1: сектор %2 вне таблицы размещения").arg(QString::fromUtf8(what)).arg(index));
            claim(index, what);
            out.push_back(index);
            index = fat_[index];
        }
        return out;
    }

    QByteArray chainBytes(uint32_t start, const char* what) {
        const std::vector<uint32_t> sectors = chain(start, what);
        QByteArray out;
        out.reserve(qsizetype(sectors.size()) * sectorSize_);
        for (uint32_t index : sectors) {
            const qsizetype at = (qsizetype(index) + 1) * sectorSize_;
            out += bytes_.sliced(at, std::min(sectorSize_, bytes_.size() - at));
            out.resize(out.size() + sectorSize_ - std::min(sectorSize_, bytes_.size() - at), '\0');
        }
        return out;
    }

    void readDirectory() {
        const QByteArray directory = chainBytes(firstDirectory_, "каталог");
        const qsizetype count = directory.size() / layout::EntrySize;
        if (count == 0) fail(QStringLiteral("каталог пуст"));
        entries_.resize(size_t(count));
        for (qsizetype i = 0; i < count; ++i) {
            const QByteArrayView raw = QByteArrayView(directory).sliced(i * layout::EntrySize, layout::EntrySize);
            CompoundFile::Entry& e = entries_[size_t(i)];
            e.type = uint8_t(raw[0x42]);
            if (e.type != 0 && e.type != 1 && e.type != 2 && e.type != 5)
                fail(QStringLiteral("запись каталога %1 неизвестного вида %2").arg(i).arg(e.type));
            const uint16_t nameBytes = u16(raw, 0x40);
            if (nameBytes > 64 || nameBytes % 2 != 0)
                fail(QStringLiteral("запись каталога %1: неверная длина имени").arg(i));
            const qsizetype chars = nameBytes > 0 ? nameBytes / 2 - 1 : 0;
            for (qsizetype c = 0; c < chars; ++c)
                e.name += QChar(u16(raw, 2 * c));
            e.color = uint8_t(raw[0x43]);
            e.left = u32(raw, 0x44);
            e.right = u32(raw, 0x48);
            e.child = u32(raw, 0x4C);
            std::memcpy(e.clsid.data(), raw.data() + 0x50, 16);
            e.stateBits = u32(raw, 0x60);
            std::memcpy(e.times.data(), raw.data() + 0x64, 16);
            starts_.push_back(u32(raw, 0x74));
            // Version 3 files may leave the high half of the size unset; it carries nothing there.
            const uint64_t size =
                file_.majorVersion_ == 3 ? u32(raw, 0x78) : qFromLittleEndian<uint64_t>(raw.data() + 0x78);
            if (size > uint64_t(bytes_.size()) && e.type != 0)
                fail(QStringLiteral("поток «%1» длиннее самого файла").arg(e.name));
            sizes_.push_back(e.type == 0 ? 0 : qsizetype(size));
        }
        if (entries_[0].type != 5) fail(QStringLiteral("первая запись каталога не корневая"));
    }

    void readMiniStream() {
        const QByteArray table =
            firstMiniFat_ == layout::EndOfChain ? QByteArray() : chainBytes(firstMiniFat_, "MiniFAT");
        for (qsizetype i = 0; i + 4 <= table.size(); i += 4)
            miniFat_.push_back(u32(table, i));
        if (starts_[0] != layout::EndOfChain && sizes_[0] > 0) {
            miniStream_ = chainBytes(starts_[0], "малый поток");
            if (miniStream_.size() < sizes_[0]) fail(QStringLiteral("малый поток короче своей длины"));
            miniStream_.truncate(sizes_[0]);
        }
        miniUsed_.assign(miniFat_.size(), false);
    }

    // Names every entry of the tree with its path; an entry met twice is a cycle.
    void walkTree() {
        std::vector<bool> seen(entries_.size(), false);
        seen[0] = true;
        struct Step {
            uint32_t index;
            QString parent;
            int depth; // storages above the entry, the root's children at 0
        };
        std::vector<Step> todo;
        if (entries_[0].child != layout::NoStream) todo.push_back({entries_[0].child, QString(), 0});
        while (!todo.empty()) {
            const Step step = todo.back();
            todo.pop_back();
            if (step.index >= entries_.size())
                fail(QStringLiteral("ссылка каталога на запись %1 за его концом").arg(step.index));
            if (seen[step.index]) fail(QStringLiteral("цикл в дереве каталога у записи %1").arg(step.index));
            seen[step.index] = true;
            CompoundFile::Entry& e = entries_[step.index];
            if (e.type != 1 && e.type != 2) fail(QStringLiteral("ссылка каталога на пустую запись %1").arg(step.index));
            e.path = step.parent.isEmpty() ? e.name : step.parent + QLatin1Char('/') + e.name;
            // Paths grow with the depth; a bound keeps the walk linear in the entries.
            if (e.type == 1 && e.child != layout::NoStream && step.depth + 1 > layout::MaxStorageDepth)
                fail(QStringLiteral("хранилища вложены глубже %1 уровней").arg(layout::MaxStorageDepth));
            // Pushed in reverse so the walk meets left, self's children, right: the tree's order.
            if (e.right != layout::NoStream) todo.push_back({e.right, step.parent, step.depth});
            if (e.type == 1 && e.child != layout::NoStream) todo.push_back({e.child, e.path, step.depth + 1});
            if (e.left != layout::NoStream) todo.push_back({e.left, step.parent, step.depth});
        }
    }

    QByteArray miniChainBytes(uint32_t start, qsizetype size, const QString& name) {
        QByteArray out;
        for (uint32_t index = start; index != layout::EndOfChain && out.size() < size;) {
            if (index >= miniFat_.size() || (qsizetype(index) + 1) * layout::MiniSectorSize > miniStream_.size())
                fail(QStringLiteral("поток «%1»: малый сектор %2 вне малого потока").arg(name).arg(index));
            if (miniUsed_[index]) fail(QStringLiteral("поток «%1»: малый сектор %2 занят дважды").arg(name).arg(index));
            miniUsed_[index] = true;
            out +=
                QByteArrayView(miniStream_).sliced(qsizetype(index) * layout::MiniSectorSize, layout::MiniSectorSize);
            index = miniFat_[index];
        }
        return out;
    }

    void readStreams() {
        for (size_t i = 1; i < entries_.size(); ++i) {
            CompoundFile::Entry& e = entries_[i];
            if (e.type != 2) continue;
            const qsizetype size = sizes_[i];
            if (size == 0) continue;
            const QString name = e.path.isEmpty() ? e.name : e.path;
            e.data = size < qsizetype(file_.miniCutoff_) ? miniChainBytes(starts_[i], size, name)
                                                         : chainBytes(starts_[i], "поток");
            if (e.data.size() < size) fail(QStringLiteral("поток «%1» короче своей длины").arg(name));
            e.data.truncate(size);
        }
    }

    QByteArrayView bytes_;
    qsizetype sectorSize_ = 512;
    qsizetype sectorCount_ = 0;
    uint32_t fatSectors_ = 0, firstDirectory_ = 0, firstMiniFat_ = 0, firstDifat_ = 0, difatSectors_ = 0;
    std::vector<uint32_t> fat_, miniFat_, starts_;
    std::vector<qsizetype> sizes_;
    std::vector<bool> sectorUsed_, miniUsed_;
    QByteArray miniStream_;
    std::vector<CompoundFile::Entry> entries_;
    CompoundFile file_;
};

std::optional<CompoundFile> CompoundFile::read(QByteArrayView bytes, QString& error) {
    try {
        return Reader(bytes).read();
    } catch (const Fault& fault) {
        error = QStringLiteral("Составной файл повреждён: ") + fault.text;
        return std::nullopt;
    }
}

} // namespace cfb
