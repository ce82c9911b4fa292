#pragma once
// Compound files (the structured-storage container of OLE2: a small file system of storages and
// streams in fixed-size sectors, chained through a sector allocation table). Read whole from bytes
// the caller has already taken through the checked descriptors; written anew as bytes the caller
// hands to the safe writer.
// - Reading checks everything it follows: the header's fields, every sector chain (in the file, no
//   loop, no sector shared by two chains, long enough for the size it carries), the directory tree
//   (every link in range, no entry reached twice). Malformed input gives no object and a Russian
//   description of the first fault, never a crash.
// - Writing keeps what was read: the directory's entries in their order with their names, colours,
//   links, class ids, state bits and times, and every stream's bytes; only where the sectors lie
//   and the header's counts follow the new layout. Property sets, transactions and byte orders
//   other than little-endian are outside it; the last, and sector sizes other than 512 and 4096,
//   are refused.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace cfb {

// True when the bytes begin with the compound file's signature D0 CF 11 E0 A1 B1 1A E1.
bool isCompoundFile(QByteArrayView head);

class CompoundFile {
public:
    // An empty file of 512-byte sectors: a root storage and nothing in it.
    CompoundFile();

    // The file in the bytes, or nothing with error set to what is wrong with it.
    static std::optional<CompoundFile> read(QByteArrayView bytes, QString& error);

    // The paths of all streams, storages joined by "/" ("FileHeader", "Storage", "Sub/Data"), in
    // the directory's order of entries.
    QStringList streamNames() const;
    bool hasStream(const QString& path) const;
    // The stream's bytes; empty for a path that is no stream.
    QByteArray stream(const QString& path) const;
    // Replaces the bytes of an existing stream; false (nothing changed) for a path that is none.
    bool replaceStream(const QString& path, QByteArray data);
    // Adds a new stream, with the storages of its path it lacks; false when the path is taken.
    bool addStream(const QString& path, QByteArray data);

    // The whole file written anew.
    QByteArray toBytes() const;

private:
    struct Entry {
        QString name;
        uint8_t type = 0; // 0 unused, 1 storage, 2 stream, 5 root
        uint8_t color = 1;
        uint32_t left = 0xFFFFFFFF;
        uint32_t right = 0xFFFFFFFF;
        uint32_t child = 0xFFFFFFFF;
        std::array<char, 16> clsid{};
        uint32_t stateBits = 0;
        std::array<char, 16> times{};
        QByteArray data;
        QString path; // empty for an entry outside the tree
    };

    int find(const QString& path) const;
    void linkChildren(uint32_t storage);

    uint16_t minorVersion_ = 0x3E;
    uint16_t majorVersion_ = 3;
    uint32_t miniCutoff_ = 4096;
    std::vector<Entry> entries_;

    friend class Reader;
};

} // namespace cfb
