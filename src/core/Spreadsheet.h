#pragma once
// The spreadsheet application running inside the program: the workbooks the user opened and those
// generated in this run. It always exists, so attaching to it never fails.
#include "platform/excel/Application.h"

namespace Spreadsheet {

inline xl::Application xlRunning;

} // namespace Spreadsheet
