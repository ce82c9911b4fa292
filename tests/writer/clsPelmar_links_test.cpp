#include "writer/WriterTestSupport.h"

namespace {

class NavigationLinks : public WriterTest {
protected:
    // The sheet a designation cell links to, empty for none.
    QString target(const char* cell) const {
        for (const xl::HyperlinkData& link : sheet->hyperlinks())
            if (xl::Range(sheet, link.anchor).Address(false, false) == QString::fromUtf8(cell)) return link.subAddress;
        return {};
    }
};

TEST_F(NavigationLinks, ADesignationLinksToTheLastSheetWhoseNameBeginsWithItsBase) {
    for (const char* name : {"АБВГ.123456.002", "АБВГ.123456.002СБ", "АБВГ.123456.001 Э3"})
        book->Worksheets().Add(nullptr, &book->Worksheets().Item(book->Worksheets().Count())).setName(name);
    sheet->Activate();
    writer.DocumentBlank(sheet, SPA_EDIT, "Arial", false, 10);
    at("D2").setValue(QString("АБВГ.123456.002"));
    at("D3").setValue(QString("АБВГ.123456.001-01 Э3 "));
    at("D4").setValue(QString("АБВГ.123456.009"));
    at("E2:E4").Font().setName("GOST type A");
    at("E2:E4").Font().setSize(14);
    at("E2:E4").Font().setItalic(true);

    writer.SetHyperlinksOboz(*sheet);
    EXPECT_EQ(target("D2"), QString("'АБВГ.123456.002СБ'!A1"));
    EXPECT_EQ(target("D3"), QString("'АБВГ.123456.001 Э3'!A1"));
    EXPECT_TRUE(target("D4").isEmpty());
    const xl::Font font = at("D2").Font();
    EXPECT_EQ(font.ColorIndex(), 11);
    EXPECT_EQ(font.Underline(), xl::xlUnderlineStyleNone);
    EXPECT_EQ(font.Name(), QString("GOST type A")) << "the font of the cell to the right";
    EXPECT_EQ(font.Size(), 14);
    EXPECT_EQ(font.Italic(), true);
    EXPECT_EQ(at("D2").VerticalAlignment(), xl::xlBottom);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(NavigationLinks, EnglishHeadingsAreLinkedAndASheetWithoutDesignationsIsLeftAlone) {
    book->Worksheets().Add(nullptr, sheet).setName("АБВГ.123456.002");
    writer.Language("1");
    writer.DocumentBlank(sheet, SPA_EDIT, "Arial", false, 10);
    at("D2").setValue(QString("АБВГ.123456.002"));
    writer.SetHyperlinksOboz(*sheet);
    EXPECT_EQ(target("D2"), QString("'АБВГ.123456.002'!A1"));

    xl::Worksheet& list = book->Worksheets().Add();
    writer.DocumentBlank(&list, PE_EDIT, "Arial", false, 10);
    list.Range("A2").setValue(QString("АБВГ.123456.002"));
    const int links = list.Hyperlinks().Count();
    EXPECT_NO_THROW(writer.SetHyperlinksOboz(list));
    EXPECT_EQ(list.Hyperlinks().Count(), links);
}

TEST_F(NavigationLinks, AHeadingLinkOnTwoRowsIsMergedAndTakesTheFontOnItsLeft) {
    at("K1").Font().setSize(12);
    at("K1").Font().setName("Arial Narrow");
    writer.SetHyperlinkHead(at("L1:L2"), "Calibri", {}, "'список'!A1", "список");
    EXPECT_EQ(at("L1").MergeArea().Address(false, false), QString("L1:L2"));
    EXPECT_EQ(at("L1").ColumnWidth(), 8);
    EXPECT_EQ(at("L1").Font().Size(), 12);
    EXPECT_EQ(at("L1").Font().Name(), QString("Arial Narrow"));
    EXPECT_EQ(at("L1").VerticalAlignment(), xl::xlCenter);
    EXPECT_EQ(target("L1:L2"), QString("'список'!A1"));
    EXPECT_EQ(text("L1"), QString("список"));

    writer.SetHyperlinkHead(at("A1"), "Calibri", {}, "'дерево'!A1", "дерево");
    EXPECT_EQ(at("A1").Font().Size(), 14) << "a link cell in column A keeps its family size";
    EXPECT_EQ(text("A1"), QString("дерево"));
}

TEST_F(NavigationLinks, ADesignationLinkThatFailsShowsTheProgramsBox) {
    writer.SetHyperlinkOboz(at("XFD5"), {}, "'Лист1'!A1", "АБВГ.123456.002");
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].prompt.startsWith("SetHyperlinkOboz:\r\r")) << boxes.shown[0].prompt.toStdString();
    EXPECT_TRUE(boxes.shown[0].title.startsWith("Зельт"));
}

} // namespace
