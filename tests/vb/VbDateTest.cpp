#include "platform/error/VbError.h"
#include "platform/vb/VbClock.h"
#include "platform/vb/VbNumber.h"

#include <gtest/gtest.h>

namespace {

TEST(VbDate, FormatPatterns) {
    const QDateTime morning(QDate(2026, 3, 7), QTime(9, 5, 3));
    const struct {
        QDateTime value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {morning, "dd.mm.yy", "07.03.26"},
        {morning, "dd.mm.yyyy", "07.03.2026"},
        {morning, "d/m/yyyy", "7.3.2026"},
        {morning, "yyyy.mm.dd", "2026.03.07"},
        {morning, "hh:nn:ss", "09:05:03"},
        {morning, "hh:mm", "09:05"},
        {morning, "General Date", "07.03.2026 9:05:03"},
        {QDateTime(QDate(2026, 12, 31), QTime(0, 0)), "General Date", "31.12.2026"},
        {QDateTime(QDate(1899, 12, 30), QTime(18, 30)), "General Date", "18:30:00"},
        {morning, "Short Date", "07.03.2026"},
        {morning, "Long Time", "9:05:03"},
        {QDateTime(), "dd.mm.yy", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text)) << c.pattern;
}

TEST(VbDate, TextsReadAsDates) {
    vb::setNow(QDateTime(QDate(2026, 5, 1), QTime(12, 0)));
    const struct {
        const char* text;
        QDateTime date; // invalid: not a date
    } cases[] = {
        {"07.03.26", QDateTime(QDate(2026, 3, 7), QTime(0, 0))},
        {" 7.3.1999 ", QDateTime(QDate(1999, 3, 7), QTime(0, 0))},
        {"31/12/45", QDateTime(QDate(1945, 12, 31), QTime(0, 0))},
        {"12.03", QDateTime(QDate(2026, 3, 12), QTime(0, 0))},
        {"2025-03-12", QDateTime(QDate(2025, 3, 12), QTime(0, 0))},
        {"07.03.2026 9:05", QDateTime(QDate(2026, 3, 7), QTime(9, 5))},
        {"18:30:15", QDateTime(QDate(1899, 12, 30), QTime(18, 30, 15))},
        {"31.02.2026", QDateTime()},
        {"07.03-2026", QDateTime()},
        {"07.03.2026 25:00", QDateTime()},
        {"4,7", QDateTime()},
        {"", QDateTime()},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(vb::IsDate(text), c.date.isValid()) << c.text;
        if (c.date.isValid()) {
            EXPECT_EQ(vb::CDate(text), c.date) << c.text;
        }
    }
    EXPECT_THROW(vb::CDate(QStringLiteral("вчера")), vb::Error);
    vb::resetNow();
}

TEST(VbDate, SerialNumbers) {
    EXPECT_EQ(vb::CDate(0.0), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(vb::CDate(45000.75), QDateTime(QDate(2023, 3, 15), QTime(18, 0)));
    EXPECT_EQ(vb::CDate(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_THROW(vb::CDate(3e6), vb::Error);
}

TEST(VbDate, FormatOfTextsReadsDatesThenNumbers) {
    const struct {
        const char* text;
        const char* pattern;
        const char* result;
    } cases[] = {
        {"07.03.2026", "dd.mm.yy", "07.03.26"},
        {"45000", "dd.mm.yy", "15.03.23"},
        {"4,7", "0.00", "4,70"},
        {"=J22", "dd.mm.yy", "=J22"},
        {"", "dd.mm.yy", ""},
        {"02.01.1900", "0", "3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::Format(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), QString::fromUtf8(c.result))
            << c.text;
}

} // namespace
