#pragma once
// Module DocProps: the captions of the title block and of the title page's approval rows that the
// main window lists in its title-block editor. Column 1 of both tables belongs to the main window.
#include <QString>
#include <array>

namespace DocProps {

inline std::array<std::array<QString, 2>, 5> arrApprovalCaptions;
// Empty captions separate the groups of rows.
inline std::array<std::array<QString, 2>, 29> arrStampCaptions;

// Builds both tables anew, column 1 empty.
void DocPropsCaptionsInit();

} // namespace DocProps
