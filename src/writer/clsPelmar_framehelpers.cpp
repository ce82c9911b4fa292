// Small pieces the frames and the forming share: formula texts, line weights, the hidden name of
// the name field, the sheet-number cell and the name field's size by its number of lines.
#include "platform/vb/vb.h"
#include "writer/FormGeometry.h"
#include "writer/FrameParts.h"
#include "writer/RecordLines.h"
#include "writer/RegistrySheets.h"
#include "writer/clsPelmar.h"
#include <cmath>
#include <set>

namespace {

// The document's name field of form 2.
constexpr double kNameFieldMm = formgeometry::kFirstBlockColumnsMm[5];

} // namespace

QString clsPelmar::SumFormula(const QString& sRef, int nAdd) {
    return QStringLiteral("=SUM(") + sRef + u',' + QString::number(nAdd) + u')';
}

int clsPelmar::LineWeightByCode(const QString& sCode) {
    if (sCode == QLatin1String("0")) return xl::xlHairline;
    if (sCode == QLatin1String("1")) return xl::xlThin;
    if (sCode == QLatin1String("2")) return xl::xlMedium;
    if (sCode == QLatin1String("3")) return xl::xlThick;
    return 0;
}

QString clsPelmar::FormulaConcatenate(const QString& sRef, const QString& sText) {
    QString ref = sRef;
    ref.remove(u'=');
    return QStringLiteral("=CONCATENATE(") + ref + QStringLiteral(",\"     \",") + sText + u')';
}

void clsPelmar::DocNameSet(xl::Worksheet& oSheet, const QString& sRefersTo) {
    const QString name = QString::fromLatin1(frames::kNameField);
    try {
        xl::Names names = oSheet.Names();
        for (int i = names.Count(); i >= 1; --i)
            if (names.Item(i).Name().compare(name, Qt::CaseInsensitive) == 0) names.Item(i).Delete();
        if (!sRefersTo.isEmpty()) names.Add(name, sRefersTo, false);
    } catch (const std::exception&) {
        // The sheet simply stays without the name.
    }
}

void clsPelmar::PageNumberCell(xl::Range oCell, const QString& sFontName, const QString& sValue,
                               const QString& sStartRef, int nCount, xl::Range oHideWhenOne) const {
    oCell.Merge();
    oCell.Font().setSize(FontSizeByFontName(sFontName, 12, 11, 14, 11, 0));
    oCell.setNumberFormat(QStringLiteral("General"));
    if (!sValue.isEmpty()) {
        // The first sheet's number: a number the document data give, or its registry reference.
        if (vb::IsNumeric(sValue))
            oCell.Cells(1, 1).setValue(vb::CDbl(sValue));
        else
            PutFrameValue(oCell, sValue);
    } else {
        oCell.Cells(1, 1).setFormula(SumFormula(sStartRef, nCount - 1));
        if (!oHideWhenOne.isNothing()) {
            const bool one = VarToText(oCell.Cells(1, 1).Value(), false) == QLatin1String("1");
            oHideWhenOne.Font().setColor(one ? xl::kWhite : xl::kBlack);
        }
    }
    oCell.setVerticalAlignment(xl::xlCenter);
}

float clsPelmar::FontSizeByLines(const QString& sText, const QString& sFontName) const {
    if (sText.isEmpty()) return 8;
    // The sizes by the lines the text takes wrapped in the name field: the first size whose lines
    // the field holds, never below what stays readable.
    static constexpr struct {
        int lines;
        FamilySizes sizes;
    } kBySize[] = {{2, {13, 14, 18, 14}}, {3, {13, 14, 16, 14}}, {4, {13, 14, 14, 11}},
                   {5, {11, 11, 11, 9}},  {6, {9, 9, 9, 6}},     {0, {8, 7, 8, 5}}};
    xl::FontResolver& fonts = xl::programFonts();
    xl::FontFormat font;
    font.name = sFontName;
    font.italic = mFontItalic;
    for (const auto& row : kBySize) {
        font.size = SizeOf(sFontName, row.sizes);
        font.size = std::max(font.size, std::ceil(2 * recordlines::readableSize(font, fonts)) / 2);
        if (row.lines == 0 || recordlines::wrappedLines(sText, kNameFieldMm, font, fonts) <= row.lines) break;
    }
    return float(font.size);
}

void clsPelmar::DesignationField(xl::Range oField) {
    oField.setWrapText(false);
    oField.setShrinkToFit(true);
}

bool clsPelmar::IsStampFormula(const QString& sValue) {
    return sValue.startsWith(spis::kReferencePrefix);
}

void clsPelmar::PutFrameValue(xl::Range oCell, const QString& sValue) {
    xl::Range first = oCell.Cells(1, 1);
    if (IsStampFormula(sValue))
        first.setFormulaR1C1(sValue);
    else if (sValue.isEmpty())
        first.setValue(xl::Value());
    else
        WriteText(first, sValue);
}

QString clsPelmar::QuotedLiteral(QString text) {
    return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

void frames::formatShortBlockRows(xl::Range rows, const QString& fontName, bool italic, double size) {
    rows.setRowHeight(15);
    rows.setHorizontalAlignment(xl::xlCenter);
    rows.setVerticalAlignment(xl::xlCenter);
    rows.setWrapText(false);
    rows.Interior().setColorIndex(xl::xlNone);
    rows.setNumberFormat(QStringLiteral("General"));
    rows.setShrinkToFit(false);
    xl::Font font = rows.Font();
    font.setName(fontName);
    font.setBold(false);
    font.setColor(0);
    font.setItalic(italic);
    font.setSize(size);
    font.setUnderline(xl::xlUnderlineStyleNone);
}

void frames::formatFirstBlock(xl::Range block, xl::Range strip, bool showStrip, const QString& fontName, double size) {
    block.setNumberFormat(QStringLiteral("General"));
    xl::Font font = block.Font();
    font.setBold(false);
    font.setColor(0);
    font.setName(fontName);
    font.setSize(size);
    font.setUnderline(xl::xlUnderlineStyleNone);
    if (!showStrip) strip.Font().setColor(xl::kWhite);
    block.setWrapText(false);
    block.setShrinkToFit(false);
    block.Interior().setColorIndex(xl::xlNone);
}

void frames::mergeSpans(xl::Range rows, const QString& spans, int firstRow, int lastRow) {
    for (const QString& columns : spans.split(u' ')) {
        const QStringList pair = columns.split(u':');
        rows.SubRange(pair[0] + QString::number(firstRow) + u':' + pair[1] + QString::number(lastRow)).Merge(true);
    }
}

void frames::linesOnBothSides(xl::Worksheet& sheet) {
    xl::Grid& grid = sheet.grid();
    const std::optional<xl::Rect> used = grid.usedRect();
    if (!used) return;
    xl::StyleTable& styles = sheet.styles();
    struct Across {
        xl::Side side, opposite;
        int rows, columns;
    };
    static constexpr Across kAcross[] = {{xl::Left, xl::Right, 0, -1},
                                         {xl::Right, xl::Left, 0, 1},
                                         {xl::Top, xl::Bottom, -1, 0},
                                         {xl::Bottom, xl::Top, 1, 0}};
    // Gathered a row at a time: giving a neighbour its side adds records to the grid being walked.
    // A side given is read only by the cell across it, which has the line, so a row's lines are
    // given once it is walked; those for the row below wait until its walk, which must not meet
    // records made for it. A whole sheet's frames gathered at once cost more than the forming.
    struct Mirror {
        xl::CellPos at;
        xl::Side side;
        xl::BorderLine line;
    };
    std::vector<Mirror> mirrors;
    std::vector<Mirror> below;
    // A page's last line is not the next page's first: no line crosses a page break.
    const std::set<int>& breaks = sheet.rowBreaks();
    for (int row = used->top; row <= used->bottom; ++row) {
        grid.forEachCell(xl::Rect{row, used->left, row, used->right}, [&](xl::CellPos p, const xl::Cell& c) {
            if (!c.exists()) return;
            const xl::Style& style = styles[c.style];
            for (const Across& a : kAcross) {
                const xl::BorderLine& line = style.borders[a.side];
                const xl::CellPos other{p.row + a.rows, p.col + a.columns};
                // A line on the sheet's outer edge has no cell beyond it that prints.
                const bool inside = other.row >= used->top && other.row <= used->bottom && other.col >= used->left &&
                                    other.col <= used->right;
                if (line.isNone() || !inside) continue;
                if (a.rows != 0 && breaks.contains(std::max(p.row, other.row))) continue;
                if (styles[grid.styleId(other)].borders[a.opposite].isNone())
                    (other.row > row ? below : mirrors).push_back({other, a.opposite, line});
            }
        });
        for (const Mirror& m : mirrors)
            grid.cellRecord(m.at).style = styles.withBorder(grid.styleId(m.at), m.side, m.line);
        mirrors.clear();
        std::swap(mirrors, below);
    }
}
