#pragma once
// "Открыть книгу…": a workbook file becomes a workbook open in the running spreadsheet
// application, as if the user had opened it there, so that the Excel-list reader finds it.
#include <QString>

class QWidget;

// The full name of the workbook opened or, already open, activated; empty when none was (the
// failures are shown).
QString OpenWorkbook(QWidget* owner);
