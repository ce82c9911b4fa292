#include "writer/DocColumns.h"
#include "writer/WriterTestSupport.h"

namespace {

using Headings = std::vector<std::pair<const char*, const char*>>;

class StateOfDocument : public WriterTest {
protected:
    xl::Worksheet& sheetWith(const Headings& headings) {
        xl::Worksheet& s = book->Worksheets().Add();
        for (const auto& [cell, text] : headings)
            s.Range(cell).setValue(QString::fromUtf8(text));
        return s;
    }
};

const Headings kGeneralData = {{"A1", "№\nстроки"},    {"B1", "Формат"},       {"C1", "Обозначение"},
                               {"D1", "Наименование"}, {"E1", "Кол.\nлистов"}, {"F1", "Примечание"}};
const Headings kDrawing = {
    {"A1", "Поз."}, {"B1", "Обозначение"}, {"C1", "Наименование"}, {"D1", "Кол."}, {"E1", "Примечание"}};
const Headings kCopies = {
    {"A1", "№ строки"}, {"B1", "Обозначение"}, {"C1", "Наименование"}, {"D1", "Кол.\nэкз."}, {"E1", "Примечание"}};
const Headings kPurchasedForm = {{"D1", "Наименование"},
                                 {"O1", "Код продукции"},
                                 {"R1", "Обозначение\nдокумента\nна поставку"},
                                 {"AA1", "Поставщик"},
                                 {"AE1", "Куда входит (обозначение)"},
                                 {"AK1", "Количество"},
                                 {"AQ1", "Приме-\nчание"}};
const Headings kWiring = {{"A1", "Проводник"},      {"B1", "Поз."},  {"C1", "Откуда идет"},
                          {"D1", "Куда поступает"}, {"E1", "Длина"}, {"F1", "Примечание"}};
const Headings kGroupForm = {{"A3", "Формат"},      {"B3", "Зона"},         {"C3", "Поз."},
                             {"D3", "Обозначение"}, {"G3", "Наименование"}, {"M3", "Кол. на исполн."},
                             {"AA3", "Примечание"}};

Headings with(Headings headings, const char* cell, const char* text) {
    for (auto& h : headings)
        if (QString(h.first) == cell) h.second = text;
    return headings;
}

TEST_F(StateOfDocument, HeadingsAreComparedLetterForLetter) {
    struct Case {
        const char* what;
        Headings headings;
        int code;
        int headRows;
    };
    const Case cases[] = {
        {"general data, Cyrillic с", kGeneralData, OD_EDIT, 1},
        {"main set, Latin c", with(kGeneralData, "A1", "№\n\x63троки"), VK_EDIT, 1},
        {"installation drawing, Cyrillic о", kDrawing, CHU_EDIT, 1},
        {"cable laying, Latin o", with(kDrawing, "A1", "П\x6Fз."), CHU1_EDIT, 1},
        {"copies column", kCopies, OP1_EDIT, 1},
        {"another D1 leaves the documents list", with(kCopies, "D1", "Кол."), VD_OP_EDIT, 1},
        {"purchased items formed, quantity in AK1, note in AQ1", kPurchasedForm, VPA_FORM, 2},
        {"wiring table, Длина", kWiring, TB_EDIT, 1},
        {"wiring table, Длина, см", with(kWiring, "E1", "Длина, см"), TB_EDIT, 1},
        {"group specification formed", kGroupForm, SPB_FORM, 3},
        {"a heading with CR LF", with(kGeneralData, "A1", "№\r\nстроки"), SOD_UNKNOWN, 1},
        {"a heading with a trailing blank", with(kDrawing, "E1", "Примечание "), SOD_UNKNOWN, 1},
        {"nothing", {}, SOD_UNKNOWN, 1},
    };
    for (const Case& c : cases) {
        xl::SheetRef ref(&sheetWith(c.headings));
        int headRows = 9, frmt = -1, prim = -1, content = -1;
        EXPECT_EQ(writer.StateOfDocument(ref, headRows, frmt, prim, content), c.code) << c.what;
        EXPECT_EQ(headRows, c.headRows) << c.what;
        if (c.code != SPB_FORM) {
            EXPECT_EQ(frmt + prim, -2) << c.what << ": only specifications give columns";
        }
        EXPECT_EQ(content, -1) << c.what;
    }
    xl::SheetRef group(&sheetWith(kGroupForm));
    int headRows = 0, frmt = 0, prim = 0, content = 0;
    writer.StateOfDocument(group, headRows, frmt, prim, content);
    EXPECT_EQ(frmt, 1);
    EXPECT_EQ(prim, 27);
}

// A kind laid from a column table is told by that table's headings alone, its edit sheet and its
// formed page; a run's common heading among them.
TEST_F(StateOfDocument, KindsLaidFromAColumnTableAreToldByItsHeadings) {
    const auto asVector = [](std::span<const doccolumns::Column> t) { return std::vector(t.begin(), t.end()); };
    struct Case {
        const char* what;
        std::vector<doccolumns::Column> table;
        int edit, formed;
    };
    const Case cases[] = {
        {"list of elements with zones", doccolumns::Pe(true), PE_EDIT_Z, PE_FORM},
        {"list of elements", doccolumns::Pe(false), PE_EDIT, PE_FORM},
        {"specification", asVector(doccolumns::Sp()), SPA_EDIT, SPA_FORM},
        {"list of purchased items", asVector(doccolumns::Vp()), VPA_EDIT, VPA_FORM},
    };
    for (const Case& c : cases) {
        for (const bool formed : {false, true}) {
            xl::Worksheet& s = book->Worksheets().Add();
            for (const doccolumns::Heading& h : doccolumns::Headings(c.table))
                s.Range(formed ? h.formedCell : h.editCell).setValue(QString::fromUtf8(h.text));
            EXPECT_EQ(writer.StateOfDocument(&s), formed ? c.formed : c.edit) << c.what << (formed ? ", formed" : "");
        }
    }
}

TEST_F(StateOfDocument, AFormedSpecificationCountsItsRunOfContentRows) {
    const Headings spec = {{"C1", "Формат"},       {"D1", "Зона"}, {"E1", "Поз."},          {"G1", "Обозначение"},
                           {"P1", "Наименование"}, {"V1", "Кол."}, {"X1", "Приме-\nчание"}, {"C40", "конец"}};
    struct Case {
        double row2, row5;
        int expected;
    };
    const Case cases[] = {{26, 24.5, 3}, {26.5, 25.5, 39}, {26, 25.25, 3}, {25, 26, 0}};
    for (const Case& c : cases) {
        xl::Worksheet& s = sheetWith(spec);
        s.Rows().setRowHeight(26);
        s.Range("2:2").setRowHeight(c.row2);
        s.Range("5:5").setRowHeight(c.row5);
        xl::SheetRef ref(&s);
        int headRows = 0, frmt = 0, prim = 0, content = -1;
        EXPECT_EQ(writer.StateOfDocument(ref, headRows, frmt, prim, content), SPA_FORM);
        EXPECT_EQ(content, c.expected) << c.row2 << " " << c.row5;
        EXPECT_EQ(frmt, 3);
        EXPECT_EQ(prim, 24);
    }
}

TEST_F(StateOfDocument, TheInventoryRegisterIsToldByTheBordersOfItsHeadingRow) {
    const Headings register_ = {{"A1", "Инвен-\nтарный\nномер"},
                                {"B1", "Дата"},
                                {"C1", "Обозначение"},
                                {"D1", "Кол.\nлистов"},
                                {"E1", "Формат"},
                                {"F1", "Наименование"},
                                {"G1", "Кем\nвыпу-\nщен"},
                                {"H1", "Подпись о\nприемке\nдокумента"},
                                {"I1", "Приме-\nчание"}};
    const std::pair<const char*, int> cases[] = {{nullptr, IK_EDIT}, {"A1:I1", IK_FORM}, {"C1", IK_FORM}};
    for (const auto& [bordered, code] : cases) {
        xl::Worksheet& s = sheetWith(register_);
        if (bordered) s.Range(bordered).Borders().setLineStyle(xl::xlContinuous);
        EXPECT_EQ(writer.StateOfDocument(&s), code) << (bordered ? bordered : "none");
        xl::SheetRef ref(&s);
        int sod = 0;
        bool isSPB = true, isOD = true;
        EXPECT_EQ(writer.DocumIsForm(ref, sod, isSPB, isOD, nullptr), -1);
        EXPECT_EQ(sod, code);
        EXPECT_FALSE(isSPB || isOD);
    }
}

TEST_F(StateOfDocument, WithoutASheetTheCurrentOneIsTakenOrNothingIsFound) {
    int headRows = 7, frmt = 5, prim = 5, content = 5;
    xl::SheetRef none;
    EXPECT_EQ(writer.StateOfDocument(none, headRows, frmt, prim, content), SOD_UNKNOWN);
    EXPECT_EQ(headRows, 1);
    EXPECT_EQ(frmt + prim + content, 15);

    writer.DocumentBlank(sheet, PE_EDIT_Z, "Arial", false, 10);
    xl::SheetRef current;
    EXPECT_EQ(writer.StateOfDocument(current, headRows, frmt, prim, content), PE_EDIT_Z);
    EXPECT_EQ(current.get(), sheet) << "the current sheet is handed back";

    xl::Workbook& other = app.Workbooks().Add();
    xl::SheetRef closed(other.ActiveSheet());
    other.Close();
    EXPECT_EQ(writer.StateOfDocument(closed, headRows, frmt, prim, content), SOD_UNKNOWN);
}

TEST_F(StateOfDocument, DocumIsFormTellsFormsFromEditLayouts) {
    struct Case {
        Headings headings;
        int result;
        bool isSPB, isOD;
    };
    const Case cases[] = {
        {{{"A1", "Формат"},
          {"B1", "Зона"},
          {"C1", "Поз."},
          {"D1", "Обозначение"},
          {"E1", "Наименование"},
          {"F1", "Кол."},
          {"G1", "Приме-\nчание"}},
         0,
         false,
         false},
        {kGroupForm, 1, true, false},
        {kGeneralData, 0, false, true},
        {{{"C1", "№\nстроки"},
          {"D1", "Формат"},
          {"E1", "Обозначение"},
          {"O1", "Наименование"},
          {"U1", "Кол.\nлистов"},
          {"W1", "Примечание"}},
         1,
         false,
         true},
        {kPurchasedForm, 1, false, false},
        {{}, -1, false, false},
    };
    for (const Case& c : cases) {
        xl::SheetRef ref(&sheetWith(c.headings));
        int sod = -5;
        bool isSPB = !c.isSPB, isOD = !c.isOD;
        EXPECT_EQ(writer.DocumIsForm(ref, sod, isSPB, isOD, nullptr), c.result);
        EXPECT_NE(sod, -5);
        EXPECT_EQ(isSPB, c.isSPB);
        EXPECT_EQ(isOD, c.isOD);
    }

    xl::SheetRef none;
    int sod = -5;
    bool isSPB = true, isOD = true;
    EXPECT_EQ(writer.DocumIsForm(none, sod, isSPB, isOD, nullptr), -1);
    EXPECT_EQ(sod, -5) << "nothing is set without a sheet and an application";
    EXPECT_TRUE(isSPB && isOD);

    xl::Worksheet& active = sheetWith(kGeneralData);
    active.Activate();
    EXPECT_EQ(writer.DocumIsForm(none, sod, isSPB, isOD, &app), 0);
    EXPECT_EQ(none.get(), &active);
    EXPECT_EQ(sod, OD_EDIT);
}

} // namespace
