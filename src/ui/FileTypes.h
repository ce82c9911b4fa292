#pragma once
// The types of file the program's open dialogs offer, in one table: each dialog's list of
// descriptions and patterns, so that every dialog names a type alike.
#include <QString>

enum class FileTypes {
    AltiumDesign, // a project or a schematic sheet saved as ASCII
    OrCad,
    KiCad,
    Workbook,      // a workbook to open, with or without macros
    SavedWorkbook, // a workbook the program wrote
    Picture,
};

// The filter text of an open dialog offering `types`: each description and its patterns ended by a
// NUL.
QString fileFilter(FileTypes types);
