// Edited fields written back into KiCad 8 and KiCad 6 sheets and read again: only the edited texts
// change, a missing field is added in KiCad's form, a sheet placed twice shares its symbols' fields
// but KiCad 6 keeps each placement's value, the text variables take the document attributes, and a
// file saved by someone else since the load stops the write before any file is replaced. A value
// read from a sheet's variable goes, as the user chooses, into that sheet's field or the symbol.
#include "import/KiCadTestSupport.h"

#include "import/DesignSources.h"
#include "import/WriteBack.h"
#include "model/clsAttDoc.h"
#include "platform/error/VbError.h"

namespace {

using namespace kicad;

const QString Root = QStringLiteral("10000000-0000-0000-0000-000000000001");
const QString Sheet1 = QStringLiteral("20000000-0000-0000-0000-000000000001");
const QString Sheet2 = QStringLiteral("20000000-0000-0000-0000-000000000002");

class WriteBackKiCad : public LoadTest {
protected:
    // KiCad 8: R1 on the root, C1 in a sheet placed twice (C1 and C2). The project file keeps one
    // text variable, with CR LF line ends when `crlf`.
    QString writeEight() {
        writeFile("w.kicad_pro", QByteArray("{\n  \"meta\": {\"filename\": \"w.kicad_pro\"},\n  \"text_variables\": "
                                            "{\n    \"OBOZ\": \"АБВГ.1\"\n  }\n}\n"));
        const QString rootPath = u'/' + Root;
        QString root = header(20231120, Root);
        root += symbol("own:R", 1, 35, 35, "R1", {{"Value", "10 кОм"}, {"Title", "Резистор"}, {"Type1", "С2-33Н"}},
                       {{rootPath, "R1", "1"}});
        root += sheet("Sheet one", "s.kicad_sch", Sheet1, 60, 100, rootPath, "2");
        root += sheet("Sheet two", "s.kicad_sch", Sheet2, 120, 100, rootPath, "3");
        writeFile("w.kicad_sch", root + footer());
        writeFile("s.kicad_sch",
                  header(20231120, "30000000-0000-0000-0000-000000000001") +
                      symbol("own:R", 1, 60, 60, "C1", {{"Value", "0,1 мкФ"}, {"Title", "Конденсатор"}},
                             {{rootPath + u'/' + Sheet1, "C1", "1"}, {rootPath + u'/' + Sheet2, "C2", "1"}}) +
                      ")\n");
        return folder.path("w.kicad_pro");
    }

    // KiCad 6, CR LF: R5 in a sheet placed twice, its value kept per placement in the root's table.
    QString writeSix() {
        const QString symbolId = QStringLiteral("40000000-0000-0000-0000-000000000005");
        QString root = header(20211123, Root);
        for (const auto& [name, uuid] : {std::pair{"One", Sheet1}, std::pair{"Two", Sheet2}})
            root += QStringLiteral("  (sheet (at 50 50) (size 20 10)\n    (uuid %1)\n"
                                   "    (property \"Sheet name\" \"%2\" (id 0) (at 50 50 0))\n"
                                   "    (property \"Sheet file\" \"six_s.kicad_sch\" (id 1) (at 50 60 0))\n  )\n")
                        .arg(uuid, QString::fromLatin1(name));
        root += QStringLiteral("  (sheet_instances (path \"/\" (page \"1\")) (path \"/%1\" (page \"2\")) "
                               "(path \"/%2\" (page \"3\")))\n"
                               "  (symbol_instances\n"
                               "    (path \"/%1/%3\" (reference \"R5\") (unit 1) (value \"1 кОм\") (footprint \"\"))\n"
                               "    (path \"/%2/%3\" (reference \"R6\") (unit 1) (value \"2 кОм\") (footprint \"\"))\n"
                               "  )\n)\n")
                    .arg(Sheet1, Sheet2, symbolId);
        writeFile("six.kicad_sch", root.replace("\n", "\r\n"));
        QString sub = header(20211123, "50000000-0000-0000-0000-000000000001") +
                      symbol("own:R", 1, 60, 60, "R5", {{"Value", "1 кОм"}, {"Title", "Резистор"}}, {}, {}, symbolId) +
                      ")\n";
        writeFile("six_s.kicad_sch", sub.replace("\n", "\r\n"));
        return folder.path("six.kicad_sch");
    }

    std::array<int, 3> writeBack() {
        std::array<int, 3> counts{};
        WorkWithKC::AttributesToKC(prods, notes, counts[0], counts[1], counts[2]);
        WorkWithKC::SaveChangedFiles();
        return counts;
    }
};

TEST_F(WriteBackKiCad, OnlyTheEditedTextsChangeAndAMissingFieldIsAddedInKiCadsForm) {
    const QString project = writeEight();
    const QByteArray before = folder.bytes("w.kicad_sch");
    const QByteArray sheetBefore = folder.bytes("s.kicad_sch");
    load(project);
    ASSERT_TRUE(comp("R1")) << boxText().toStdString();
    comp("R1")->aType1("С2-33Н-0,25 \"А\"");
    comp("R1")->aSupp("Завод");
    EXPECT_TRUE(WorkWithKC::ChangedWith(comp("R1")->Index).isEmpty());
    EXPECT_EQ(writeBack(), (std::array<int, 3>{0, 1, 2}));

    QByteArray written = folder.bytes("w.kicad_sch");
    // The added field: from the line end before it to its closing parenthesis.
    const qsizetype added = written.indexOf("(property \"Supplier\" \"Завод\"");
    ASSERT_GT(added, 0) << written.toStdString();
    EXPECT_TRUE(written.mid(added).contains("(hide yes)"));
    EXPECT_FALSE(written.mid(added, 200).contains("(id ")) << "KiCad 8 fields carry no number";
    const qsizetype start = written.lastIndexOf('\n', added);
    qsizetype end = added;
    for (int depth = 0; end < written.size(); ++end) {
        depth += written[end] == '(' ? 1 : written[end] == ')' ? -1 : 0;
        if (depth == 0) break;
    }
    written.remove(start, end + 1 - start);
    EXPECT_EQ(written, QByteArray(before).replace("\"С2-33Н\"", "\"С2-33Н-0,25 \\\"А\\\"\""));
    EXPECT_EQ(folder.bytes("s.kicad_sch"), sheetBefore) << "a file without edits is not written";

    load(project);
    ASSERT_TRUE(comp("R1"));
    EXPECT_EQ(comp("R1")->aType1(), "С2-33Н-0,25 \"А\"");
    EXPECT_EQ(comp("R1")->aSupp(), "Завод");
    EXPECT_EQ(comp("R1")->aValue(), "10 кОм");
}

TEST_F(WriteBackKiCad, ASheetPlacedTwiceSharesItsFieldsWithTheOtherPlacement) {
    const QString project = writeEight();
    load(project);
    ASSERT_TRUE(comp("C1") && comp("C2")) << boxText().toStdString();
    comp("C1")->aTitle("Конденсатор керамический");
    EXPECT_EQ(WorkWithKC::ChangedWith(comp("C1")->Index), QStringList({"C2"}));
    writeBack();
    load(project);
    EXPECT_EQ(comp("C1")->aTitle(), "Конденсатор керамический");
    EXPECT_EQ(comp("C2")->aTitle(), "Конденсатор керамический");
}

// A value each placement of a sheet takes from its own text variable: an edit in one placement
// goes into the shared sheet, and the question names the other placement with its value and the
// value it takes.
TEST_F(WriteBackKiCad, AValueFromEachPlacementsVariableSaysWhatTheOtherBecomes) {
    load(writeVariableSheets(folder));
    ASSERT_TRUE(comp("R101") && comp("R201")) << boxText().toStdString();
    ASSERT_EQ(comp("R201")->aValue(), "12 кОм");
    comp("R101")->aValue("15 кОм");
    EXPECT_EQ(WorkWithKC::ChangedWith(comp("R101")->Index), QStringList({"R201 (12 кОм → 15 кОм)"}));
    comp("R101")->aValue("12 кОм");
    EXPECT_EQ(WorkWithKC::ChangedWith(comp("R101")->Index), QStringList({"R201"})) << "its value stays";
}

// The same edit through the write-back's question: the sheet field of this placement (and every
// value there that reads it), or the shared symbol (and the other placement), or nothing. Each
// writes only what it names and reads back to the values it named.
TEST_F(WriteBackKiCad, AValueFromASheetsVariableGoesWhereTheChoiceSays) {
    const struct {
        int answer;
        const char* sheetOne;            // Sheet one's VAL after the write-back
        const char* value;               // R101's value field in the shared sheet
        std::array<const char*, 4> read; // R101, R102, R201, R202 read back
    } cases[] = {
        {0, "15 кОм", "${VAL}", {"15 кОм", "15 кОм", "12 кОм", "12 кОм"}},
        {1, "22 кОм", "15 кОм", {"15 кОм", "22 кОм", "15 кОм", "12 кОм"}},
        {-1, "22 кОм", "${VAL}", {"22 кОм", "22 кОм", "12 кОм", "12 кОм"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const QString root = writeVariableSheets(folder);
        const QByteArray rootBefore = folder.bytes("w.kicad_sch");
        const QByteArray sheetBefore = folder.bytes("s.kicad_sch");
        load(root);
        ASSERT_TRUE(comp("R101") && comp("R202")) << boxText().toStdString();
        comp("R101")->aValue("15 кОм");
        boxes.shown.clear();
        boxes.answers = {c.answer};
        const DesignSources::WriteBackWay& way = *DesignSources::Current().writeBack;
        const bool agreed = way.agreed();
        ASSERT_EQ(boxes.shown.size(), 1) << boxText().toStdString();
        EXPECT_EQ(boxes.shown[0].choices, QStringList({"Поле листа «Sheet one»", "Во всех размещениях"}));
        const QString& prompt = boxes.shown[0].prompt;
        EXPECT_TRUE(prompt.contains("Поле листа «Sheet one»: VAL станет «15 кОм» вместо «22 кОм»; изменятся "
                                    "R101 (22 кОм → 15 кОм), R102 (22 кОм → 15 кОм)."))
            << prompt.toStdString();
        EXPECT_TRUE(prompt.contains("Во всех размещениях: значение символа станет «15 кОм» вместо ${VAL}; "
                                    "изменятся R201 (12 кОм → 15 кОм)."))
            << prompt.toStdString();
        EXPECT_EQ(agreed, c.answer >= 0);
        if (agreed) writeBack();
        EXPECT_EQ(folder.bytes("w.kicad_sch"),
                  QByteArray(rootBefore).replace("\"VAL\" \"22 кОм\"", QByteArray("\"VAL\" \"") + c.sheetOne + '"'));
        // R101's value field is the sheet's first.
        const QByteArray field = "\"Value\" \"${VAL}\"";
        EXPECT_EQ(folder.bytes("s.kicad_sch"),
                  QByteArray(sheetBefore)
                      .replace(sheetBefore.indexOf(field), field.size(), "\"Value\" \"" + QByteArray(c.value) + '"'));
        load(root);
        int i = 0;
        for (const char* name : {"R101", "R102", "R201", "R202"}) {
            ASSERT_TRUE(comp(name)) << name;
            EXPECT_EQ(comp(name)->aValue(), c.read[size_t(i++)]) << name;
        }
    }
}

TEST_F(WriteBackKiCad, KiCadSixKeepsTheValueOfEachPlacementAndItsLineEnds) {
    const QString root = writeSix();
    const QByteArray rootBefore = folder.bytes("six.kicad_sch");
    const QByteArray sheetBefore = folder.bytes("six_s.kicad_sch");
    load(root);
    ASSERT_TRUE(comp("R5") && comp("R6")) << boxText().toStdString();
    EXPECT_EQ(comp("R5")->aValue(), "1 кОм");
    EXPECT_EQ(comp("R6")->aValue(), "2 кОм");
    comp("R5")->aValue("3,3 кОм");
    EXPECT_TRUE(WorkWithKC::ChangedWith(comp("R5")->Index).isEmpty()) << "the value is the placement's own";
    writeBack();
    EXPECT_EQ(folder.bytes("six.kicad_sch"),
              QByteArray(rootBefore).replace("(value \"1 кОм\")", "(value \"3,3 кОм\")"));
    EXPECT_EQ(folder.bytes("six_s.kicad_sch"), sheetBefore);

    load(root);
    EXPECT_EQ(comp("R5")->aValue(), "3,3 кОм");
    EXPECT_EQ(comp("R6")->aValue(), "2 кОм");
    comp("R6")->aTitle("Резистор С2-33");
    EXPECT_EQ(WorkWithKC::ChangedWith(comp("R6")->Index), QStringList({"R5"}));
    writeBack();
    const QByteArray sheet = folder.bytes("six_s.kicad_sch");
    EXPECT_EQ(sheet, QByteArray(sheetBefore).replace("\"Резистор\"", "\"Резистор С2-33\""));
    load(root);
    EXPECT_EQ(comp("R5")->aTitle(), "Резистор С2-33");
}

TEST_F(WriteBackKiCad, DocumentAttributesGoIntoTheTextVariables) {
    const QString project = writeEight();
    const QByteArray before = folder.bytes("w.kicad_pro");
    load(project);
    Start::oAttDoc.let(clsAttDoc::aOboz, "АБВГ.2");
    Start::oAttDoc.let(clsAttDoc::aDesi, "Петров \"мл.\"");
    EXPECT_EQ(writeBack()[0], 2);
    EXPECT_EQ(folder.bytes("w.kicad_pro"),
              QByteArray(before).replace("\"OBOZ\": \"АБВГ.1\"",
                                         "\"OBOZ\": \"АБВГ.2\",\n    \"DESI\": \"Петров \\\"мл.\\\"\""));
    load(project);
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aOboz), "АБВГ.2");
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aDesi), "Петров \"мл.\"");
}

// A project file KiCad accepts without any text variables ("{}") takes the attribute, counted once
// written, and gives it back when read again.
TEST_F(WriteBackKiCad, DocumentAttributeGoesIntoAProjectWithoutTextVariables) {
    const QString project = writeEight();
    writeFile("w.kicad_pro", QByteArray("{}"));
    load(project);
    Start::oAttDoc.let(clsAttDoc::aOboz, "АБВГ.3");
    EXPECT_EQ(writeBack()[0], 1);
    EXPECT_NE(folder.bytes("w.kicad_pro"), "{}");
    load(project);
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aOboz), "АБВГ.3");
}

// A design of sheets alone has no project to keep the document's attributes: an edit of one is
// said, not dropped, and the sheets stay as they were.
TEST_F(WriteBackKiCad, ADocumentAttributeWithoutAProjectIsSaid) {
    writeEight();
    ASSERT_TRUE(QFile::remove(folder.path("w.kicad_pro")));
    const QByteArray before = folder.bytes("w.kicad_sch");
    load(folder.path("w.kicad_sch"));
    boxes.shown.clear();
    Start::oAttDoc.let(clsAttDoc::aOboz, "АБВГ.4");
    EXPECT_EQ(writeBack()[0], 0);
    EXPECT_EQ(boxes.prompts(), QStringList{"Атрибуты документа не записаны: атрибуты документа хранятся в файле "
                                           "проекта .kicad_pro, которого нет."});
    EXPECT_EQ(folder.bytes("w.kicad_sch"), before);
    EXPECT_FALSE(QFileInfo::exists(folder.path("w.kicad_pro")));
}

TEST_F(WriteBackKiCad, AFileSavedSinceTheLoadStopsTheWholeWrite) {
    const QString project = writeEight();
    load(project);
    ASSERT_TRUE(comp("R1") && comp("C1"));
    comp("R1")->aTitle("Резистор новый");
    comp("C1")->aTitle("Конденсатор новый");
    int nDoc = 0, nComps = 0, nAttrs = 0;
    ASSERT_TRUE(WorkWithKC::AttributesToKC(prods, notes, nDoc, nComps, nAttrs));
    const QByteArray root = folder.bytes("w.kicad_sch");
    const QByteArray other = folder.bytes("s.kicad_sch") + "\n";
    writeFile("s.kicad_sch", other);
    EXPECT_THROW(WorkWithKC::SaveChangedFiles(), vb::Error);
    EXPECT_EQ(folder.bytes("w.kicad_sch"), root);
    EXPECT_EQ(folder.bytes("s.kicad_sch"), other);
}

TEST(KiCadTextVariables, SetInPlaceOrAddedKeepingEveryOtherByte) {
    const std::tuple<QByteArray, const char*, const char*, QByteArray> cases[] = {
        {"{\"text_variables\": {\"A\": \"1\"}}", "A", "2", "{\"text_variables\": {\"A\": \"2\"}}"},
        {"{\r\n  \"text_variables\": {}\r\n}", "B", "x",
         "{\r\n  \"text_variables\": {\r\n    \"B\": \"x\"\r\n  }\r\n}"},
        {"{\"x\": {\"text_variables\": 1}, \"text_variables\": {\"A\": \"}\"}}", "A", "\\",
         "{\"x\": {\"text_variables\": 1}, \"text_variables\": {\"A\": \"\\\\\"}}"},
        // A project without text variables gets them, as its first member.
        {"{\"meta\": {}}", "A", "1", "{\n  \"text_variables\": {\n    \"A\": \"1\"\n  },\"meta\": {}}"},
        {"{}", "A", "1", "{\n  \"text_variables\": {\n    \"A\": \"1\"\n  }\n}"},
        {"{\r\n}\r\n", "A", "1", "{\r\n  \"text_variables\": {\r\n    \"A\": \"1\"\r\n  }\r\n}\r\n"},
        {"[]", "A", "1", "[]"},
        // A character beyond the first 65,536 keeps both its halves; a control character is escaped.
        {"{\"text_variables\": {\"A\": \"1\"}}", "A", "Ом \xF0\x9D\x9B\xBA\t",
         "{\"text_variables\": {\"A\": \"Ом \xF0\x9D\x9B\xBA\\u0009\"}}"},
    };
    for (const auto& [project, name, value, expected] : cases)
        EXPECT_EQ(WorkWithKC::WithTextVariable(project, QString::fromUtf8(name), QString::fromUtf8(value)), expected)
            << project.toStdString();
}

} // namespace
