#pragma once
// The name a generation builds for the document it fills: designation, code and change. The sheet
// is named with it where the workbook takes it; the stamps, the execution headings and the file
// name go by it always, never by a name the workbook gave the sheet instead.
#include "platform/excel/xl.h"
#include "writer/WorkWithEX_fill.h"

#include <QString>

namespace WorkWithEX {

// The sheet takes the document's name, made valid where the workbook refuses it, and a notice says
// which name it took instead; without a name it keeps the one it has.
void SheetNameSet(xl::Worksheet& oWorksheet, const QString& sName, GenerationReport& report);
// The name the generation built for the document it fills on the sheet. A sheet filled in place
// goes by its own name.
QString DocumentName(const DocBuild& build, const xl::Worksheet& oWorksheet);
// The designation the execution headings of the document build on: its name up to the change or
// the first blank, without a list-of-elements code.
QString HeadingDesignation(const DocBuild& build, const xl::Worksheet& oWorksheet);

} // namespace WorkWithEX
