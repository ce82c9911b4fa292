// Document-state recognition: the kind a sheet holds, told by the displayed texts of its heading
// cells, compared letter for letter (two headings hold a Latin letter that names another kind).
#include "model/GroupSpecColumns.h"
#include "writer/DocColumns.h"
#include "writer/Labels.h"
#include "writer/SheetRows.h"
#include "writer/clsPelmar.h"
#include <cmath>
#include <vector>

namespace {

// One heading test: the cell must display the text, or the second cell its own text. An empty
// altCell means there is no alternative. The alternative may name the same cell with another
// wording, as F1 does in the older purchased-items list, or the same wording one column over, as
// with AJ1 and AK1.
struct Condition {
    QString cell;
    QString text;
    QString altCell{}; // a second cell and text, either of which may hold
    QString altText{};
};

// One layout of one kind of document; its conditions must hold together. Several signatures may
// carry the same code, as the many SPA_FORM and PE_FORM layouts do, so a newly met layout is added
// as another entry and not by loosening an existing one.
struct Signature {
    int code;
    QString frmtCell; // the format and note headings of a specification
    // Both cells stay empty for kinds that are not specifications, and StateOfDocument then leaves
    // the caller's column numbers alone.
    QString primCell;
    std::vector<Condition> conditions;
};

// A kind laid from one of the documents' column tables: its headings on the edit sheet or on the
// formed page, in Russian or in the label language's English, a specification's format and note
// headings its first and last.
Signature fromTable(int code, std::span<const doccolumns::Column> table, bool formed, bool russian = true) {
    // The cells start empty and are filled in below for a specification's table alone.
    Signature signature{code, {}, {}, {}};
    const std::vector<doccolumns::Heading> headings = doccolumns::Headings(table);
    // One signature holds the headings of a single language, so a sheet with mixed languages does
    // not match it. That is why the specification's table is entered twice for each code, once
    // with russian true and once with it false.
    for (const doccolumns::Heading& h : headings)
        signature.conditions.push_back(
            {formed ? h.formedCell : h.editCell, labels::InLanguage(QString::fromUtf8(h.text), russian)});
    // The role is a pointer to member, so this asks whether the table's first column is the format
    // column, which marks a specification. The conditions were pushed in heading order, hence
    // front() is the format cell and back() the note cell. The table must have at least one
    // heading, as front() has no meaning on an empty vector.
    if (headings.front().role == &WorkWithEX::ColumnNumbers::frmt) {
        signature.frmtCell = signature.conditions.front().cell;
        signature.primCell = signature.conditions.back().cell;
    }
    return signature;
}

// The line breaks and hyphens in these texts are part of the comparison, so rewrapping a heading
// here stops stored sheets from being recognised. As plain literals they are ready before the
// signature table, which is built at run time, uses them.
const char* const kPoz = "Поз.\nобозна-\nчение";
const char* const kKudaVhodit = "Куда входит (обозначение)";
// The same heading broken over two lines. The older purchased-items layouts with columns F1 and
// AE1 accept either form, while the VI signatures take this one alone.
const char* const kKudaVhoditLf = "Куда входит\n(обозначение)";
const char* const kObozDocPost = "Обозначение\nдокумента\nна поставку";
const char* const kPrime = "Приме-\nчание";
const char* const kStrokiCyrillic = "№\nстроки";
// This letter is all that separates VK from OD: their signatures use the same cells and otherwise
// the same texts. The escape keeps the Latin letter visible in the source. It ends after two
// digits because the Cyrillic letter that follows is not a hexadecimal digit.
const char* const kStrokiLatinC = "№\n\x63троки"; // the с of строки is the Latin c
const char* const kPozCyrillic = "Поз.";
// Separates CHU1 from CHU in the same way, as the remaining headings and cells of the two kinds
// are identical. Retyping either constant with the other alphabet's letter would make the later
// kind in the table unreachable.
const char* const kPozLatinO = "П\x6Fз."; // the о is the Latin o
const char* const kEquipName = "Наименование и техническая характеристика оборудования\nи материалов. "
                               "Завод-изготовитель (для импортного оборудования - \nстрана, фирма)";
const char* const kEquipType = "Тип, марка\nоборудования.\nОбозначение\nдокумента и номер\nопросного листа";
const char* const kEquipPrice = "Цена\nединицы\nоборудо-\nвания,\nтыс. рубл.";
const char* const kEquipMass = "Масса\nединицы\nоборудо-\nвания, кг";

// The tests in the order they are tried; the first that holds gives the code.
const std::vector<Signature> kSignatures = {
    fromTable(SPA_EDIT, doccolumns::Sp(), false),
    fromTable(SPA_EDIT, doccolumns::Sp(), false, false),
    fromTable(SPA_FORM, doccolumns::Sp(), true),
    fromTable(SPA_FORM, doccolumns::Sp(), true, false),
    {SPA_FORM,
     "C1",
     "R1",
     {{"C1", "Формат"},
      {"D1", "Зона"},
      {"E1", "Поз."},
      {"G1", "Обозначение"},
      {"L1", "Наименование"},
      {"P1", "Кол."},
      {"R1", kPrime}}},
    {SPA_FORM,
     "C1",
     "R1",
     {{"C1", "Size"},
      {"D1", "Zone"},
      {"E1", "Item"},
      {"G1", "Designation"},
      {"L1", "Name"},
      {"P1", "Quant"},
      {"R1", "Remark"}}},
    {SPA_FORM,
     "C1",
     "Q1",
     {{"C1", "Формат"},
      {"D1", "Зона"},
      {"E1", "Поз."},
      {"G1", "Обозначение"},
      {"K1", "Наименование"},
      {"O1", "Кол."},
      {"Q1", kPrime}}},
    {SPA_FORM,
     "C1",
     "Q1",
     {{"C1", "Size"},
      {"D1", "Zone"},
      {"E1", "Item"},
      {"G1", "Designation"},
      {"K1", "Name"},
      {"O1", "Quant"},
      {"Q1", "Remark"}}},
    {SPA_FORM,
     "C1",
     "O1",
     {{"C1", "Формат"},
      {"D1", "Зона"},
      {"E1", "Поз."},
      {"G1", "Обозначение"},
      {"K1", "Наименование"},
      {"N1", "Кол."},
      {"O1", kPrime}}},
    {SPA_FORM,
     "C1",
     "O1",
     {{"C1", "Size"},
      {"D1", "Zone"},
      {"E1", "Item"},
      {"G1", "Designation"},
      {"K1", "Name"},
      {"N1", "Quant"},
      {"O1", "Remark"}}},
    {SPA_FORM,
     "C1",
     "N1",
     {{"C1", "Формат"},
      {"D1", "Зона"},
      {"E1", "Поз."},
      {"G1", "Обозначение"},
      {"K1", "Наименование"},
      {"M1", "Кол."},
      {"N1", kPrime}}},
    {SPA_FORM,
     "C1",
     "N1",
     {{"C1", "Size"},
      {"D1", "Zone"},
      {"E1", "Item"},
      {"G1", "Designation"},
      {"K1", "Name"},
      {"M1", "Quant"},
      {"N1", "Remark"}}},
    {SPA_FORM,
     "C1",
     "L1",
     {{"C1", "Формат"},
      {"D1", "Поз."},
      {"E1", "Обозначение"},
      {"I1", "Наименование"},
      {"K1", "Кол."},
      {"L1", "Прим."}}},
    {SPA_FORM,
     "C1",
     "L1",
     {{"C1", "Size"}, {"D1", "Item"}, {"E1", "Designation"}, {"I1", "Name"}, {"K1", "Quant"}, {"L1", "Remark"}}},
    {SPB_EDIT,
     "A1",
     "P1",
     {{"A1", "Формат"},
      {"B1", "Зона"},
      {"C1", "Поз."},
      {"D1", "Обозначение"},
      {"E1", "Наименование"},
      {"F1", groupspec::kQuantityHeading},
      {"P1", "Примечание"}}},
    {SPB_FORM,
     "B3",
     "AD3",
     {{"B3", "Формат"},
      {"D3", "Зона"},
      {"F3", "Поз."},
      {"G3", "Обозначение"},
      {"J3", "Наименование"},
      {"P3", groupspec::kQuantityHeading},
      {"AD3", "Примечание"}}},
    {SPB_FORM,
     "A3",
     "AC3",
     {{"A3", "Формат"},
      {"C3", "Зона"},
      {"E3", "Поз."},
      {"F3", "Обозначение"},
      {"I3", "Наименование"},
      {"O3", groupspec::kQuantityHeading},
      {"AC3", "Примечание"}}},
    {SPB_FORM,
     "A3",
     "AA3",
     {{"A3", "Формат"},
      {"B3", "Зона"},
      {"C3", "Поз."},
      {"D3", "Обозначение"},
      {"G3", "Наименование"},
      {"M3", groupspec::kQuantityHeading},
      {"AA3", "Примечание"}}},
    {VSA_EDIT,
     {},
     {},
     {{"A1", "№ строки"},
      {"B1", "Обозначение"},
      {"C1", "Наименование"},
      {"D1", "Куда входит"},
      {"D2", "Обозначение"},
      {"E2", "Кол."},
      {"F1", "Общее\nкол."},
      {"G1", "Примечание"}}},
    {VSA_FORM,
     {},
     {},
     {{"C1", "№ строки"},
      {"D1", "Обозначение"},
      {"O1", "Наименование"},
      {"AC1", "Куда входит"},
      {"AC2", "Обозначение"},
      {"AJ1", "Общее\nкол."},
      {"AK1", "Примечание"}}},
    fromTable(VPA_EDIT, doccolumns::Vp(), false),
    fromTable(VPA_FORM, doccolumns::Vp(), true),
    // The list of purchased items with the older headings stored workbooks hold: where it is used
    // on one line, the quantity and the note a grid column further left.
    {VPA_EDIT,
     {},
     {},
     {{"A1", "№ строки"},
      {"B1", "Наименование"},
      {"C1", "Код продукции"},
      {"D1", kObozDocPost},
      {"E1", "Поставщик"},
      {"F1", kKudaVhodit, "F1", kKudaVhoditLf},
      {"G1", "Количество"},
      {"K1", kPrime}}},
    {VPA_FORM,
     {},
     {},
     {{"D1", "Наименование"},
      {"O1", "Код продукции"},
      {"R1", kObozDocPost},
      {"AA1", "Поставщик"},
      {"AE1", kKudaVhodit, "AE1", kKudaVhoditLf},
      {"AJ1", "Количество", "AK1", "Количество"},
      {"AQ1", kPrime, "AR1", kPrime}}},
    {VPA_FORM,
     {},
     {},
     {{"D1", "Наименование"},
      {"E1", "Код продукции"},
      {"F1", kObozDocPost},
      {"G1", "Поставщик"},
      {"K1", kKudaVhodit},
      {"P1", "Количество"},
      {"W1", kPrime}}},
    {VI_EDIT,
     {},
     {},
     {{"A1", "№ строки"},
      {"B1", "Наименование"},
      {"C1", kObozDocPost},
      {"D1", "Организация,\nвыдавшая\nразрешение"},
      {"E1", "№ протокола\nразрешения\nи дата"},
      {"F1", kKudaVhoditLf},
      {"G1", kPrime}}},
    {VI_FORM,
     {},
     {},
     {{"C1", "№ строки"},
      {"D1", "Наименование"},
      {"Q1", kObozDocPost},
      {"Z1", "Организация,\nвыдавшая\nразрешение"},
      {"AF1", "№ протокола\nразрешения\nи дата"},
      {"AI1", kKudaVhoditLf},
      {"AP1", kPrime}}},
    {DP_EDIT,
     {},
     {},
     {{"A1", "№ строки"},
      {"B1", "Обозначение"},
      {"C1", "Наименование"},
      {"D1", "Кол.\nлистов"},
      {"E1", "Держатель подлинника"},
      {"F1", "Примечание"}}},
    {DP_FORM,
     {},
     {},
     {{"C1", "№ строки"},
      {"D1", "Обозначение"},
      {"O1", "Наименование"},
      {"AB1", "Кол.\nлистов"},
      {"AD1", "Держатель подлинника"},
      {"AL1", "Примечание"}}},
    {OP1_EDIT,
     {},
     {},
     {{"A1", "№ строки"}, {"B1", "Обозначение"}, {"C1", "Наименование"}, {"D1", "Кол.\nэкз."}, {"E1", "Примечание"}}},
    {OP1_FORM,
     {},
     {},
     {{"C1", "№ строки"}, {"D1", "Обозначение"}, {"N1", "Наименование"}, {"T1", "Кол.\nэкз."}, {"V1", "Примечание"}}},
    {VD_OP_EDIT, {}, {}, {{"A1", "№ строки"}, {"B1", "Обозначение"}, {"C1", "Наименование"}}},
    {VD_OP_FORM, {}, {}, {{"C1", "№ строки"}, {"D1", "Обозначение"}, {"N1", "Наименование"}}},
    {PT_EP_TP_EDIT,
     {},
     {},
     {{"A1", "№ строки"},
      {"B1", "Формат"},
      {"C1", "Обозначение"},
      {"D1", "Наименование"},
      {"E1", "Кол.\nлистов"},
      {"F1", "№\nэкз."},
      {"G1", kPrime}}},
    {PT_EP_TP_FORM,
     {},
     {},
     {{"C1", "№ строки"},
      {"D1", "Формат"},
      {"E1", "Обозначение"},
      {"N1", "Наименование"},
      {"T1", "Кол.\nлистов"},
      {"V1", "№\nэкз."},
      {"X1", kPrime}}},
    fromTable(PE_EDIT_Z, doccolumns::Pe(true), false),
    fromTable(PE_EDIT, doccolumns::Pe(false), false),
    fromTable(PE_FORM, doccolumns::Pe(true), true),
    {PE_FORM, {}, {}, {{"C1", "Зона"}, {"D1", kPoz}, {"G1", "Наименование"}, {"O1", "Кол."}, {"Q1", "Примечание"}}},
    {PE_FORM, {}, {}, {{"C1", "Зона"}, {"D1", kPoz}, {"G1", "Наименование"}, {"N1", "Кол."}, {"P1", "Примечание"}}},
    {PE_FORM, {}, {}, {{"C1", "Зона"}, {"D1", kPoz}, {"G1", "Наименование"}, {"M1", "Кол."}, {"N1", "Примечание"}}},
    {PE_FORM, {}, {}, {{"C1", kPoz}, {"G1", "Наименование"}, {"M1", "Кол."}, {"N1", "Примечание"}}},
    {PE_FORM, {}, {}, {{"C1", kPoz}, {"E1", "Наименование"}, {"J1", "Кол."}, {"K1", "Примечание"}}},
    {PE_FORM, {}, {}, {{"D1", kPoz}, {"G1", "Наименование"}, {"L1", "Кол."}, {"M1", "Примечание"}}},
    fromTable(PE_FORM, doccolumns::Pe(false), true),
    {TB_EDIT,
     {},
     {},
     {{"A1", "Проводник"},
      {"B1", "Поз."},
      {"C1", "Откуда идет"},
      {"D1", "Куда поступает"},
      {"E1", "Длина, см", "E1", "Длина"},
      {"F1", "Примечание"}}},
    {TB_FORM,
     {},
     {},
     {{"C1", "Проводник"},
      {"G1", "Поз."},
      {"I1", "Откуда идет"},
      {"P1", "Куда поступает"},
      {"S1", "Длина, см", "S1", "Длина"},
      {"W1", "Примечание"}}},
    {VN_EDIT,
     {},
     {},
     {{"A1", "№ строки"},
      {"B1", "Обозначение, имя файла,\nразмер файла (байт), контрольная сумма"},
      {"C1", "Наименование"},
      {"D1", "Примечание"}}},
    {VN_FORM,
     {},
     {},
     {{"C1", "№ строки"},
      {"D1", "Обозначение, имя файла,\nразмер файла (байт), контрольная сумма"},
      {"P1", "Наименование"},
      {"W1", "Примечание"}}},
    {VF_EDIT, {}, {}, {{"A1", "№ строки"}, {"B1", "Имя файла"}, {"C1", "Программа"}, {"D1", "Примечание"}}},
    {VF_FORM, {}, {}, {{"C1", "№ строки"}, {"D1", "Имя файла"}, {"P1", "Программа"}, {"W1", "Примечание"}}},
    {VDZ_EDIT,
     {},
     {},
     {{"A1", "№ строки"},
      {"B1", "Изделие\n(обозначение)"},
      {"C1", "Допустимая замена\n(обозначение)"},
      {"D1", "Примечание"}}},
    {VDZ_FORM,
     {},
     {},
     {{"C1", "№ строки"},
      {"D1", "Изделие\n(обозначение)"},
      {"O1", "Допустимая замена\n(обозначение)"},
      {"W1", "Примечание"}}},
    {VE_EDIT,
     {},
     {},
     {{"A1", "Обозначение документа"},
      {"B1", "Наименование документа"},
      {"C1", "Кол.\nэкз.,\nшт."},
      {"D1", "№\nэкз."},
      {"E1", "Место-\nнахождение"}}},
    {VE_FORM,
     {},
     {},
     {{"C1", "Обозначение документа"},
      {"M1", "Наименование документа"},
      {"S1", "Кол.\nэкз.,\nшт."},
      {"U1", "№\nэкз."},
      {"W1", "Место-\nнахождение"}}},
    {UD_EDIT,
     {},
     {},
     {{"A1", "Обозначение"}, {"B1", "Разработал"}, {"C1", "Изготовил"}, {"D1", "Согласовал"}, {"E1", "Утвердил"}}},
    {UD_FORM,
     {},
     {},
     {{"C1", "Обозначение"}, {"L1", "Разработал"}, {"P1", "Изготовил"}, {"R1", "Согласовал"}, {"V1", "Утвердил"}}},
    {OD_EDIT,
     {},
     {},
     {{"A1", kStrokiCyrillic},
      {"B1", "Формат"},
      {"C1", "Обозначение"},
      {"D1", "Наименование"},
      {"E1", "Кол.\nлистов"},
      {"F1", "Примечание"}}},
    {OD_OFRM,
     {},
     {},
     {{"C1", kStrokiCyrillic},
      {"D1", "Формат"},
      {"E1", "Обозначение"},
      {"O1", "Наименование"},
      {"U1", "Кол.\nлистов"},
      {"W1", "Примечание"}}},
    {VK_EDIT,
     {},
     {},
     {{"A1", kStrokiLatinC},
      {"B1", "Формат"},
      {"C1", "Обозначение"},
      {"D1", "Наименование"},
      {"E1", "Кол.\nлистов"},
      {"F1", "Примечание"}}},
    {VK_FORM,
     {},
     {},
     {{"C1", kStrokiLatinC},
      {"D1", "Формат"},
      {"E1", "Обозначение"},
      {"O1", "Наименование"},
      {"U1", "Кол.\nлистов"},
      {"W1", "Примечание"}}},
    {CHU_EDIT,
     {},
     {},
     {{"A1", kPozCyrillic}, {"B1", "Обозначение"}, {"C1", "Наименование"}, {"D1", "Кол."}, {"E1", "Примечание"}}},
    {CHU_FORM,
     {},
     {},
     {{"C1", kPozCyrillic}, {"E1", "Обозначение"}, {"O1", "Наименование"}, {"U1", "Кол."}, {"W1", "Примечание"}}},
    {CHU1_EDIT,
     {},
     {},
     {{"A1", kPozLatinO}, {"B1", "Обозначение"}, {"C1", "Наименование"}, {"D1", "Кол."}, {"E1", "Примечание"}}},
    {CHU1_FORM,
     {},
     {},
     {{"C1", kPozLatinO}, {"E1", "Обозначение"}, {"O1", "Наименование"}, {"U1", "Кол."}, {"W1", "Примечание"}}},
    {VM_EDIT,
     {},
     {},
     {{"A1", "Позиция"},
      {"B1", "Наименование и техническая характеристика"},
      {"C1", "Тип, марка,\nобозначение документа,\nопросного листа"},
      {"D1", "Код оборудо-\nвания, изделия,\nматериала"},
      {"E1", "Завод-\nизготовитель"},
      {"F1", "Единица\nизмере-\nния"},
      {"G1", "Коли-\nчество"},
      {"H1", "Масса\nединицы,\nкг"},
      {"I1", "Примечания"}}},
    {VM_FORM,
     {},
     {},
     {{"C1", "Позиция"},
      {"G1", "Наименование и техническая характеристика"},
      {"V1", "Тип, марка,\nобозначение документа,\nопросного листа"},
      {"AB1", "Код оборудо-\nвания, изделия,\nматериала"},
      {"AF1", "Завод-\nизготовитель"},
      {"AI1", "Единица\nизмере-\nния"},
      {"AK1", "Коли-\nчество"},
      {"AM1", "Масса\nединицы,\nкг"},
      {"AQ1", "Примечания"}}},
    {D27_EDIT,
     {},
     {},
     {{"A1", "Позиция"},
      {"B1", kEquipName},
      {"C1", kEquipType},
      {"D1", "Единица\nизмерения"},
      {"F1", "Код\nзавода-\nизготовителя"},
      {"G1", "Код\nоборудования,\nматериала"},
      {"H1", kEquipPrice},
      {"I1", "Коли-\nчество"},
      {"J1", kEquipMass}}},
    {D27_FORM,
     {},
     {},
     {{"C1", "Позиция"},
      {"G1", kEquipName},
      {"Z1", kEquipType},
      {"AD1", "Единица\nизмерения"},
      {"AF1", "Код\nзавода-\nизготовителя"},
      {"AI1", "Код\nоборудования,\nматериала"},
      {"AL1", kEquipPrice},
      {"AO1", "Коли-\nчество"},
      {"AR1", kEquipMass}}},
    {IK_EDIT,
     {},
     {},
     {{"A1", "Инвен-\nтарный\nномер"},
      {"B1", "Дата"},
      {"C1", "Обозначение"},
      {"D1", "Кол.\nлистов"},
      {"E1", "Формат"},
      {"F1", "Наименование"},
      {"G1", "Кем\nвыпу-\nщен"},
      {"H1", "Подпись о\nприемке\nдокумента"},
      {"I1", kPrime}}},
};

// Compares what the cell displays and not its stored value, with case, blanks and line breaks all
// counting. An empty cell shows an empty text and so matches none of the headings.
bool shows(const xl::Worksheet& sheet, const QString& cell, const QString& text) {
    return sheet.Range(cell).Text() == text;
}

// Stops at the first condition whose main and alternative tests both fail. For the older VPA_FORM
// layout, "Количество" in AK1 is enough when AJ1 shows something else, but the other headings must
// still match. A signature with no conditions would hold for any sheet, so an entry needs at least
// one.
bool holds(const xl::Worksheet& sheet, const Signature& signature) {
    for (const Condition& c : signature.conditions)
        if (!shows(sheet, c.cell, c.text) && !(!c.altCell.isEmpty() && shows(sheet, c.altCell, c.altText)))
            return false;
    // Reached when no condition failed. Headings beyond those listed are not looked at, so a short
    // signature also holds on a sheet with further columns.
    return true;
}

// Gives the number of heading rows for a recognised code, with 1 for a code that has no entry in
// the row table. Edit sheets and formed pages have separate counts, so the code's own form decides
// which is returned.
int headingRowsOf(int code) {
    const sheetrows::SheetRows* rows = sheetrows::sheetRowsOf(code);
    if (!rows) return 1;
    if (sheetrows::isEditCode(code)) return rows->editHeadRows;
    // The group specification's form counts down to its heading's first row.
    return code == SPB_FORM ? rows->formedHeadRow : rows->formedHeadRows;
}

} // namespace

// Finds the first signature that holds and returns its code, or SOD_UNKNOWN. An empty oWorksheet
// is replaced by mSheet, which the caller sees afterwards. nHeadrowsCount is set in every case,
// but colFrmt and colPrim change for specifications alone and nContentRows1 for SPA_FORM alone, so
// callers must give those three a starting value.
int clsPelmar::StateOfDocument(xl::SheetRef& oWorksheet, int& nHeadrowsCount, int& colFrmt, int& colPrim,
                               int& nContentRows1) {
    // This value stands when nothing matches, and also for the IK kinds, which leave the loop
    // before the heading rows are looked up.
    nHeadrowsCount = 1;
    if (oWorksheet.isNothing()) oWorksheet = mSheet;
    int sod = SOD_UNKNOWN;
    try {
        const xl::Worksheet& sheet = sheetOf(oWorksheet);
        const int n = sheet.UsedRange().RowsCount();
        // Order matters, because a short signature can be part of a longer one. VD_OP_EDIT tests
        // three headings in A1 to C1 that OP1_EDIT, DP_EDIT and VSA_EDIT also have. Placed ahead
        // of them it would claim their sheets, so a more specific layout has to come first.
        for (const Signature& signature : kSignatures) {
            if (!holds(sheet, signature)) continue;
            if (signature.code == IK_EDIT) {
                // The edit sheet and the form of this kind share the same headings and cells, so
                // the borders of the heading row decide. No lines means the edit sheet. An empty
                // optional, which holds no single style, does not equal xlNone and so counts as
                // the form.
                const std::optional<int> line = sheet.Range(QStringLiteral("A1:I1")).Borders().LineStyle();
                sod = line == xl::xlNone ? IK_EDIT : IK_FORM;
                break;
            }
            if (!signature.frmtCell.isEmpty()) {
                // Both columns are worked out before anything is assigned. If either look-up
                // throws, the code stays SOD_UNKNOWN and the caller's columns keep their values,
                // so a specification code is not returned without its columns. For the layout with
                // "C1" and "R1" the results are 3 and 18.
                const int frmt = sheet.Range(signature.frmtCell).Column();
                const int prim = sheet.Range(signature.primCell).Column();
                sod = signature.code;
                colFrmt = frmt;
                colPrim = prim;
            } else {
                sod = signature.code;
            }
            // Depends on sod, so it has to follow the assignment in both branches.
            nHeadrowsCount = headingRowsOf(sod);
            break;
        }
        // Counts the unbroken run of rows from row 2 that have the nominal content height. If rows
        // 2 to 30 fit and row 31 does not, the answer is 29. It is 0 when row 2 already differs or
        // the used range has a single row.
        if (sod == SPA_FORM) {
            nContentRows1 = 0;
            for (int r = 2; r <= n; ++r) {
                // A row whose height is not available is compared as 0 points. The tolerance
                // allows for heights that are not exactly the nominal figure.
                if (std::abs(sheet.Rows(r).RowHeight().value_or(0) - sheetrows::kNominalContentRowPoints) >
                    sheetrows::kContentRowTolerance)
                    break;
                ++nContentRows1;
            }
        }
    } catch (const std::exception&) {
        // The recogniser answers what it found so far and never fails its caller.
    }
    // After an exception this is whatever was settled before it: SOD_UNKNOWN if no signature had
    // been accepted, or SPA_FORM with a partial row count if a row height could not be read.
    return sod;
}

// For callers that want the code alone. The sheet is taken by value, so the replacement of an
// empty reference by mSheet stays inside this call and the caller's reference remains empty.
int clsPelmar::StateOfDocument(xl::SheetRef oWorksheet) {
    int nHeadrowsCount = 0, colFrmt = 0, colPrim = 0, nContentRows1 = 0;
    return StateOfDocument(oWorksheet, nHeadrowsCount, colFrmt, colPrim, nContentRows1);
}

// Returns 1 for a formed page, 0 for an edit sheet and -1 when there is no sheet or the code is in
// neither group. When there is no sheet it returns before sod, IsSPB and bIsOD are written, so the
// caller must not read them unless they were set beforehand.
int clsPelmar::DocumIsForm(xl::SheetRef& oWorksheet, int& sod, bool& IsSPB, bool& bIsOD, xl::Application* oApp) {
    if (oWorksheet.isNothing()) {
        if (!oApp) return -1;
        // An empty reference is filled with the active sheet and stays filled for the caller. This
        // happens before StateOfDocument is called, which would otherwise put mSheet in its place.
        oWorksheet = oApp->ActiveSheet();
    }
    // The application may have no active sheet. Without this second test StateOfDocument would
    // fall back to mSheet and the answer would describe a different sheet from the one asked
    // about.
    if (oWorksheet.isNothing()) return -1;
    int nHeadrowsCount = 0, colFrmt = 0, colPrim = 0, nContentRows1 = 0;
    const int code = StateOfDocument(oWorksheet, nHeadrowsCount, colFrmt, colPrim, nContentRows1);
    sod = code;
    int result = -1;
    // Relies on the numbering of the codes: from PE_FORM to D27_FORM the forms are odd, and from
    // VSA_EDIT to D27_EDIT the edit sheets are even. A new code inside these ranges must keep that
    // parity or it will be sorted into the wrong group. The SPA and SPB codes and the two PE edit
    // codes are tested by name.
    if (code == SPA_FORM || code == SPB_FORM || (code >= PE_FORM && code <= D27_FORM && code % 2 == 1))
        result = 1;
    else if (code == SPA_EDIT || code == SPB_EDIT || code == PE_EDIT_Z || code == PE_EDIT ||
             (code >= VSA_EDIT && code <= D27_EDIT && code % 2 == 0))
        result = 0;
    // Set from the code alone, whatever the result, so both flags are also written when the kind
    // was not recognised.
    IsSPB = code == SPB_EDIT || code == SPB_FORM;
    // The VK kinds are not included, although their headings differ from these in a single letter.
    bIsOD = code == OD_EDIT || code == OD_OFRM;
    return result;
}
