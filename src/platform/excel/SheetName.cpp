/*
 * Checks sheet names and repairs refused ones, with both functions sharing one length limit and
 * one character test.
 */
#include "platform/excel/SheetName.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/Worksheet.h"

#include <algorithm>

namespace xl {

namespace {

constexpr qsizetype kMaxSheetName = 31;

bool forbiddenInSheetName(QChar ch) {
    return QStringView(u":\\/?*[]").contains(ch);
}

} // namespace

bool isValidSheetName(const QString& name) {
    if (name.isEmpty() || name.size() > kMaxSheetName) return false;
    if (name.startsWith('\'') || name.endsWith('\'')) return false;
    return std::none_of(name.begin(), name.end(), forbiddenInSheetName);
}

QString validSheetName(const QString& name, const Worksheet& sheet) {
    // Cut first, since the cut itself can leave an apostrophe at the end for the check below to
    // replace.
    QString valid = name.left(kMaxSheetName);
    for (QChar& ch : valid)
        if (forbiddenInSheetName(ch)) ch = u'_';
    if (valid.isEmpty()) valid = QStringLiteral("_");
    if (valid.startsWith(u'\'')) valid[0] = u'_';
    if (valid.endsWith(u'\'')) valid[valid.size() - 1] = u'_';
    const auto taken = [&](const QString& candidate) {
        // The sheet itself is skipped, so it can keep its present name.
        for (const auto& other : sheet.Parent()->sheets())
            if (other.get() != &sheet && other->Name().compare(candidate, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    QString unique = valid;
    for (int n = 2; taken(unique); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        // Each try starts again from the repaired name, so suffixes don't pile up; a 31-character
        // name keeps 27 characters before " (2)" and 26 before " (10)".
        unique = valid.left(kMaxSheetName - suffix.size()) + suffix;
    }
    return unique;
}

} // namespace xl
