#pragma once
// CRC-16 (polynomial 0x1021, XMODEM parameters) or CRC-32 (the ZIP and PNG checksum) of bytes,
// texts and files, with a running value over several pieces of data.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

class clsCRC {
public:
    // A new object computes CRC-32.
    clsCRC();

    // Feeds the bytes into the running value and returns `value`; no bytes leave it unchanged.
    qint32 AddBytes(const QByteArray& ByteArray);
    // The text in its one-byte windows-1251 form.
    qint32 AddString(const QString& Text);
    // 0 selects CRC-16, any other value CRC-32; the running value is cleared.
    void setAlgorithm(int New_Value);
    // 0 for CRC-16, -1 for CRC-32.
    int Algorithm() const;
    qint32 CalculateBytes(const QByteArray& ByteArray);
    // The checksum of the whole file; empty for a file of length 0, which leaves the running value
    // as it was. Error 53 when the file does not exist, 70 when it cannot be read.
    std::optional<qint32> CalculateFile(const QString& Filename);
    qint32 CalculateString(const QString& Text);
    // CRC-32: the complement of the register as a signed number; CRC-16: 0 to 65535.
    qint32 value() const;
    // Sets the register of the current algorithm, without complement.
    void setValue(qint32 New_Value);
    void Clear();

private:
    bool crc32_ = true;
    std::uint32_t crc16Register_ = 0;
    std::uint32_t crc32Register_ = 0xFFFFFFFFu;
};
