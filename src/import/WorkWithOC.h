#pragma once
// Module WorkWithOC: the reader slot for an OrCAD export file (.exp). The system has no reader of
// that format: an accepted file name ends with the message that no components were found.
#include "import/Common_import.h"

#include <QString>
#include <QStringList>

namespace WorkWithOC {

void AttributesFromOC(QString& sXmlProds, QStringList& arrNotes, const Progress::Caption& panelAll,
                      const Progress::Caption& panelExc);
// Always one row of two empty texts.
Common::DocAttrTable DocAttrNames();

} // namespace WorkWithOC
