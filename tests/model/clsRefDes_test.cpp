/*
 * Checks how clsRefDes recognises, splits and sorts designators such as "R12", and how it turns
 * lists into runs and back. GroupToSingle expands runs like "R1-R3" into single designators, and
 * SingleToGroup does the reverse, accepting lists that already contain runs. Faulty input is
 * reported in a message box, which the tests catch with a MsgBoxRecorder created before the call.
 * Two further methods build on the same notation: a sort in natural order and a split of long
 * lists into rows.
 */
#include "model/clsRefDes.h"

#include "platform/system/MsgBox.h"

#include <gtest/gtest.h>

namespace {
// One object serves all the tests here. It is const, so only methods that promise not to alter it
// can be called.
const clsRefDes rd;
}

TEST(clsRefDes, IsRefDes) {
    // The longest accepted form is "1234AB1234": up to four digits, one or two Latin capitals and
    // one to four digits, with asterisks allowed only at the end. The rejected list goes one step
    // beyond each limit, and its "Р1" begins with a Cyrillic letter.
    for (const char* s : {"R1", "DA12", "2R5", "1234AB1234", "R1*", "R1**", "XS1234"})
        EXPECT_TRUE(rd.IsRefDes(s)) << s;
    for (const char* s : {"", "r1", "R", "1", "R12345", "ABC1", "12345R1", "R 1", "R1.1", "Р1", "*", "R*1"})
        EXPECT_FALSE(rd.IsRefDes(QString::fromUtf8(s))) << s;
}

TEST(clsRefDes, PartsOfADesignator) {
    struct Case {
        QString refdes, chr, left, right, type, number;
    };
    // Two readings are compared. Char, NumLeft and NumRight look for a letter code with digits
    // around it, while RefDesTypeNumber just cuts off the digits at the end. For "DA1.5" the first
    // reading finds "DA" and "1", the second "DA1." and "5". A missing number is given as "0", and
    // digits alone have the letter code "No".
    const Case cases[] = {
        {"R12", "R", "", "12", "R", "12"},      {"2R5*", "R", "2", "5", "2R", "5"},
        {"DA1", "DA", "", "1", "DA", "1"},      {"DA1.5", "DA", "", "1", "DA1.", "5"},
        {"1.2R", "1.2R", "2", "", "1.2R", "0"}, // no digit after the letter: not a letter code
        {"R", "R", "", "", "R", "0"},           {"12", "No", "", "12", "", "12"},
        {"1234", "No", "", "", "", "1234"},     {"ЭЛ1", "ЭЛ1", "", "", "ЭЛ", "1"},
        {"R1A3", "R", "", "3", "R1A", "3"},     {"", "", "", "", "", "0"},
    };
    for (const Case& c : cases) {
        const std::string at = c.refdes.toStdString();
        EXPECT_EQ(rd.Char(c.refdes), c.chr) << at;
        EXPECT_EQ(rd.NumLeft(c.refdes), c.left) << at;
        EXPECT_EQ(rd.NumRight(c.refdes), c.right) << at;
        QString type, number;
        rd.RefDesTypeNumber(c.refdes, type, number);
        EXPECT_EQ(type, c.type) << at;
        EXPECT_EQ(number, c.number) << at;
    }
    // The second argument receives the part before the number, "R1A" for "R1A3". When there is no
    // letter or no number it is not touched, so a caller must not take an old text in it for a
    // result.
    QString left = "kept";
    rd.NumRight("R", left);
    EXPECT_EQ(left, "kept");
    rd.NumRight("123", left);
    EXPECT_EQ(left, "kept");
    EXPECT_EQ(rd.NumRight("R1A3", left), "3");
    EXPECT_EQ(left, "R1A");

    // Here the second argument is overwritten even when no asterisks are found. Only those at the
    // end are split off, so "R*1" stays whole.
    QString asterics = "x";
    EXPECT_EQ(rd.WithoutAsterics("R1**", asterics), "R1");
    EXPECT_EQ(asterics, "**");
    EXPECT_EQ(rd.WithoutAsterics("R*1", asterics), "R*1");
    EXPECT_EQ(asterics, "");
}

TEST(clsRefDes, RefDesForSort) {
    // Numbers are padded with zeros so that comparing texts gives numeric order, and asterisks are
    // left out of the key. In a compound designator each part contributes its letters and its
    // number, with "No" standing in for missing letters.
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {"R12", "00000R0000000012"},
        {"A1-R5", "A0000000001R0000000005"},
        {"2-R5", "No0000000002R0000000005"},
        {"R5*", "00000R0000000005"},
        {"2R123456", "00000R00002123456"},
        // A letter after the number: no plain designator, its parts read one by one.
        {"R1A", "00000R0000000000"},
    };
    for (const auto& [refdes, key] : cases)
        EXPECT_EQ(rd.RefDesForSort(refdes), key) << refdes.toStdString();
    // The padded key of a plain designator starts with "0", which sorts before any letter, so
    // plain designators come ahead of compound ones.
    EXPECT_LT(rd.RefDesForSort("R5"), rd.RefDesForSort("A1-R5"));
}

TEST(clsRefDes, SingleToGroup) {
    struct Case {
        QString list, delim, marker, expected;
    };
    // The list is sorted first, and at least three neighbours are needed for a run, so "R1, R2"
    // stays as it is. Runs in the input are expanded and joined anew, which lets "R1-R3, R4"
    // become one run to R4. An asterisk on the first designator still allows a run, but one on a
    // designator in the middle breaks it, and a designator with the marker stays single.
    const Case cases[] = {
        {"R3, R1, R2", "-", "•", "R1-R3"},
        {"R1, R2", "-", "•", "R1, R2"},
        {"R1, R2, R4, R5, R6", "-", "•", "R1, R2, R4-R6"},
        {"C1, R1, C2, C3", "-", "•", "C1-C3, R1"},
        {"R1, R1, R2", "-", "•", "R1, R1, R2"}, // a designator listed twice keeps the count of items
        {"R3, R1, R2, R1", "-", "•", "R1, R1-R3"},
        {"A1-R5, R1, C1-R5, R2", "-", "•", "A1-R5, C1-R5, R1, R2"}, // compound designators stay whole
        {"R1, R2*, R3", "-", "•", "R1, R2*, R3"},
        {"R1*, R2, R3", "-", "•", "R1*-R3"},
        {"R2•, R1, R3, R4", "-", "•", "R1, R2•, R3, R4"},
        {"R10, R9, R11", "...", "•", "R9...R11"},
        {"R1-R3, R4", "—", "•", "R1—R4"},
        {"R3, R1, R2", "-", "", "R1, R2, R3"},
        {"R1 - R5", "-", "•", "R1 - R5"},
        {"", "-", "•", ""},
    };
    vb::MsgBoxRecorder boxes;
    for (const Case& c : cases)
        EXPECT_EQ(rd.SingleToGroup(c.list, c.delim, c.marker), c.expected) << c.list.toStdString();
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST(clsRefDes, SingleToGroupReturnsTheListUnchangedOnAFailure) {
    vb::MsgBoxRecorder boxes;
    // The number is larger than a 32-bit integer can hold, which forces the failure. The caller
    // then gets its own list back unsorted, and one box is shown.
    const QString list = "R99999999999, R1";
    EXPECT_EQ(rd.SingleToGroup(list, "-", "•"), list);
    // ASSERT stops the test here when no box was shown, because the next lines read the first
    // entry.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].prompt.startsWith("clsRefDes.SingleToGroup:"));
    EXPECT_EQ(boxes.shown[0].buttons, vb::vbExclamation);
}

TEST(clsRefDes, GroupToSingle) {
    // Results are joined by commas without blanks, and leading zeros are lost, so "R01-R03" gives
    // R1 to R3. The second end may omit its letters. A backward range such as "R5-R3" yields only
    // its end, and a line break separates entries like a comma.
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {"R1...R3, C5", "R1,R2,R3,C5"},
        {"R1-C3", "R1-C3"}, // two letter codes: one compound designator, no run
        {"R5-R3", "R3"},
        {"R1-3", "R1,R2,R3"},
        {"R01-R03", "R1,R2,R3"},
        {"R1–R2", "R1,R2"},
        {"R1—R2", "R1,R2"},
        {"R1-R3,5-7", "R1,R2,R3,R5,R6,R7"},
        {"A1-R3, 2-R5, R1-R2", "A1-R3,2-R5,R1,R2"},
        {"R 1 , R 2", "R1,R2"},
        {"R1\r\nR2-R3", "R1,R2,R3"},
        // A range that ends at the largest whole number stops there.
        {"R2147483646-R2147483647", "R2147483646,R2147483647"},
        {"R0000000000000002-R3", "R2,R3"},
    };
    vb::MsgBoxRecorder boxes;
    for (const auto& [list, expected] : cases)
        EXPECT_EQ(rd.GroupToSingle(list), expected) << list.toStdString();
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST(clsRefDes, GroupToSingleKeepsTheValidDesignatorsAndReportsTheBadRunsOnce) {
    vb::MsgBoxRecorder boxes;
    // Three entries fail for different reasons: no first number, no end, and an end one above the
    // largest 32-bit integer. The valid ones around them are still returned, and a single box
    // names all three.
    EXPECT_EQ(rd.GroupToSingle("R-R5, C1, R1-, C3-C4, R1-R2147483648"), "C1,C3,C4");
    ASSERT_EQ(boxes.shown.size(), 1);
    const QString prompt = boxes.shown[0].prompt;
    EXPECT_TRUE(prompt.startsWith("clsRefDes.GroupToSingle:")) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains("R-R5") && prompt.contains("R1-,") && prompt.contains("R1-R2147483648"))
        << prompt.toStdString();

    boxes.shown.clear();
    // SingleToGroup expands its input first, so a bad run is reported here too and the remaining
    // designators are still sorted.
    EXPECT_EQ(rd.SingleToGroup("R-R5, R2, R1", "-", "•"), "R1, R2");
    EXPECT_EQ(boxes.shown.size(), 1);
}

TEST(clsRefDes, GroupToSingleRefusesARangeTooLongToExpand) {
    vb::MsgBoxRecorder boxes;
    // The numbers themselves are valid, but the range would produce almost a hundred million
    // designators. It is refused as a whole and its neighbours are kept.
    EXPECT_EQ(rd.GroupToSingle("C1, R1-R99999999, C2"), "C1,C2");
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].prompt.contains("R1-R99999999")) << boxes.shown[0].prompt.toStdString();

    // Ten thousand designators is the longest range four digits can write.
    boxes.shown.clear();
    // R0 to R9999 are 10,000 designators and so 9,999 commas. One more, up to R10000, is refused,
    // and the single box counted afterwards belongs to that second call.
    EXPECT_EQ(rd.GroupToSingle("R0-R9999").count(QLatin1Char(',')), 9999);
    EXPECT_EQ(rd.GroupToSingle("R0-R10000"), "");
    EXPECT_EQ(boxes.shown.size(), 1);

    // A short text of many long ranges: the list as a whole is capped and the rest reported.
    boxes.shown.clear();
    const QString many = QStringList(200, "R1-R9999").join(',') + ",C1";
    const QString expanded = rd.GroupToSingle(many);
    // Ten ranges of 9,999 give 99,990 designators, and C1 makes 99,991, hence 99,990 commas. The
    // other 190 ranges go into the box, and C1 after them still fits, so reaching the limit does
    // not end the reading of the list.
    EXPECT_EQ(expanded.count(QLatin1Char(',')), 10 * 9999);
    EXPECT_TRUE(expanded.endsWith(",C1"));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].prompt.count("R1-R9999"), 190);
}

TEST(clsRefDes, StartsWithRefDes) {
    for (const char* s : {"R1, R2", "R1-R5", "R1...R3", "DA1—DA3", "R1"})
        EXPECT_TRUE(rd.StartsWithRefDes(QString::fromUtf8(s))) << s;
    // A leading blank is enough to fail, and two designators parted only by a blank are not taken
    // as a list.
    for (const char* s : {"", " R1", "Резистор", "R1 R2"})
        EXPECT_FALSE(rd.StartsWithRefDes(QString::fromUtf8(s))) << s;
}

TEST(clsRefDes, SortByRefDesSortsTheGivenRangeInNaturalOrder) {
    QStringList items{"R10", "R2", "C1", "R1"};
    // Both bounds are included, so 0 and 3 cover the four items. The second call sorts positions 1
    // and 2 only, leaving "Z9" in front although it would sort last.
    rd.SortByRefDes(items, 0, 3);
    EXPECT_EQ(items, (QStringList{"C1", "R1", "R2", "R10"}));
    QStringList part{"Z9", "R10", "R2", "A1"};
    rd.SortByRefDes(part, 1, 2);
    EXPECT_EQ(part, (QStringList{"Z9", "R2", "R10", "A1"}));
}

TEST(clsRefDes, AstericsAndRows) {
    EXPECT_EQ(rd.RefDesAsterics("R1**"), "**");
    EXPECT_EQ(rd.RefDesAsterics("R*1"), "");
    EXPECT_EQ(rd.RefDesAsterics(""), "");

    struct Case {
        QString list;
        bool space;
        QStringList rows;
    };
    // The list is sorted and grouped before it is split. A row keeps its comma at the end, and the
    // following row begins with the blank. The flag doubles the blank between entries, and an
    // empty list gives one empty row instead of none.
    const Case cases[] = {
        {"", false, {""}},
        {"R1, R2, R4, R5, R6, C1", false, {"C1, R1,", " R2, R4-R6"}},
        {"R1, R2, R4, R5, R6, C1", true, {"C1,  R1,", " R2,  R4-R6"}},
        {"R1, R3, R5", false, {"R1, R3,", " R5"}},
        {"R1...R5", false, {"R1...R5"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rd.RefDesByRows(c.list, c.space), c.rows) << c.list.toStdString() << " " << c.space;
}
