/*
 * Builds the A4 first sheet and its following sheets on a filled sheet and checks title block,
 * side strip, headings and page formulas. Fields reach the frame either as plain values from the
 * attribute set or as references into row 5 of the registry sheet, and the tests go through both
 * and their mixtures. The fixture for following sheets builds the first sheet in its constructor,
 * because their page numbers are counted from its cell V32. Failures are seen through the recorded
 * message boxes.
 */
#include "writer/FormGeometry.h"
#include "writer/FrameTestSupport.h"

namespace {

class FrameA4 : public FrameTest {
protected:
    // The heading and rows 2 to 23 go on the first sheet, rows 24 to 52 on the second, and the
    // third begins with row 53, so 80 rows reach all three.
    FrameA4() { prepareSheet("GOST type A", 26, 80); }

    // With acco false the captions of the accounting fields are still written, but in white, so a
    // check of their text alone cannot tell the two settings apart.
    void firstSheet(const clsAttDoc* set, const QString& title = "Перечень элементов", bool acco = true) {
        writer.ColWidthsAtoZ();
        writer.PageA4First(set, title, acco, "GOST type A", {}, {});
    }

    // The lengths lie on both sides of a limit. The 15 characters of the first name take size 8
    // and spread over the signature (F31:J31), the 14 of the second take size 8 but stay in
    // F32:H32, and the 11 of the third keep size 10.
    void surnames() {
        ad.let(clsAttDoc::aDesi, "Иванов-Петровск");
        ad.let(clsAttDoc::aChec, "Иванов-Петрово");
        ad.let(clsAttDoc::aAddf, "Сидоренко-А");
    }
};

TEST_F(FrameA4, FirstSheetWithPlainValues) {
    plainValues();
    surnames();
    firstSheet(&ad);
    EXPECT_TRUE(boxes.shown.isEmpty());
    expectGolden(xl::dump(sheet->UsedRange()), "a4-first-plain.dump");

    // What the title block must show, spelled out beside the golden file.
    EXPECT_EQ(text("D23"), QString("строка 23"));
    EXPECT_EQ(text("D37"), QString("строка 24")) << "the content after row 23 moves below the frame";
    expectFrameRows(1, 35, 28, {5, 5, 5, 5, 5, 5, 5, 5}, formgeometry::kA4Zoom);
    expectNoContentRows(24, 27);
    EXPECT_EQ(text("M31"), QString("Блок питания\nПеречень элементов"));
    // Three lines wrapped in the field, in the font GOST type A prints with here.
    EXPECT_EQ(size("M31"), 16);
    EXPECT_EQ(size("M28"), 22);
    EXPECT_EQ(size("C24"), 12);
    EXPECT_EQ(sheet->Names().Item("DocName").RefersTo(), QString("=ПЭ3!$M$31:$R$35"));
    const QStringList m = merges();
    EXPECT_TRUE(m.contains("F31:J31"));
    EXPECT_EQ(size("F31"), 8);
    EXPECT_TRUE(m.contains("F32:H32") && !m.contains("F32:J32"));
    EXPECT_EQ(size("F32"), 8);
    EXPECT_TRUE(m.contains("F33:H33"));
    EXPECT_EQ(size("F33"), 10);
    EXPECT_EQ(text("C33"), QString("Т. контр."));
    EXPECT_EQ(text("B1"), QString("АБВГ.468151.001     Проект 5"));
    // Without a title page the cell is plain black with no theme colour; once TitYes is set, the
    // same cell takes the theme colour Dark1.
    EXPECT_EQ(at("C25").Font().ThemeColor(), 0);
    EXPECT_EQ(at("C25").Font().Color(), xl::kBlack);
}

TEST_F(FrameA4, FirstSheetWithoutAttributeSetIsCompleteAndEmpty) {
    firstSheet(nullptr, "Перечень элементов", false);
    EXPECT_TRUE(boxes.shown.isEmpty());
    expectGolden(xl::dump(sheet->UsedRange()), "a4-first-empty.dump");
    // The first entry spells out std::pair because the element type of the list is deduced from
    // it; the braced entries after it only convert to that type.
    for (const auto& [cell, caption] :
         {std::pair{"C30", "Изм."}, {"D30", "Лист"},         {"F30", "№ докум."},     {"I30", "Подп."},
          {"K30", "Дата"},          {"C31", "Разраб."},      {"C32", "Пров."},        {"C34", "Н. контр."},
          {"C35", "Утв."},          {"S31", "Лит."},         {"V31", "Лист"},         {"Y31", "Листов"},
          {"M36", "Копировал"},     {"S36", "Формат А4"},    {"A1", "Перв. примен."}, {"A7", "Справ. №"},
          {"A16", "Подп. и дата"},  {"A20", "Инв. № дубл."}, {"A23", "Взам. инв. №"}, {"A26", "Подп. и дата"},
          {"A31", "Инв. № подл."}})
        EXPECT_EQ(text(cell), QString::fromUtf8(caption)) << cell;
    for (const char* cell : {"C33", "M28", "M31", "F31", "B1", "B31", "S33"})
        EXPECT_TRUE(text(cell).isEmpty()) << cell;
    // An empty name field still gets a size: FontSizeByLines gives 8 for an empty text in this
    // font.
    EXPECT_EQ(size("M31"), 8);
    EXPECT_EQ(at("A31").Font().Color(), xl::kWhite) << "hidden without the accounting fields";
    EXPECT_EQ(at("C31").Font().Color(), xl::kBlack);
}

TEST_F(FrameA4, FirstSheetWithStampFormulas) {
    plainValues();
    ad.let(clsAttDoc::TitYes, "1");
    // The order of this list fixes the registry columns of row 5: the designation is column 1, the
    // name column 2, the project column 5 and the first use column 6. The expected formulas and
    // the later write to B5 rely on it, so a new field belongs at the end.
    stampFormulas({{clsAttDoc::aOboz, "АБВГ.468151.002 ПЭ3"},
                   {clsAttDoc::aNaim, "Блок \"Альфа\""},
                   {clsAttDoc::aDesi, "Петров"},
                   {clsAttDoc::aLite, "О1,А,Б"},
                   {clsAttDoc::aProj, "Проект 7"},
                   {clsAttDoc::aPerv, "АБВГ.000001.001"},
                   {clsAttDoc::ObozLU, "АБВГ.468151.002 ПЭ3-ЛУ"}});
    firstSheet(&ad, "Перечень \"элементов\"");
    EXPECT_TRUE(boxes.shown.isEmpty());
    expectGolden(xl::dump(sheet->UsedRange()), "a4-first-stamps.dump");
    EXPECT_EQ(formula("B1"), QString("=CONCATENATE(список!R5C6,\"     \",список!R5C5)"));
    EXPECT_EQ(text("B1"), QString("АБВГ.000001.001     Проект 7"));
    EXPECT_EQ(text("M31"), QString("Блок \"Альфа\"\nПеречень \"элементов\""));
    EXPECT_EQ(text("M28"), QString("АБВГ.468151.002 ПЭ3"));
    EXPECT_EQ(text("F31"), QString("Петров"));
    // The letters are split at the commas, one to a cell: S32, T32 and U32 get О1, А and Б.
    EXPECT_EQ(text("S32") + text("T32") + text("U32"), QString("О1АБ"));
    EXPECT_EQ(at("C25").Font().ThemeColor(), xl::xlThemeColorDark1) << "a title page carries the approval sheet";
    // The name cell must hold a live reference, not a copy: a changed registry cell shows at once,
    // while the quoted title beside it stays.
    spis->Range("B5").setValue(QString("Блок Бета"));
    EXPECT_EQ(text("M31"), QString("Блок Бета\nПеречень \"элементов\"")) << "the name follows the registry";
}

TEST_F(FrameA4, PlainTextsThatLookLikeFormulasAreShownAsTyped) {
    plainValues();
    // The values carry an equals sign in the middle and at the start. Taken as formulas, =2+2
    // would show 4 and =АБВГ would look for a name.
    ad.let(clsAttDoc::aNaim, "Стабилизатор U=5 В");
    ad.let(clsAttDoc::aPerv, "=АБВГ");
    ad.let(clsAttDoc::aProj, "");
    ad.let(clsAttDoc::aSpra, "=2+2");
    firstSheet(&ad);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join("|").toStdString();
    EXPECT_EQ(text("M31"), QString("Стабилизатор U=5 В\nПеречень элементов"));
    EXPECT_EQ(text("B1"), QString("=АБВГ"));
    EXPECT_EQ(text("B7"), QString("=2+2"));
    EXPECT_FALSE(at("B7").HasFormula());
    EXPECT_EQ(text("S36"), QString("Формат А4")) << "the frame is built to its end";
}

// The first use and the project are each a plain value or a reference into the registry row; a
// registry without the project column gives a reference beside a plain project.
TEST_F(FrameA4, FirstUseAndProjectFields) {
    struct Case {
        const char* perv;
        bool pervInRegistry;
        const char* proj;
        bool projInRegistry;
        const char* shown;
    };
    // Two plain values are joined with five blanks only when both are filled. A reference always
    // goes through CONCATENATE, which keeps the blanks even beside an empty project, hence the
    // trailing blanks in the last case.
    const Case cases[] = {
        {"", false, "", false, ""},
        {"", false, "Проект 5", false, "Проект 5"},
        {"АБВГ.1", false, "", false, "АБВГ.1"},
        {"АБВГ.1", false, "П", false, "АБВГ.1     П"},
        {"АБВГ.1", true, "П", true, "АБВГ.1     П"},
        {"АБВГ.1", true, "Проект \"5\"", false, "АБВГ.1     Проект \"5\""},
        {"АБВГ.1", true, "", false, "АБВГ.1     "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.perv) + " / " + c.proj);
        prepareSheet("Arial", 26, 22);
        ad.let(clsAttDoc::aPerv, c.perv);
        ad.let(clsAttDoc::aProj, c.proj);
        spis->setCellValue({5, 1}, QString::fromUtf8(c.perv));
        spis->setCellValue({5, 2}, QString::fromUtf8(c.proj));
        // The first use is handed over with its equals sign and the project without one, the form
        // FormulaConcatenate expects of its two arguments. An empty reference marks the field as a
        // plain value.
        ad.letRef(clsAttDoc::aPerv, c.pervInRegistry ? "=список!R5C1" : "");
        ad.letRef(clsAttDoc::aProj, c.projInRegistry ? "список!R5C2" : "");
        writer.PageA4First(&ad, "Перечень элементов", true, "Arial", {}, {});
        EXPECT_EQ(boxes.prompts(), QStringList());
        EXPECT_EQ(text("B1"), QString::fromUtf8(c.shown));
        EXPECT_EQ(text("S36"), QString("Формат А4")) << "the frame is built to its end";
    }
}

// The deleted sheet makes the building fail. The error must end inside PageA4First as a single box
// that begins with the method's name, and no exception may reach the caller.
TEST_F(FrameA4, AFailingFrameShowsOneBoxAndEnds) {
    writer.ColWidthsAtoZ();
    sheet->Delete();
    writer.PageA4First(&ad, "Перечень элементов", true, "GOST type A", {}, {});
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].prompt.startsWith("PageA4First:\r\r")) << boxes.shown[0].prompt.toStdString();
}

class FrameA4Next : public FrameA4 {
protected:
    FrameA4Next() {
        plainValues();
        firstSheet(&ad);
    }
};

TEST_F(FrameA4Next, SecondAndThirdSheets) {
    // Sheets are added from the top down, 35 rows apart. The second argument is what is added to
    // V32, so the third sheet passes 2, and a new first number renumbers them all.
    writer.PageA4NextWithHead(window(36), 1, &ad, "GOST type A", "V32");
    writer.PageA4NextWithHead(window(71), 2, &ad, "GOST type A", "V32");
    expectGolden(xl::dump(sheet->Range("A36:Z106")), "a4-next.dump");

    EXPECT_EQ(text("C37"), QString("Графа 3"));
    EXPECT_EQ(text("Z37"), QString("Графа 26"));
    expectFrameRows(37, 70, 67, {5, 2, 3, 5}, formgeometry::kA4Zoom);
    expectFrameRows(72, 105, 102, {5, 2, 3, 5}, formgeometry::kA4Zoom);
    EXPECT_EQ(text("D38"), QString("строка 24"));
    EXPECT_EQ(text("D66"), QString("строка 52")) << "29 content rows on the sheet";
    EXPECT_EQ(text("D73"), QString("строка 53"));
    EXPECT_EQ(at("Z69").Formula(), QString("=SUM(V32,1)"));
    EXPECT_EQ(at("Z104").Formula(), QString("=SUM(V32,2)"));
    EXPECT_EQ(text("M67"), QString("АБВГ.468151.001 ПЭ3"));
    EXPECT_EQ(text("C68"), QString("2")) << "a plain sheets field shows the change as it is";
    // Row 52 is the sixteenth row counted from the heading in row 37, as row 16 is on the first
    // sheet.
    EXPECT_EQ(text("A52"), text("A16")) << "the first sheet's upper fields at the same height";
}

TEST_F(FrameA4Next, ChangeCellsFollowTheRegistrySheetsField) {
    stampFormulas({{clsAttDoc::aIzml, "Все"}, {clsAttDoc::aIzme, "3"}, {clsAttDoc::aNdoc, "Изв. 5"}});
    // The date loses its reference and so enters the formula as a quoted literal, while the other
    // three fields stay references.
    ad.letRef(clsAttDoc::aIzmd, "");
    writer.PageA4NextWithHead(window(36), 1, &ad, "GOST type A", "V32");
    EXPECT_EQ(formula("C68"), QString("=IF(OR(список!R5C1=\"Все\",список!R5C1=\"—\"),,список!R5C2)"));
    EXPECT_EQ(formula("K68"), QString("=IF(OR(список!R5C1=\"Все\",список!R5C1=\"—\"),,\"12.03.24\")"));
    // The branch for "Все" has an empty argument, which Excel evaluates to zero, so the value is 0
    // and not an empty text.
    EXPECT_EQ(at("C68").Value(), xl::Value(0.0)) << "nothing for a change of all sheets";
    spis->Range("A5").setValue(QString("1, 2"));
    EXPECT_EQ(text("C68"), QString("3"));
    EXPECT_EQ(text("F68"), QString("Изв. 5"));
    EXPECT_EQ(text("K68"), QString("12.03.24"));
}

TEST_F(FrameA4Next, EnglishLabelsAndAnEmptySet) {
    // The language changes after the constructor has built the first sheet, so only the new
    // sheet's labels are English. The page formula needs V32 alone and is written without a set
    // too.
    writer.Language("1");
    writer.PageA4NextWithHead(window(36), 1, nullptr, "Arial", "V32");
    QStringList labels;
    for (const char* cell : {"C70", "D70", "F70", "I70", "K70", "Z67", "A66", "A62", "A59"})
        labels << text(cell);
    EXPECT_EQ(labels.join('|'), QString("Rev.|Page|№ docum.|Sign.|Date|Page|Inv. № orig.|Sign. & date|Insted inv. №"));
    for (const char* cell : {"C68", "D68", "F68", "K68", "M67", "B59", "B62", "B66"})
        EXPECT_TRUE(text(cell).isEmpty()) << cell;
    EXPECT_EQ(at("Z69").Formula(), QString("=SUM(V32,1)"));
}

} // namespace
