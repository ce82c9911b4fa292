#pragma once
// The names of a project workbook's registry sheet and product-tree sheet. They are compared
// exactly: a user's sheet whose name differs only in letter case is neither of them.
#include <QString>

namespace spis {

inline const QString kSpisName = QStringLiteral("список");
inline const QString kTreeName = QStringLiteral("дерево");

} // namespace spis
