#pragma once
// The component list's name column takes the width the other columns leave, so that a wide window
// shows long names whole rather than cut beside empty room; never less than its own width.
class QTreeWidget;

namespace NameColumn {

void fit(QTreeWidget* list);

} // namespace NameColumn
