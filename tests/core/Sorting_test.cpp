// The table, list and component sorts and the row look-up.
#include "core/GenerationSettings.h"
#include "core/Sorting.h"
#include "core/clsFunc.h"
#include "model/clsComponentSCH.h"

#include "platform/error/VbError.h"
#include "platform/system/MsgBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const clsFunc func;

// A row-major table (row, column) from rows of texts, rows and columns counted from 1.
TextArray2D rowMajor(const std::vector<QStringList>& rows) {
    TextArray2D arr(1, int(rows.size()), 1, int(rows.front().size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[r].size()); ++c)
            arr(r + 1, c + 1) = rows[r][c];
    return arr;
}

// A column-major table (column, row) from rows of texts, columns counted from 0 and rows from 0.
TextArray2D columnMajor(const std::vector<QStringList>& rows) {
    TextArray2D arr(0, int(rows.front().size()) - 1, 0, int(rows.size()) - 1);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[r].size()); ++c)
            arr(c, r) = rows[r][c];
    return arr;
}

QStringList columnOfRowMajor(const TextArray2D& arr, int col) {
    QStringList out;
    for (int r = arr.LBound(1); r <= arr.UBound(1); ++r)
        out << arr(r, col);
    return out;
}

QStringList columnOfColumnMajor(const TextArray2D& arr, int col) {
    QStringList out;
    for (int r = arr.LBound(2); r <= arr.UBound(2); ++r)
        out << arr(col, r);
    return out;
}

// Equal keys end in the order the quicksort's steps give, not in their input order.
TEST(QuickSort, EqualKeysEndWhereTheStepsPutThem) {
    struct Case {
        QStringList keys;
        int first, last;
        QStringList expectedIds;
    };
    const Case cases[] = {
        {{"-", "B", "A", "B", "A", "B"}, 1, 5, {"4", "2", "5", "1", "3"}},
        // The middle of 1..4 is 2.5, taken as 2; of 0..3 it is 1.5, taken as 2.
        {{"-", "B", "A", "B", "A"}, 1, 4, {"4", "2", "1", "3"}},
        {{"B", "A", "B", "A"}, 0, 3, {"1", "3", "2", "0"}},
        {{"C", "A", "B", "A"}, 0, 3, {"1", "3", "2", "0"}},
        {{"B", "A"}, 0, 0, {"0"}},
        // Keys in order but for a tie are sorted all the same, and the tie changes places.
        {{"A", "B", "B", "C"}, 0, 3, {"0", "2", "1", "3"}},
    };
    vb::MsgBoxRecorder boxes;
    for (const Case& c : cases) {
        // Rows counted from 0, so that positions and ids are the same numbers.
        TextArray2D arr(0, int(c.keys.size()) - 1, 1, 2);
        for (int k = 0; k < c.keys.size(); ++k) {
            arr(k, 1) = QString::number(k);
            arr(k, 2) = c.keys[k];
        }
        func.SortTwoDimArrayRange(arr, 2, c.first, c.last, false);
        EXPECT_EQ(columnOfRowMajor(arr, 1).mid(c.first, c.last - c.first + 1), c.expectedIds)
            << c.keys.join(",").toStdString();
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST(QuickSort, MiddleRoundsHalvesToEven) {
    EXPECT_EQ(QuickSort::middle(1, 4), 2);
    EXPECT_EQ(QuickSort::middle(2, 5), 4);
    EXPECT_EQ(QuickSort::middle(0, 3), 2);
    EXPECT_EQ(QuickSort::middle(3, 3), 3);
    EXPECT_EQ(QuickSort::middle(-1, 0), 0);
}

TEST(SortTwoDimArray, SortsColumnMajorRowsByTextOrNumberAwareKey) {
    const std::vector<QStringList> rows{{"R10", "a"}, {"R2", "b"}, {"R1", "c"}};
    TextArray2D plain = columnMajor(rows);
    func.SortTwoDimArray(plain, 0, 0, 2, false);
    EXPECT_EQ(columnOfColumnMajor(plain, 0), QStringList({"R1", "R10", "R2"}));
    EXPECT_EQ(columnOfColumnMajor(plain, 1), QStringList({"c", "a", "b"})); // whole rows move

    TextArray2D numeric = columnMajor(rows);
    func.SortTwoDimArray(numeric, 0, 0, 2, true);
    EXPECT_EQ(columnOfColumnMajor(numeric, 0), QStringList({"R1", "R2", "R10"}));

    TextArray2D part = columnMajor(rows);
    func.SortTwoDimArray(part, 0, 1, 1, true);
    EXPECT_EQ(columnOfColumnMajor(part, 0), QStringList({"R10", "R2", "R1"}));
}

TEST(SortTwoDimArray, ShowsItsErrorAndLeavesTheTable) {
    vb::MsgBoxRecorder boxes;
    TextArray2D arr = columnMajor({{"b"}, {"a"}});
    func.SortTwoDimArray(arr, 5, 0, 1, false);
    TextArray2D range = rowMajor({{"b"}, {"a"}});
    func.SortTwoDimArrayRange(range, 1, 1, 3, false);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_TRUE(boxes.shown[0].prompt.startsWith("SortTwoDimArray:"));
    EXPECT_TRUE(boxes.shown[1].prompt.startsWith("SortTwoDimArrayRange:"));
    EXPECT_EQ(boxes.shown[1].buttons, vb::vbExclamation);
    EXPECT_EQ(columnOfColumnMajor(arr, 0), QStringList({"b", "a"}));
    EXPECT_EQ(columnOfRowMajor(range, 1), QStringList({"b", "a"}));
}

TEST(SortTwoDimArray, TooLongNumbersShowOneBoxPerSort) {
    vb::MsgBoxRecorder boxes;
    std::vector<QStringList> rows;
    for (int k = 0; k < 20; ++k)
        rows.push_back({"N" + QString(17, QChar(u'1' + k % 9))});
    TextArray2D arr = columnMajor(rows);
    func.SortTwoDimArray(arr, 0, 0, 19, true);
    EXPECT_EQ(boxes.shown.size(), 1);
}

TEST(SortTableByKeys, SortsRunsOfEqualKeysByTheNextKey) {
    struct Case {
        std::vector<QStringList> rows;
        int c1, c2, c3, c4;
        QStringList expectedIds;
    };
    const Case cases[] = {
        // Texts without digits share one number-aware key, so the first sort turns A, A, B, B into
        // B, B, A, A; each run, the last one too, is then sorted by column 3.
        {{{"1", "A", "R2"}, {"2", "A", "R1"}, {"3", "B", "R9"}, {"4", "B", "R10"}}, 2, 3, 0, 0, {"3", "4", "2", "1"}},
        // Equal first keys: the whole range by the second key.
        {{{"1", "X", "C3"}, {"2", "X", "C1"}, {"3", "X", "C2"}}, 2, 3, 0, 0, {"2", "3", "1"}},
        // No second key: by the first only, number-aware; the third is not looked at.
        {{{"1", "R10", "b"}, {"2", "R9", "a"}}, 2, 0, 3, 0, {"2", "1"}},
        // Third key within equal first and second keys.
        {{{"1", "1", "5", "2"}, {"2", "1", "5", "1"}, {"3", "1", "6", "0"}, {"4", "2", "5", "9"}},
         2,
         3,
         4,
         0,
         {"2", "1", "3", "4"}},
        // Fourth key within equal third keys.
        {{{"1", "1", "5", "7", "3"}, {"2", "1", "5", "7", "1"}, {"3", "1", "5", "6", "5"}},
         2,
         3,
         4,
         5,
         {"3", "2", "1"}},
    };
    for (const Case& c : cases) {
        TextArray2D arr = rowMajor(c.rows);
        Sorting::SortTableByKeys(arr, 1, int(c.rows.size()), c.c1, c.c2, c.c3, c.c4);
        EXPECT_EQ(columnOfRowMajor(arr, 1), c.expectedIds);
    }
}

TEST(SortTableByCol1, SortsByColumnOneMovingEveryColumn) {
    TextArray2D arr = columnMajor({{"x", "В", "1"}, {"y", "A", "2"}, {"z", "b", "3"}, {"w", "B", "4"}});
    Sorting::SortTableByCol1(arr, 0, 3);
    EXPECT_EQ(columnOfColumnMajor(arr, 1), QStringList({"A", "B", "b", "В"})); // Latin before Cyrillic
    EXPECT_EQ(columnOfColumnMajor(arr, 0), QStringList({"y", "w", "z", "x"}));
    EXPECT_EQ(columnOfColumnMajor(arr, 2), QStringList({"2", "4", "3", "1"}));

    TextArray2D noColumn1 = columnMajor({{"b"}, {"a"}});
    EXPECT_THROW(Sorting::SortTableByCol1(noColumn1, 0, 1), vb::Error);
    EXPECT_THROW(Sorting::SortTableByCol1(arr, 0, 40000), vb::Error);
}

TEST(FindTwoDimArray, FindsTheFirstRowIgnoringCase) {
    const TextArray2D arr = columnMajor({{"1", "резистор"}, {"2", "Конденсатор"}, {"3", "РЕЗИСТОР"}});
    EXPECT_EQ(func.FindTwoDimArray(arr, "РЕЗИСТОР", 1), 0);
    EXPECT_EQ(func.FindTwoDimArray(arr, "конденсатор", 1), 1);
    EXPECT_EQ(func.FindTwoDimArray(arr, "Дроссель", 1), -1);
    EXPECT_EQ(func.FindTwoDimArray(TextArray2D(), "x", 0), -1);
    EXPECT_THROW(func.FindTwoDimArray(arr, "x", 7), vb::Error);
}

TEST(SortStringAndSortNumber, SortTheRangeOfAList) {
    QStringList texts{"z", "b", "a", "c"};
    func.SortString(texts, 1, 3);
    EXPECT_EQ(texts, QStringList({"z", "a", "b", "c"}));
    QList<short> numbers{5, -2, 7, 0};
    func.SortNumber(numbers, 0, 3);
    EXPECT_EQ(numbers, QList<short>({-2, 0, 5, 7}));
    EXPECT_THROW(func.SortString(texts, 0, 9), vb::Error);
}

std::vector<std::shared_ptr<clsComponentSCH>> componentsWithKeys(const QStringList& keys) {
    std::vector<std::shared_ptr<clsComponentSCH>> comps;
    for (const QString& key : keys) {
        comps.push_back(std::make_shared<clsComponentSCH>());
        comps.back()->RefDesForSort = key;
        comps.back()->RefDes = key;
    }
    return comps;
}

QStringList refDesOf(const std::vector<std::shared_ptr<clsComponentSCH>>& comps) {
    QStringList out;
    for (const auto& comp : comps)
        out << comp->RefDes;
    return out;
}

TEST(SortCompsByRefDes, ReordersTheReferencesByDesignatorKey) {
    auto comps = componentsWithKeys({"R03", "C01", "R01", "C02"});
    const clsComponentSCH* c01 = comps[1].get();
    Sorting::SortCompsByRefDes(comps, 0, 3);
    EXPECT_EQ(refDesOf(comps), QStringList({"C01", "C02", "R01", "R03"}));
    EXPECT_EQ(comps[0].get(), c01); // the records themselves are not copied

    auto one = componentsWithKeys({"R2", "R1"});
    Sorting::SortCompsByRefDes(one, 1, 1);
    EXPECT_EQ(refDesOf(one), QStringList({"R2", "R1"}));
    EXPECT_THROW(Sorting::SortCompsByRefDes(one, 0, 2), vb::Error);
    one.insert(one.begin(), nullptr); // the empty slot 0 of a list read from a worksheet
    EXPECT_THROW(Sorting::SortCompsByRefDes(one, 0, 2), vb::Error);
    Sorting::SortCompsByRefDes(one, 1, 2);
    EXPECT_EQ(refDesOf({one[1], one[2]}), QStringList({"R1", "R2"}));
}

// A component whose full name is fixed, for the card-form sort.
struct NamedComp {
    QString name;
    QString NaimForListView(const QString&, QString& sNaimWithoutDocum, const ValueNotation&) const {
        sNaimWithoutDocum = name;
        return name;
    }
};

TEST(SortCompsByNaim, SortsByTheCardFormKeyOfTheFullName) {
    std::vector<std::shared_ptr<NamedComp>> comps;
    for (const char* name : {"Резистор", "Дроссель", "Конденсатор", "Реле"})
        comps.push_back(std::make_shared<NamedComp>(NamedComp{QString::fromUtf8(name)}));
    Sorting::cardFormSortKey = [](const QString& name) {
        if (name == QString::fromUtf8("Конденсатор")) return QStringLiteral("020");
        if (name == QString::fromUtf8("Резистор")) return QStringLiteral("100");
        return QStringLiteral("999");
    };
    Sorting::SortCompsByNaim(comps, 0, 3, "01", ValueNotation{});
    Sorting::cardFormSortKey = nullptr;
    QStringList names;
    for (const auto& comp : comps)
        names << comp->name;
    EXPECT_EQ(names, QStringList({QString::fromUtf8("Конденсатор"), QString::fromUtf8("Резистор"),
                                  QString::fromUtf8("Реле"), QString::fromUtf8("Дроссель")}));
    EXPECT_EQ(Sorting::cardFormKeyOf("x"), "999"); // without a card set no name has a form
}

} // namespace
