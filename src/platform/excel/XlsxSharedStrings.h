#pragma once
// The workbook's shared-string table: each distinct text once, found again through a hash.
#include "platform/excel/Style.h"
#include <QByteArray>
#include <QHash>
#include <QString>

namespace xl::xlsx {

class SharedStrings {
public:
    int index(const QString& text);
    // A text with several character formats: an entry of its own for each distinct form.
    int index(const QString& text, const RichText& runs);
    QByteArray part() const;

private:
    int add(const QByteArray& item);

    QHash<QString, int> plain_;
    QHash<QByteArray, int> rich_;
    QByteArray items_;
    int count_ = 0;
    qsizetype uses_ = 0;
};

} // namespace xl::xlsx
