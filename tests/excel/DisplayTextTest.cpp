#include "platform/excel/DisplayText.h"
#include "FakeSheets.h"
#include "platform/error/VbError.h"
#include "platform/excel/ValueTyping.h"
#include <gtest/gtest.h>

using namespace xl;

namespace {

TEST(DisplayText, ShowsValuesAsExcelShowsThem) {
    const DateValue march12{dateSerial(2024, 3, 12)};
    const struct {
        Value value;
        const char* format;
        const char* shown;
    } cases[] = {
        {1.25, "General", "1,25"},
        {1e-10, "General", "1E-10"},
        {0.0, "General", "0"},
        {-0.5, "General", "-0,5"},
        {1.0 / 3, "General", "0,333333333"},
        {2.0 / 3, "General", "0,666666667"},
        {12345678901.0, "General", "12345678901"},
        {123456789012.0, "General", "1,23457E+11"},
        {-1234567890.0, "General", "-1234567890"},
        {-12345678901.0, "General", "-1,2346E+10"},
        {1e14, "General", "1E+14"},
        {0.00001, "General", "0,00001"},
        {0.0000012345, "General", "1,2345E-06"},
        {1.25, "@", "1,25"},
        {1.25, "0", "1"},
        {1.25, "0.0", "1,3"},
        {3.0, "0.00", "3,00"},
        {march12, "dd.mm.yy", "12.03.24"},
        {march12, "General", "12.03.2024"},
        {march12.serial, "dd.mm.yyyy", "12.03.2024"},
        {60.0, "dd.mm.yyyy", "29.02.1900"},
        {61.0, "dd.mm.yyyy", "01.03.1900"},
        {1.0, "d.m.yy", "1.1.00"},
        {59.75, "dd.mm.yyyy h:mm", "28.02.1900 18:00"},
        {60.5, "d.m.yyyy hh:mm", "29.2.1900 12:00"},
        {march12.serial + 0.5, "dd.mm.yy hh:mm", "12.03.24 12:00"},
        {1e10, "dd.mm.yy", "10000000000"}, // no date: shown, not raised
        {ErrorValue::Ref, "General", "#ССЫЛКА!"},
        {ErrorValue::NA, "0.00", "#Н/Д"},
        {ErrorValue::Div0, "General", "#ДЕЛ/0!"},
        {ErrorValue::Value, "General", "#ЗНАЧ!"},
        {true, "General", "ИСТИНА"},
        {QStringLiteral("00"), "0", "00"},
        {Value(), "0.00", ""},
        {0.000001, "General", "0,000001"},
        {0.0000001, "General", "0,0000001"},
        {0.00000012345, "General", "1,2345E-07"},
        {march12, "dd.mm.yy;@", "12.03.24"},
        {march12, "dd\\.mm\\.yyyy", "12.03.2024"},
        {march12, "[$-419]dd.mm.yyyy", "12.03.2024"},
        {march12, "MMMM yyyy", "Март 2024"},
        {45363.25, "0%", "4536325%"},
        {45363.25, "0.00E+00", "4,54E+04"},
        {45363.25, "0.0\" мм\"", "45363,3 мм"},
        {QStringLiteral("текст"), "dd.mm.yy;@", "текст"},
        {-1.25, "0.0", "-1,3"},
        {-1.25, "0.0;(0.0)", "(1,3)"},
        {0.0, "0;-0;\"—\"", "—"},
        {1234567.0, "#,##0", "1\u00A0234\u00A0567"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayText(c.value, QString::fromUtf8(c.format)).toStdString(), c.shown) << c.format;
}

// The search passes over a number whose shown text cannot hold the character sought: every
// character a number shows under "General" or digit places alone is one mayShow allows.
TEST(DisplayText, MayShowAllowsEveryCharacterOfANumberUnderDigitPlaces) {
    for (const char* format : {"General", "0", "0.0", "0.00", "0.000"}) {
        for (const double x : {0.0, -0.5, 1.0 / 3, 1.25, -1234.5678, 123456789012.0, 1e20, -1e-12}) {
            const QString shown = displayText(x, QString::fromUtf8(format));
            for (const QChar c : shown)
                EXPECT_TRUE(mayShow(x, QString::fromUtf8(format), c)) << format << " " << shown.toStdString();
        }
        EXPECT_FALSE(mayShow(3.0, QString::fromUtf8(format), u'Г')) << format;
    }
    for (const char* format : {"0.0\" мм\"", "0%", "#,##0", "dd.mm.yy"})
        EXPECT_TRUE(mayShow(45363.25, QString::fromUtf8(format), u'м')) << format;
    EXPECT_TRUE(mayShow(QStringLiteral("ГОСТ"), QStringLiteral("0"), u'Г'));
}

TEST(ValueTyping, TypesAWrittenTextAsExcelDoes) {
    test::FakeSheets sheets;
    const struct {
        const char* text;
        bool textFormat;
        EntryForm form;
        Value value; // for entries that do not become formulas
    } cases[] = {
        {"00", false, EntryForm::Value, 0.0},
        {"00", true, EntryForm::Value, QStringLiteral("00")},
        {"1,25", false, EntryForm::Value, 1.25},
        {" -1,5E3 ", false, EntryForm::Value, -1500.0},
        {"1,25", true, EntryForm::Value, QStringLiteral("1,25")},
        {"12.03.24", false, EntryForm::Value, DateValue{dateSerial(2024, 3, 12)}},
        {"1.2.1999", false, EntryForm::Value, DateValue{dateSerial(1999, 2, 1)}},
        {"31.02.24", false, EntryForm::Value, QStringLiteral("31.02.24")},
        {"12.03.24", true, EntryForm::Value, QStringLiteral("12.03.24")},
        {"=1+1", true, EntryForm::Value, QStringLiteral("=1+1")},
        {"=1+1", true, EntryForm::FormulaR1C1, QStringLiteral("=1+1")},
        {"ИСТИНА", false, EntryForm::Value, true},
        {"false", false, EntryForm::Value, false},
        {"_", false, EntryForm::Value, QStringLiteral("_")},
        {"1.25", false, EntryForm::Value, QStringLiteral("1.25")},
        {"", false, EntryForm::Value, Value()},
        // through FormulaR1C1 a number is read with a decimal point
        {"1.25", false, EntryForm::FormulaR1C1, 1.25},
        {"3", false, EntryForm::FormulaR1C1, 3.0},
        {"abc", false, EntryForm::FormulaR1C1, QStringLiteral("abc")},
        {"1,25", false, EntryForm::FormulaA1, QStringLiteral("1,25")},
    };
    for (const auto& c : cases) {
        const CellEntry e = typeEntry(QString::fromUtf8(c.text), c.textFormat, c.form, 1, {1, 1}, sheets);
        EXPECT_FALSE(e.formula) << c.text;
        EXPECT_EQ(e.value, c.value) << c.text;
    }
}

TEST(ValueTyping, FormulaEntriesAreParsedInTheirForm) {
    test::FakeSheets sheets;
    sheets.set(2, {5, 6}, 4.0);
    for (const EntryForm form : {EntryForm::Value, EntryForm::FormulaA1, EntryForm::FormulaR1C1}) {
        const CellEntry e = typeEntry(QStringLiteral("=список!R5C6+1"), false, form, 1, {1, 1}, sheets);
        ASSERT_TRUE(e.formula);
        EXPECT_EQ(e.formula->evaluate(1, {1, 1}, sheets), Value(5.0));
    }
    EXPECT_THROW(typeEntry(QStringLiteral("=A1+"), false, EntryForm::Value, 1, {2, 2}, sheets), vb::Error);
}

} // namespace
