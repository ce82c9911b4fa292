#pragma once
// The formed documents' pages seen and printed by the program itself: the print preview of a
// workbook and "Экспорт в PDF…", both drawn by the spreadsheet layer's page painter.
#include <QString>
#include <functional>

class QWidget;
namespace xl {
class Workbook;
class Worksheet;
} // namespace xl

// The pages of the workbook's sheets in the print-preview dialog, printed from there at full page
// with no margins of the printer's own; titled with the document's `name`, else the workbook's.
// Printed to a file, the pages go to `pdf` unless the user names another. False, said in a box,
// when the workbook has no page.
bool ShowPrintPreview(QWidget* owner, const xl::Workbook& book, const QString& pdf, const QString& name = {});
// The document of the kind (its title) an edit table holds, formed for print from the loaded design
// and kept open unsaved; nullptr when the table is not the loaded design's document, `why` saying
// so (empty when the generation has said it).
using PrintFormOf = std::function<xl::Workbook*(const QString& title, const xl::Worksheet& table, QString& why)>;
// "Предварительный просмотр" of the File menu: the workbook last formed or opened, else one the
// user chooses, the choice starting in `folder`. An edit table shows as the paper its document is
// printed on, formed by `printForm`; where that cannot be, one box says why and the table shows.
void PreviewActiveOrChosen(QWidget* owner, const QString& folder, const PrintFormOf& printForm);
// "Экспорт в PDF…": a formed workbook the user chooses, starting in `folder`, written as a PDF
// beside it under its name; an existing PDF only replaced when the user says so. The PDF's path,
// empty when none was written.
QString ExportPdf(QWidget* owner, const QString& folder);
