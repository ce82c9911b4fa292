#include "import/CommonASCII.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

// The key search looks for the key's first character and compares the rest: a key must be found
// wherever it lies, from any start, and not beyond the line's end.
TEST(CommonASCIIFields, FindKeyAgreesWithThePlainSearchAtEveryPosition) {
    const QString sKey = QStringLiteral("TEXT=");
    for (int nPad = 0; nPad < 20; ++nPad) {
        const QString sLine = QString(nPad, QLatin1Char('T')) + sKey + QStringLiteral("R1|TEXT");
        for (qsizetype from = 0; from <= sLine.size() + 1; ++from) {
            const qsizetype expected = QStringView(sLine).indexOf(sKey, from);
            EXPECT_EQ(CommonASCII::FindKey(sLine, sKey, from), expected) << nPad << " " << from;
        }
    }
    EXPECT_EQ(CommonASCII::FindKey(QStringLiteral("|NAME=Value|TEXT=10 к"), sKey), 12);
    EXPECT_EQ(CommonASCII::FindKey(QStringLiteral("|NAME=Value|text=10 к"), sKey), -1);
}

TEST(CommonASCIIFields, LineHasIgnoresLetterCaseAtEveryPosition) {
    for (int nPad = 0; nPad < 20; ++nPad) {
        const QString sPad(nPad, QLatin1Char('o'));
        for (const char* spelling : {"OwnerIndex=", "OWNERINDEX=", "ownerindex=", "OWNERINDEX", "OWNERINDEX-"}) {
            const QString sLine = sPad + QString::fromUtf8(spelling) + QStringLiteral("5|");
            EXPECT_EQ(CommonASCII::LineHas(sLine, QStringLiteral("OWNERINDEX=")),
                      sLine.contains(QStringLiteral("OWNERINDEX="), Qt::CaseInsensitive))
                << sLine.toStdString();
        }
    }
    // Only ASCII letters fold: "[" and "{" are not one letter in two spellings.
    EXPECT_FALSE(CommonASCII::LineHas(QStringLiteral("|A{=1|"), QStringLiteral("A[=")));
    EXPECT_TRUE(CommonASCII::LineHas(QStringLiteral("|Имя=1|"), QStringLiteral("ИМЯ=")));
}

TEST(CommonASCIIFields, FieldGetReadsTheFieldThatHoldsTheKey) {
    const struct {
        const char* line;
        const char* key;
        const char* value;
    } cases[] = {
        {"|RECORD=41|OWNERINDEX=7|NAME=Value|TEXT=10 к", "TEXT=", "10 к"},
        {"|RECORD=41|%UTF8%TEXT=x|TEXT=y|", "TEXT=", "y"},
        {"|RECORD=41|XTEXT=x|TEXT=y", "TEXT=", ""},
        {"TEXT=first|TEXT=second", "TEXT=", "first"},
        {"|RECORD=41|NAME=Value", "TEXT=", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommonASCII::FieldGet(QString::fromUtf8(c.line), QString::fromUtf8(c.key)),
                  QString::fromUtf8(c.value))
            << c.line;
}

// The fields split once must read every key as FieldGet reads the line: keys hidden in a longer
// name or in a value, UTF-8 fields, a second "=", letter case, fields without "=", a line without
// separators.
TEST(CommonASCIIFields, SplitFieldsReadAsTheLineIs) {
    const QStringList lines = {
        "|HEADER=Protel|WEIGHT=3",
        "|RECORD=41|OWNERINDEX=7|NAME=Value|TEXT=10 к",
        "|RECORD=41|%UTF8%TEXT=x|TEXT=y|",
        "|RECORD=41|XTEXT=x|TEXT=y",
        "TEXT=first|TEXT=second",
        "|RECORD=34|NAME=a=TEXT=b|TEXT=c",
        "|RECORD=34|text=aTEXT=b|TEXT=c",
        "|RECORD=34|Text=R1|TEXT=R2",
        "|RECORD=1|ISHIDDEN|LIBREFERENCE=RES|%|TEXT=%d",
        "|record=2|TEXT=",
        "no separators TEXT=1",
        "",
        "||TEXT=|NAME",
        "|RECORD=12x|NAME=N|NAME=M",
    };
    const CommonASCII::RecordFields fields(lines);
    for (int i = 0; i < lines.size(); ++i) {
        for (const char* key : {"TEXT=", "NAME=", "LIBREFERENCE=", "RECORD=", "=", "EXT=", "TEXT", "WEIGHT="}) {
            const QString sKey = QString::fromUtf8(key);
            EXPECT_EQ(fields.get(lines[i], i, sKey), CommonASCII::FieldGet(lines[i], sKey))
                << lines[i].toStdString() << " " << key;
        }
        EXPECT_EQ(fields.kind(lines[i], i), CommonASCII::RecordKind(lines[i])) << lines[i].toStdString();
    }
    EXPECT_EQ(fields.count(1), 5);
    EXPECT_EQ(fields.name(lines[1], 1, 2), u"OWNERINDEX");
    EXPECT_EQ(fields.value(lines[1], 1, 2), u"7");
    // A field between separators without "=" is a fault; the text before the first is no field.
    EXPECT_TRUE(fields.wellFormed(1));
    EXPECT_FALSE(fields.wellFormed(8));
    EXPECT_FALSE(fields.wellFormed(12));
    EXPECT_TRUE(fields.wellFormed(10));
}

// A "%UTF8%TEXT=" twin holds the text the plain field could not ("?" for "Ω"); the sheet's code
// page decoded its bytes, so it is read again as UTF-8. A twin that is no UTF-8 leaves the plain
// field, and a key only ending in the twin's name is none.
TEST(CommonASCIIFields, TextGetPrefersTheUtf8Twin) {
    const auto asSheetReadsIt = [](const QString& text) {
        QStringDecoder windows1251("windows-1251");
        return QString(windows1251.decode(text.toUtf8()));
    };
    const struct {
        QString line, text;
    } cases[] = {
        {"|RECORD=41|NAME=Value|%UTF8%TEXT=" + asSheetReadsIt("4.7kΩ") + "|TEXT=4.7k?", "4.7kΩ"},
        {"|RECORD=41|NAME=Value|TEXT=4.7k?|%utf8%TEXT=" + asSheetReadsIt("100µF"), "100µF"},
        {"|RECORD=41|NAME=Title|%UTF8%TEXT=" + asSheetReadsIt("Конденсатор") + "|TEXT=Конденсатор", "Конденсатор"},
        {"|RECORD=41|NAME=Title|%UTF8%TEXT=" + asSheetReadsIt("Индуктивность") + "|TEXT=?", "Индуктивность"},
        {"|RECORD=41|NAME=Value|TEXT=10 к", "10 к"},
        {"|RECORD=41|%UTF8%TEXT=\u00C0|TEXT=y", "y"},
        {"|RECORD=41|X%UTF8%TEXT=x|TEXT=y", "y"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommonASCII::TextGet(c.line), c.text) << c.line.toStdString();
        const CommonASCII::RecordFields fields(QStringList{c.line});
        EXPECT_EQ(fields.text(c.line, 0), c.text) << c.line.toStdString();
    }
}
