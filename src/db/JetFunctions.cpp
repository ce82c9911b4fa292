#include "db/JetFunctions.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <QDateTime>
#include <QStringView>
#include <sqlite3.h>

namespace jet {

namespace {

QString valueText(sqlite3_value* value) {
    const auto* text = static_cast<const QChar*>(sqlite3_value_text16(value));
    return QString(text, sqlite3_value_bytes16(value) / int(sizeof(QChar)));
}

int compareNoCase(void*, int lengthA, const void* a, int lengthB, const void* b) {
    const QStringView viewA(static_cast<const QChar*>(a), lengthA / qsizetype(sizeof(QChar)));
    const QStringView viewB(static_cast<const QChar*>(b), lengthB / qsizetype(sizeof(QChar)));
    return viewA.compare(viewB, Qt::CaseInsensitive);
}

void likeFunction(sqlite3_context* context, int, sqlite3_value** args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_int(context, like(valueText(args[1]), valueText(args[0])) ? 1 : 0);
}

void isNumericFunction(sqlite3_context* context, int, sqlite3_value** args) {
    switch (sqlite3_value_type(args[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_int(context, 1);
        return;
    case SQLITE_TEXT:
        sqlite3_result_int(context, vb::IsNumeric(valueText(args[0])) ? 1 : 0);
        return;
    default:
        sqlite3_result_int(context, 0);
    }
}

void isDateFunction(sqlite3_context* context, int, sqlite3_value** args) {
    const bool text = sqlite3_value_type(args[0]) == SQLITE_TEXT;
    sqlite3_result_int(context, text && isDate(valueText(args[0])) ? 1 : 0);
}

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK)
        throw vb::Error(vb::errApplicationDefined,
                        QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(db))));
}

} // namespace

void registerFunctions(sqlite3* db) {
    constexpr int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    check(sqlite3_create_collation_v2(db, kCollation, SQLITE_UTF16, nullptr, compareNoCase, nullptr), db, kCollation);
    check(sqlite3_create_function(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr), db, "LIKE");
    check(sqlite3_create_function(db, "ISNUMERIC", 1, flags, nullptr, isNumericFunction, nullptr, nullptr), db,
          "ISNUMERIC");
    check(sqlite3_create_function(db, "ISDATE", 1, flags, nullptr, isDateFunction, nullptr, nullptr), db, "ISDATE");
}

bool like(const QString& text, const QString& pattern) {
    QString vbPattern = pattern;
    bool inSet = false;
    for (QChar& c : vbPattern) {
        if (c == u'[')
            inSet = true;
        else if (c == u']')
            inSet = false;
        else if (c == u'%' && !inSet)
            c = u'*';
    }
    return vb::LikeNoCase(text, vbPattern);
}

bool isDate(const QString& text) {
    static const char* const dateTimeFormats[] = {"d.M.yyyy H:mm:ss", "d.M.yyyy H:mm", "d.M.yy H:mm:ss",
                                                  "yyyy.M.d H:mm:ss", "yyyy-M-d H:mm:ss"};
    static const char* const dateFormats[] = {"d.M.yyyy", "d.M.yy", "yyyy.M.d", "yyyy-M-d", "d/M/yyyy"};
    const QString trimmed = vb::Trim(text);
    for (const char* format : dateTimeFormats)
        if (QDateTime::fromString(trimmed, QLatin1String(format)).isValid()) return true;
    for (const char* format : dateFormats)
        if (QDate::fromString(trimmed, QLatin1String(format)).isValid()) return true;
    return false;
}

} // namespace jet
