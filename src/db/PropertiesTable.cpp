#include "db/PropertiesTable.h"

QStringList& PropertiesTable::operator[](qsizetype i) {
    dropIndex();
    return rows_[i];
}

PropertiesTable::Rows::iterator PropertiesTable::begin() {
    dropIndex();
    return rows_.begin();
}

PropertiesTable::Rows::iterator PropertiesTable::end() {
    dropIndex();
    return rows_.end();
}

void PropertiesTable::append(const QStringList& row) {
    dropIndex();
    rows_.append(row);
}

PropertiesTable& PropertiesTable::operator<<(const QStringList& row) {
    append(row);
    return *this;
}

void PropertiesTable::clear() {
    dropIndex();
    rows_.clear();
}

const QStringList* PropertiesTable::firstRow(const QString& kind) const {
    if (!indexed_) {
        first_.clear();
        first_.reserve(rows_.size());
        // From the end, so that a kind's first row is the one kept.
        for (qsizetype i = rows_.size() - 1; i >= 0; --i)
            first_.insert(rows_[i].value(0), i);
        indexed_ = true;
    }
    const auto it = first_.constFind(kind);
    return it == first_.cend() ? nullptr : &rows_[*it];
}

const QStringList* PropertiesTable::firstRowOfName(const QString& name, QString (*kindOf)(const QString&)) const {
    const auto known = byName_.constFind(name);
    if (known != byName_.cend()) return *known < 0 ? nullptr : &rows_[*known];
    const QStringList* row = firstRow(kindOf(name));
    byName_.insert(name, row ? row - rows_.constData() : -1);
    return row;
}
