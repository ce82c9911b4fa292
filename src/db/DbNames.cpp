#include "db/DbNames.h"

#include "db/DbSchema.h"
#include "platform/error/VbError.h"

#include <QRegularExpression>

namespace db {

namespace {

[[noreturn]] void refuse(const QString& kind, const QString& name) {
    throw vb::Error(vb::errInvalidCall, QStringLiteral("Недопустимое имя %1: %2").arg(kind, name));
}

QString quoted(const QString& name) {
    return u'"' + name + u'"';
}

// The stored name of a table of the open database, empty when it has none of that name.
QString liveTable(DbConnection& c, const QString& table) {
    Rows q = c.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table';"));
    while (q.next())
        if (q.text(0).compare(table, Qt::CaseInsensitive) == 0) return q.text(0);
    return {};
}

} // namespace

QString tableName(DbConnection& c, const QString& table) {
    try {
        return checkedTable(table);
    } catch (const vb::Error&) {
        const QString live = liveTable(c, table);
        if (live.isEmpty() || !isPlainIdentifier(live)) refuse(QStringLiteral("таблицы"), table);
        return quoted(live);
    }
}

QString columnName(DbConnection& c, const QString& table, const QString& column) {
    try {
        return checkedColumn(table, column);
    } catch (const vb::Error&) {
        const QString live = liveTable(c, table);
        if (live.isEmpty()) refuse(QStringLiteral("таблицы"), table);
        Rows q = c.query(QStringLiteral("SELECT name FROM pragma_table_info(?);"), {live});
        while (q.next())
            if (q.text(0).compare(column, Qt::CaseInsensitive) == 0 && isPlainIdentifier(q.text(0)))
                return quoted(q.text(0));
        refuse(QStringLiteral("столбца"), column);
    }
}

bool isPlainIdentifier(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    return plain.match(name).hasMatch();
}

QString newName(const QString& name) {
    if (!isPlainIdentifier(name)) refuse(QStringLiteral("таблицы или столбца"), name);
    return quoted(name);
}

QString columnType(const QString& type) {
    static const QRegularExpression fixed(
        QStringLiteral("^(TEXT|MEMO|INTEGER|LONG|SHORT|BYTE|COUNTER|DOUBLE|SINGLE|CURRENCY|BOOLEAN|YESNO|BIT|DATETIME|"
                       "(?:CHAR|VARCHAR|TEXT)\\(\\d{1,3}\\))$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = type.trimmed();
    if (!fixed.match(trimmed).hasMatch())
        throw vb::Error(vb::errInvalidCall, QStringLiteral("Недопустимый тип столбца: ") + type);
    return trimmed.toUpper();
}

QString likeLiteral(const QString& text) {
    QString pattern;
    pattern.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[' || c == u'%')
            pattern += u'[' + QString(c) + u']';
        else
            pattern += c;
    }
    return pattern;
}

} // namespace db
