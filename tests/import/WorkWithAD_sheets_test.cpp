/*
 * Checks how schematic sheets and projects in ASCII form are found, read and turned into the
 * designator table and sheet list. The loading tests write small files into a folder, pass a path
 * to load, then inspect the globals that loading fills (arrRefDesAD, arrSheetLines, the
 * components, the title-block attributes) together with the message boxes it raised. These globals
 * and the box list outlive a single load, so tests that load repeatedly clear what they are about
 * to check. The remaining tests call the header check, the table sort, the channel expansion and
 * the field lookup directly, without loading a design.
 */
#include "AltiumTestSupport.h"
#include "import/CommonASCII.h"

using namespace altium;
using WorkWithAD::arrRefDesAD;
using WorkWithAD::arrSheetLines;

namespace {

class SheetLoading : public LoadTest {
protected:
    // Looks a designator up in the loaded table. EXPECT_GE records a failure but does not return,
    // so an unknown designator still needs a row to hand back: the static empty one, which
    // outlives the call because the result is a reference. The caller's own column checks then run
    // without indexing the table at -1.
    const WorkWithAD::RefDesTable::Row& row(const QString& refDes) {
        const int r = arrRefDesAD.find(refDes);
        EXPECT_GE(r, 0) << refDes.toStdString();
        static const WorkWithAD::RefDesTable::Row none{};
        return r < 0 ? none : arrRefDesAD[r];
    }
};

// Fixes the column layout the later tests rely on: 0 designator, 1 sheet index, 2 sheet number, 3
// owner index, 4 part number, 6 and 7 the X and Y place. Values from several parts on one sheet
// are joined with commas, in the order the parts were read.
TEST_F(SheetLoading, DesignatorTableHoldsPartsChannelsAndSkipsUnenteredKinds) {
    QStringList records{sheet(1)};
    records << component("LM358", 1) << designator(2, "U1", 100, 200);
    records << component("LM358", 2) << designator(4, "U1", 300, 400);
    // One symbol stands for three channels, so CH1, CH2 and CH3 must each get a row repeating the
    // symbol's owner 6 and its place 700. Their part column stays empty, since a channel is not a
    // component.
    records << sheetSymbol(6, "Repeat(CH,1,3)", "Chan.SchDoc", 700, 800);
    records << component("LOGO", 1, "|COMPONENTKINDVERSION2=5") << designator(10, "X9", 1, 1);
    records << component("RES") << designator(12, "R5.2", 5, 6);
    // A padded designator text is not the whole field: its owner and place are not taken.
    records << component("CAP") << designator(14, " C3 ", 7, 8);
    load(folder.writeSheet("top.SchDoc", records));

    const auto& u1 = row("U1");
    EXPECT_EQ(u1[1], "0");
    // Both parts of U1 share one row: owners 2 and 4, parts 1 and 2, X places 100 and 300. The
    // same position in each list belongs to the same part, so the columns must be extended
    // together.
    EXPECT_EQ(u1[3], "2,4");
    EXPECT_EQ(u1[4], "1,2");
    EXPECT_EQ(u1[6], "100,300");
    EXPECT_EQ(u1[7], "200,400");
    for (const QString ch : {"CH1", "CH2", "CH3"}) {
        EXPECT_EQ(row(ch)[3], "6");
        EXPECT_EQ(row(ch)[6], "700");
        EXPECT_EQ(row(ch)[4], "");
    }
    EXPECT_EQ(arrRefDesAD.find("X9"), -1);
    EXPECT_GE(arrRefDesAD.find("R5.2"), 0);
    // R5.2 is kept whole as a designator; the text before its dot must not be entered as a row of
    // its own.
    EXPECT_EQ(arrRefDesAD.find("R5"), -1);
    // The row is found under the trimmed name and still has its sheet index, while owner and place
    // stay empty.
    EXPECT_EQ(row("C3")[3], "");
    EXPECT_EQ(row("C3")[6], "");
    EXPECT_EQ(row("C3")[1], "0");
}

TEST_F(SheetLoading, RepeatedSheetNumbersGetRAppendedAndMissingOnesStayEmpty) {
    // "U1" stands on three sheets, twice on the second: each sheet's entries get that sheet's number.
    for (const char* name : {"a", "b", "c"}) {
        // The letter of the file name gives the resistor's number, 'a' to '1' and 'c' to '3', so
        // R3 is found on the third sheet alone.
        QStringList records{sheet(0), sheetParam("SheetNumber", "2"), component("RES"),
                            designator(3, QString("R") + QChar(name[0] - 'a' + '1'), 1, 1)};
        records << component("LM358") << designator(5, "U1", 1, 1);
        if (name[0] == 'b') records << component("LM358", 2) << designator(7, "U1", 2, 2);
        folder.writeSheet(QString(name) + ".SchDoc", records);
    }
    folder.writeSheet("d.SchDoc",
                      {sheet(0), sheetParam("SheetNumber", ""), component("RES"), designator(3, "R4", 1, 1)});
    folder.writeSheet("e.SchDoc", {sheet(0), component("RES"), designator(2, "R5", 1, 1)});
    load(folder.writeProject("p.PrjPcb", {"a.SchDoc", "b.SchDoc", "c.SchDoc", "d.SchDoc", "e.SchDoc"}));

    QStringList numbers;
    for (int s = 0; s < 5; ++s)
        numbers << arrSheetLines[s].sheetNumber;
    // The number 2 is used three times, and each repeat gets one more R until it is unique: 2, 2R,
    // 2RR. The fourth sheet has the parameter with an empty value and receives 3; the fifth has no
    // such parameter and stays empty.
    EXPECT_EQ(numbers, QStringList({"2", "2R", "2RR", "3", ""}));
    EXPECT_EQ(row("R3")[2], "2RR");
    EXPECT_EQ(row("R3")[1], "2");
    // Semicolons separate sheets and commas separate parts within a sheet. U1 stands once on sheet
    // 0, twice on sheet 1 and once on sheet 2, so its owners read "5;5,7;5" while the sheet index
    // and number columns have a single entry per sheet.
    EXPECT_EQ(row("U1")[1], "0;1;2");
    EXPECT_EQ(row("U1")[2], "2;2R;2RR");
    EXPECT_EQ(row("U1")[3], "5;5,7;5");
}

TEST_F(SheetLoading, ProjectFindsSheetsInDocumentOrderAndTheScriptOnlyBesideTheProject) {
    folder.writeSheet("b.SchDoc", {sheet(0), component("RES"), designator(2, "R1", 1, 1)});
    folder.writeSheet("a.SchDoc", {sheet(0), component("RES"), designator(2, "R2", 1, 1)});
    folder.writeText("SelectDesignator.pas", {"begin", "end."});
    // The sheets are listed against alphabetical order, to show that the order comes from the
    // project. The script is named in a Scripts folder although the file lies beside the project,
    // so it must not be picked up.
    const QString project =
        folder.writeProject("p.PrjPcb", {"Scripts\\SelectDesignator.pas", "b.SchDoc", "a.SchDoc", "missing.SchDoc"});
    load(project);
    EXPECT_EQ(arrSheetLines[0].fileName, "b.SchDoc");
    EXPECT_EQ(arrSheetLines[1].fileName, "a.SchDoc");
    EXPECT_TRUE(WorkWithAD::ffnRefDesScript.isEmpty());
    // The whole list is compared: the missing sheet gives one box, and the script that is not at
    // its named place gives none.
    EXPECT_EQ(boxes.prompts(), QStringList{"Не найден файл\r\n" + folder.path("missing.SchDoc")});

    // The same project file is overwritten and loaded again, now naming the script where it really
    // lies.
    folder.writeProject("p.PrjPcb", {"b.SchDoc", "SelectDesignator.pas"});
    load(project);
    EXPECT_EQ(WorkWithAD::ffnRefDesScript, folder.path("SelectDesignator.pas"));
}

TEST_F(SheetLoading, ProjectWithUtf8PathsIsReadAgainAsUtf8) {
    folder.writeSheet("Лист.SchDoc", {sheet(0), component("RES"), designator(2, "R1", 1, 1)});
    folder.writeText("p.PrjPcb", {"[Document1]", "DocumentPath=Лист.SchDoc"}, vb::Encoding::Utf8);
    load(folder.path("p.PrjPcb"));
    // Reading the paths in the wrong encoding first must not leave a "not found" box behind once
    // the second reading succeeds.
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join("\n").toStdString();
    EXPECT_EQ(comps().size(), 1u);
}

TEST_F(SheetLoading, NamesWrittenOnWindowsFindTheirFilesWhateverTheLetterCase) {
    folder.writeSheet("Power.SchDoc", {sheet(0), component("RES"), designator(2, "R1", 1, 1)});
    QDir(folder.dir.path()).mkpath("Sheets");
    folder.writeSheet("Sheets/Amp.SchDoc", {sheet(0), component("OPAMP"), designator(2, "DA1", 1, 1)});
    folder.writeText("SelectDesignator.pas", {"begin", "end."});
    // A project in the ANSI code page: a document that is missing must not make it read as UTF-8.
    load(folder.writeProject("p.PrjPcb",
                             {"power.schdoc", "sheets\\amp.SCHDOC", "selectdesignator.pas", "missing.SchDoc"},
                             {{"NAIM", "Блок питания"}}));
    EXPECT_EQ(comps().size(), 2u);
    // The expected paths carry the letters used on disk, not those written in the project, and the
    // backslash in the project's name has become a folder separator.
    EXPECT_EQ(arrSheetLines[0].path, folder.path("Power.SchDoc"));
    EXPECT_EQ(arrSheetLines[1].path, folder.path("Sheets/Amp.SchDoc"));
    EXPECT_EQ(WorkWithAD::ffnRefDesScript, folder.path("SelectDesignator.pas"));
    // The Cyrillic value shows which encoding was used: bytes of the ANSI code page read as UTF-8
    // would not give this text.
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aNaim), "Блок питания");
    EXPECT_EQ(boxes.prompts(), QStringList{"Не найден файл\r\n" + folder.path("missing.SchDoc")});

    // A sheet's child named in other letters is found as well.
    QStringList top{sheet(0)};
    top << sheetSymbol(2, "A1", "POWER.SCHDOC");
    // The box for missing.SchDoc is still in the list and would fail the emptiness check below.
    boxes.shown.clear();
    load(folder.writeSheet("Top.SchDoc", top));
    EXPECT_EQ(arrSheetLines[1].path, folder.path("Power.SchDoc"));
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join("\n").toStdString();
}

// A project's only sheet with a Cyrillic name is found however the project names it: in the code
// page or in UTF-8, in other letters, with "й" and "ё" decomposed on disk as a Mac writes them, and
// in a UTF-8 line among lines in the code page (a project edited line by line). A sheet not found
// would give two boxes, "Не найден файл" and "Файлы листов схемы не найдены".
TEST_F(SheetLoading, ASheetWithACyrillicNameIsFoundHoweverTheProjectNamesIt) {
    const auto decomposed = [](const QString& name) { return name.normalized(QString::NormalizationForm_D); };
    enum class Written { CodePage, Utf8, Utf8LineAmongCodePage };
    struct Case {
        const char* name;
        QString onDisk;
        QString named;
        Written written;
    } cases[] = {
        {"code page, other letters", "Усилитель.SchDoc", "усилитель.SCHDOC", Written::CodePage},
        {"UTF-8, other letters", "Усилитель.SchDoc", "УСИЛИТЕЛЬ.schdoc", Written::Utf8},
        {"UTF-8 line", "Усилитель.SchDoc", "Усилитель.SchDoc", Written::Utf8LineAmongCodePage},
        {"decomposed on disk", decomposed("Входной каскад.SchDoc"), "входной каскад.SchDoc", Written::CodePage},
        {"decomposed, UTF-8 line", decomposed("Ёмкости/Входной.SchDoc"), "ёмкости\\входной.SchDoc",
         Written::Utf8LineAmongCodePage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder design;
        // section with 0 and -2 drops the last part of the path, so "Ёмкости/Входной.SchDoc"
        // leaves "Ёмкости", in the same decomposed form as the file name. The folder must exist
        // before the sheet is written into it.
        if (c.onDisk.contains(u'/')) QDir(design.dir.path()).mkpath(c.onDisk.section(u'/', 0, -2));
        design.writeSheet(c.onDisk, {sheet(0), component("RES"), designator(2, "R1", 1, 1)});
        const QStringList head{"[Design]", "Version=1.0", "[Document1]"};
        const QString path = "DocumentPath=" + c.named;
        const QStringList tail{"AnnotationEnabled=1", "[Parameter1]", "Name=NAIM", "Value=Блок питания"};
        // The mixed case falls under Windows-1251 here: its surrounding lines use the code page,
        // and the document line alone is converted to UTF-8 when the file is put together.
        const vb::Encoding encoding = c.written == Written::Utf8 ? vb::Encoding::Utf8 : vb::Encoding::Windows1251;
        const auto encoded = [encoding](const QStringList& lines) {
            return vb::encode(lines.join("\r\n") + "\r\n", encoding);
        };
        // Written as raw bytes because one file may hold two encodings, which a text writer with a
        // single encoding could not produce.
        QFile project(design.path("p.PrjPcb"));
        ASSERT_TRUE(project.open(QIODevice::WriteOnly));
        project.write(encoded(head) +
                      (c.written == Written::Utf8LineAmongCodePage ? path.toUtf8() + "\r\n" : encoded({path})) +
                      encoded(tail));
        project.close();
        // Taken before loading, so that the saved file can be compared with it byte by byte.
        const QByteArray before = design.bytes("p.PrjPcb");

        boxes.shown.clear();
        // Components and attributes are put back to their starting state for each case. Otherwise
        // values left by the previous case could satisfy the checks even if this project was not
        // read. The list starts with a null entry, not empty.
        Common::arrComponents = {nullptr};
        Start::oAttDoc = clsAttDoc();
        load(design.path("p.PrjPcb"));
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join("\n").toStdString();
        EXPECT_EQ(comps().size(), 1u);
        EXPECT_EQ(arrSheetLines[0].path, design.path(c.onDisk));
        EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aNaim), "Блок питания");

        // A title-block edit written back changes its line only; the document's line keeps its bytes.
        Start::oAttDoc.let(clsAttDoc::aNaim, "Усилитель");
        int changed[3] = {};
        // Moves the edited attributes into the loaded project's data; the files are written by the
        // next call, so the order matters.
        WorkWithAD::AttributesToAD(prods, notes, changed[0], changed[1], changed[2]);
        WorkWithAD::SaveChangedFiles();
        QByteArray expected = before;
        // The expected file is the old one with a single value exchanged in the encoding of its
        // surroundings. In the mixed cases this also proves that the UTF-8 document line was not
        // converted on saving.
        expected.replace(vb::encode("Value=Блок питания", encoding), vb::encode("Value=Усилитель", encoding));
        EXPECT_EQ(design.bytes("p.PrjPcb"), expected);
    }
}

TEST_F(SheetLoading, SingleSheetReadsItsChildrenDepthFirstAndParentsComeFirst) {
    QStringList top{sheet(0)};
    top << sheetSymbol(2, "A1", "Amp.SchDoc") << sheetSymbol(5, "A2", "Gone.SchDoc");
    folder.writeSheet("Top.SchDoc", top);
    QStringList amp{sheet(0), component("OPAMP"), designator(2, "DA1", 1, 1)};
    amp << sheetSymbol(5, "A3", "Deep.SchDoc");
    folder.writeSheet("Amp.SchDoc", amp);
    folder.writeSheet("Deep.SchDoc", {sheet(0), component("RES"), designator(2, "R1", 1, 1)});

    // Only the top sheet is passed in; the others are reached through sheet symbols, Top to Amp to
    // Deep. A parent takes its index before its children, so R1 on Deep gets sheet index 2. The
    // missing Gone.SchDoc is told once and does not stop the rest.
    load(folder.path("Top.SchDoc"));
    QStringList files;
    for (int s = 0; s < 3; ++s)
        files << arrSheetLines[s].fileName;
    EXPECT_EQ(files, QStringList({"Top.SchDoc", "Amp.SchDoc", "Deep.SchDoc"}));
    EXPECT_EQ(row("R1")[1], "2");
    EXPECT_EQ(boxes.prompts(), QStringList{"Не найден файл\r\n" + folder.path("Gone.SchDoc")});
}

// The header check ignores letter case and differences in blanks, and allows further fields after
// the header, but the version must be 5.0. A rejected line both returns false and raises exactly
// one box.
TEST_F(SheetLoading, HeaderTestAcceptsCapitalsAndBlanksAndRejectsOtherFiles) {
    struct Case {
        QString firstLine;
        bool accepted;
    } cases[] = {
        {Header, true},
        {"|HEADER=PROTEL FOR WINDOWS - SCHEMATIC CAPTURE ASCII FILE VERSION 5.0|WEIGHT=3", true},
        {"|HEADER=Protel for  Windows-Schematic Capture ASCII File Version5.0", true},
        {QString::fromLatin1("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"), false},
        {"|HEADER=Protel for Windows - Schematic Capture ASCII File Version 4.0", false},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        EXPECT_EQ(CommonASCII::IsSchAsciiText(c.firstLine, "x.SchDoc"), c.accepted) << c.firstLine.toStdString();
        EXPECT_EQ(boxes.shown.size(), c.accepted ? 0 : 1);
    }
    // The boxes are cleared for each case, so this is the message of the last one, the 4.0 header.
    // value(0) gives an empty string when no box was raised, where an index would go out of range.
    EXPECT_EQ(boxes.prompts().value(0),
              "x.SchDoc\r\n\r\nВнимание! Это не текстовый файл\r\n'Protel for Windows - Schematic "
              "Capture ASCII File Version 5.0'\r\nФайл не может быть прочитан");
}

TEST_F(SheetLoading, DamagedBinarySheetInAProjectIsToldAndTheOthersAreRead) {
    QFile binary(folder.path("bin.SchDoc"));
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    // The length is given explicitly because the data contains zero bytes, at which a plain C
    // string would end. With 12 bytes the file is shorter than the header the reader expects,
    // which is the reason named in the message.
    binary.write(QByteArray("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\x00\x00\x01\x02", 12));
    binary.close();
    folder.writeSheet("ok.SchDoc", {sheet(0), component("RES"), designator(2, "R1", 1, 1), param(2, "Title", "Р")});
    load(folder.writeProject("p.PrjPcb", {"bin.SchDoc", "ok.SchDoc"}));
    // ASSERT rather than EXPECT: the next check indexes the first prompt and must not run on an
    // empty list.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(
        boxes.prompts()[0].contains(folder.path("bin.SchDoc") + "\r\nСоставной файл повреждён: файл короче заголовка"))
        << boxes.prompts()[0].toStdString();
    EXPECT_EQ(comps().size(), 1u);
}

TEST_F(SheetLoading, DamagedSheetsAreReportedOnceAndTheirGoodRecordsKept) {
    struct Case {
        const char* name;
        QStringList lines; // after the header
        QString weight;
        QString message;
    } cases[] = {
        {"truncated", {sheet(0), component("RES"), designator(2, "R1", 1, 1)}, "9", "обрезан: в нём 3 записей из 9"},
        {"malformed",
         {sheet(0), "garbage", component("RES"), designator(3, "R1", 1, 1), "|RECORD=abc"},
         "3",
         "записями схемы: 2 (первая - строка 3)"},
        {"unknown kind",
         {sheet(0), "|RECORD=abc|TEXT=1", component("RES"), designator(3, "R1", 1, 1)},
         "3",
         "записями схемы: 1 (первая - строка 3)"},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        Common::arrComponents = {nullptr};
        vb::TextFile file;
        // The plus binds tighter than the stream operator, so header and weight form the first
        // line and the case's records follow it.
        file.lines << Header + "|WEIGHT=" + c.weight << c.lines;
        file.write(folder.path("bad.SchDoc"));
        load(folder.path("bad.SchDoc"));
        ASSERT_EQ(boxes.shown.size(), 1) << c.name;
        EXPECT_TRUE(boxes.prompts()[0].contains(c.message)) << c.name << ": " << boxes.prompts()[0].toStdString();
        EXPECT_EQ(comps().size(), 1u) << c.name;
    }
}

TEST_F(SheetLoading, EmptyDesignsAndWrongFilesGiveTheirMessages) {
    folder.writeSheet("empty.SchDoc", {sheet(0)});
    struct Case {
        QString file;
        QString message;
    } cases[] = {
        {folder.path("x.txt"), "Выбран не файл проекта и не файл схемы AD"},
        {folder.path("empty.SchDoc"), "Компоненты с БЦО по ЕСКД не найдены"},
        {folder.writeProject("none.PrjPcb", {}), "Файлы листов схемы не найдены"},
        // A sheet named but not read is told once, by its own reason.
        {folder.writeProject("absent.PrjPcb", {"absent.SchDoc"}), "Не найден файл\r\n" + folder.path("absent.SchDoc")},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        load(c.file);
        EXPECT_EQ(boxes.prompts(), QStringList{c.message});
        EXPECT_TRUE(comps().empty());
    }
}

// The bare words ISHIDDEN, PARTCOUNT and BORDERON have no equals sign. Only that field may be
// lost: the rest of the record must still count, which the component and its title prove for each
// record kind. One box names the file and the first damaged line.
TEST_F(SheetLoading, AFieldWithoutEqualsSignIsSkippedAndItsRecordKept) {
    struct Case {
        const char* name;
        QStringList lines;
        const char* message; // the place named in the message
    } cases[] = {
        {"designator",
         {sheet(0), component("CAP"), "|RECORD=34|OWNERINDEX=2|LOCATION.X=5|ISHIDDEN|TEXT=C1|NAME=Designator",
          param(2, "Title", "Конденсатор")},
         "(первая - строка 4, поз. обозначение C1)"},
        {"parameter",
         {sheet(0), component("CAP"), designator(2, "C1", 5, 1),
          "|RECORD=41|OWNERINDEX=2|ISHIDDEN|NAME=Title|TEXT=Конденсатор"},
         "(первая - строка 5, поз. обозначение C1)"},
        {"component",
         {sheet(0), "|RECORD=1|LIBREFERENCE=CAP|PARTCOUNT", designator(2, "C1", 5, 1),
          param(2, "Title", "Конденсатор")},
         "(первая - строка 3, поз. обозначение C1)"},
        {"sheet",
         {"|RECORD=31|SHEETSTYLE=0|BORDERON", component("CAP"), designator(3, "C1", 5, 1),
          param(3, "Title", "Конденсатор")},
         "(первая - строка 2)"},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        Common::arrComponents = {nullptr};
        load(folder.writeSheet("damaged.SchDoc", c.lines));
        ASSERT_EQ(boxes.shown.size(), 1) << c.name << ": " << boxes.prompts().join("\n").toStdString();
        const QString prompt = boxes.prompts()[0];
        EXPECT_TRUE(prompt.contains(folder.path("damaged.SchDoc"))) << c.name;
        EXPECT_TRUE(prompt.contains(QString::fromUtf8(c.message))) << c.name << ": " << prompt.toStdString();
        ASSERT_NE(comp("C1"), nullptr) << c.name;
        EXPECT_EQ(comp("C1")->aTitle(), QStringLiteral("Конденсатор")) << c.name;
    }
}

TEST_F(SheetLoading, AChannelArrayThatCannotBeExpandedEntersNothingAndIsReported) {
    QStringList records{sheet(0)};
    // One range runs backwards and the other is far too long. Both are refused as a whole, with no
    // partial rows, and are listed together in one box.
    records << sheetSymbol(2, "Repeat(CH,3,1)", "Chan.SchDoc") << sheetSymbol(5, "Repeat(X,1,999999)", "Chan.SchDoc");
    records << component("RES") << designator(8, "R1", 1, 1);
    folder.writeSheet("Chan.SchDoc", {sheet(0)});
    load(folder.writeSheet("top.SchDoc", records));
    QStringList designators;
    // lastRow is the index of the last row, not a count, hence the inclusive bound. Scanning the
    // entire table also catches rows under names nobody would think to look up.
    for (int r = 0; r <= arrRefDesAD.lastRow(); ++r)
        designators << arrRefDesAD[r][0];
    EXPECT_EQ(designators, QStringList{"R1"});
    ASSERT_EQ(boxes.shown.size(), 1) << boxes.prompts().join("\n").toStdString();
    EXPECT_TRUE(boxes.prompts()[0].contains("Repeat(CH,3,1), Repeat(X,1,999999)")) << boxes.prompts()[0].toStdString();
}

// The rows are put in designator order in place: a row that moves along a cycle of the order
// takes all its columns with it, and the index finds each designator where its row went.
TEST(RefDesTable, SortingMovesWholeRowsAndTheIndexFollows) {
    WorkWithAD::RefDesTable table;
    for (const QString refDes : {"R3", "C2", "R10", "C1", "R1", "R2", "VD1"}) {
        bool appended = false;
        const int row = table.findOrAppend(refDes, appended);
        ASSERT_TRUE(appended);
        // Two further columns carry the designator's name, so a row whose cells were mixed with
        // another's during the moves is noticed.
        table[row][3] = "owner of " + refDes;
        table[row][6] = refDes + ",x";
    }
    table.sortByRefDes();
    QStringList designators;
    for (int r = 0; r <= table.lastRow(); ++r) {
        const QString refDes = table[r][0];
        designators << refDes;
        EXPECT_EQ(table[r][3], "owner of " + refDes);
        EXPECT_EQ(table[r][6], refDes + ",x");
        EXPECT_EQ(table.find(refDes), r) << refDes.toStdString();
    }
    EXPECT_EQ(designators, (QStringList{"C1", "C2", "R1", "R2", "R3", "R10", "VD1"}));
}

// The result lists the names joined with commas, and the second argument receives the first of
// them. Blanks around the text and the case of "repeat" do not matter, and equal bounds give one
// channel: repeat(A,2,2) is A2. When the bounds are unusable, both outputs are empty.
TEST(ExpandRepeat, ChannelsAndPlainNames) {
    struct Case {
        QString text, result, first;
    } cases[] = {
        {"Repeat(CH,1,3)", "CH1,CH2,CH3", "CH1"},
        {" repeat(A,2,2) ", "A2", "A2"},
        {"R5.2", "R5.2", "R5.2"},  // a dotted designator is its own
        {"Repeat(A,x,3)", "", ""}, // channel arrays that cannot be expanded name nothing
        {"Repeat(A,3,1)", "", ""},
        {"Repeat(A.1,2)", "A", "A"},
        {"DA1", "DA1", "DA1"},
    };
    for (const Case& c : cases) {
        QString first;
        EXPECT_EQ(WorkWithAD::ExpandRepeat(c.text, first), c.result) << c.text.toStdString();
        EXPECT_EQ(first, c.first) << c.text.toStdString();
    }
}

// The first field containing the key, matched with letter case, settles the result. "XTEXT=1"
// contains "TEXT=" and gives an empty value, although TEXT=2 follows. In "text=aTEXT=b" the key is
// found inside the value, and everything after the first equals sign is returned. A field marked
// %UTF8% is passed over in favour of the plain one.
TEST(FieldGet, FirstPlainFieldHoldingTheKey) {
    struct Case {
        QString line, key, value;
    } cases[] = {
        {"|RECORD=34|%UTF8%TEXT=Ð¯|TEXT=R1|", "TEXT=", "R1"},   {"|RECORD=34|text=R1", "TEXT=", ""},
        {"|RECORD=41|NAME=Value|TEXT=10k", "NAME=", "Value"},   {"|RECORD=41|XTEXT=1|TEXT=2", "TEXT=", ""},
        {"|RECORD=41|text=aTEXT=b|TEXT=c", "TEXT=", "aTEXT=b"}, {"|RECORD=41", "TEXT=", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommonASCII::FieldGet(c.line, c.key), c.value) << c.line.toStdString();
}

} // namespace
