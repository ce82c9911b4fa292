#pragma once
// The formed documents' pages seen and printed by the program itself: the print preview of a
// workbook and "Экспорт в PDF…", both drawn by the spreadsheet layer's page painter.
#include <QString>

class QWidget;
namespace xl {
class Workbook;
}

// The pages of the workbook's sheets in the print-preview dialog, printed from there at full page
// with no margins of the printer's own; titled with the document's `name`, else the workbook's.
// Printed to a file, the pages go to `pdf` unless the user names another. False, said in a box,
// when the workbook has no page.
bool ShowPrintPreview(QWidget* owner, const xl::Workbook& book, const QString& pdf, const QString& name = {});
// "Предварительный просмотр" of the File menu: the workbook last formed or opened, else one the
// user chooses, the choice starting in `folder`.
void PreviewActiveOrChosen(QWidget* owner, const QString& folder);
// "Экспорт в PDF…": a formed workbook the user chooses, starting in `folder`, written as a PDF
// beside it under its name; an existing PDF only replaced when the user says so. The PDF's path,
// empty when none was written.
QString ExportPdf(QWidget* owner, const QString& folder);
