#pragma once
// Sheet names as the application takes them, and a refused name made into one it takes.
#include <QString>

namespace xl {

class Worksheet;

// The name made one the sheet can take in its workbook: each forbidden character and an apostrophe
// at either end replaced by "_", cut to 31 characters, and, when another sheet has it (letter case
// ignored), a number " (2)", " (3)" … in place of its end. The empty name becomes "_".
QString validSheetName(const QString& name, const Worksheet& sheet);

} // namespace xl
