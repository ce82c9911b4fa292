// Packages made to be unpacked rather than read: a small list with one huge shared-strings part,
// with many relationships to one part, with many sheets naming one part. Each is refused within
// a bounded processor time, in a process whose address space is bounded, with a message naming the
// file; a list of the usual size still opens.
#include "common/BoundedChild.h"
#include "platform/error/VbError.h"
#include "platform/excel/xl.h"

#include "common/TimeBound.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

namespace {

struct Part {
    const char* name;
    QByteArray bytes;
};

// A package of `parts`, each packed at the tightest level.
bool writePackage(const QString& path, const std::vector<Part>& parts) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) return false;
    for (const Part& part : parts) {
        zip_source_t* source = zip_source_buffer(zip, part.bytes.constData(), zip_uint64_t(part.bytes.size()), 0);
        const zip_int64_t index = source ? zip_file_add(zip, part.name, source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0 || zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) != 0) {
            zip_discard(zip);
            return false;
        }
    }
    return zip_close(zip) == 0;
}

// The workbook's relationships: the sheet's part first (rId1), then `more` links of `type` to `target`.
QByteArray relationships(int more = 0, const char* type = "", const char* target = "") {
    QByteArray xml = "<?xml version=\"1.0\"?><Relationships "
                     "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    const auto link = [&](int id, const char* kind, const char* to) {
        xml += "<Relationship Id=\"rId" + QByteArray::number(id) +
               "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + kind +
               "\" Target=\"" + to + "\"/>";
    };
    link(1, "worksheet", "worksheets/sheet1.xml");
    for (int i = 0; i < more; ++i)
        link(i + 2, type, target);
    return xml + "</Relationships>";
}

QByteArray workbook(int sheets) {
    QByteArray xml = "<?xml version=\"1.0\"?><workbook "
                     "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    for (int i = 1; i <= sheets; ++i)
        xml += "<sheet name=\"Лист" + QByteArray::number(i) + "\" sheetId=\"" + QByteArray::number(i) +
               "\" r:id=\"rId1\"/>";
    return xml + "</sheets></workbook>";
}

// A sheet of `rows` rows with a number in the given column of each.
QByteArray sheet(int rows, const QByteArray& column = "A") {
    QByteArray xml = "<?xml version=\"1.0\"?><worksheet "
                     "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (int r = 1; r <= rows; ++r)
        xml += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"" + column + QByteArray::number(r) + "\"><v>" +
               QByteArray::number(r) + "</v></c></row>";
    return xml + "</sheetData></worksheet>";
}

QByteArray sharedStrings(qsizetype count) {
    return "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
           QByteArray("<si><t>a</t></si>").repeated(count) + "</sst>";
}

const QByteArray kContentTypes = "<?xml version=\"1.0\"?><Types "
                                 "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>";

// What opening `path` raised, or "opened", run in a child whose address space may grow by no more
// than `room` bytes and whose work may take no more than `cpuSeconds` of processor time, however
// loaded the machine; "killed" when it did not end by itself.
QString openBounded(const QString& path, rlim_t room, rlim_t cpuSeconds) {
    return test::inBoundedChild(room, cpuSeconds, [&]() -> QByteArray {
        try {
            xl::Application app;
            xl::Workbook& book = app.Workbooks().Open(path, true);
            // Read-only, a sheet is read when first used.
            for (int i = 1; i <= book.Worksheets().Count(); ++i)
                book.Worksheets().Item(i).Range("A1").Value();
            return "opened";
        } catch (const vb::Error& e) {
            return e.description().toUtf8();
        }
    });
}

TEST(HostilePackage, IsRefusedWithinSecondsAndBoundedMemory) {
    QTemporaryDir dir;
    const QByteArray oneSheet = relationships();
    const struct {
        const char* name;
        std::vector<Part> parts;
        const char* says;
    } cases[] = {
        {"one huge shared-strings part",
         {{"[Content_Types].xml", kContentTypes},
          {"xl/workbook.xml", workbook(1)},
          {"xl/_rels/workbook.xml.rels", relationships(1, "sharedStrings", "sharedStrings.xml")},
          {"xl/worksheets/sheet1.xml", sheet(10)},
          {"xl/sharedStrings.xml", sharedStrings(8 << 20)}},
         "часть xl/sharedStrings.xml сжата более чем в 100 раз"},
        {"ten relationships to one part",
         {{"[Content_Types].xml", kContentTypes},
          {"xl/workbook.xml", workbook(1)},
          {"xl/_rels/workbook.xml.rels", relationships(10, "sharedStrings", "sharedStrings.xml")},
          {"xl/worksheets/sheet1.xml", sheet(10)},
          {"xl/sharedStrings.xml", sharedStrings(1000)}},
         "не читается часть xl/sharedStrings.xml"},
        {"twenty sheets naming one part",
         {{"[Content_Types].xml", kContentTypes},
          {"xl/workbook.xml", workbook(20)},
          {"xl/_rels/workbook.xml.rels", oneSheet},
          {"xl/worksheets/sheet1.xml", sheet(1000)}},
         "не читается часть xl/worksheets/sheet1.xml"},
        {"cells each at the last column",
         {{"[Content_Types].xml", kContentTypes},
          {"xl/workbook.xml", workbook(1)},
          {"xl/_rels/workbook.xml.rels", oneSheet},
          {"xl/worksheets/sheet1.xml", sheet(20000, "XFD")}},
         "не читается часть xl/worksheets/sheet1.xml"},
        {"a list of the usual size",
         {{"[Content_Types].xml", kContentTypes},
          {"xl/workbook.xml", workbook(1)},
          {"xl/_rels/workbook.xml.rels", oneSheet},
          {"xl/worksheets/sheet1.xml", sheet(5000)}},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("Перечень.xlsx"));
        ASSERT_TRUE(writePackage(path, c.parts));
        // The work is bounded by the processor time the child may take, ten times what a quiet
        // machine needs; the clock only guards a hang, at ten times that.
        QElapsedTimer timer;
        timer.start();
        const QString said = openBounded(path, rlim_t(512) << 20, rlim_t(test::msBound(30000) / 1000));
        EXPECT_LT(timer.elapsed(), test::msBound(300000));
        if (!c.says) {
            EXPECT_EQ(said, "opened");
            continue;
        }
        EXPECT_TRUE(said.contains(path) && said.contains(QString::fromUtf8(c.says))) << said.toStdString();
    }
}

} // namespace
