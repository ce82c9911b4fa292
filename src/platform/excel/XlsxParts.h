#pragma once
// Reading the parts of a .xlsx package that describe formats and texts.
#include "platform/excel/Style.h"
#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <memory>
#include <vector>

namespace xl::xlsx {

// A text of the shared-string table, with its character formats when it has several.
struct SharedString {
    QString text;
    std::shared_ptr<const RichText> runs;
};

// The styles of styles.xml's cell formats (cellXfs), in file order, interned into `table`; the
// first font of the file, the Normal style's, into `normalFont`.
std::vector<StyleId> readStyles(const QByteArray& xml, StyleTable& table, FontFormat& normalFont);
std::vector<SharedString> readSharedStrings(const QByteArray& xml);
// A string item (<si> or <is>) at the reader's current start element, read up to its end.
SharedString readStringItem(QXmlStreamReader& xml);

// A Boolean of the file in any form the standard allows ("1", "true", "0", "false"), or
// `absent` when the attribute is not there.
bool isTrue(QStringView value);
bool boolAttribute(const QXmlStreamReader& xml, const char* name, bool absent = false);

// Raises the load error for a damaged package part.
[[noreturn]] void damaged(const QString& part);

} // namespace xl::xlsx
