// The change-registration sheet of the group specification: the portrait form drawn turned a
// quarter turn on the 39 rows below the last sheet, then one column put in front of the sheet.
#include "model/GroupSpecColumns.h"
#include "platform/excel/Workbook.h"
#include "writer/FormGeometry.h"
#include "writer/clsPelmar.h"
#include <array>

namespace {

// The band rows of the ten table columns, as merged runs.
const std::pair<int, int> kTableRows[] = {{3, 5},   {6, 8},   {9, 12},  {13, 15}, {16, 18},
                                          {19, 22}, {23, 26}, {27, 32}, {33, 35}, {36, 39}};

// The band rows under each column of the turned title block: Изм., Лист, № докум., Подп., Дата,
// the designation, Лист.
constexpr int kTitleColumnRows[] = {2, 2, 5, 3, 2, 21, 2};
static_assert(std::size(kTitleColumnRows) == std::size(formgeometry::kShortBlockColumnsMm));

// The band's rows on the turned frame: each column of the title block as wide as the standard
// puts it, its rows sharing it as they are drawn.
void fitChangeSheet(xl::Range band) {
    std::vector<formgeometry::FrameRow> rows;
    int row = 3;
    for (size_t i = 0; i < std::size(kTitleColumnRows); ++i) {
        const int count = kTitleColumnRows[i];
        const double points = band.SubRange(QStringLiteral("%1:%2").arg(row).arg(row + count - 1)).Height();
        for (int r = row; r < row + count; ++r)
            rows.push_back({.mm = formgeometry::kShortBlockColumnsMm[i] *
                                  band.SubRange(QStringLiteral("%1:%1").arg(r)).Height() / points});
        row += count;
    }
    formgeometry::fitTurnedSheet(band, rows, false, formgeometry::kGroupSpecZoom);
}

} // namespace

void clsPelmar::FormingSPBChangeSheet(SpbRun& run) {
    xl::Worksheet& sheet = run.sheet;
    const clsAttDoc* oAD = run.oAD;
    const QString& sFontName = run.args.sFontName;
    const int top = sheet.Application()->ActiveWindow().ActiveCell().Row();
    xl::Range band = sheet.Rows(QStringLiteral("%1:%2").arg(top + 1).arg(top + 39));
    const auto B = [&](const QString& address) { return band.SubRange(address); };
    const auto size = [&](float a, float c, float g, float n) { return FontSizeByFontName(sFontName, a, c, g, n, 0); };
    const auto ref = [&](clsAttDoc::Field field) { return oAD ? oAD->getRef(field) : QString(); };
    const auto bandRow = [&](int r) { return B(QStringLiteral("%1:%1").arg(r)); };
    const auto merged = [&](const QString& cells) {
        xl::Range cell = B(cells);
        cell.Merge();
        cell.setHorizontalAlignment(xl::xlCenter);
        cell.setVerticalAlignment(xl::xlCenter);
        return cell;
    };
    // 1, 2
    band.setOrientation(-90);
    band.Font().setSize(size(11, 11, 13, 13));
    band.setRowHeight(15);
    band.setVerticalAlignment(xl::xlCenter);
    band.setHorizontalAlignment(xl::xlCenter);
    bandRow(2).setRowHeight(20);
    // 3: the storage fields of the first sheet
    sheet.Range(QStringLiteral("A1:M2")).Copy(B(QStringLiteral("A1")));
    B(QStringLiteral("N1:AE2")).Merge();
    // 4: the title block of a following sheet
    bandRow(4).setRowHeight(6);
    struct TitleCell {
        const char* cells;
        const char* label;      // a fixed text, or nullptr for an attribute
        clsAttDoc::Field field; // aIzml: FormulaEmptyIfAllOrDash of this field; aOboz as it is
        std::array<float, 4> sizes;
        bool attribute;
        bool shrink;
        bool topAligned;
    };
    const std::array<float, 4> base{11, 11, 13, 13};
    const std::array<float, 4> label{10, 10, 12, 12};
    const TitleCell kTitle[] = {
        {"A3:A4", "Изм.", clsAttDoc::aIzme, {9, 8, 11, 10}, false, false, true},
        {"B3:C4", nullptr, clsAttDoc::aIzme, base, true, false, false},
        {"D3:D4", nullptr, clsAttDoc::aIzme, base, false, false, false},
        {"A5:A6", "Лист", clsAttDoc::aIzme, label, false, false, false},
        {"B5:C6", nullptr, clsAttDoc::aIzml, base, true, false, false},
        {"D5:D6", nullptr, clsAttDoc::aIzme, base, false, false, false},
        {"A7:A11", "№ докум.", clsAttDoc::aIzme, label, false, false, false},
        {"B7:C11", nullptr, clsAttDoc::aNdoc, base, true, true, false},
        {"D7:D11", nullptr, clsAttDoc::aIzme, base, false, false, false},
        {"A12:A14", "Подп.", clsAttDoc::aIzme, label, false, false, false},
        {"B12:C14", nullptr, clsAttDoc::aIzme, base, false, false, false},
        {"D12:D14", nullptr, clsAttDoc::aIzme, base, false, false, false},
        {"A15:A16", "Дата", clsAttDoc::aIzme, label, false, false, false},
        {"B15:C16", nullptr, clsAttDoc::aIzmd, {8, 7, 12, 10}, true, true, false},
        {"D15:D16", nullptr, clsAttDoc::aIzme, base, false, false, false},
        {"A17:D37", nullptr, clsAttDoc::aOboz, {18, 20, 22, 20}, true, false, false},
        {"C38:D39", "Лист", clsAttDoc::aIzme, base, false, false, false},
    };
    for (const TitleCell& t : kTitle) {
        const QString cells = QString::fromLatin1(t.cells);
        if (cells == QLatin1String("A5:A6")) bandRow(5).setRowHeight(24);
        if (cells == QLatin1String("A7:A11")) bandRow(11).setRowHeight(9);
        xl::Range cell = merged(cells);
        cell.Font().setSize(size(t.sizes[0], t.sizes[1], t.sizes[2], t.sizes[3]));
        if (t.topAligned) cell.setVerticalAlignment(xl::xlTop);
        if (t.shrink) cell.setShrinkToFit(true);
        if (t.label) {
            PutFrameValue(cell, RusOrEng(QString::fromUtf8(t.label)));
        } else if (t.attribute && oAD) {
            if (t.field == clsAttDoc::aOboz)
                PutFrameValue(cell, ref(clsAttDoc::aOboz));
            else
                PutChangeValue(oAD, cell, t.field);
        }
    }
    // 5, 6: the body and its eleven entry lines
    xl::Range body = B(QStringLiteral("E3:Z39"));
    body.setHorizontalAlignment(xl::xlLeft);
    body.setVerticalAlignment(xl::xlCenter);
    for (const char* group : {"E:M", "N:N", "O:O", "P:P", "Q:R", "S:S", "T:T", "U:U", "V:V", "W:X", "Y:Z"}) {
        const QStringList pair = QString::fromLatin1(group).split(u':');
        for (const auto& [first, last] : kTableRows) {
            xl::Range cell = B(pair[0] + QString::number(first) + u':' + pair[1] + QString::number(last));
            cell.Merge();
            if (first == 23) cell.setShrinkToFit(true);
        }
    }
    // 7: the top entry line
    const auto put = [&](const char* cell, const QString& value) {
        PutFrameValue(B(QString::fromLatin1(cell)), value);
    };
    if (oAD) put("Y3", ref(clsAttDoc::aIzme));
    B(QStringLiteral("Y6")).setFormulaR1C1(QStringLiteral("=IF(R[-3]C=\"\",\"\",\"—\")"));
    B(QStringLiteral("Y9")).setFormulaR1C1(QStringLiteral("=IF(R[-6]C=\"\",\"\",IF(R[-6]C=\"—\",\"—\",\"Все\"))"));
    B(QStringLiteral("Y13")).setFormulaR1C1(QStringLiteral("=IF(R[-10]C=\"—\",\"Все\",\"\")"));
    B(QStringLiteral("Y16")).setFormulaR1C1(QString());
    const QString k = QString::number(top + 19 - 23);
    B(QStringLiteral("Y19"))
        .setFormulaR1C1(QStringLiteral("=IF(AND(R[-10]C<>\"\", R[-10]C<>\"—\"),") + "R[-" + k + "]c[+5]" +
                        QStringLiteral(",IF(AND(R[-3]C<>\"\", R[-3]C<>\"—\"),") + "R[-" + k + "]c[+5]" +
                        QStringLiteral(",IF(AND(R[-10]C=\"\", R[-3]C=\"\"),\"\",\"—\")))"));
    if (oAD) put("Y23", ref(clsAttDoc::aNdoc));
    B(QStringLiteral("Y27")).setFormulaR1C1(QStringLiteral("=IF(R[-4]C=\"\",\"\",\"—\")"));
    if (oAD) put("Y36", ref(clsAttDoc::aIzmd));
    // 8: headings and title
    for (const auto& [cells, text, sizes] : {
             std::tuple{"AE3:AE39", "Лист регистрации изменений", std::array<float, 4>{11, 9, 13, 13}},
             {"AD6:AD18", "Номера листов (страниц)", {11, 9, 13, 13}},
             {"AA3:AD5", "Изм.", {11, 9, 13, 13}},
             {"AA6:AC8", "изме-\nненных", {11, 9, 13, 13}},
             {"AA9:AC12", "заме-\nненных", {11, 9, 13, 13}},
             {"AA13:AC15", "новых", {11, 9, 13, 13}},
             {"AA16:AC18", "аннули-\nрованных", {10, 8, 12, 12}},
             {"AA19:AD22", "Всего\nлистов\n(страниц) в\nдокументе", {10, 9, 10, 10}},
             {"AA23:AD26", "Номер\nдокумента", {11, 9, 13, 13}},
             {"AA27:AD32", "Входящий номер\nсопроводительного\nдокумента и дата", {9, 8, 11, 11}},
             {"AA33:AD35", "Подпись", {11, 9, 13, 13}},
             {"AA36:AD39", "Дата", {11, 9, 13, 13}},
         }) {
        xl::Range cell = merged(QString::fromLatin1(cells));
        PutFrameValue(cell, QString::fromUtf8(text));
        cell.Font().setSize(size(sizes[0], sizes[1], sizes[2], sizes[3]));
    }
    // 9: the sheet number, the first sheet's number plus the sheets before
    PageNumberCell(B(QStringLiteral("A38:B39")), sFontName, {}, QStringLiteral("AB23"), run.nSheets + 1);
    // 10 to 13: lines
    xl::Border all = B(QStringLiteral("A3:AE39")).Borders();
    all.setLineStyle(LineStyleContinuous());
    all.setWeight(run.nExtWeight);
    if (run.args.iSepaHead == 1 || run.args.iSepaHead == 2) {
        xl::Border under = B(QStringLiteral("Z3:Z39")).Borders(xl::xlEdgeRight);
        under.setLineStyle(xl::xlDouble);
        under.setWeight(xl::xlThick);
    }
    xl::Border change = B(QStringLiteral("B3:D19")).Borders(xl::xlInsideVertical);
    change.setWeight(run.nIntWeight);
    B(QStringLiteral("E3:Z39")).Borders(xl::xlInsideVertical).setLineStyle(xl::xlNone);
    if (run.args.bLinedLR) {
        xl::Border entries = B(QStringLiteral("M3:Z39")).Borders(xl::xlInsideVertical);
        entries.setLineStyle(LineStyleContinuous());
        entries.setWeight(run.nIntWeight);
    }
    fitChangeSheet(band);
    // 14: a column in front of the whole sheet for the format line
    sheet.Columns(1).Insert(xl::xlShiftToRight);
    const double front[] = {groupspec::kFrontColumnMm};
    formgeometry::setColumns(sheet, front, formgeometry::columnWidths(front, formgeometry::kGroupSpecZoom),
                             formgeometry::kGroupSpecZoom);
    xl::Range column = sheet.Columns(1);
    column.setOrientation(-90);
    column.setHorizontalAlignment(xl::xlGeneral);
    column.Font().setName(sFontName);
    column.Font().setSize(size(10, 10, 12, 12));
    xl::Range frontBand = sheet.Range(QStringLiteral("A%1:A%2").arg(top + 1).arg(top + 39));
    frontBand.SubRange(QStringLiteral("A1:A16")).Merge();
    xl::Range copied = frontBand.SubRange(QStringLiteral("A17:A26"));
    copied.setVerticalAlignment(xl::xlTop);
    copied.Merge();
    PutFrameValue(copied, RusOrEng(QStringLiteral("Копировал")));
    xl::Range format = frontBand.SubRange(QStringLiteral("A27:A39"));
    format.setVerticalAlignment(VerticAlignByUser());
    format.Merge();
    PutFrameValue(format, RusOrEng(QStringLiteral("Формат А4")));
    // 15
    FormingStep();
}
