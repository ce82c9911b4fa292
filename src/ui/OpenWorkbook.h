#pragma once
// "Открыть книгу…": a workbook file becomes a workbook open in the running spreadsheet
// application, as if the user had opened it there, so that the Excel-list reader finds it.
class QWidget;

// True when a workbook was opened or, already open, activated; the failures are shown.
bool OpenWorkbook(QWidget* owner);
