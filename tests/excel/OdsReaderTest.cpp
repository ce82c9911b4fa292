// Lists kept as OpenDocument spreadsheets, read as a workbook of their tables' values.
#include "platform/error/VbError.h"
#include "platform/excel/xl.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

using namespace xl;

namespace {

// An .ods package of the content given, as a spreadsheet program stores it.
void writeOds(const QString& path, const QByteArray& content) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    static const QByteArray mimetype = "application/vnd.oasis.opendocument.spreadsheet";
    for (const auto& [name, bytes] : {std::pair{"mimetype", &mimetype}, std::pair{"content.xml", &content}}) {
        zip_source_t* source = zip_source_buffer(zip, bytes->constData(), zip_uint64_t(bytes->size()), 0);
        ASSERT_GE(zip_file_add(zip, name, source, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

const QByteArray kContent = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0">
 <office:body><office:spreadsheet>
  <table:table table:name="BOM">
   <table:table-column table:number-columns-repeated="3"/>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Designator</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Comment</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Quantity</text:p></table:table-cell>
   </table:table-row>
   <table:table-row table:number-rows-repeated="2">
    <table:table-cell office:value-type="string"><text:p>R1,<text:s/>R2</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Резистор<text:s text:c="2"/>10 кОм</text:p><text:p>1%</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="2"><text:p>2,00</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell table:number-columns-repeated="2"/>
    <table:table-cell office:value-type="string"><text:p>end</text:p></table:table-cell>
   </table:table-row>
   <table:table-row table:number-rows-repeated="1048570"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>
  </table:table>
  <table:table table:name="Second"><table:table-row><table:covered-table-cell/><table:table-cell office:value-type="string"><text:p>x</text:p></table:table-cell></table:table-row></table:table>
 </office:spreadsheet></office:body>
</office:document-content>)";

TEST(OdsReader, TablesOpenAsReadOnlySheetsOfValues) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bom.ods"));
    writeOds(path, kContent);
    Application app;
    Workbook& book = app.Workbooks().Open(path);
    EXPECT_TRUE(book.ReadOnly());
    ASSERT_EQ(book.sheets().size(), 2u);
    const Worksheet& sheet = *book.ActiveSheet();
    EXPECT_EQ(sheet.Name(), "BOM");
    EXPECT_EQ(sheet.Range("A2").Value(), Value(QStringLiteral("R1, R2")));
    EXPECT_EQ(sheet.Range("B3").Value(), Value(QStringLiteral("Резистор  10 кОм\n1%")));
    EXPECT_EQ(sheet.Range("C3").Value(), Value(2.0)) << "a number is a number, not the text it shows";
    EXPECT_EQ(sheet.Range("C4").Text(), "end");
    // The blank rows and columns repeated to the sheet's end make no cells.
    EXPECT_EQ(sheet.UsedRange().Address(), "$A$1:$C$4");
    EXPECT_EQ(book.sheets()[1]->Range("B1").Text(), "x");
    app.Quit();
}

TEST(OdsReader, ADamagedPackageIsRefusedByName) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bom.ods"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a zip");
    }
    Application app;
    try {
        app.Workbooks().Open(path);
        FAIL() << "a damaged package is refused";
    } catch (const vb::Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("bom.ods"))) << e.description().toStdString();
    }
    writeOds(path, kContent.left(kContent.indexOf("<table:table-row>")));
    EXPECT_THROW(app.Workbooks().Open(path), vb::Error);
}

} // namespace
