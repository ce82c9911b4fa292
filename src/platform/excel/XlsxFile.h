#pragma once
#include <QString>
#include <memory>

namespace xl {

class Application;
class Workbook;

// Writes the workbook as .xlsx through vb::SafeFile, so a failure leaves the old file as it was.
// vb::Error 1004 naming the file and the reason when it cannot be written.
void writeXlsx(const Workbook& book, const QString& fileName);
// As writeXlsx for a name no file has: false, nothing written, when a file took it meanwhile.
bool writeNewXlsx(const Workbook& book, const QString& fileName);
// Reads a .xlsx file into a new workbook of `app` (not yet listed in its workbooks).
// vb::Error 53 for a missing file, 1004 for a file that is no .xlsx workbook. With `deferSheets`,
// the sheets of a workbook without formulas are read when first used; a damaged one raises the
// 1004 then.
std::unique_ptr<Workbook> readXlsx(Application& app, const QString& fileName, bool deferSheets = false);

} // namespace xl
