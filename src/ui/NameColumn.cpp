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

namespace {

// The width the column's shown texts need.
int textWidth(const QTreeWidget* list, int column) {
    return static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(column);
}

} // namespace

void NameColumn::shareWithNotes(QTreeWidget* list) {
    const QHeaderView* header = list->header();
    if (!header->isSectionHidden(CompColumn::Note)) {
        int others = 0;
        for (int c = 0; c < header->count(); ++c)
            if (c != CompColumn::Naim && c != CompColumn::Note && !header->isSectionHidden(c))
                others += header->sectionSize(c);
        const int names =
            std::max(API::TwipsToPixelsX(kCompColumns[CompColumn::Naim].width), textWidth(list, CompColumn::Naim));
        const int notes = API::TwipsToPixelsX(kCompColumns[CompColumn::Note].width);
        const int spare = list->viewport()->width() - others - names;
        list->setColumnWidth(CompColumn::Note, std::max(notes, std::min(spare, textWidth(list, CompColumn::Note))));
    }
    fit(list);
}
