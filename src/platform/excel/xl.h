#pragma once
// The spreadsheet application the program's procedures drive, living inside the program: an
// Application with its workbooks, worksheets, ranges, formats, merges, names, hyperlinks,
// pictures, page set-up, page breaks and window views, following the automation interface's
// object model and constants, with formulas and .xlsx files.
//
// Left out: charts, macros, pivot tables, comments, conditional formats and printing. Loading
// drops what the model cannot hold, and such a workbook is then only saved under a name the user
// gives (SaveAs), never over its own file by Save.
//
// The .xlsx writer cannot express, so a saved and reopened workbook differs in:
// - palette indexes (ColorIndex) and theme colours: saved as the RGB colour they give;
// - error constants in cells: saved as formulas of the error ("=#N/A"), read back as constants;
// - hidden names: saved visible;
// - the page-break preview view, hidden headings, the scroll position, unfrozen splits and the
//   window state;
// - column widths: the file keeps whole pixels, so widths they cannot give back exactly (13.5)
//   travel in a custom document property; a hidden column's width is not kept; so do header and
//   footer margins of 0, the print quality and picture offsets that are no whole pixels, which
//   other programs read as 0.3", their default and the nearest pixel;
// - a hyperlink anchored to several cells: saved on its top-left cell;
// - shrink-to-fit together with wrapping (only wrapping is kept), an indent without left or right
//   alignment (read back left-aligned), fill patterns other than solid (saved solid), the fill's
//   tint, pattern colour and pattern tint, a double
//   border line of any weight (read back thick), and a row given the standard height 15 (read
//   back as standard);
// - picture names: kept in the pictures' descriptions.
#include "platform/excel/Application.h"
#include "platform/excel/Dump.h"
#include "platform/excel/Range.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/Worksheet.h"
#include "platform/excel/xlConstants.h"
