// The title page: department, approval-sheet designation, up to six approval blocks, the
// document's name, kind and designation in capitals and the year, in a frame with the side strip.
#include "model/clsAttDoc.h"
#include "writer/clsPelmar.h"

namespace {

// The five ranges of an approval block (grif, position, signature, surname, date) and the rows
// of its pair that a position of two lines widens.
struct ApprovalBlock {
    // Offset added to Stamp0, Post0, Postf0 and Postd0 in PageTitle, so each of these fields needs
    // six consecutive enumerators: index 4 reads Post0 + 4.
    int index;
    const char* stamp;
    const char* post;
    const char* posts;
    const char* postf;
    const char* postd;
};

// Two blocks that stand side by side and share their rows. The wide addresses count the inserted
// row: before the insertion Q8:Z9 would still take in the signature row 9.
struct ApprovalPair {
    ApprovalBlock right, left;
    const char* rightPost;
    const char* leftPost;
    const char* newRow;
    const char* rightWide;
    const char* leftWide;
};

// The addresses are fixed and a pair is laid only after the pair above has inserted its row, if it
// needs one. A widened pair ends one row lower, at 11, 23 or 29, which still leaves it clear of
// the cells that start at 13, 25 and 31.
const ApprovalPair kPairs[] = {
    {{0, "Q7:Z7", "Q8:Z8", "Q9:R9", "S9:Z9", "Q10:Z10"},
     {1, "D7:O7", "D8:O8", "D9:H9", "I9:P9", "D10:P10"},
     "Q8",
     "D8",
     "9:9",
     "Q8:Z9",
     "D8:O9"},
    {{2, "Q19:Z19", "Q20:Z20", "Q21:R21", "S21:Z21", "Q22:Z22"},
     {4, "D19:O19", "D20:O20", "D21:H21", "I21:P21", "D22:P22"},
     "Q20",
     "D20",
     "21:21",
     "Q20:Z21",
     "D20:O21"},
    {{3, "Q25:Z25", "Q26:Z26", "Q27:R27", "S27:Z27", "Q28:Z28"},
     {5, "D25:O25", "D26:O26", "D27:H27", "I27:P27", "D28:P28"},
     "Q26",
     "D26",
     "27:27",
     "Q26:Z27",
     "D26:O27"},
};

// Capitals through a formula, so that a registry reference stays live.
QString upperFormula(const QString& text) {
    // The formula's own leading sign is cut off so that the rest can stand as the argument:
    // "=R1C1" becomes "=UPPER(R1C1)". Other text goes in as a quoted literal.
    if (clsPelmar::IsStampFormula(text)) return QStringLiteral("=UPPER(") + text.mid(1) + u')';
    return QStringLiteral("=UPPER(") + clsPelmar::QuotedLiteral(text) + u')';
}

// Looks at the top left cell, where a merged range keeps its value. The text is not trimmed, so a
// lone blank counts as shown.
bool showsValue(const xl::Range& range) {
    return !clsPelmar::VarToText(range.Cells(1, 1).Value(), false).isEmpty();
}

} // namespace

// Lays the page from top to bottom on fixed addresses, so the order of the steps matters wherever
// a row may be inserted. Without oAD the merges, alignments, heights and borders are still made,
// with empty texts for the approval blocks. h is the first row below the frame.
void clsPelmar::PageTitle(xl::Range oWindow, const clsAttDoc* oAD, int, int h, int nExtWeight, bool bAccoFields,
                          bool bWithBottom, const QString& sFontName) {
    const auto R = [&](const QString& address) { return oWindow.SubRange(address); };
    const auto size = [&](float a, float c, float g, float n) { return FontSizeByFontName(sFontName, a, c, g, n, 0); };
    const auto get = [&](clsAttDoc::Field field) { return oAD ? oAD->get(field) : QString(); };
    const auto ref = [&](clsAttDoc::Field field) { return oAD ? oAD->getRef(field) : QString(); };
    const auto field = [](clsAttDoc::Field first, int i) { return static_cast<clsAttDoc::Field>(first + i); };
    const auto merged = [&](const QString& address, int horizontal) {
        xl::Range range = R(address);
        range.setHorizontalAlignment(horizontal);
        range.Merge();
        return range;
    };
    const auto addBlock = [&](const ApprovalBlock& b) {
        TitlePageOfficialAdd(R(b.stamp), ref(field(clsAttDoc::Stamp0, b.index)), R(b.post),
                             ref(field(clsAttDoc::Post0, b.index)), R(b.posts), R(b.postf),
                             ref(field(clsAttDoc::Postf0, b.index)), R(b.postd),
                             ref(field(clsAttDoc::Postd0, b.index)));
    };
    const auto addPair = [&](const ApprovalPair& pair) {
        addBlock(pair.right);
        addBlock(pair.left);
        // Tests the value the cell holds after addBlock, not the registry text, so a line break
        // that arrives through a formula counts too.
        const auto twoLines = [&](const char* post) { return VarToText(R(post).Value(), false).contains(u'\n'); };
        if (twoLines(pair.rightPost) || twoLines(pair.leftPost)) {
            // One row serves both blocks, even if both positions have two lines. It pushes
            // signature and date down by one, and only then do the wide ranges cover the position
            // row and the new empty row.
            R(pair.newRow).Insert();
            TitlePagePostRangeMerge(R(pair.rightWide), sFontName);
            TitlePagePostRangeMerge(R(pair.leftWide), sFontName);
        }
    };

    // 1 to 4
    oWindow.Font().setSize(size(13, 14, 16, 14));
    // Must follow the size set for the whole window, which would otherwise overwrite that of row
    // 1.
    R("1:1").Font().setSize(size(10, 10, 12, 12));
    xl::Range depa = merged("D2:Y3", xl::xlCenter);
    if (oAD) PutFrameValue(depa, get(clsAttDoc::TitDepa));
    depa.setVerticalAlignment(xl::xlCenter);
    depa.setWrapText(true);
    xl::Range approvalSheet = merged("D4:P5", xl::xlLeft);
    if (oAD) PutFrameValue(approvalSheet, ref(clsAttDoc::ObozLU));
    approvalSheet.setVerticalAlignment(xl::xlCenter);
    approvalSheet.setWrapText(true);
    // A registry cell left empty shows nothing or 0: no approval sheet either way.
    const QString shown = approvalSheet.Cells(1, 1).Text();
    // One flag decides for all three pairs: any other text shown in D4 leaves out all six approval
    // blocks.
    const bool withApprovals = shown.isEmpty() || shown == QLatin1String("0");
    xl::Range code = merged("D6:P6", xl::xlLeft);
    if (oAD) PutFrameValue(code, get(clsAttDoc::TitCode));
    code.setVerticalAlignment(xl::xlCenter);
    xl::Range mark = merged("Q6:Y6", xl::xlLeft);
    if (oAD) PutFrameValue(mark, get(clsAttDoc::TitMark));
    mark.setVerticalAlignment(xl::xlCenter);

    // 5, 6
    if (withApprovals) addPair(kPairs[0]);

    // 7, 8
    xl::Range name = merged("D13:Y14", xl::xlCenter);
    if (oAD) R("D13").setFormulaR1C1(upperFormula(ref(clsAttDoc::aNaim)));
    name.setVerticalAlignment(xl::xlBottom);
    name.setWrapText(true);
    xl::Range kind = merged("D15:Y15", xl::xlCenter);
    if (oAD) PutFrameValue(kind, get(clsAttDoc::aTdoc));
    kind.setVerticalAlignment(xl::xlBottom);
    xl::Range designation = merged("D16:Y16", xl::xlCenter);
    if (oAD) R("D16").setFormulaR1C1(upperFormula(get(clsAttDoc::aOboz)));
    designation.setHorizontalAlignment(xl::xlCenter);

    // 9, 10
    if (withApprovals) {
        addPair(kPairs[1]);
        addPair(kPairs[2]);
    }

    // 11, 12
    xl::Range year = merged("D31:Y31", xl::xlCenter);
    if (oAD) PutFrameValue(year, ref(clsAttDoc::TitYear));
    year.setVerticalAlignment(xl::xlCenter);
    // Runs after all insertions, so the heights fall on the final rows. Fifteen even rows of 26.5
    // and fifteen odd rows of 25.5 give 780 points, whether or not a position was widened.
    for (int r = 2; r <= 31; ++r)
        R(QStringLiteral("%1:%1").arg(r)).setRowHeight(r % 2 == 0 ? 26.5 : 25.5);

    // 13 to 16
    if (bWithBottom) PageA4Next(oWindow, 1, oAD, sFontName, true, {});
    if (bAccoFields) {
        // Eighteen rows ending level with the frame: for h = 33 the strip is A15:B32.
        xl::Range strip = R(QStringLiteral("A%1:B%2").arg(h - 18).arg(h - 1));
        strip.Borders().setLineStyle(LineStyleContinuous());
        strip.Borders().setWeight(nExtWeight);
    }
    CopiedFormatRow(R(QStringLiteral("%1:%1").arg(h)));
    // Only the four outer edges are drawn, so lines inside the frame stay as the earlier steps
    // left them.
    xl::Range frame = R(QStringLiteral("C2:Z%1").arg(h - 1));
    for (int edge : {xl::xlEdgeTop, xl::xlEdgeBottom, xl::xlEdgeRight, xl::xlEdgeLeft}) {
        frame.Borders(edge).setLineStyle(LineStyleContinuous());
        frame.Borders(edge).setWeight(nExtWeight);
    }
}

void clsPelmar::TitlePageOfficialAdd(xl::Range oStamp, const QString& sStamp, xl::Range oPost, const QString& sPost,
                                     xl::Range oPosts, xl::Range oPostf, const QString& sPostf, xl::Range oPostd,
                                     const QString& sPostd) {
    bool shown = TitlePageStamp(oStamp, sStamp);
    // The call stands to the left of ||, here and below, so that it runs even when an earlier part
    // has shown something. The other way round, the remaining ranges would stay unmerged and
    // unfilled.
    shown = TitlePagePost(oPost, sPost) || shown;
    shown = TitlePagePosts(oPosts, {}) || shown;
    shown = TitlePagePostf(oPostf, sPostf) || shown;
    shown = TitlePagePostd(oPostd, sPostd) || shown;
    // A block with no text in any part loses the lines of its signature and date ranges, so no
    // empty form is left on the page.
    if (shown) return;
    oPosts.Borders().setLineStyle(xl::xlLineStyleNone);
    oPostd.Borders().setLineStyle(xl::xlLineStyleNone);
}

bool clsPelmar::TitlePageStamp(xl::Range oStampRange, const QString& sStamp) {
    // Unlike the other parts, an empty stamp leaves its range unmerged.
    if (sStamp.isEmpty()) return false;
    oStampRange.setHorizontalAlignment(xl::xlLeft);
    oStampRange.Merge();
    oStampRange.Cells(1, 1).setFormulaR1C1(upperFormula(sStamp));
    // Read back after the formula is set: a reference to an empty cell gives empty text through
    // UPPER and counts as not shown.
    const bool shown = showsValue(oStampRange);
    oStampRange.setVerticalAlignment(VerticAlignByUser());
    return shown;
}

bool clsPelmar::TitlePagePost(xl::Range oPostRange, const QString& sPost) {
    // Set before the value, because a cell in text format would keep a formula as plain text.
    oPostRange.setNumberFormat(QStringLiteral("General"));
    oPostRange.setHorizontalAlignment(xl::xlLeft);
    oPostRange.Merge();
    PutFrameValue(oPostRange, sPost);
    const bool shown = showsValue(oPostRange);
    oPostRange.setVerticalAlignment(xl::xlCenter);
    return shown;
}

// The signature range is only laid out. The text argument is ignored, and the constant false keeps
// this range from making a block count as filled.
bool clsPelmar::TitlePagePosts(xl::Range oPostsRange, const QString&) {
    oPostsRange.setHorizontalAlignment(xl::xlLeft);
    oPostsRange.Merge();
    oPostsRange.setVerticalAlignment(VerticAlignByUser());
    return false;
}

bool clsPelmar::TitlePagePostf(xl::Range oPostfRange, const QString& sPostf) {
    oPostfRange.setHorizontalAlignment(xl::xlLeft);
    oPostfRange.Merge();
    PutFrameValue(oPostfRange, sPostf);
    const bool shown = showsValue(oPostfRange);
    oPostfRange.setVerticalAlignment(VerticAlignByUser());
    oPostfRange.setWrapText(true);
    return shown;
}

bool clsPelmar::TitlePagePostd(xl::Range oPostdRange, const QString& sPostd) {
    oPostdRange.setHorizontalAlignment(xl::xlLeft);
    oPostdRange.Merge();
    PutFrameValue(oPostdRange, sPostd);
    const bool shown = showsValue(oPostdRange);
    oPostdRange.setVerticalAlignment(VerticAlignByUser());
    return shown;
}

void clsPelmar::TitlePagePostRangeMerge(xl::Range oPostRange, const QString& sFontName) {
    const QStringList lines = VarToText(oPostRange.Cells(1, 1).Value(), false).split(u'\n');
    oPostRange.Merge();
    oPostRange.setWrapText(true);
    // Two lines fit the two merged rows and keep their size. "A\nB\nC" splits into three parts and
    // gets the size worked out from 13.
    if (lines.size() > 2) oPostRange.Font().setSize(FontSizeByFontName(sFontName, 13, 13, 13, 13, 0));
}
