/*
 * Pins down the text, path and workbook helpers of clsPelmar by comparing their results with
 * literal tables. The text helpers are called as static functions, except the label translation,
 * which depends on a language set on a writer object first. The workbook helpers run on the
 * fixture's spreadsheet application and are judged by the state they leave in it. Failure messages
 * carry the input or the expected text, which tells the table rows apart.
 */
#include "platform/error/VbError.h"
#include "writer/WriterTestSupport.h"

namespace {

TEST(WriterUtilities, RusOrEngTurnsALabelOfEitherLanguageIntoTheCurrentOne) {
    struct Case {
        const char* language;
        const char* label;
        const char* expected;
    };
    // Language "0" gives Russian and "1" English; "7" also gives English here. A label with a line
    // break inside a hyphenated word is still recognised, while "Лист 2" and the lower-case
    // "формат" come back unchanged.
    const Case cases[] = {
        {"0", "Формат", "Формат"},        {"1", "Формат", "Size"},
        {"0", "Size", "Формат"},          {"0", "Approved", "Утв."},
        {"1", "Утвержден", "Approved"},   {"0", "Size A4", "Формат А4"},
        {"1", "Приме-\nчание", "Remark"}, {"1", "Лист 2", "Лист 2"},
        {"0", "формат", "формат"},        {"7", "Взам. инв. №", "Insted inv. №"},
    };
    for (const Case& c : cases) {
        clsPelmar writer;
        writer.Language(c.language);
        EXPECT_EQ(writer.RusOrEng(QString::fromUtf8(c.label)), QString::fromUtf8(c.expected)) << c.label;
    }
}

TEST(WriterUtilities, BaseObozSplitsOffTheExecutionAndTheDocumentCode) {
    struct Case {
        const char* oboz;
        const char* result;
        const char* base;
        const char* isp;
        const char* docCode;
    };
    // An execution is cut off after a hyphen or a dash when it has two or three digits, optionally
    // followed by a dot and two more: "-01.02" splits, but "-1234" and "-01.2" stay in the base.
    // The returned text is the base plus the document code, with the execution dropped. "-01"
    // alone has no base and stays whole.
    const Case cases[] = {
        {"АБВГ.123456.001-01 Э3", "АБВГ.123456.001 Э3", "АБВГ.123456.001", "01", "Э3"},
        {"АБВГ.123456.001—01 Э3", "АБВГ.123456.001 Э3", "АБВГ.123456.001", "01", "Э3"},
        {"  АБВГ.123456.001-001  ", "АБВГ.123456.001", "АБВГ.123456.001", "001", ""},
        {"АБВГ.123456.001-01.02 СБ", "АБВГ.123456.001 СБ", "АБВГ.123456.001", "01.02", "СБ"},
        {"АБВГ.123456.001.01 Э3", "АБВГ.123456.001.01 Э3", "АБВГ.123456.001.01", "", "Э3"},
        {"АБВГ.123456.001 Э3 изм. 2", "АБВГ.123456.001 Э3 изм. 2", "АБВГ.123456.001", "", "Э3 изм. 2"},
        {"АБВГ-01", "АБВГ-01", "АБВГ-01", "", ""},
        // The list's code written straight after the number keeps its spelling.
        {"АБВГ.123456.001-01ПЭ3", "АБВГ.123456.001ПЭ3", "АБВГ.123456.001", "01", "ПЭ3"},
        {"АБВГ.123456.001ПЭ3", "АБВГ.123456.001ПЭ3", "АБВГ.123456.001", "", "ПЭ3"},
        {"АБВГ.123456.001ПЭ9", "АБВГ.123456.001ПЭ9", "АБВГ.123456.001ПЭ9", "", ""},
        {"АБВГ.123456.001-1234", "АБВГ.123456.001-1234", "АБВГ.123456.001-1234", "", ""},
        {"-01", "-01", "-01", "", ""},
        {"АБВГ.123456.001-01.2", "АБВГ.123456.001-01.2", "АБВГ.123456.001-01.2", "", ""},
        {"   ", "", "", "", ""},
    };
    for (const Case& c : cases) {
        // Filled beforehand so that an output the call leaves unwritten shows up as "x", even
        // where an empty string is expected.
        QString sBase = "x", sIsp = "x", sDocCode = "x";
        // This call fills the three outputs, so it has to come before the checks on them.
        EXPECT_EQ(clsPelmar::BaseOboz(QString::fromUtf8(c.oboz), sBase, sIsp, sDocCode), QString::fromUtf8(c.result))
            << c.oboz;
        EXPECT_EQ(sBase, QString::fromUtf8(c.base)) << c.oboz;
        EXPECT_EQ(sIsp, QString::fromUtf8(c.isp)) << c.oboz;
        EXPECT_EQ(sDocCode, QString::fromUtf8(c.docCode)) << c.oboz;
    }
}

TEST(WriterUtilities, SmallTextHelpers) {
    EXPECT_EQ(clsPelmar::TypeDocAddNumber("Опись", "ОП"), QString("Опись № 1"));
    // The number is the first one after the code's letters, 3 out of "3.1"; a code without one, as
    // above, gets 1.
    EXPECT_EQ(clsPelmar::TypeDocAddNumber("Ведомость", "ВД.3.1"), QString("Ведомость № 3"));
    // Spaces go in pairs, not down to one: runs of 2 and 4 vanish, and a run of 3 leaves 1.
    EXPECT_EQ(clsPelmar::RemoveDoubleSpaces("а  б   в    г"), QString("аб вг"));
    // Only the first character of the text is repeated.
    EXPECT_EQ(clsPelmar::RepeatChar(2, "\r\n"), QString("\r\r"));
    EXPECT_EQ(clsPelmar::RepeatChar(3, ""), QString());

    // Both slash directions separate folders, and only the part after the last dot is the
    // extension, so "плата.v2" keeps its inner dot.
    const std::tuple<const char*, const char*, const char*> names[] = {
        {"C:\\Проект\\Тексты\\АБВГ.123456.001ВН.xlsx", "АБВГ.123456.001ВН.xlsx", "АБВГ.123456.001ВН"},
        {"/home/u/Проект/плата.v2.PcbDoc", "плата.v2.PcbDoc", "плата.v2"},
        {"модель.step", "модель.step", "модель"},
        {"", "", ""},
    };
    for (const auto& [path, with, without] : names) {
        EXPECT_EQ(clsPelmar::FileNameWithExtention(QString::fromUtf8(path)), QString::fromUtf8(with)) << path;
        EXPECT_EQ(clsPelmar::FileNameWithoutExtention(QString::fromUtf8(path)), QString::fromUtf8(without)) << path;
    }
    try {
        // The only dot is in the folder, ahead of the name, so there is no extension to cut and
        // the call must throw; returning normally reaches ADD_FAILURE.
        clsPelmar::FileNameWithoutExtention("/home/u.d/README");
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::errInvalidCall);
    }
}

TEST(WriterUtilities, VarToTextGivesTheTextOfACellValue) {
    // Fractions take a decimal comma, and empty and error cells both become empty text. Date
    // serial 45363 is 12 March 2024, written day first.
    const std::tuple<xl::Value, bool, const char*> cases[] = {
        {12.0, true, "12"},
        {1.5, false, "1,5"},
        {xl::Value{}, true, ""},
        {xl::ErrorValue::NA, true, ""},
        {QString(" Э3 "), true, "Э3"},
        {QString(" Э3 "), false, " Э3 "},
        {true, false, "True"},
        {xl::DateValue{45363}, false, "12.03.2024"},
    };
    for (const auto& [value, trim, expected] : cases)
        EXPECT_EQ(clsPelmar::VarToText(value, trim), QString::fromUtf8(expected)) << expected;
}

class WriterWorkbookUtilities : public WriterTest {};

TEST_F(WriterWorkbookUtilities, NewWorkbookAddInAndDoubleBorder) {
    EXPECT_EQ(clsPelmar::ExcelWorkbookAdd(nullptr), nullptr);
    xl::Workbook* added = clsPelmar::ExcelWorkbookAdd(&app);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(app.ActiveWorkbook(), added);
    // One workbook was open already, and the null call above added none.
    EXPECT_EQ(app.Workbooks().Count(), 2);

    // Two entries match, so the checks can tell installing the first match from installing both.
    app.AddIns = {{"Analysis.xlam", false}, {"PELMAR.XLAM", false}, {"Pelmar.xlam", false}};
    clsPelmar::AddInPelmarReInstall(&app);
    EXPECT_FALSE(app.AddIns[0].Installed);
    EXPECT_TRUE(app.AddIns[1].Installed) << "the first whose name holds the add-in's, letter case ignored";
    EXPECT_FALSE(app.AddIns[2].Installed);

    clsPelmar::DoubleTopBorder(at("B3:D3"));
    EXPECT_EQ(at("B3:D3").Borders(xl::xlEdgeTop).LineStyle(), xl::xlDouble);
    EXPECT_EQ(at("B3:D3").Borders(xl::xlEdgeTop).Weight(), xl::xlThick);
    EXPECT_EQ(at("B2:D2").Borders(xl::xlEdgeBottom).LineStyle(), xl::xlDouble) << "the edge is shared";

    // Nothing to compare: the test passes this point if the call accepts a null application
    // without throwing or crashing.
    clsPelmar::PanelText(nullptr, "готово");
}

} // namespace
