#include "platform/excel/XlsxMedia.h"
#include "platform/excel/Worksheet.h"
#include "platform/excel/XlsxSheetPart.h"
#include "platform/excel/XmlText.h"
#include "platform/excel/ZipWriter.h"
#include <QBuffer>
#include <QImage>
#include <cmath>

namespace xl::xlsx {

namespace {

constexpr double kEmuPerPoint = 12700;
constexpr double kEmuPerPixel = 9525;

// The file type of an image's bytes the file keeps as they are; empty for one to be kept as PNG.
QByteArray imageType(const QByteArray& bytes) {
    if (bytes.startsWith("\x89PNG")) return "png";
    if (bytes.startsWith("\xFF\xD8")) return "jpeg";
    if (bytes.startsWith("BM")) return "bmp";
    return {};
}

void appendElement(QByteArray& out, const char* name, long long value) {
    out += "<xdr:";
    out += name;
    out += '>';
    appendInt(out, value);
    out += "</xdr:";
    out += name;
    out += '>';
}

} // namespace

QByteArray Media::part(const QByteArray& bytes, const QByteArray& type, ZipWriter& zip) {
    const auto found = parts_.constFind(bytes);
    if (found != parts_.cend()) return *found;
    const QByteArray name = "image" + QByteArray::number(parts_.size() + 1) + '.' + type;
    zip.add("xl/media/" + name, bytes);
    types_.insert(type);
    parts_.insert(bytes, name);
    return name;
}

std::vector<Picture> Media::pictures(const Worksheet& sheet) {
    std::vector<Picture> out;
    for (const PictureData& pic : sheet.pictures()) {
        const QImage image = QImage::fromData(pic.image);
        if (image.isNull()) continue;
        Picture p{&pic, pic.image, imageType(pic.image)};
        if (p.type.isEmpty()) {
            p.bytes.clear();
            QBuffer buffer(&p.bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            p.type = "png";
        }
        out.push_back(std::move(p));
    }
    return out;
}

void Media::writeDrawing(const Worksheet& sheet, const std::vector<Picture>& pictures, int number, ExactValues& exact,
                         ZipWriter& zip) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
                     "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">";
    QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    QHash<QByteArray, int> relOf;
    int count = 0;
    for (const Picture& picture : pictures) {
        const PictureData& pic = *picture.data;
        const QByteArray media = part(picture.bytes, picture.type, zip);
        int& rel = relOf[media];
        if (rel == 0) {
            rel = int(relOf.size());
            rels += "<Relationship Id=\"rId" + QByteArray::number(rel) +
                    "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                    "Target=\"../media/" +
                    media + "\"/>";
        }
        // Offsets go in whole pixels as the spreadsheet places them; the exact ones are kept beside.
        const long x = std::lround(pic.dx / 0.75), y = std::lround(pic.dy / 0.75);
        if (x * 0.75 != pic.dx || y * 0.75 != pic.dy)
            exact.page << QStringLiteral("%1:picture%2=%3,%4")
                              .arg(sheet.Index())
                              .arg(count)
                              .arg(pic.dx, 0, 'g', 15)
                              .arg(pic.dy, 0, 'g', 15);
        const long long cx = std::llround(pic.width * kEmuPerPoint), cy = std::llround(pic.height * kEmuPerPoint);
        ++count;
        xml += "<xdr:oneCellAnchor><xdr:from>";
        appendElement(xml, "col", pic.anchor.col - 1);
        appendElement(xml, "colOff", std::llround(x * kEmuPerPixel));
        appendElement(xml, "row", pic.anchor.row - 1);
        appendElement(xml, "rowOff", std::llround(y * kEmuPerPixel));
        xml += "</xdr:from><xdr:ext";
        appendAttribute(xml, "cx", cx);
        appendAttribute(xml, "cy", cy);
        xml += "/><xdr:pic><xdr:nvPicPr><xdr:cNvPr";
        appendAttribute(xml, "id", count + 1);
        appendAttribute(xml, "name", QStringLiteral("Picture %1").arg(count));
        if (!pic.name.isEmpty()) appendAttribute(xml, "descr", pic.name);
        xml += "/><xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr><xdr:blipFill>"
               "<a:blip xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" r:embed=\"rId" +
               QByteArray::number(rel) +
               "\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
               "<a:ext";
        appendAttribute(xml, "cx", cx);
        appendAttribute(xml, "cy", cy);
        xml += "/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic><xdr:clientData/>"
               "</xdr:oneCellAnchor>";
    }
    xml += "</xdr:wsDr>";
    rels += "</Relationships>";
    const QByteArray name = "drawing" + QByteArray::number(number) + ".xml";
    zip.add("xl/drawings/" + name, xml);
    zip.add("xl/drawings/_rels/" + name + ".rels", rels);
}

} // namespace xl::xlsx
