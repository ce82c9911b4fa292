#pragma once
// The small parts of a workbook's package: its listing of parts, its relationships, the workbook
// part with the sheets and names, and the document's properties.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <set>
#include <vector>

namespace xl {
class Workbook;
}

namespace xl::xlsx {

struct ExactValues;

// What the listing needs to know of the parts written.
struct PackageContents {
    int sheets = 0;
    std::vector<int> drawings; // the sheets' positions that have one
    std::set<QByteArray> imageTypes;
    bool customProperties = false;
};

QByteArray contentTypes(const PackageContents& contents);
QByteArray packageRelationships(bool customProperties);
QByteArray workbookRelationships(int sheets);
QByteArray workbookPart(const Workbook& book);
QByteArray coreProperties(const QDateTime& created, const QString& subject);
QByteArray appProperties(const Workbook& book);
// The custom properties that keep the exact values; empty when there are none. A property holds
// at most 255 characters: a longer list goes on in further properties named after the first.
QByteArray customProperties(const ExactValues& exact);

} // namespace xl::xlsx
