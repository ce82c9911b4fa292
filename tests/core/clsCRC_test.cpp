// CRC-16 and CRC-32 against the published check values, running values, files and texts.
#include "core/clsCRC.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbTextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr qint32 kCheck32 = -873187034; // 0xCBF43926
constexpr qint32 kCheck16 = 12739;      // 0x31C3

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

TEST(clsCRC, CheckValuesOfBothAlgorithms) {
    clsCRC crc;
    EXPECT_EQ(crc.Algorithm(), -1);
    const qint32 crc32 = crc.CalculateString("123456789");
    static_assert(std::is_same_v<decltype(crc.CalculateString("")), qint32>);
    EXPECT_EQ(crc32, kCheck32);

    crc.setAlgorithm(0);
    EXPECT_EQ(crc.Algorithm(), 0);
    EXPECT_EQ(crc.CalculateBytes("123456789"), kCheck16);
}

TEST(clsCRC, RunningValueOverPieces) {
    for (const int algorithm : {0, 1}) {
        clsCRC crc;
        crc.setAlgorithm(algorithm);
        EXPECT_EQ(crc.value(), 0) << algorithm;
        crc.AddString("1234");
        crc.AddString("");
        crc.AddBytes(QByteArray());
        EXPECT_EQ(crc.AddBytes("56789"), algorithm ? kCheck32 : kCheck16) << algorithm;
    }
}

TEST(clsCRC, SwitchingAlgorithmClears) {
    clsCRC crc;
    crc.AddString("abc");
    crc.setAlgorithm(5);
    EXPECT_EQ(crc.Algorithm(), -1);
    EXPECT_EQ(crc.value(), 0);
}

TEST(clsCRC, WrittenValueIsTheRegister) {
    clsCRC crc;
    crc.setValue(0x12345678);
    EXPECT_EQ(crc.value(), ~0x12345678);
    crc.setAlgorithm(0);
    crc.setValue(0x1234);
    EXPECT_EQ(crc.value(), 0x1234);
}

TEST(clsCRC, Files) {
    QTemporaryDir dir;
    clsCRC crc;
    crc.AddString("12");
    const qint32 before = crc.value();
    EXPECT_FALSE(crc.CalculateFile(writeFile(dir, "empty.bin", {})).has_value());
    EXPECT_EQ(crc.value(), before);

    const QByteArray zero(1, '\0');
    EXPECT_EQ(crc.CalculateFile(writeFile(dir, "zero.bin", zero)), clsCRC().CalculateBytes(zero));
    EXPECT_EQ(crc.CalculateFile(writeFile(dir, "check.txt", "123456789")), kCheck32);

    try {
        crc.CalculateFile(dir.filePath("missing.bin"));
        FAIL() << "a missing file must raise";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::errFileNotFound);
    }
}

TEST(clsCRC, CyrillicTextIsTakenInItsOneByteForm) {
    QTemporaryDir dir;
    const QString text = QStringLiteral("Резистор С2-33Н");
    const QString path = writeFile(dir, "text.txt", vb::encode(text, vb::Encoding::Windows1251));
    clsCRC crc;
    EXPECT_EQ(crc.CalculateString(text), crc.CalculateFile(path));
    EXPECT_NE(crc.CalculateString(text), crc.CalculateBytes(text.toUtf8()));
}

} // namespace
