// The following sheets of the group specification, 17 content rows each with their side fields,
// heading and short title block; a sheet whose first row is a group marker takes the group's
// execution numbers into its heading, and the first sheet lists each group's sheets.
#include "writer/clsPelmar.h"

void clsPelmar::FormingSPB_AddPageNumber(QString& sRefText, int k, int tfpn) {
    sRefText += QStringLiteral(" - см. лист ") + QString::number(tfpn - 1);
    if (k == tfpn + 1)
        sRefText += QStringLiteral(", ") + QString::number(k - 1);
    else if (k >= tfpn + 2)
        sRefText += QStringLiteral("...") + QString::number(k - 1);
}
