#include "writer/WriterTestSupport.h"

namespace {

class EditLayouts : public WriterTest {
protected:
    xl::Worksheet& laidOut(int code, const QString& name = {}, int executions = 10) {
        xl::Worksheet& s = book->Worksheets().Add();
        if (!name.isEmpty()) s.setName(name);
        writer.DocumentBlank(&s, code, "GOST type A", false, executions);
        return s;
    }
    static QString dumpWithoutA1(xl::Worksheet& s) {
        QStringList lines = xl::dump(s.UsedRange()).split('\n');
        lines.removeIf([](const QString& line) { return line.startsWith("A1 = "); });
        return lines.join('\n');
    }
};

TEST_F(EditLayouts, EveryKindIsRecognisedAfterItsLayoutAndLeftAloneAfterwards) {
    const std::pair<int, int> kinds[] = {
        {SPB_EDIT, 6}, {VSA_EDIT, 2}, {VD_OP_EDIT, 1}, {OP1_EDIT, 1}, {VI_EDIT, 2},  {DP_EDIT, 2}, {PT_EP_TP_EDIT, 1},
        {VN_EDIT, 1},  {TB_EDIT, 1},  {VE_EDIT, 1},    {VF_EDIT, 1},  {VDZ_EDIT, 1}, {UD_EDIT, 1}, {OD_EDIT, 1},
        {VK_EDIT, 1},  {CHU_EDIT, 1}, {CHU1_EDIT, 1},  {VM_EDIT, 2},  {D27_EDIT, 2},
    };
    for (const auto& [code, headRows] : kinds) {
        xl::Worksheet& s = laidOut(code);
        xl::SheetRef ref(&s);
        int rows = 0, frmt = 0, prim = 0, content = 0;
        EXPECT_EQ(writer.StateOfDocument(ref, rows, frmt, prim, content), code);
        EXPECT_EQ(rows, headRows) << code;
        EXPECT_EQ(book->Window().SplitRow(), headRows) << code << ": the heading rows stay in view";
        const QString before = xl::dump(*book);
        writer.DocumentBlank(&s, code, "GOST type A", false, 10);
        EXPECT_EQ(xl::dump(*book), before) << code;
    }
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join("\n").toStdString();
}

TEST_F(EditLayouts, TwinKindsDifferOnlyInTheirFirstHeading) {
    for (const auto& [first, second] : {std::pair{OD_EDIT, VK_EDIT}, std::pair{CHU_EDIT, CHU1_EDIT}}) {
        xl::Worksheet& a = laidOut(first);
        xl::Worksheet& b = laidOut(second);
        EXPECT_EQ(dumpWithoutA1(a), dumpWithoutA1(b)) << first;
        EXPECT_NE(a.Range("A1").Text(), b.Range("A1").Text()) << first;
    }
}

TEST_F(EditLayouts, SpecificationWithExecutionsKeepsItsLinksRightOfTheLastExecution) {
    xl::Worksheet& s = laidOut(SPB_EDIT, "АБВГ.123456.001 (2)", 12);
    writer.ColWidthAndHead_SPB("GOST type A", false, 12);
    EXPECT_EQ(s.Range("J1").Text(), QString("АБВГ.123456.001 -"));
    for (const char* cell : {"Q2", "R2"}) {
        EXPECT_EQ(s.Range(cell).ColumnWidth(), 4.5) << cell;
        EXPECT_EQ(s.Range(cell).NumberFormat(), QString("@")) << cell;
        EXPECT_FALSE(s.Range(cell).MergeCells().value_or(true)) << cell;
    }
    EXPECT_EQ(s.Range("S1").Text(), QString("список"));
    EXPECT_EQ(s.Range("S1").MergeArea().Address(false, false), QString("S1:S2"));
    EXPECT_EQ(s.Range("T1").Text(), QString("дерево"));
    EXPECT_EQ(s.Range("W1").MergeArea().Address(false, false), QString("W1:W2"));
    EXPECT_EQ(s.Range("F1").Text(), QString("Кол. на исполн."));
    EXPECT_EQ(s.Range("6:6").RowHeight(), 57);

    xl::Worksheet& ten = laidOut(SPB_EDIT, "АБВГ.123456.002");
    EXPECT_EQ(ten.Range("Q1").Text(), QString("список"));
    EXPECT_TRUE(ten.Range("J1").Text().isEmpty()) << "a new sheet gets no execution base";
    EXPECT_EQ(ten.Range("Q1").ColumnWidth(), 8);
}

TEST_F(EditLayouts, StarterEntriesComeFromTheSheetName) {
    xl::Worksheet& media = laidOut(VN_EDIT, "ХХХХ.758123.001 ВН");
    EXPECT_EQ(media.Range("B3").Text(), QString("ХХХХ.758123.001 ДН"));
    EXPECT_EQ(media.Range("C3").Text(), QString("Плата печатная."));
    EXPECT_EQ(media.Range("C4").Text(), QString("Носитель данных"));
    xl::Worksheet& multilayer = laidOut(VN_EDIT, "ХХХХ.687123.001 ВН");
    EXPECT_EQ(multilayer.Range("C3").Text(), QString("Плата печатная многослойная."));
    xl::Worksheet& latin = laidOut(VN_EDIT, "XXXX.758123.001 вн");
    EXPECT_EQ(latin.Range("B3").Text(), QString("XXXX.758123.001 вн"));
    EXPECT_TRUE(latin.Range("C3").Text().isEmpty());

    xl::Worksheet& operating = laidOut(VE_EDIT, "АБВГ.123456.001ЭД (2)");
    EXPECT_EQ(operating.Range("A5").Text(), QString("АБВГ.123456.001ЭД"));
    EXPECT_EQ(operating.Range("B3").Text(), QString("Документация общая"));
    EXPECT_EQ(operating.Range("B3").Font().Underline(), xl::xlUnderlineStyleSingle);
    EXPECT_EQ(operating.Range("C5").Value(), xl::Value(1.0));

    xl::Worksheet& certificate = laidOut(UD_EDIT, "АБВГ-УД.1-УД-уд");
    EXPECT_EQ(certificate.Range("A2").Text(), QString("АБВГ.1-уд"));

    xl::Worksheet& numeric = laidOut(UD_EDIT, "1,5-УД");
    EXPECT_EQ(numeric.Range("A2").Value(), xl::Value(QString("1,5"))) << "a name is written as a text";
}

TEST_F(EditLayouts, ReHeadingAFilledSheetKeepsItsRowsButNotItsLineNumbers) {
    xl::Worksheet& s = laidOut(VSA_EDIT);
    s.Range("A3").setValue(1.0);
    s.Range("B3").setValue(QString("АБВГ.123456.001"));
    writer.ColWidthAndHead_VSA_VED("GOST type A", false);
    EXPECT_TRUE(s.Range("A3").Text().isEmpty());
    EXPECT_EQ(s.Range("B3").Text(), QString("АБВГ.123456.001"));
    EXPECT_EQ(s.Range("D1").MergeArea().Address(false, false), QString("D1:E1"));
    EXPECT_EQ(s.Range("E2").Font().Size(), 14);
}

} // namespace
