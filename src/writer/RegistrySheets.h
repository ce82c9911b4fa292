#pragma once
// The names of a project workbook's registry sheet and product-tree sheet, and the two ways they are
// looked up. Finding or making them goes by the exact name: a user's sheet whose name differs only in
// letter case is neither of them, and since a workbook refuses a second name equal but for case, one
// cannot be made beside it. Looking a sheet up to read or link it goes through the workbook's own
// name look-up, which ignores letter case, as do the checks that a given sheet is the registry.
#include <QString>

namespace xl {
class Workbook;
class Worksheet;
} // namespace xl

namespace spis {

inline const QString kSpisName = QStringLiteral("список");
inline const QString kTreeName = QStringLiteral("дерево");

// The heading of an edit sheet's link column, right of its table: it names the registry it leads to.
inline const QString kLinkHeading = kSpisName;

// Formulas into the registry: "=список!R<row>C<column>".
inline const QString kReferencePrefix = QStringLiteral("=") + kSpisName + u'!';
// "=список!R<row>C", to which a column number is added.
QString rowReference(int row);

enum class Match { Exactly, IgnoringCase };

bool isNamed(const QString& sheetName, const QString& name, Match how);
// The workbook's sheet of that name, or nullptr.
xl::Worksheet* sheetNamed(xl::Workbook& book, const QString& name, Match how);

} // namespace spis
