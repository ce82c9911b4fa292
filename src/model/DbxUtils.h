#pragma once
// Module DbxUtils (value and text part): component values and tolerances in the notation of the
// documents (decimal comma, Russian unit after a blank, tolerance sign and per cent spaced as the
// settings ask), chosen by the designator class, and the small text helpers the writers share.
// None of them fails on ordinary text.
#include <QByteArray>
#include <QString>

#include <optional>

struct ValueNotation;

namespace DbxUtils {

// What a text without a unit is read as: a capacitor's value or a tolerance.
enum class Reading { Value, Tolerance };
// The value with its unit written out for the designator's class; `unit` gets the unit written
// (without blanks) and stays untouched when none is written. A micro sign ("µ" or "μ") reads as
// "u"; a capacitor's bare number is in microfarads when it has a decimal comma or point, else in
// picofarads (a tolerance's bare number is in picofarads).
QString ValueWithUnits(const QString& sRefDes, const QString& sValue, QString& unit, Reading reading = Reading::Value);
QString ValueNormalize(const QString& sRefDes, const QString& sValue);
// A resistor's, capacitor's or inductor's value as designers type it, read whole for the class of
// the letter code ("4k7", "0R15", "u1", "1.5pf", "10uF/25V", "100n 16V X7R", "10k*"): the value in
// ESKD notation, then each rating, dielectric, coefficient or tolerance that follows, kept whole.
// Nothing for a text of another form, a bare number without more, or another class; `written`
// gets the value's unit.
std::optional<QString> DesignerValue(QStringView letters, QStringView typed, Reading reading, QString& written);
// What follows a value, each item in its ESKD form ("16V X7R" gives "16 В X7R", "100mW" "100 мВт");
// nothing when an item is none of a rating, dielectric, coefficient or tolerance.
std::optional<QString> Ratings(QStringView typed);
// Spaced as the notation asks. An unrecognised tolerance is dropped (the empty text, or a blank
// when a blank goes before the sign).
QString ToleranceNormalize(const QString& sRefDes, const QString& sToler, const ValueNotation& notation);
// Splits a trailing tolerance off the value: the value is left with the value part.
QString ToleranceSplit(QString& sValue);
// A capacitance in nanofarads in microfarads (10 nF and more) or picofarads; "0" without " нФ".
void NanoFaradToPreferred(QString& text);
// The first number of the text with a decimal comma; "0" when there is none, empty for empty text.
QString FirstNumber(const QString& text);
// Whether a blank parts the additional text from the name before it: after a value when the
// notation asks for it, and always before a text that begins with a letter, which would otherwise
// run into the type ("IDC-10MS с замком"); a text that begins with "-" joins the type.
bool BlankBeforeAddit(bool bAfterValue, const QString& sAddit, const ValueNotation& notation);
QString CollapseSpaces(const QString& text);
QString TidyLineBreaks(const QString& text, const QString& replacement);
// Splits the text at its first "@": the part before goes to `before`, the rest stays in `text`.
bool SplitAtSign(QString& before, QString& text);
// The first run of digits starting with 1 to 9 (up to 512 digits) and the texts around it.
QString FirstDigitRun(const QString& text, QString& before, QString& after);
// Every such run as an eight-digit number; may raise vb::Error for a run too long for a number.
QString NumericSortKey(const QString& text);

// The text of a P-CAD library status: "Status: OK", the library's own text, or "Status: " and the
// number.
QString DbxStatusText(int status);
// A fixed text field of a P-CAD library record: up to the first NUL, trailing blanks removed.
QString DbxTrimFixed(const QByteArray& field);

} // namespace DbxUtils
