#include "writer/RegistrySheets.h"
#include "platform/excel/Workbook.h"

namespace spis {

QString rowReference(int row) {
    return kReferencePrefix + u'R' + QString::number(row) + u'C';
}

bool isNamed(const QString& sheetName, const QString& name, Match how) {
    return sheetName.compare(name, how == Match::Exactly ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

xl::Worksheet* sheetNamed(xl::Workbook& book, const QString& name, Match how) {
    xl::Worksheet* sheet = book.Worksheets().find(name);
    return sheet && isNamed(sheet->Name(), name, how) ? sheet : nullptr;
}

} // namespace spis
