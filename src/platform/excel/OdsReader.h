#pragma once
// A list kept as an OpenDocument spreadsheet (.ods), read as a workbook of its sheets' values.
#include <QString>
#include <memory>

namespace xl {

class Application;
class Workbook;

// Reads an .ods file, through the checked reading of the program's files, into a new workbook of
// `app` (not yet listed in its workbooks): each table a sheet of its name, a number a number and
// every other cell the text it shows; nothing becomes a formula, and formats are not read.
// vb::Error 53 for a missing file, 70 for one that cannot be read, 1004 for a damaged package.
std::unique_ptr<Workbook> readOds(Application& app, const QString& fileName);

} // namespace xl
