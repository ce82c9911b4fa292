#include "platform/excel/ValueTyping.h"
#include "platform/excel/Collation.h"
#include <QDate>
#include <QRegularExpression>

namespace xl {
namespace {

std::optional<Value> number(const QString& text, QChar point) {
    static const QRegularExpression comma(QStringLiteral(R"(^[+-]?(\d+(,\d*)?|,\d+)([eE][+-]?\d+)?$)"));
    static const QRegularExpression dot(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$)"));
    if (!(point == u',' ? comma : dot).match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = QString(text).replace(u',', u'.').toDouble(&ok);
    if (!ok) return std::nullopt;
    return value;
}

// "12.03.24", "1.2.2024": day, month, year; a two-digit year below 30 is in this century.
std::optional<Value> date(const QString& text) {
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,2})\.(\d{1,2})\.(\d{2}|\d{4})$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    int year = m.captured(3).toInt();
    if (m.capturedLength(3) == 2) year += year < 30 ? 2000 : 1900;
    const int month = m.captured(2).toInt();
    const int day = m.captured(1).toInt();
    if (year < 1900 || !QDate::isValid(year, month, day)) return std::nullopt;
    return DateValue{dateSerial(year, month, day)};
}

std::optional<Value> boolean(const QString& text) {
    for (const char16_t* t : {u"ИСТИНА", u"TRUE"})
        if (compareText(text, QString::fromUtf16(t)) == 0) return true;
    for (const char16_t* f : {u"ЛОЖЬ", u"FALSE"})
        if (compareText(text, QString::fromUtf16(f)) == 0) return false;
    return std::nullopt;
}

} // namespace

double dateSerial(int year, int month, int day) {
    const qint64 days = QDate(1899, 12, 31).daysTo(QDate(year, month, day));
    // Excel counts a 29 February 1900 that never was.
    return double(QDate(year, month, day) >= QDate(1900, 3, 1) ? days + 1 : days);
}

std::optional<Value> numberFromText(const QString& text) {
    const QString t = text.trimmed();
    // Spares the patterns the texts that cannot be a number or a date.
    if (t.isEmpty() || !(t.front().isDigit() || QStringView(u"+-,").contains(t.front()))) return std::nullopt;
    if (auto n = number(t, u',')) return n;
    return date(t);
}

CellEntry typeEntry(const QString& text, bool textFormat, EntryForm form, SheetId sheet, CellPos at,
                    const FormulaContext& context) {
    if (textFormat || text.isEmpty()) return {text.isEmpty() ? Value() : Value(text), nullptr};
    if (text.startsWith(u'=')) return {{}, Formula::parse(text, form == EntryForm::FormulaR1C1, sheet, at, context)};
    const QString t = text.trimmed();
    auto typed = form == EntryForm::Value ? numberFromText(t) : number(t, u'.');
    if (!typed) typed = boolean(t);
    return {typed ? *typed : Value(text), nullptr};
}

} // namespace xl
