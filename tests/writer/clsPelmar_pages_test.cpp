#include "writer/WriterTestSupport.h"

namespace {

constexpr xl::Color kGreen = 32768;
constexpr xl::Color kRed = 255;

class PageMarkers : public WriterTest {
protected:
    // A specification (or a group specification) with names in the given content rows.
    void specification(int code, int firstRow, int lastRow) {
        writer.DocumentBlank(sheet, code, "Arial", false, 10);
        for (int r = firstRow; r <= lastRow; ++r)
            sheet->Cells(r, 5).setValue(QString("Резистор %1").arg(r));
    }
    int update(bool carry = false, const QStringList& list = {}) {
        int pages = -1, sod = -1;
        writer.PageSpliterUpdate(*sheet, carry, pages, sod, list);
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join("\n").toStdString();
        return pages;
    }
    // The marks as "row:text:colour".
    QStringList marks(int column) const {
        QStringList out;
        for (int r = 1; r <= 120; ++r) {
            const xl::Range cell = sheet->Cells(r, column);
            if (cell.Text().startsWith("Лист "))
                out << QString("%1:%2:%3").arg(r).arg(cell.Text()).arg(cell.Font().Color().value_or(-1));
        }
        return out;
    }
};

TEST_F(PageMarkers, EachPageEndIsMarkedAndTheLastOneRed) {
    struct Case {
        int code, firstRow, lastRow, column;
        QStringList expected;
    };
    const Case cases[] = {
        {SPA_EDIT, 2, 23, 8, {"23:Лист 1:255"}},
        {SPA_EDIT, 2, 24, 8, {"23:Лист 1:32768", "52:Лист 2:255"}},
        {SPB_EDIT, 7, 31, 17, {"14:Лист 1:32768", "31:Лист 2:255"}},
        {PE_EDIT, 2, 1, 5, {"23:Лист 1:255"}},
    };
    for (const Case& c : cases) {
        sheet = &book->Worksheets().Add();
        specification(c.code, c.firstRow, c.lastRow);
        EXPECT_EQ(update(), c.expected.size()) << c.code;
        EXPECT_EQ(marks(c.column), c.expected) << c.code << " " << c.lastRow;
    }
    xl::Border bottom = sheet->Range("A23:E23").Borders(xl::xlEdgeBottom);
    EXPECT_EQ(bottom.LineStyle(), xl::xlDashDot);
    EXPECT_EQ(bottom.Weight(), xl::xlMedium);
    EXPECT_EQ(bottom.Color(), kRed);
}

TEST_F(PageMarkers, ASecondPassGivesTheSameSheetAndDeleteKeepsOtherTexts) {
    specification(SPA_EDIT, 2, 30);
    at("H40").setValue(QString("Лист 5"));
    at("C10").setValue(QString("Лист 7"));
    at("C10").Font().setColor(kGreen);
    update();
    const QString once = dumpSheet();
    update();
    EXPECT_EQ(dumpSheet().toStdString(), once.toStdString());

    int cSpis = 0;
    EXPECT_TRUE(writer.PageSpliterDelete(sheet, cSpis, 0));
    EXPECT_EQ(cSpis, 8);
    EXPECT_TRUE(text("H23").isEmpty());
    EXPECT_EQ(at("A23:H23").Borders(xl::xlEdgeBottom).LineStyle(), xl::xlNone);
    EXPECT_EQ(text("H40"), QString("Лист 5")) << "a black text is no mark";
    EXPECT_EQ(text("C10"), QString("Лист 7")) << "a green text left of the marker column stays";
}

TEST_F(PageMarkers, ExecutionsShowTheirSuffixesAndHeadingsAreStandardised) {
    specification(SPA_EDIT, 2, 1);
    const std::pair<const char*, const char*> rows[] = {
        {"D2", "АБВГ.301123.001"},
        {"D3", "АБВГ.301123.001-01"},
        {"D4", "АБВГ.301123.001-02"},
        {"E6", "Ltnfkb"},
        {"D7", "АБВГ.711123.001"},
        {"E23", "Ltnfkb"},
        {"D8", "АБВГ.301123.002"},
        {"A7", "а4"},
        {"G3", "м3"},
        {"D10", "АБВГ.301123.001СБ"},
        {"A10", "а4"},
        {"G5", "мм2"},
        {"G2", "м3"},
        {"G7", "М3"},
        {"E24", "Резистор"},
    };
    for (const auto& [cell, value] : rows)
        at(cell).setValue(QString::fromUtf8(value));
    at("A2:A4").setValue(QString("А4"));
    update();

    for (const char* cell : {"D3", "D4"}) {
        EXPECT_EQ(at(cell).Characters(1, 15).Font().Color(), 16777215) << cell;
        EXPECT_NE(at(cell).Characters(16, 3).Font().Color(), 16777215) << cell;
        EXPECT_EQ(at(cell == QString("D3") ? "A3" : "A4").Font().Color(), 16777215) << cell;
    }
    EXPECT_NE(at("D2").Font().Color(), 16777215);
    for (const char* cell : {"E6", "E23"}) {
        EXPECT_EQ(text(cell), QString("Детали")) << cell;
        EXPECT_EQ(at(cell).Font().Underline(), xl::xlUnderlineStyleSingle) << cell;
        EXPECT_EQ(at(cell).HorizontalAlignment(), xl::xlCenter) << cell;
    }
    EXPECT_EQ(text("A2"), QString("А4"));
    EXPECT_EQ(text("A8"), QString("А4")) << "an assembly gets the format";
    EXPECT_EQ(text("A7"), QString("а4")) << "a part keeps its typed format";
    EXPECT_EQ(text("A10"), QString("А4")) << "a designation of no pattern gets its format upper-cased";
    EXPECT_EQ(at("G3").Characters(2, 1).Font().Superscript(), true);
    EXPECT_EQ(at("G5").Characters(3, 1).Font().Superscript(), true);
    EXPECT_EQ(at("G2").Characters(2, 1).Font().Superscript(), false) << "the first content row is not checked";
    EXPECT_EQ(at("G7").Characters(2, 1).Font().Superscript(), false);
}

// A heading counts only when written exactly as the table gives it; any other name is capitalised
// when its row holds a record.
TEST_F(PageMarkers, SectionHeadingsAreMatchedExactly) {
    struct Case {
        const char* name;
        bool withDesignation;
        const char* shown;
        bool heading;
    };
    const Case cases[] = {
        {"детали", true, "Детали", false},       {"детали", false, "детали", false},
        {"LTNFKB", true, "LTNFKB", false},       {"Ltnfkb", false, "Детали", true},
        {"Материалы", false, "Материалы", true}, {"c,jhjxyst tlbybws", false, "c,jhjxyst tlbybws", false},
    };
    specification(SPA_EDIT, 2, 1);
    const auto rowOf = [](size_t i) { return int(3 + 2 * i); };
    for (size_t i = 0; i < std::size(cases); ++i) {
        sheet->Cells(rowOf(i), 5).setValue(QString::fromUtf8(cases[i].name));
        if (cases[i].withDesignation) sheet->Cells(rowOf(i), 4).setValue(QString("АБВГ.711123.00%1").arg(i));
    }
    update();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const xl::Range name = sheet->Cells(rowOf(i), 5);
        EXPECT_EQ(name.Text(), QString::fromUtf8(cases[i].shown)) << cases[i].name;
        EXPECT_EQ(name.Font().Underline() == xl::xlUnderlineStyleSingle, cases[i].heading) << cases[i].name;
        EXPECT_EQ(name.HorizontalAlignment() == xl::xlCenter, cases[i].heading) << cases[i].name;
    }
}

TEST_F(PageMarkers, AnAssemblyOnAPageEndRowGetsItsFormat) {
    specification(SPA_EDIT, 2, 30);
    at("D23").setValue(QString("АБВГ.301123.001"));
    update();
    EXPECT_EQ(text("A23"), QString("А4"));
}

TEST_F(PageMarkers, ASplitRecordIsCarriedToTheNextPage) {
    writer.DocumentBlank(sheet, SPA_EDIT, "Arial", false, 10);
    at("C22").setValue(QString("5"));
    at("D22").setValue(QString("АБВГ.434567.001"));
    at("E22").setValue(QString("Плата"));
    at("E23").setValue(QString("печатная"));
    at("C24").setValue(QString("6"));
    at("E24").setValue(QString("Резистор"));
    update(true);
    EXPECT_TRUE(text("E22").isEmpty());
    EXPECT_EQ(text("E24"), QString("Плата"));
    EXPECT_EQ(text("E25"), QString("печатная"));
    EXPECT_EQ(text("E26"), QString("Резистор"));
}

TEST_F(PageMarkers, TheHeadingSearchOfTheCarryOverStopsAtTheFirstContentRow) {
    writer.DocumentBlank(sheet, SPA_EDIT, "Arial", false, 10);
    for (int r = 3; r <= 21; r += 2)
        sheet->Cells(r, 5).setValue(QString("Детали"));
    at("D23").setValue(QString("АБВГ.434567.001"));
    at("E23").setValue(QString("Плата"));
    at("E24").setValue(QString("печатная"));
    update(true);
    EXPECT_EQ(text("E24"), QString("Детали")) << "the headings moved with the record";
    EXPECT_EQ(text("E44"), QString("Плата"));
    EXPECT_EQ(marks(8).size(), 2);
}

TEST_F(PageMarkers, ListedDocumentsAreToBeReproducedAsDirected) {
    specification(SPA_EDIT, 2, 1);
    at("D3").setValue(QString("АБВГ.301123.001 Д4"));
    at("D4").setValue(QString("АБВГ.301123.002"));
    update(false, {"", "Д4"});
    EXPECT_EQ(text("A3"), QString("А4"));
    EXPECT_EQ(text("G3"), QString("Размножать"));
    EXPECT_EQ(text("G4"), QString("по указанию"));
    EXPECT_EQ(text("D5"), QString("АБВГ.301123.002")) << "the next record moved down";
}

TEST_F(PageMarkers, SheetsWithoutPagesAreLeftAlone) {
    at("A1").setValue(QString("Формат"));
    at("B5").Borders().setLineStyle(xl::xlContinuous);
    const QString before = dumpSheet();
    int pages = 7, sod = -1;
    writer.PageSpliterUpdate(*sheet, false, pages, sod);
    EXPECT_EQ(sod, SOD_UNKNOWN);
    EXPECT_EQ(pages, 7);
    EXPECT_EQ(dumpSheet(), before);

    int cSpis = 3;
    EXPECT_FALSE(writer.PageSpliterDelete(nullptr, cSpis, 0));
    EXPECT_FALSE(writer.PageSpliterDelete(sheet, cSpis, 0)) << "an unknown sheet asked with no heading rows";
    xl::Worksheet& empty = book->Worksheets().Add();
    EXPECT_FALSE(writer.PageSpliterDelete(&empty, cSpis, 1));
    EXPECT_EQ(cSpis, 3);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(PageMarkers, FormedSheetsAreCountedByTheirCopiedLabels) {
    for (const char* cell : {"C40", "C80", "C120"})
        at(cell).setValue(QString("Копировал"));
    at("W38").setValue(QString("Лист"));
    at("W78").setValue(QString("Лист"));
    bool titlePage = false;
    EXPECT_EQ(writer.FormingDocumPagesCount(sheet, titlePage), 3);
    EXPECT_TRUE(titlePage);
    at("W118").setValue(QString("Лист"));
    EXPECT_EQ(writer.FormingDocumPagesCount(sheet, titlePage), 3);
    EXPECT_FALSE(titlePage);
    xl::Worksheet& other = book->Worksheets().Add();
    titlePage = true;
    EXPECT_EQ(writer.FormingDocumPagesCount(&other, titlePage), 0);
    EXPECT_TRUE(titlePage);
}

TEST(SameBaseOboz, ExecutionsOfOneBaseWithoutDocumentCodes) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"АБВГ.301123.001", "АБВГ.301123.001-01", true},
        {"АБВГ.301123.001-01", "АБВГ.301123.001—02", true},
        {"АБВГ.301123.001", "АБВГ.301123.002", false},
        {"АБВГ.301123.001 СБ", "АБВГ.301123.001-01 СБ", false},
        {"", "", false},
    };
    for (const auto& [a, b, same] : cases)
        EXPECT_EQ(clsPelmar::SameBaseOboz(QString::fromUtf8(a), QString::fromUtf8(b)), same) << a << " " << b;
}

} // namespace
