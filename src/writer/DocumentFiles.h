#pragma once
// How a generated workbook takes its file.

namespace WorkWithEX {

// A generated workbook replaces, whole or not at all, the file that has its document's name in the
// folder, instead of taking the next free name (" (2)", " (3)" …). The command line's --overwrite.
inline bool bReplaceDocument = false;

} // namespace WorkWithEX
