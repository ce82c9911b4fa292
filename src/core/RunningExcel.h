#pragma once
// The spreadsheet application running inside the program: the one the document writers, the
// Excel-list reader and the "Открыть книгу…" command attach to. It always exists and is visible.
#include "platform/excel/Application.h"

namespace Start {
inline xl::Application oExcel;
} // namespace Start
