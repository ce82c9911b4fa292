#pragma once
// The component properties table: 34 texts per component kind (0 COMPONENT, 1 to 31 the values
// "по НТД", 32 CARD_NUMB, 33 FR). Lists and cards look a kind up once per component, so the table
// keeps the place of every kind's first row; any access that may change the rows drops it, and
// the next look-up builds it again.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>

class PropertiesTable {
public:
    using Rows = QList<QStringList>;

    PropertiesTable() = default;
    PropertiesTable(std::initializer_list<QStringList> rows) : rows_(rows) {}

    qsizetype size() const { return rows_.size(); }
    bool isEmpty() const { return rows_.isEmpty(); }
    const QStringList& operator[](qsizetype i) const { return rows_[i]; }
    Rows::const_iterator begin() const { return rows_.cbegin(); }
    Rows::const_iterator end() const { return rows_.cend(); }
    bool operator==(const PropertiesTable& other) const { return rows_ == other.rows_; }

    // Writing access: a reference taken here is used before the next look-up.
    QStringList& operator[](qsizetype i);
    Rows::iterator begin();
    Rows::iterator end();
    void append(const QStringList& row);
    PropertiesTable& operator<<(const QStringList& row);
    void clear();
    void reserve(qsizetype size) { rows_.reserve(size); }

    // The first row whose column 0 equals `kind` exactly, or nullptr.
    const QStringList* firstRow(const QString& kind) const;
    // The first row of the kind of `name`, the kind made by `kindOf` only for a name not asked
    // about since the rows last changed.
    const QStringList* firstRowOfName(const QString& name, QString (*kindOf)(const QString&)) const;

private:
    void dropIndex() {
        indexed_ = false;
        byName_.clear();
    }

    Rows rows_;
    mutable QHash<QString, qsizetype> first_;
    mutable bool indexed_ = false;
    mutable QHash<QString, qsizetype> byName_; // -1: no row of the name's kind
};
