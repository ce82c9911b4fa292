#pragma once
// A zip package held in memory, its size and packing bounded before any part is read: the
// spreadsheet files (.xlsx, .ods) are such packages.
#include "platform/excel/XlsxParts.h"
#include "platform/excel/ZipOwner.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <optional>
#include <set>
#include <zip.h>

namespace xl {

// The whole package unpacked: far above any list or form a designer keeps, far below what
// stalls the program.
inline constexpr zip_uint64_t kMaxPackageSize = zip_uint64_t(256) << 20;
// A part larger than this packed more tightly than this is made to be unpacked, not read: the
// program's own workbooks pack about 6 to 1, their most even part 26 to 1.
inline constexpr zip_uint64_t kPlainPartSize = zip_uint64_t(1) << 20;
inline constexpr zip_uint64_t kMaxPackingRatio = 100;

// A package held in memory, so that sheets read after the file was opened need no file.
class ZipPackage {
public:
    explicit ZipPackage(QByteArray bytes) : bytes_(std::move(bytes)) {
        zip_error_t error;
        zip_error_init(&error);
        if (zip_source_t* source =
                zip_source_buffer_create(bytes_.constData(), zip_uint64_t(bytes_.size()), 0, &error)) {
            zip_.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
            if (!zip_) zip_source_free(source);
        }
        zip_error_fini(&error);
    }

    // Why the package is refused before any part is read; empty when it is not. A part must
    // unpack to the size declared here, so the sizes bound what reading can take.
    QString bounds() const {
        const zip_int64_t count = zip_get_num_entries(zip_.get(), 0);
        zip_uint64_t total = 0;
        zip_stat_t largest;
        zip_stat_init(&largest);
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t st;
            if (zip_stat_index(zip_.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) continue;
            if (st.size > kPlainPartSize && (st.valid & ZIP_STAT_COMP_SIZE) &&
                st.size / kMaxPackingRatio > st.comp_size)
                return QStringLiteral("часть %1 сжата более чем в %2 раз")
                    .arg(QString::fromUtf8(st.name))
                    .arg(kMaxPackingRatio);
            total += st.size;
            if (!(largest.valid & ZIP_STAT_SIZE) || st.size > largest.size) largest = st;
        }
        if (total > kMaxPackageSize)
            return QStringLiteral("в распакованном виде она больше %1 МБ (часть %2 — %3 МБ)")
                .arg(kMaxPackageSize >> 20)
                .arg(QString::fromUtf8(largest.name))
                .arg(largest.size >> 20);
        return {};
    }
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;
    bool isOpen() const { return zip_ != nullptr; }

    // A part's bytes; nullopt when the package has no such part. The size the package declares
    // is not trusted: the part is read up to a limit, and must inflate to the size declared.
    // A part is read once, however many relationships or sheets name it.
    std::optional<QByteArray> read(const QString& name) const {
        const QByteArray path = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(zip_.get(), path.constData(), 0, &st) != 0) return std::nullopt;
        if ((st.valid & ZIP_STAT_SIZE) && st.size > kMaxPackageSize) xlsx::damaged(name);
        if (!readParts_.insert(st.index).second) xlsx::damaged(name);
        QByteArray data;
        zip_int64_t got = 0;
        {
            const ZipFileHandle file(zip_fopen_index(zip_.get(), st.index, 0));
            if (!file) xlsx::damaged(name);
            char chunk[65536];
            while ((got = zip_fread(file.get(), chunk, sizeof chunk)) > 0 &&
                   zip_uint64_t(data.size()) <= kMaxPackageSize)
                data.append(chunk, qsizetype(got));
        }
        if (got < 0 || zip_uint64_t(data.size()) > kMaxPackageSize ||
            ((st.valid & ZIP_STAT_SIZE) && zip_uint64_t(data.size()) != st.size))
            xlsx::damaged(name);
        return data;
    }
    // True when a part's name starts with one of the prefixes.
    bool holdsAnyOf(std::initializer_list<const char*> prefixes) const {
        const zip_int64_t count = zip_get_num_entries(zip_.get(), 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* name = zip_get_name(zip_.get(), zip_uint64_t(i), 0);
            for (const char* prefix : prefixes)
                if (name && QByteArray(name).startsWith(prefix)) return true;
        }
        return false;
    }
    QByteArray required(const QString& name) const {
        auto data = read(name);
        if (!data) xlsx::damaged(name);
        return *data;
    }

private:
    QByteArray bytes_;
    ZipHandle zip_;
    mutable std::set<zip_uint64_t> readParts_;
};

} // namespace xl
