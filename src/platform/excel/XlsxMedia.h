#pragma once
// The pictures of a workbook's sheets: a drawing part for each sheet that has any, and each
// distinct image once among the media parts.
#include <QByteArray>
#include <QHash>
#include <set>
#include <vector>

namespace xl {
class Worksheet;
struct PictureData;
} // namespace xl

namespace xl::xlsx {

struct ExactValues;
class ZipWriter;

// A sheet's picture as the file keeps it: its bytes in a type the file takes.
struct Picture {
    const PictureData* data;
    QByteArray bytes;
    QByteArray type; // "png", "jpeg", "bmp"
};

class Media {
public:
    // The pictures of a sheet whose bytes are an image, in a type the file takes.
    static std::vector<Picture> pictures(const Worksheet& sheet);
    // The drawing of those pictures as xl/drawings/drawing`number`.xml with its relationships.
    void writeDrawing(const Worksheet& sheet, const std::vector<Picture>& pictures, int number, ExactValues& exact,
                      ZipWriter& zip);
    // The media parts' file types ("png", "jpeg", "bmp"), for the package's content types.
    const std::set<QByteArray>& types() const { return types_; }

private:
    // The media part of an image's bytes, written at its first use.
    QByteArray part(const QByteArray& bytes, const QByteArray& type, ZipWriter& zip);

    QHash<QByteArray, QByteArray> parts_;
    std::set<QByteArray> types_;
};

} // namespace xl::xlsx
