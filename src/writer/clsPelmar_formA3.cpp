// What the A3 forming does per statement: the title for the first-sheet frame, the columns
// inserted to spread the edit columns over the 44 table columns C:AT, the heading and row merges,
// the numbering of column C, and the frame lines of the first and the following sheets.
#include "writer/FrameParts.h"
#include "writer/clsPelmar.h"

using frames::allLines;
using frames::innerHorizontal;
using frames::mergeSpans;
using frames::removeLines;

const clsPelmar::A3Layout* clsPelmar::a3Layout(int nSod) {
    using N = A3Numbering;
    static const A3Layout kLayouts[] = {
        {VSA_EDIT,
         {"E:N P:AB AD:AH AL:AT", "D:N O:AB AC:AH AK:AT", "C1:C2 D1:N2 O1:AB2 AC2:AH2 AK1:AT2"},
         N::FilledRows},
        {VPA_EDIT, doccolumns::SpreadOf(doccolumns::Vp()), N::SheetRows},
        {VI_EDIT,
         {"E:P R:Y AA:AE AG:AH AJ:AP AR:AT", "D:P Q:Y Z:AE AF:AH AI:AO AP:AT",
          "C1:C2 D1:P2 Q1:Y2 Z1:AE2 AF1:AH2 AI1:AO2 AP1:AT2"},
         N::SheetRows},
        {DP_EDIT,
         {"E:N P:AA AB AE:AK AM:AT", "D:N O:AA AB:AC AD:AK AL:AT", "C1:C2 D1:N2 O1:AA2 AB1:AC2 AD1:AK2 AL1:AT2"},
         N::SheetRows},
        {VM_EDIT,
         {"D:F H:U W:AA AC:AE AG:AH AJ:AJ AL:AL AN:AP AR:AT", "C:F G:U V:AA AB:AE AF:AH AI:AJ AK:AL AM:AP AQ:AT",
          "C1:F2 G1:U2 V1:AA2 AB1:AE2 AF1:AH2 AI1:AJ2 AK1:AL2 AM1:AP2 AQ1:AT2"},
         N::SheetRows},
        {D27_EDIT,
         {"D:F H:Y AA:AC AG:AH AJ:AK AM:AN AP:AQ AS:AT", "C:F G:Y Z:AC AF:AH AI:AK AL:AN AO:AQ AR:AT",
          "C1:F2 G1:Y2 Z1:AC2 AF1:AH2 AI1:AK2 AL1:AN2 AO1:AQ2 AR1:AT2"},
         N::None},
    };
    for (const A3Layout& layout : kLayouts)
        if (layout.nSod == nSod) return &layout;
    return nullptr;
}

QString clsPelmar::FormingA3Title(int nSod, const clsAttDoc* oAD) const {
    switch (nSod) {
    case VSA_EDIT: {
        const QString sSpecs = QStringLiteral("Ведомость спецификаций");
        if (oAD && oAD->get(clsAttDoc::aTdoc) == sSpecs) return sSpecs;
        return QStringLiteral("Ведомость электронной\nконструкторской документации");
    }
    case VPA_EDIT:
        return QStringLiteral("Ведомость покупных изделий");
    case VI_EDIT:
        return QStringLiteral("Ведомость разрешения\nприменения покупных изделий");
    case DP_EDIT:
        return QStringLiteral("Ведомость держателей\nподлинников");
    case VM_EDIT:
        return QStringLiteral("Ведомость материалов");
    case D27_EDIT:
        return QStringLiteral("Ведомость кабельной\nпродукции");
    default:
        return {};
    }
}

void clsPelmar::FormingA3Rows(xl::Range oRows, const A3Layout& layout, A3Numbering numbering, int nFirstRow,
                              int nLastRow, int& nFilled) {
    xl::Range numbers = oRows.SubRange(QStringLiteral("C%1:C%2").arg(nFirstRow).arg(nLastRow));
    if (numbering == A3Numbering::SheetRows) {
        xl::ValueArray values(nLastRow - nFirstRow + 1, 1);
        for (int i = 1; i <= values.rows(); ++i)
            values(i, 1) = double(i);
        numbers.setValues(values);
    } else if (numbering == A3Numbering::FilledRows) {
        for (int r = nFirstRow; r <= nLastRow; ++r)
            if (!oRows.SubRange(QStringLiteral("D%1").arg(r)).Text().isEmpty())
                oRows.SubRange(QStringLiteral("C%1").arg(r)).setValue(double(nFilled++));
    }
    mergeSpans(oRows, layout.spread.merges, nFirstRow, nLastRow);
}

void clsPelmar::FormingA3FirstLines(xl::Worksheet& sheet, const FormingArgs& args, int nIntWeight, int nExtWeight) {
    const auto R = [&](const char* address) { return sheet.Range(QString::fromLatin1(address)); };
    if (args.bAccoFields) {
        allLines(R("A1:B13"), nExtWeight);
        allLines(R("A16:B35"), nExtWeight);
    }
    allLines(R("C1:AT35"), nExtWeight);
    removeLines(R("AB25:AG27"), xl::xlEdgeLeft);
    removeLines(R("AB25:AG27"), xl::xlInsideHorizontal);
    removeLines(R("AH25:AT25"), xl::xlEdgeLeft);
    removeLines(R("AH25:AT25"), xl::xlInsideVertical);
    if (!args.bCustFields) {
        removeLines(R("AB26:AT27"), xl::xlInsideHorizontal);
        removeLines(R("AB26:AT27"), xl::xlInsideVertical);
    }
    R("AH26:AT27").Font().setColor(args.bCustFields ? xl::kBlack : xl::kWhite);
    // The top edge of AH35:AM35 stays: inside the name cell AH31:AM35 it is no line of its own, and
    // taken as the merged cell's top its removal wiped the title block's line under the designation.
    innerHorizontal(R("C3:AT24"), nIntWeight);
    if (args.iSepaHead == 1) DoubleTopBorder(R("C3:AT3"));
    innerHorizontal(R("AB28:AG29"), nIntWeight);
    innerHorizontal(R("AB31:AG35"), nIntWeight);
}

void clsPelmar::FormingA3NextLines(xl::Range oWindow, const FormingArgs& args, int nIntWeight, int nExtWeight) {
    const auto R = [&](const char* address) { return oWindow.SubRange(QString::fromLatin1(address)); };
    if (args.bAccoFields) allLines(R("A18:B35"), nExtWeight);
    allLines(R("C3:AT35"), nExtWeight);
    innerHorizontal(R("C4:AT31"), nIntWeight);
    if (args.iSepaHead == 1) DoubleTopBorder(R("C4:AT4"));
    innerHorizontal(R("AB32:AG33"), nIntWeight);
}
