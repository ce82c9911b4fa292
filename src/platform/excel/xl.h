#pragma once
// The spreadsheet application the program's procedures drive, living inside the program: an
// Application with its workbooks, worksheets, ranges, formats, merges, names, hyperlinks,
// pictures, page set-up, page breaks and window views, following the automation interface's
// object model and constants, with formulas and .xlsx files.
//
// Left out: charts, macros, pivot tables, comments, conditional formats and printing. Loading
// drops what the model cannot hold.
//
// Saving cannot express, so a saved and reopened workbook differs in:
// - palette indexes (ColorIndex) and theme colours: saved as the RGB colour they give;
// - error constants in cells: saved as formulas of the error ("=#N/A"), read back as constants;
// - hidden names: saved visible;
// - the page-break preview view, hidden headings, the scroll position and the print quality;
// - the sheet-wide format of untouched cells (only columns and rows carry formats in the file).
#include "platform/excel/Application.h"
#include "platform/excel/Dump.h"
#include "platform/excel/Range.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/Worksheet.h"
#include "platform/excel/xlConstants.h"
