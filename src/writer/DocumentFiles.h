#pragma once
// How a generated document takes its files.
#include <QString>

namespace WorkWithEX {

// The files a formed document is written as: its workbook, its PDF, both, or neither (kept open
// for the print preview). The window's tick and the command line set it; a sheet that is not
// formed (Windchill's) is always a workbook.
struct OutputFiles {
    bool workbook = true;
    bool pdf = false;
    // The document replaces, whole or not at all, the file that has its name in the folder, instead
    // of taking the next free name (" (2)", " (3)" …). The command line's --overwrite.
    bool replace = false;
    // With neither file: where the document's name goes, for the preview's title.
    QString* previewName = nullptr;
};

} // namespace WorkWithEX
