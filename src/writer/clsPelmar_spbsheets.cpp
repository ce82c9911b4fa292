// The following sheets of the group specification, 17 content rows each with their side fields,
// heading and short title block; a sheet whose first row is a group marker takes the group's
// execution numbers into its heading, and the first sheet lists each group's sheets.
#include "platform/excel/Workbook.h"
#include "writer/FormGeometry.h"
#include "writer/FrameParts.h"
#include "writer/SheetRows.h"
#include "writer/clsPelmar.h"

namespace {

// The first sheet ends on its "Копировал" row; each following sheet is built on a block of its rows
// and the row above it, the sheet before's last.
constexpr int kFirstSheetRows = sheetrows::kGroupSpec.formedFirstSheetRows();
constexpr int kBlockRows = sheetrows::kGroupSpec.formedNextSheetRows() + 1;
// A following sheet's two heading rows.
constexpr double kHeadingPoints[] = {20, 23};

// Runs of three or more consecutive numbers as first...last, the others one by one.
QString numberList(const std::vector<int>& numbers) {
    QStringList items;
    for (size_t i = 0; i < numbers.size();) {
        size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        if (j - i >= 2) {
            items << QString::number(numbers[i]) + QStringLiteral("...") + QString::number(numbers[j]);
        } else {
            for (size_t k = i; k <= j; ++k)
                items << QString::number(numbers[k]);
        }
        i = j + 1;
    }
    return items.join(QStringLiteral(", "));
}

bool isTwoDigits(const QString& text) {
    return text.size() == 2 && text[0].isDigit() && text[1].isDigit();
}

} // namespace

void clsPelmar::FormingSPB_AddPageNumber(QString& sRefText, int k, int tfpn) {
    sRefText += QStringLiteral(" - см. лист ") + QString::number(tfpn - 1);
    if (k == tfpn + 1)
        sRefText += QStringLiteral(", ") + QString::number(k - 1);
    else if (k >= tfpn + 2)
        sRefText += QStringLiteral("...") + QString::number(k - 1);
}

void clsPelmar::FormingSPBSheets(SpbRun& run) {
    xl::Worksheet& sheet = run.sheet;
    xl::Window window = sheet.Application()->ActiveWindow();
    // The reference counters are one above the sheet numbers, so the text names each sheet's own.
    const auto addPageNumber = [](QString& text, int last, int start) {
        FormingSPB_AddPageNumber(text, last + 1, start + 1);
    };
    // 1
    sheet.Activate();
    int row = kFirstSheetRows;
    int& s = run.nSheets;
    s = 1;
    int groupHeading = 0; // first row of the remembered group heading
    int groupStart = 0;
    QString sRefText;
    // 2: while the 39 rows below hold text
    const auto holdsText = [&](int from) {
        return !sheet.Rows(QStringLiteral("%1:%2").arg(from).arg(from + 38)).IsBlank();
    };
    while (holdsText(row + 1)) {
        // 3
        window.setScrollRow(s == 1 ? kFirstSheetRows + 2 : kBlockRows * s + 1);
        ++s;
        PanelText(run.sbPanel, run.sPrefix + QStringLiteral("Лист %1").arg(s));
        // 4
        sheet.Rows(QStringLiteral("%1:%2").arg(row + 1).arg(row + 4)).Insert();
        const xl::Range block = sheet.Rows(QStringLiteral("%1:%2").arg(row).arg(row + kBlockRows + 3));
        const auto B = [&](const char* address) { return block.SubRange(QString::fromLatin1(address)); };
        B("2:2").setRowHeight(15);
        B("3:3").setRowHeight(20);
        B("4:4").setRowHeight(kHeadingPoints[0]);
        B("5:5").setRowHeight(kHeadingPoints[1]);
        // 5, 6
        sheet.Range(QStringLiteral("A1:M2")).Copy(B("A2"));
        if (groupHeading == 0)
            sheet.Range(QStringLiteral("A3:AE4")).Copy(B("A4"));
        else
            sheet.Range(QStringLiteral("A%1:AE%2").arg(groupHeading).arg(groupHeading + 1)).Copy(B("A4"));
        // 7: a marker row begins a group
        if (IsSPBMarker(B("F6").Text())) {
            if (!sRefText.isEmpty()) addPageNumber(sRefText, s - 1, groupStart);
            for (int c = 15; c <= 28; ++c)
                block.Cells(5, c).setValue(block.Cells(6, c).Value());
            B("F6").Clear();
            B("O6:AB6").Clear();
            groupHeading = row + 3;
            std::vector<int> numbers;
            for (int c = 15; c <= 28 && numbers.size() < 10; ++c) {
                const QString text = block.Cells(5, c).Text();
                if (isTwoDigits(text)) numbers.push_back(text.toInt());
            }
            sRefText += sRefText.isEmpty() ? QStringLiteral("Исполнения ") : u'\n' + QString(14, u' ');
            sRefText += numberList(numbers);
            groupStart = s;
        }
        // 8 to 12
        FormingSPBNextBlock(run, block, s);
        // 13
        row += kBlockRows - 1;
        sheet.Cells(row, 1).Select();
        FormingStep();
    }
    // The reference text into the first sheet
    if (!sRefText.isEmpty()) {
        addPageNumber(sRefText, s, groupStart);
        xl::Range reference = sheet.Range(QStringLiteral("A13:I26"));
        PutFrameValue(reference, sRefText);
        reference.setVerticalAlignment(xl::xlCenter);
    }
}

void clsPelmar::FormingSPBNextBlock(SpbRun& run, xl::Range oBlock, int s) {
    xl::Worksheet& sheet = run.sheet;
    const clsAttDoc* oAD = run.oAD;
    const QString& sFontName = run.args.sFontName;
    const auto B = [&](const char* address) { return oBlock.SubRange(QString::fromLatin1(address)); };
    const auto size = [&](float a, float c, float g, float n) { return FontSizeByFontName(sFontName, a, c, g, n, 0); };
    // 8: the title block of a following sheet
    B("23:27").Insert();
    xl::Range rows = B("23:27");
    rows.setRowHeight(15);
    B("24:24").setRowHeight(6);
    B("25:25").setRowHeight(9);
    rows.Font().setName(sFontName);
    rows.Font().setSize(size(10, 10, 12, 12));
    rows.setNumberFormat(QStringLiteral("General"));
    rows.setHorizontalAlignment(xl::xlCenter);
    rows.setOrientation(0);
    B("A23:I26").Merge();
    sheet.Range(QStringLiteral("J21:O21")).Copy(B("J26"));
    for (const char* cells : {"M23:N23", "J24:J25", "K24:K25", "M24:N25"})
        B(cells).Merge();
    B("L24:L25").Merge();
    B("L24:L25").setShrinkToFit(true);
    xl::Range date = B("O24:O25");
    date.Merge();
    date.Font().setSize(size(8, 7, 12, 10));
    date.setHorizontalAlignment(xl::xlCenter);
    date.setNumberFormat(QStringLiteral("dd.mm.yy"));
    date.setShrinkToFit(true);
    if (oAD) {
        PutChangeValue(oAD, B("J24"), clsAttDoc::aIzme);
        PutChangeValue(oAD, B("K24"), clsAttDoc::aIzml);
        PutChangeValue(oAD, B("L24"), clsAttDoc::aNdoc);
        PutChangeValue(oAD, B("O24"), clsAttDoc::aIzmd);
    }
    xl::Range oboz = B("P23:AD26");
    oboz.Font().setSize(size(18, 20, 22, 20));
    oboz.Merge();
    oboz.setVerticalAlignment(xl::xlCenter);
    if (oAD) PutFrameValue(oboz, oAD->getRef(clsAttDoc::aOboz));
    DesignationField(oboz);
    xl::Range caption = B("AE23:AE24");
    caption.Merge();
    PutFrameValue(caption, RusOrEng(QStringLiteral("Лист")));
    caption.setVerticalAlignment(xl::xlCenter);
    xl::Range number = B("AE25:AE26");
    number.Font().setSize(size(12, 11, 14, 11));
    number.Merge();
    number.setNumberFormat(QStringLiteral("General"));
    number.Cells(1, 1).setFormula(SumFormula(QStringLiteral("AB23"), s - 1));
    number.setVerticalAlignment(xl::xlCenter);
    // 9, 10
    if (run.args.bAddLR) run.bLR = s > run.args.iLRSheets;
    sheet.Rows(27).Copy(B("27:27"));
    // 11
    for (const char* columns : {"A:B", "C:D", "F:H", "I:N", "Q:R", "W:X", "Y:Z", "AA:AB", "AC:AE"}) {
        const QStringList pair = QString::fromLatin1(columns).split(u':');
        oBlock.SubRange(pair[0] + QStringLiteral("6:") + pair[1] + QStringLiteral("22")).Merge(true);
    }
    // 12
    for (const char* cells : {"A6:AE22", "J22:AE26", "A22:I26"})
        frames::allLines(B(cells), run.nExtWeight);
    frames::innerHorizontal(B("A6:AE22"), run.nIntWeight);
    if (run.args.iSepaHead == 1) DoubleTopBorder(B("A6:AE6"));
    frames::innerHorizontal(B("J23:O24"), run.nIntWeight);
    // The rows on the turned frame: the heading takes what the content rows and the title block
    // leave.
    std::vector<formgeometry::FrameRow> frame{{.share = kHeadingPoints[0]}, {.share = kHeadingPoints[1]}};
    frame.resize(frame.size() + size_t(sheetrows::kGroupSpec.nextContentRows));
    for (double mm : formgeometry::kShortBlockRowsMm)
        frame.push_back({.mm = mm});
    formgeometry::fitTurnedSheet(B("2:27"), frame, true, formgeometry::kGroupSpecZoom);
}
