// The first sheet of the group specification, rows 1 to 27: side-field values, the heading with
// the designation above the executions, the литера and project rows below the eight content rows,
// the customer block, the title block and the "Копировал" line, with their merges and borders.
#include "core/clsFunc.h"
#include "platform/excel/Workbook.h"
#include "platform/vb/vb.h"
#include "model/BaseExecution.h"
#include "writer/FormGeometry.h"
#include "writer/FrameParts.h"
#include "writer/clsPelmar.h"
#include <array>

namespace {

void grid(xl::Range oRange, int nWeight) {
    xl::Border all = oRange.Borders();
    all.setLineStyle(clsPelmar::LineStyleContinuous());
    all.setWeight(nWeight);
}

void edge(xl::Range oRange, int index, int nWeight) {
    xl::Border line = oRange.Borders(index);
    line.setLineStyle(clsPelmar::LineStyleContinuous());
    line.setWeight(nWeight);
}

// The customer block's rows over the title block, which take what the frame leaves.
constexpr double kCustomerRowsPoints[] = {40, 23};

// The first sheet's rows on the turned frame: the heading, content, литера and project rows as they
// are, the customer block sharing the rest, the title block's eight rows of 5 mm, the "Копировал"
// line.
void fitFirstSheet(xl::Worksheet& sheet) {
    // Rows 3 to 16 as they are.
    std::vector<formgeometry::FrameRow> rows(14);
    for (double points : kCustomerRowsPoints)
        rows.push_back({.share = points});
    rows.insert(rows.end(), 8, {.mm = formgeometry::kTitleRowMm});
    formgeometry::fitTurnedSheet(sheet.Rows(QStringLiteral("1:27")), rows, true, formgeometry::kGroupSpecZoom);
}

// Deletes rows with the alerts off, as they were found afterwards.
void deleteQuietly(xl::Worksheet& sheet, const char* rows) {
    xl::Application* app = sheet.Application();
    const bool alerts = app->DisplayAlerts;
    if (alerts) app->DisplayAlerts = false;
    sheet.Rows(QString::fromLatin1(rows)).Delete();
    if (alerts) app->DisplayAlerts = true;
}

} // namespace

void clsPelmar::FormingSPBFirst(SpbRun& run) {
    xl::Worksheet& sheet = run.sheet;
    const clsAttDoc* oAD = run.oAD;
    const QString& sFontName = run.args.sFontName;
    const auto R = [&](const char* address) { return sheet.Range(QString::fromLatin1(address)); };
    const auto size = [&](float a, float c, float g, float n) { return FontSizeByFontName(sFontName, a, c, g, n, 0); };
    const auto ref = [&](clsAttDoc::Field field) { return oAD->getRef(field); };
    const auto logo = [&](const QString& path, const xl::Range& box) {
        if (!LogoAdd(sheet, path, box.Left(), box.Top(), box.Width(), box.Height())) LogoMissing();
    };

    // 1: side-field values
    struct Side {
        const char* cells;
        bool merged;
        clsAttDoc::Field field;
        int align;
    };
    const Side kSide[] = {
        {"A2:F2", false, clsAttDoc::aInpo, xl::xlLeft},
        {"G2", false, clsAttDoc::aInpd, xl::xlRight},
        {"H2", false, clsAttDoc::aInvz, 0},
        {"I2:J2", true, clsAttDoc::aIndu, xl::xlLeft},
        {"K2:M2", true, clsAttDoc::aIndd, xl::xlRight},
        {"P2:V2", true, clsAttDoc::aSpra, 0},
        {"W2:AE2", true, clsAttDoc::aPerv, 0},
    };
    for (const Side& side : kSide) {
        xl::Range cell = R(side.cells);
        if (side.merged) cell.Merge();
        if (side.merged || side.field == clsAttDoc::aInpd) {
            cell.setWrapText(false);
            cell.setShrinkToFit(true);
        }
        if (oAD) {
            if (side.field == clsAttDoc::aPerv)
                PutFirstUse(cell, *oAD, true, JoinedFirstUse::Trimmed);
            else
                PutFrameValue(cell, ref(side.field));
        }
        if (side.align) cell.setHorizontalAlignment(side.align);
    }

    // 2: the литера and project rows go below the eight content rows
    const auto height = [&](int row) { return sheet.rowHeightPoints(row); };
    if ((height(5) == 15 && height(6) == 15 && height(7) == 15) || height(8) == 57) {
        R("17:20").Insert();
        R("5:8").Cut(R("17:20"));
        deleteQuietly(sheet, "5:8");
    } else {
        R("15:18").Insert();
        R("5:6").Cut(R("17:18"));
        deleteQuietly(sheet, "5:6");
    }

    // 3: their captions
    xl::Range lit = R("N13:N15");
    lit.setOrientation(90);
    R("13:15").setRowHeight(15);
    lit.Merge();
    PutFrameValue(lit, RusOrEng(QStringLiteral("Лит.")));
    lit.setVerticalAlignment(xl::xlCenter);
    lit.setHorizontalAlignment(xl::xlCenter);
    R("13:15").Font().setUnderline(xl::xlUnderlineStyleNone);
    lit.Font().setName(sFontName);
    lit.Font().setSize(size(13, 14, 16, 14));
    xl::Range project = R("N16");
    WriteText(project, run.args.sProjIndexName);
    project.setVerticalAlignment(xl::xlCenter);
    project.setHorizontalAlignment(xl::xlCenter);
    R("16:16").Font().setUnderline(xl::xlUnderlineStyleNone);
    project.Font().setName(sFontName);
    project.Font().setSize(size(13, 14, 16, 14));

    // 4: rows of the customer block, the title block and the bottom line
    R("17:27").Insert();
    xl::Range rows = R("17:27");
    rows.setNumberFormat(QStringLiteral("General"));
    xl::Font font = rows.Font();
    font.setUnderline(xl::xlUnderlineStyleNone);
    font.setBold(false);
    font.setColor(xl::kBlack);
    font.setName(sFontName);
    rows.setOrientation(0);
    rows.setShrinkToFit(false);
    rows.Interior().setColorIndex(xl::xlNone);
    R("17:17").setRowHeight(kCustomerRowsPoints[0]);
    R("18:18").setRowHeight(kCustomerRowsPoints[1]);
    xl::Range inscription = R("19:27");
    inscription.Font().setSize(size(10, 10, 12, 12));
    inscription.setHorizontalAlignment(xl::xlCenter);
    inscription.setVerticalAlignment(xl::xlTop);
    inscription.setRowHeight(15);
    fitFirstSheet(sheet);

    // 5: the customer block
    R("P17:Q17").Merge();
    logo(run.args.sLogo27Path, R("P17:Q17"));
    for (const auto& [cells, field] : {std::pair{"R17:W17", clsAttDoc::aAlit}, {"X17:AE17", clsAttDoc::aAdoc}}) {
        xl::Range cell = R(cells);
        cell.Merge();
        if (oAD) PutFrameValue(cell, ref(field));
        cell.Font().setSize(size(11, 11, 13, 13));
        cell.setHorizontalAlignment(xl::xlCenter);
    }
    xl::Range index = R("P18:AE18");
    index.Merge();
    if (oAD) PutFrameValue(index, ref(clsAttDoc::aIcus));
    index.Font().setSize(mIcusFontSize.isEmpty() ? size(18, 20, 22, 20) : vb::CDbl(mIcusFontSize));
    if (mIcusAlign >= 1 && mIcusAlign <= 3)
        index.setHorizontalAlignment(std::array{xl::xlLeft, xl::xlRight, xl::xlCenter}[mIcusAlign - 1]);
    index.setVerticalAlignment(VerticAlignByUser());

    // 6
    FormingSPBFirstLeft(run);

    // 7: the designation above the executions
    xl::Range designation = R("T3:AB3");
    designation.Merge();
    const QString obozRef = oAD ? ref(clsAttDoc::aOboz) : QString();
    if (!obozRef.isEmpty()) {
        if (IsStampFormula(obozRef)) {
            designation.Cells(1, 1).setFormulaR1C1(obozRef + QStringLiteral(" & \"-\""));
        } else if (mFunc) {
            const QString base = mFunc->BaseOboz(oAD->get(clsAttDoc::aOboz));
            if (!base.isEmpty()) WriteText(designation.Cells(1, 1), base + u'-');
        }
    }
    // The executions' numbers under it, the base one by its mark.
    xl::Range numbers = R("O4:AB4");
    for (int c = 1; c <= numbers.ColumnsCount(); ++c)
        if (const QString number = numbers.Cells(1, c).Text(); execution::isBase(number))
            WriteText(numbers.Cells(1, c), execution::columnHead(number));

    // 8: the title block, right part
    xl::Range oboz = R("P19:AE21");
    oboz.Merge();
    if (oAD) PutFrameValue(oboz, ref(clsAttDoc::aOboz));
    oboz.Font().setSize(size(18, 20, 22, 20));
    oboz.setVerticalAlignment(xl::xlCenter);
    DesignationField(oboz);
    xl::Range name = R("P22:X26");
    name.Merge();
    if (oAD) {
        PutFrameValue(name, ref(clsAttDoc::aNaim));
        name.Font().setSize(FontSizeByLines(R("P22").Text(), sFontName));
    }
    name.setWrapText(true);
    name.setVerticalAlignment(xl::xlCenter);
    DocNameSet(sheet, QStringLiteral("$P$22:$X$26"));
    for (const auto& [cells, caption] :
         {std::pair{"Y22:AA22", "Лит."}, {"AB22:AC22", "Лист"}, {"AD22:AE22", "Листов"}}) {
        R(cells).Merge();
        PutFrameValue(R(cells), RusOrEng(QString::fromUtf8(caption)));
    }
    if (oAD) LitesInsert(ref(clsAttDoc::aLite), R("Y23"), R("Z23"), R("AA23"));
    R("AB23:AC23").Merge();
    R("AD23:AE23").Merge();
    xl::Range firm = R("Y24:AE26");
    firm.Merge();
    if (oAD) PutFrameValue(firm, ref(clsAttDoc::aFirm));
    firm.Font().setSize(size(12, 11, 14, 11));
    firm.setWrapText(true);
    firm.setVerticalAlignment(xl::xlCenter);
    logo(run.args.sLogo9Path, firm);

    // 9: the bottom line; only a registry reference to the project is a formula
    xl::Range projectCell = R("A27:O27");
    projectCell.Merge();
    if (oAD) {
        projectCell.setOrientation(0);
        projectCell.setNumberFormat(QStringLiteral("General"));
        const QString proj = ref(clsAttDoc::aProj);
        PutFrameValue(projectCell, IsStampFormula(u'=' + proj) ? u'=' + proj : proj);
        projectCell.setHorizontalAlignment(xl::xlLeft);
    }
    for (const auto& [cells, caption, align] :
         {std::tuple{"P27:X27", "Копировал", xl::xlLeft}, {"Y27:AE27", "Формат А4", xl::xlRight}}) {
        xl::Range cell = R(cells);
        cell.Merge();
        PutFrameValue(cell, RusOrEng(QString::fromUtf8(caption)));
        cell.setHorizontalAlignment(align);
    }

    // 10: heading merges
    for (const char* cells :
         {"A3:B4", "C3:D4", "F3:H4", "I3:N4", "O3:S3", "T3:AB3", "Q4:R4", "W4:X4", "Y4:Z4", "AA4:AB4", "AC3:AE4"})
        R(cells).Merge();

    // 11: the areas around the title block
    xl::Range reference = R("A13:I26");
    reference.Merge();
    reference.setHorizontalAlignment(xl::xlLeft);
    reference.setOrientation(0);
    reference.Font().setSize(size(14, 14, 16, 16));
    R("J13:M16").Merge();
    xl::Range approval = R("J17:O18");
    approval.Merge();
    approval.setHorizontalAlignment(xl::xlLeft);
    approval.setVerticalAlignment(xl::xlCenter);
    approval.setWrapText(true);
    approval.setIndentLevel(2);
    if (oAD) {
        PutFrameValue(approval, ref(clsAttDoc::ObozLU));
        approval.Font().setSize(size(12, 12, 14, 12));
        if (!oAD->get(clsAttDoc::TitYes).isEmpty())
            approval.Font().setThemeColor(xl::xlThemeColorDark1);
        else
            approval.Font().setColorIndex(xl::xlAutomatic);
    }

    // 12: row merges of the table body
    for (const char* columns : {"A:B", "C:D", "F:H", "I:N", "Q:R", "W:X", "Y:Z", "AA:AB", "AC:AE"}) {
        const QStringList pair = QString::fromLatin1(columns).split(u':');
        sheet.Range(pair[0] + QStringLiteral("5:") + pair[1] + QStringLiteral("12")).Merge(true);
        if (pair[0] == QLatin1String("A") || pair[0] == QLatin1String("C") || pair[0] == QLatin1String("F") ||
            pair[0] == QLatin1String("I"))
            continue;
        sheet.Range(pair[0] + QStringLiteral("13:") + pair[1] + QStringLiteral("16")).Merge(true);
    }

    // 13, then the first sheet's inner lines
    FormingSPBFirstLines(run);
}

void clsPelmar::FormingSPBFirstLeft(SpbRun& run) {
    xl::Worksheet& sheet = run.sheet;
    const clsAttDoc* oAD = run.oAD;
    const QString& sFontName = run.args.sFontName;
    const auto R = [&](const QString& address) { return sheet.Range(address); };
    const auto size = [&](float a, float c, float g, float n) { return FontSizeByFontName(sFontName, a, c, g, n, 0); };
    const auto ref = [&](clsAttDoc::Field field) { return oAD->getRef(field); };
    // A date as day, month and two-digit year; any other text as it is.
    const auto date = [&](clsAttDoc::Field field) { return vb::Format(ref(field), QStringLiteral("dd.mm.yy")); };
    const auto putRow = [&](int row, const QStringList& values) {
        for (int i = 0; i < values.size(); ++i)
            PutFrameValue(sheet.Cells(row, 10 + i), values[i]);
    };

    // 6: the change rows
    putRow(21,
           {RusOrEng(QStringLiteral("Изм.")), RusOrEng(QStringLiteral("Лист")), RusOrEng(QStringLiteral("№ докум.")),
            RusOrEng(QStringLiteral("Подп.")), QString(), RusOrEng(QStringLiteral("Дата"))});
    R(QStringLiteral("J21:O21")).setVerticalAlignment(xl::xlTop);
    R(QStringLiteral("J21")).Font().setSize(size(9, 8, 11, 10));
    if (oAD) {
        putRow(20, {ref(clsAttDoc::aIzme), ref(clsAttDoc::aIzml), ref(clsAttDoc::aNdoc), QString(), QString(),
                    date(clsAttDoc::aIzmd)});
        R(QStringLiteral("J20:O20")).setVerticalAlignment(xl::xlTop);
    }
    R(QStringLiteral("L20")).setShrinkToFit(true);
    xl::Range changeDate = R(QStringLiteral("O20"));
    changeDate.Font().setSize(size(8, 7, 12, 10));
    changeDate.setHorizontalAlignment(xl::xlCenter);
    changeDate.setVerticalAlignment(xl::xlBottom);
    changeDate.setNumberFormat(QStringLiteral("dd.mm.yy"));
    changeDate.setShrinkToFit(true);
    for (int r = 22; r <= 26; ++r) {
        xl::Range pair = R(QStringLiteral("J%1:K%1").arg(r));
        pair.Merge();
        pair.setVerticalAlignment(xl::xlTop);
    }
    for (int r = 19; r <= 26; ++r) {
        xl::Range pair = R(QStringLiteral("M%1:N%1").arg(r));
        pair.Merge();
        pair.setVerticalAlignment(xl::xlTop);
    }
    R(QStringLiteral("J22:L26")).setHorizontalAlignment(xl::xlLeft);

    // The signer rows; a long surname takes the signature place too
    constexpr int kFirstSignerRow = 22;
    for (const frames::Signer& signer : frames::kSigners) {
        const int row = kFirstSignerRow + signer.offset;
        const QString caption = signer.role ? RusOrEng(QString::fromUtf8(signer.role)) : QString();
        if (!oAD) {
            if (signer.role) PutFrameValue(sheet.Cells(row, 10), caption);
            continue;
        }
        putRow(row, {signer.role ? caption : ref(clsAttDoc::aAddb), QString(), ref(signer.surname), QString(),
                     QString(), date(signer.date)});
        if (FitFontToText(sheet.Cells(row, 12), sFontName) > 14) R(QStringLiteral("L%1:N%1").arg(row)).Merge();
    }
    xl::Range dates = R(QStringLiteral("O22:O26"));
    dates.Font().setSize(size(8, 7, 12, 10));
    dates.setHorizontalAlignment(xl::xlLeft);
    dates.setVerticalAlignment(xl::xlCenter);
    dates.setNumberFormat(QStringLiteral("dd.mm.yy"));
    dates.setShrinkToFit(true);
}

void clsPelmar::FormingSPBFirstLines(SpbRun& run) {
    xl::Worksheet& sheet = run.sheet;
    const auto R = [&](const char* address) { return sheet.Range(QString::fromLatin1(address)); };
    const int ext = run.nExtWeight;
    // 13
    if (run.args.bAccoFields) {
        grid(R("A1:M2"), ext);
        grid(R("P1:AE2"), ext);
    }
    grid(R("A3:AE12"), ext);
    R("O3:AB3").Borders(xl::xlInsideVertical).setLineStyle(xl::xlNone);
    grid(R("N13:AE16"), ext);
    R("P17:AE18").Font().setColor(run.args.bCustFields ? xl::kBlack : xl::kWhite);
    if (run.args.bCustFields)
        grid(R("P17:AE18"), ext);
    else
        edge(R("P17:AE18"), xl::xlEdgeRight, ext);
    grid(R("J19:AE26"), ext);
    edge(R("A13:I26"), xl::xlEdgeLeft, ext);
    edge(R("A13:I26"), xl::xlEdgeBottom, ext);
    xl::Border inner = R("A5:AE12").Borders(xl::xlInsideHorizontal);
    inner.setLineStyle(LineStyleContinuous());
    inner.setWeight(run.nIntWeight);
    // the inner lines of the first sheet
    if (run.args.iSepaHead == 1) DoubleTopBorder(R("A5:AE5"));
    for (const char* cells : {"J19:O20", "J22:O26"}) {
        xl::Border lines = R(cells).Borders(xl::xlInsideHorizontal);
        lines.setLineStyle(LineStyleContinuous());
        lines.setWeight(run.nIntWeight);
    }
}
