#pragma once
// The settings of a sheet's part that are no cells: its view and its page.
#include <QByteArray>

namespace xl {
class Worksheet;
struct SheetView;
} // namespace xl

namespace xl::xlsx {

struct ExactValues;

// The sheet's view: zoom, frozen panes, gridlines, zeros, headings, its mode and selection.
void appendSheetView(QByteArray& out, const SheetView& view, bool active);
// Print options, margins, page set-up, header and footer and the page breaks; what the file's
// fields cannot hold goes into `exact`.
void appendPageSetup(QByteArray& out, const Worksheet& sheet, ExactValues& exact);

} // namespace xl::xlsx
