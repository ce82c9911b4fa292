#pragma once
// The component list's name column takes the width the other columns leave, so that a wide window
// shows long names whole rather than cut beside empty room; never less than its own width.
class QTreeWidget;

namespace NameColumn {

void fit(QTreeWidget* list);
// As the window's width changes: the width the names' longest shown text leaves goes first to the
// notes, as far as their longest needs, so that a note is not cut beside empty room; the names
// take the rest.
void shareWithNotes(QTreeWidget* list);

} // namespace NameColumn
