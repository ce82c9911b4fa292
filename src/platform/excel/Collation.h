#pragma once
#include "platform/excel/Value.h"

// How the spreadsheet compares and matches texts: comparisons in formulas, Sort and Find.
namespace xl {

// Texts in Excel's order: letter case ignored, "ё" sorted with "е" (after it when the texts
// differ in nothing else); -1, 0 or 1.
int compareText(const QString& a, const QString& b);
// Two cells' texts in a sort's ascending order, an empty text (no cell) after every other; -1, 0
// or 1.
int compareSortTexts(const QString& a, const QString& b);
// Values in Excel's ascending sort order: numbers and dates, texts, Booleans, errors, then
// empty cells; -1, 0 or 1.
int compareForSort(const Value& a, const Value& b);

// The first position (0-based) from `from` on where the wildcard pattern matches part of
// `text` ("?" one character, "*" any run, "~" takes the next character literally), -1 when
// none; `length` gets the length of the match.
qsizetype wildcardFind(const QString& text, const QString& pattern, qsizetype from, Qt::CaseSensitivity cs,
                       qsizetype* length = nullptr);
// Whether the pattern matches the whole text.
bool wildcardMatch(const QString& text, const QString& pattern, Qt::CaseSensitivity cs);

} // namespace xl
