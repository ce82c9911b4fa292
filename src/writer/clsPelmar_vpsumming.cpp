// Item totals of a purchased-items edit sheet: the quantities of an item's where-used rows (G to
// I per product, kits and adjustment; J the row's total) stand above a row holding only the
// item's total in J, which becomes a live sum under a short rule.
#include "platform/vb/vb.h"
#include "writer/clsPelmar.h"

namespace {

constexpr int kColWhere = 6;  // F
constexpr int kColTotal = 10; // J

bool holdsValue(xl::Worksheet& sheet, int r, int c) {
    const xl::Value v = sheet.Cells(r, c).Value2();
    const QString* text = std::get_if<QString>(&v);
    return !xl::isEmpty(v) && !(text && text->isEmpty());
}

bool isQuantityRow(xl::Worksheet& sheet, int r) {
    return (holdsValue(sheet, r, 7) || holdsValue(sheet, r, 8) || holdsValue(sheet, r, 9)) &&
           holdsValue(sheet, r, kColTotal);
}

bool isTotalRow(xl::Worksheet& sheet, int r) {
    return !holdsValue(sheet, r, 7) && !holdsValue(sheet, r, 8) && !holdsValue(sheet, r, 9) &&
           holdsValue(sheet, r, kColTotal) && r - 1 >= 3 && isQuantityRow(sheet, r - 1);
}

// "0", or "0." and one "0" per decimal the quantity was typed with (a point wins over a comma).
QString quantityFormat(const QString& t) {
    const qsizetype point = t.indexOf(u'.');
    const qsizetype separator = point >= 0 ? point : t.indexOf(u',');
    if (separator < 0) return QStringLiteral("0");
    return QStringLiteral("0.") + QString(t.size() - separator - 1, u'0');
}

} // namespace

void clsPelmar::VP_Summing(xl::SheetRef oWorksheet) {
    try {
        // 1, 2
        if (!oWorksheet.isNothing()) mSheet = oWorksheet;
        xl::Worksheet& sheet = sheetOf(mSheet);
        const int n = sheet.UsedRange().RowsCount();
        // 3
        for (int i = 4; i <= n; ++i) {
            if (!isTotalRow(sheet, i)) continue;
            double sum = 0;
            QString refs;
            int first = i;
            for (int r = i - 1; r >= 3 && isQuantityRow(sheet, r); --r) {
                xl::Range quantity = sheet.Cells(r, kColTotal);
                const QString t = VarToText(quantity.Value2(), false);
                quantity.setNumberFormat(quantityFormat(t));
                QString stored = t;
                quantity.setFormulaR1C1(stored.replace(u',', u'.'));
                bool number = true;
                try {
                    sum += vb::CDbl(t);
                } catch (const std::exception&) {
                    // A quantity that is no number stays out of the sum and is painted yellow below.
                    number = false;
                }
                SkipFailing([&] {
                    xl::Interior fill = quantity.Interior();
                    if (number) {
                        fill.setPattern(xl::xlPatternNone);
                    } else {
                        fill.setPattern(xl::xlSolid);
                        fill.setColor(65535);
                    }
                });
                if (!refs.isEmpty()) refs += u',';
                refs += QStringLiteral("R[%1]c").arg(r - i);
                first = r;
            }
            sheet.Range(QStringLiteral("F%1:J%2").arg(first).arg(i - 1))
                .Sort({{sheet.Cells(first, kColWhere), xl::xlAscending}}, xl::xlNo, false);
            if (!(sum > 0)) continue;
            const QString s = vb::CStr(sum);
            const bool fraction = s.contains(u',') || s.contains(u'.');
            const QString rule(s.size() + (fraction ? 0 : 1), u'_');
            xl::Range total = sheet.Cells(i, kColTotal);
            SkipFailing([&] { total.setNumberFormat(QStringLiteral("General")); });
            SkipFailing([&] {
                total.setFormulaR1C1(QStringLiteral("=CONCATENATE(\"") + rule + QStringLiteral("\n\",SUM(") + refs +
                                     QStringLiteral("))"));
            });
            SkipFailing([&] { total.setVerticalAlignment(xl::xlBottom); });
            SkipFailing([&] { total.setWrapText(true); });
        }
    } catch (const std::exception& e) {
        ProgramBox(QStringLiteral("VP_Summing: "), e);
    }
}
