#include "common/OleFile.h"
#include "common/RealDesigns.h"
#include "platform/cfb/CompoundFile.h"

#include <QDirIterator>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray filled(qsizetype size, char seed) {
    QByteArray out(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        out[i] = char(seed + i * 7 % 251);
    return out;
}

// Streams on both sides of the mini stream's limit, an empty one and a storage.
QMap<QString, QByteArray> sampleStreams() {
    return {{QStringLiteral("FileHeader"), filled(300, 'a')},
            {QStringLiteral("Storage"), filled(5000, 'b')},
            {QStringLiteral("Additional"), QByteArray()},
            {QStringLiteral("Sub/Inner"), filled(4095, 'c')},
            {QStringLiteral("Sub/Big"), filled(4096, 'd')}};
}

// The entries go into the directory in this order: root 0, FileHeader 1, Storage 2, Additional 3,
// Sub 4, Sub/Inner 5, Sub/Big 6.
QByteArray sampleBytes() {
    cfb::CompoundFile file;
    for (const char* name : {"FileHeader", "Storage", "Additional", "Sub/Inner", "Sub/Big"})
        EXPECT_TRUE(file.addStream(QString::fromLatin1(name), sampleStreams().value(QString::fromLatin1(name))));
    return file.toBytes();
}

uint32_t u32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<uint32_t>(bytes.constData() + at);
}

void put32(QByteArray& bytes, qsizetype at, uint32_t value) {
    qToLittleEndian(value, bytes.data() + at);
}

qsizetype entryAt(const QByteArray& bytes, int entry) {
    return (qsizetype(u32(bytes, 0x30)) + 1) * 512 + entry * 128;
}

qsizetype fatAt(const QByteArray& bytes, uint32_t sector) {
    return (qsizetype(u32(bytes, 0x4C)) + 1) * 512 + qsizetype(sector) * 4;
}

qsizetype miniFatAt(const QByteArray& bytes, uint32_t miniSector) {
    return (qsizetype(u32(bytes, 0x3C)) + 1) * 512 + qsizetype(miniSector) * 4;
}

// A valid file of storages nested `depth` deep (each the only child of the one above, a stream of
// one byte at the bottom), laid out by hand: the library's own writer would take the square of the
// depth to make it.
QByteArray nestedStorages(int depth) {
    const qsizetype entries = depth + 2, perSector = 512 / 4;
    const qsizetype directorySectors = (entries * 128 + 511) / 512;
    qsizetype fatSectors = 1;
    while (fatSectors * perSector < fatSectors + directorySectors + 1)
        ++fatSectors;
    const uint32_t firstDirectory = uint32_t(fatSectors), streamSector = uint32_t(fatSectors + directorySectors);
    QByteArray bytes((1 + streamSector + 1) * 512, '\0');
    bytes.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    const auto put16 = [&](qsizetype at, uint16_t value) { qToLittleEndian(value, bytes.data() + at); };
    put16(0x18, 0x3E);
    put16(0x1A, 3);
    put16(0x1C, 0xFFFE);
    put16(0x1E, 9);
    put16(0x20, 6);
    put32(bytes, 0x2C, uint32_t(fatSectors));
    put32(bytes, 0x30, firstDirectory);
    put32(bytes, 0x38, 0);
    put32(bytes, 0x3C, 0xFFFFFFFE);
    put32(bytes, 0x44, 0xFFFFFFFE);
    for (int i = 0; i < 109; ++i)
        put32(bytes, 0x4C + 4 * i, i < fatSectors ? uint32_t(i) : 0xFFFFFFFF);
    const auto fat = [&](uint32_t sector, uint32_t next) { put32(bytes, 512 + qsizetype(sector) * 4, next); };
    for (qsizetype sector = 0; sector < fatSectors * perSector; ++sector)
        fat(uint32_t(sector), 0xFFFFFFFF);
    for (qsizetype sector = 0; sector < fatSectors; ++sector)
        fat(uint32_t(sector), 0xFFFFFFFD);
    for (qsizetype k = 0; k < directorySectors; ++k)
        fat(firstDirectory + uint32_t(k), k + 1 < directorySectors ? firstDirectory + uint32_t(k) + 1 : 0xFFFFFFFE);
    fat(streamSector, 0xFFFFFFFE);
    for (qsizetype i = 0; i < entries; ++i) {
        const qsizetype at = (firstDirectory + 1) * 512 + i * 128;
        const bool root = i == 0, stream = i == entries - 1;
        const QString name = root     ? QStringLiteral("Root Entry")
                             : stream ? QStringLiteral("Data")
                                      : QStringLiteral("S");
        for (qsizetype c = 0; c < name.size(); ++c)
            put16(at + 2 * c, name[c].unicode());
        put16(at + 0x40, uint16_t(2 * (name.size() + 1)));
        bytes[at + 0x42] = char(root ? 5 : stream ? 2 : 1);
        put32(bytes, at + 0x44, 0xFFFFFFFF);
        put32(bytes, at + 0x48, 0xFFFFFFFF);
        put32(bytes, at + 0x4C, stream ? 0xFFFFFFFF : uint32_t(i + 1));
        put32(bytes, at + 0x74, stream ? streamSector : 0xFFFFFFFE);
        put32(bytes, at + 0x78, stream ? 1 : 0);
    }
    return bytes;
}

QMap<QString, QByteArray> streamsOf(const cfb::CompoundFile& file) {
    QMap<QString, QByteArray> out;
    for (const QString& name : file.streamNames())
        out.insert(name, file.stream(name));
    return out;
}

TEST(CompoundFile, WrittenFileReadsBackHereAndInAnIndependentReader) {
    const QByteArray bytes = sampleBytes();
    EXPECT_TRUE(cfb::isCompoundFile(bytes));
    QString error;
    const auto file = cfb::CompoundFile::read(bytes, error);
    ASSERT_TRUE(file) << error.toStdString();
    EXPECT_EQ(streamsOf(*file), sampleStreams());
    EXPECT_FALSE(file->hasStream(QStringLiteral("Sub")));
    EXPECT_TRUE(file->stream(QStringLiteral("Missing")).isEmpty());

    const auto ole = olefile::read(bytes);
    if (!ole) GTEST_SKIP() << "python3-olefile is not installed";
    ASSERT_TRUE(ole->ok) << ole->error.toStdString();
    EXPECT_EQ(ole->streams, sampleStreams());
}

// Past 109 sectors of the allocation table the header's list of them continues in sectors of its own.
TEST(CompoundFile, LargeFileNeedsTheTablesExtension) {
    cfb::CompoundFile file;
    const QByteArray big = filled(7400000, 'x');
    ASSERT_TRUE(file.addStream(QStringLiteral("Big"), big));
    ASSERT_TRUE(file.addStream(QStringLiteral("Small"), "tiny"));
    const QByteArray bytes = file.toBytes();
    EXPECT_GT(u32(bytes, 0x48), 0u) << "the extension's sector count";
    QString error;
    const auto back = cfb::CompoundFile::read(bytes, error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->stream(QStringLiteral("Big")), big);
    EXPECT_EQ(back->stream(QStringLiteral("Small")), "tiny");

    const auto ole = olefile::read(bytes);
    if (!ole) GTEST_SKIP() << "python3-olefile is not installed";
    ASSERT_TRUE(ole->ok) << ole->error.toStdString();
    EXPECT_EQ(ole->streams.value(QStringLiteral("Big")), big);
}

// A stream replaced and the file written anew: every other stream and every directory entry's
// name, colour, links, class id, state bits and times as they were.
TEST(CompoundFile, RewriteKeepsEverythingButTheReplacedStream) {
    QByteArray bytes = sampleBytes();
    for (int entry = 0; entry < 7; ++entry) {
        const qsizetype at = entryAt(bytes, entry);
        for (int k = 0; k < 16; ++k) {
            bytes[at + 0x50 + k] = char(0x10 * entry + k);        // class id
            bytes[at + 0x64 + k] = char(0x80 + 0x10 * entry - k); // times
        }
        put32(bytes, at + 0x60, 0xA0000000u + uint32_t(entry)); // state bits
    }
    QString error;
    auto file = cfb::CompoundFile::read(bytes, error);
    ASSERT_TRUE(file) << error.toStdString();
    const QByteArray header = filled(9000, 'z'); // moves from the mini stream to sectors of its own
    ASSERT_TRUE(file->replaceStream(QStringLiteral("FileHeader"), header));
    EXPECT_FALSE(file->replaceStream(QStringLiteral("Sub"), "a storage is no stream"));
    const QByteArray rewritten = file->toBytes();

    const auto back = cfb::CompoundFile::read(rewritten, error);
    ASSERT_TRUE(back) << error.toStdString();
    QMap<QString, QByteArray> expected = sampleStreams();
    expected[QStringLiteral("FileHeader")] = header;
    EXPECT_EQ(streamsOf(*back), expected);
    EXPECT_EQ(back->streamNames(), cfb::CompoundFile::read(bytes, error)->streamNames());
    for (int entry = 0; entry < 7; ++entry)
        EXPECT_EQ(rewritten.mid(entryAt(rewritten, entry), 0x74), bytes.mid(entryAt(bytes, entry), 0x74))
            << "directory entry " << entry;

    const auto ole = olefile::read(rewritten);
    if (!ole) GTEST_SKIP() << "python3-olefile is not installed";
    ASSERT_TRUE(ole->ok) << ole->error.toStdString();
    EXPECT_EQ(ole->streams, expected);
}

TEST(CompoundFile, AddingRefusesTakenAndUnnamablePaths) {
    cfb::CompoundFile file;
    ASSERT_TRUE(file.addStream(QStringLiteral("A/B"), "1"));
    EXPECT_FALSE(file.addStream(QStringLiteral("A/B"), "2"));
    EXPECT_FALSE(file.addStream(QStringLiteral("a/b"), "2")) << "names are compared without case";
    EXPECT_FALSE(file.addStream(QStringLiteral("A/B/C"), "2")) << "a stream holds no streams";
    EXPECT_FALSE(file.addStream(QStringLiteral("A//C"), "2"));
    EXPECT_FALSE(file.addStream(QString(32, QLatin1Char('n')), "2"));
    EXPECT_EQ(file.streamNames(), QStringList{QStringLiteral("A/B")});
}

// Many siblings: the directory's tree must stay in its order for another reader to find each name.
TEST(CompoundFile, ManySiblingsAllFound) {
    cfb::CompoundFile file;
    QMap<QString, QByteArray> streams;
    for (int i = 0; i < 40; ++i)
        streams.insert(QStringLiteral("S%1").arg(i * 37 % 101), QByteArray::number(i));
    for (auto it = streams.cbegin(); it != streams.cend(); ++it)
        ASSERT_TRUE(file.addStream(it.key(), it.value()));
    const auto ole = olefile::read(file.toBytes());
    if (!ole) GTEST_SKIP() << "python3-olefile is not installed";
    ASSERT_TRUE(ole->ok) << ole->error.toStdString();
    EXPECT_EQ(ole->streams, streams);
}

struct Damage {
    const char* what;
    std::function<void(QByteArray&)> apply;
    const char* says;
};

class DamagedCompoundFile : public testing::TestWithParam<Damage> {};

TEST_P(DamagedCompoundFile, RefusedWithItsReason) {
    QByteArray bytes = sampleBytes();
    GetParam().apply(bytes);
    QString error;
    EXPECT_FALSE(cfb::CompoundFile::read(bytes, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Составной файл повреждён: "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().says))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCompoundFile,
    testing::Values(
        Damage{"Truncated", [](QByteArray& b) { b.truncate(300); }, "короче заголовка"},
        Damage{"Signature", [](QByteArray& b) { b[7] = 0; }, "нет подписи"},
        Damage{"BigEndian",
               [](QByteArray& b) {
                   b[0x1C] = '\xFF';
                   b[0x1D] = '\xFE';
               },
               "порядок байтов"},
        Damage{"SectorSize", [](QByteArray& b) { b[0x1E] = 10; }, "неизвестная версия"},
        Damage{"FatLoop",
               [](QByteArray& b) {
                   const uint32_t start = u32(b, entryAt(b, 2) + 0x74);
                   put32(b, fatAt(b, start + 3), start);
               },
               "петля"},
        Damage{"ChainBeyondTheFile", [](QByteArray& b) { put32(b, fatAt(b, u32(b, entryAt(b, 2) + 0x74)), 120); },
               "за концом файла"},
        Damage{"ChainOutsideTheTable",
               [](QByteArray& b) { put32(b, fatAt(b, u32(b, entryAt(b, 2) + 0x74)), 0x00FFFFFF); },
               "вне таблицы размещения"},
        Damage{"SizeBeyondTheFile", [](QByteArray& b) { put32(b, entryAt(b, 2) + 0x78, 0x7FFFFFFF); },
               "длиннее самого файла"},
        Damage{"SizeBeyondTheChain", [](QByteArray& b) { put32(b, entryAt(b, 2) + 0x78, 6000); }, "короче"},
        Damage{"MiniChainLoop",
               [](QByteArray& b) {
                   const uint32_t start = u32(b, entryAt(b, 1) + 0x74);
                   put32(b, miniFatAt(b, start + 1), start);
               },
               "занят дважды"},
        Damage{"DirectoryCycle", [](QByteArray& b) { put32(b, entryAt(b, 4) + 0x4C, 4); }, "цикл"},
        Damage{"LinkBeyondTheDirectory", [](QByteArray& b) { put32(b, entryAt(b, 4) + 0x4C, 77); }, "за его концом"},
        Damage{"NameLength", [](QByteArray& b) { b[entryAt(b, 3) + 0x40] = 70; }, "длина имени"},
        Damage{"RootMissing", [](QByteArray& b) { b[entryAt(b, 0) + 0x42] = 1; }, "не корневая"},
        Damage{"DirectoryLoop", [](QByteArray& b) { put32(b, fatAt(b, u32(b, 0x30)), u32(b, 0x30)); },
               "каталог: сектор"}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.what); });

} // namespace

// Sheets nest a few storages; a tree thousands deep is refused before its paths eat the memory.
TEST(CompoundFile, DeepNestingReadToItsBoundThenRefused) {
    const struct {
        int depth;
        bool read;
    } cases[] = {{1, true}, {64, true}, {65, false}, {2000, false}, {6000, false}, {12000, false}};
    for (const auto& c : cases) {
        QString error;
        const auto file = cfb::CompoundFile::read(nestedStorages(c.depth), error);
        EXPECT_EQ(file.has_value(), c.read) << c.depth << " " << error.toStdString();
        if (file)
            EXPECT_EQ(file->stream(QStringList(c.depth, QStringLiteral("S")).join('/') + "/Data"), QByteArray(1, 0))
                << c.depth;
        else
            EXPECT_TRUE(error.contains(QStringLiteral("вложены глубже 64"))) << c.depth << " " << error.toStdString();
    }
}

// Sheets as their authors saved them: each reads, and written anew unchanged holds the same streams.
TEST(CompoundFile, RealSheetsReadAndRewriteUnchanged) {
    ZELT_NEED_REAL_DESIGNS();
    QDirIterator it(realdesigns::folder() + QStringLiteral("/altium"), {QStringLiteral("*.SchDoc")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int sheets = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = in.readAll();
        if (!cfb::isCompoundFile(bytes)) continue;
        ++sheets;
        QString error;
        const auto file = cfb::CompoundFile::read(bytes, error);
        ASSERT_TRUE(file) << path.toStdString() << ": " << error.toStdString();
        EXPECT_TRUE(file->hasStream(QStringLiteral("FileHeader"))) << path.toStdString();
        const auto again = cfb::CompoundFile::read(file->toBytes(), error);
        ASSERT_TRUE(again) << path.toStdString() << ": " << error.toStdString();
        EXPECT_EQ(streamsOf(*again), streamsOf(*file)) << path.toStdString();
    }
    EXPECT_GT(sheets, 0);
}
