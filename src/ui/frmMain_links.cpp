// What the shell and the list call of the list commands. Each does here only what the window
// needs to run; it changes no data of the design until its own work fills it in.
#include "ui/frmMain.h"

#include "core/Start.h"
#include "model/clsComponentSCH.h"
#include "ui/Twips.h"

#include <QAction>
#include <QLabel>
#include <QTableWidget>
#include <QTreeWidget>

void frmMain::mnuFileUnload_Click(int) {}
