#include "platform/error/VbError.h"
#include "writer/WriterTestSupport.h"

namespace {

class clsPelmarObject : public WriterTest {};

TEST_F(clsPelmarObject, AFreshWriterHasItsDefaultsAndTheRegistryCaptionsInOrder) {
    EXPECT_EQ(writer.VerticAlignByUser(), xl::xlBottom);
    EXPECT_EQ(writer.icusAlign(), 2);
    EXPECT_TRUE(writer.icusFontSize().isEmpty());
    EXPECT_EQ(writer.crc().Algorithm(), -1) << "the checksum object computes CRC-32";
    const auto& head = writer.spisHead();
    const std::pair<int, const char*> spots[] = {
        {0, "Файл"},      {11, "Утв"},       {12, "ДатаР"},    {16, "ДатаУ"},         {17, "Изм"},
        {19, "№ докум."}, {33, "ДатаВремя"}, {44, "ТитГриф5"}, {62, "ТитДолжнДата5"}, {65, "НадГрафамиЗаказчика"}};
    for (const auto& [index, caption] : spots)
        EXPECT_EQ(head[index], QString::fromUtf8(caption)) << index;
    for (const QString& caption : head) {
        EXPECT_FALSE(caption.isEmpty());
        for (QChar ch : caption)
            EXPECT_FALSE(ch.isLetter() && ch.unicode() < 0x80) << "a Latin letter in " << caption.toStdString();
    }
}

TEST_F(clsPelmarObject, SettingPropertiesTakeWholeNumbersAndRefuseOtherTexts) {
    const std::tuple<const char*, int> aligns[] = {
        {"1", xl::xlCenter}, {"2", xl::xlTop}, {"0", xl::xlBottom}, {"7", xl::xlBottom}, {"1,4", xl::xlCenter}};
    for (const auto& [text, expected] : aligns) {
        writer.VerticAlign(text);
        EXPECT_EQ(writer.VerticAlignByUser(), expected) << text;
    }
    writer.IcusAlign("0");
    EXPECT_EQ(writer.icusAlign(), 1) << "left";
    writer.IcusAlign("2");
    EXPECT_EQ(writer.icusAlign(), 3) << "centre";

    writer.VerticAlign("2");
    for (const char* bad : {"", "верх"}) {
        try {
            writer.VerticAlign(bad);
            ADD_FAILURE() << bad;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), vb::errTypeMismatch);
        }
        EXPECT_THROW(writer.IcusAlign(bad), vb::Error);
    }
    EXPECT_EQ(writer.VerticAlignByUser(), xl::xlTop) << "a refused text leaves the field as it was";
    EXPECT_EQ(writer.icusAlign(), 3);
    writer.IcusFontSize("9");
    EXPECT_EQ(writer.icusFontSize(), QString("9"));
}

// A formed specification: the headings of the widest form layout, content rows of 26 points.
void formedSpecification(xl::Worksheet& sheet, int contentRows) {
    const std::pair<const char*, const char*> heads[] = {{"C1", "Формат"},       {"D1", "Зона"},         {"E1", "Поз."},
                                                         {"G1", "Обозначение"},  {"P1", "Наименование"}, {"V1", "Кол."},
                                                         {"X1", "Приме-\nчание"}};
    for (const auto& [cell, text] : heads)
        sheet.Range(cell).setValue(QString::fromUtf8(text));
    sheet.Range("2:" + QString::number(contentRows + 1)).setRowHeight(26);
    sheet.Range(QString("%1:%1").arg(contentRows + 2)).setRowHeight(24.5);
    sheet.Range(QString("A%1").arg(contentRows + 5)).setValue(QString("конец"));
}

TEST_F(clsPelmarObject, ParamOfSpecGivesTheRowsOfAFormedSpecificationsPages) {
    for (const auto& [contentRows, rows1] : {std::pair{22, 36}, std::pair{23, 37}}) {
        xl::Worksheet& spec = book->Worksheets().Add();
        formedSpecification(spec, contentRows);
        bool bIsSp = false, bEdit = true;
        int head = 0, content1 = 0, content2 = 0, nRows1 = 0, nRows2 = 0, rowHead = 0, colFrmt = 0, colPrim = 0;
        writer.ParamOfSpec(&spec, bIsSp, bEdit, head, content1, content2, nRows1, nRows2, rowHead, colFrmt, colPrim);
        EXPECT_TRUE(bIsSp);
        EXPECT_FALSE(bEdit);
        EXPECT_EQ(content1, contentRows);
        EXPECT_EQ(content2, 29);
        EXPECT_EQ(nRows1, rows1);
        EXPECT_EQ(nRows2, 36);
        EXPECT_EQ(colFrmt, 3);
        EXPECT_EQ(colPrim, 24);
    }
}

TEST_F(clsPelmarObject, ParamOfSpecOnAnotherKindLeavesThePageFiguresAlone) {
    writer.DocumentBlank(sheet, PE_EDIT, "Arial", false, 10);
    bool bIsSp = true, bEdit = true;
    int head = 5, content1 = 0, content2 = 5, nRows1 = 5, nRows2 = 5, rowHead = 0, colFrmt = 0, colPrim = 0;
    writer.ParamOfSpec(sheet, bIsSp, bEdit, head, content1, content2, nRows1, nRows2, rowHead, colFrmt, colPrim);
    EXPECT_FALSE(bIsSp);
    EXPECT_TRUE(bEdit);
    EXPECT_EQ(head + content2 + nRows1 + nRows2, 20);
    EXPECT_EQ(rowHead, 1) << "the recogniser's heading rows";
}

TEST_F(clsPelmarObject, TheVisibleApplicationIsTheProgramsOwn) {
    xl::Application* running = clsPelmar::GetVisibleObjectExcel();
    ASSERT_NE(running, nullptr);
    EXPECT_TRUE(running->Visible());
    EXPECT_EQ(running, clsPelmar::GetVisibleObjectExcel());
}

} // namespace
