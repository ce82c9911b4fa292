#include "ui/NameColumn.h"

#include "core/API.h"
#include "ui/CompColumns.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>

void NameColumn::fit(QTreeWidget* list) {
    const QHeaderView* header = list->header();
    int others = 0;
    for (int c = 0; c < header->count(); ++c)
        if (c != CompColumn::Naim && !header->isSectionHidden(c)) others += header->sectionSize(c);
    const int own = API::TwipsToPixelsX(kCompColumns[CompColumn::Naim].width);
    list->setColumnWidth(CompColumn::Naim, std::max(own, list->viewport()->width() - others));
}
