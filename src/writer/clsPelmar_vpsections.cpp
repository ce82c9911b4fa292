// Sheet numbers of the sections of a purchased-items statement, written into the section list at
// the top of its edit sheet: a list entry names a section (B) and reads "Лист…" (D); a section
// heading is a name in B between blanks. Sheets are reckoned as the A3 forming lays the content
// rows out.
#include "platform/vb/vb.h"
#include "writer/SheetRows.h"
#include "writer/clsPelmar.h"
#include <vector>

namespace {

constexpr int kColName = 2; // B
constexpr int kColDoc = 4;  // D

QString textAt(const xl::ValueArray& values, int r, int c) {
    return c <= values.columns() ? clsPelmar::VarToText(values(r, c), false) : QString();
}

bool isHeading(const QString& name) {
    return vb::Like(name, QStringLiteral(" *?* "));
}

bool isListEntry(const QString& doc) {
    return vb::Like(doc, QStringLiteral("Лист*"));
}

} // namespace

int clsPelmar::PageOfRow(int r, int nFirst, int nNext) {
    if (r <= nFirst) return 1;
    return (r - nFirst) / nNext + ((r - nFirst) % nNext ? 1 : 0) + 1;
}

bool clsPelmar::RowIsEmpty(const xl::ValueArray& values, int r) {
    for (int c = 1; c <= values.columns(); ++c)
        if (!xl::isEmpty(values(r, c))) return false;
    return true;
}

void clsPelmar::VP_SectPageNumbers() {
    try {
        // 1
        xl::Worksheet& sheet = sheetOf(mSheet);
        const xl::ValueArray values = sheet.UsedRange().Values2();
        const int u = values.rows();
        const auto sheetOfRow = [](int r) {
            using sheetrows::kA3;
            return PageOfRow(r - kA3.editHeadRows, kA3.firstContentRows, kA3.nextContentRows);
        };
        // 2: the list comes first
        int s = sheetrows::kA3.firstContentRow();
        while (s <= u && textAt(values, s, kColDoc).isEmpty())
            ++s;
        if (s > u || !isListEntry(textAt(values, s, kColDoc))) return;
        std::vector<int> entries;
        for (int v = sheetrows::kA3.firstContentRow(); v <= u; ++v)
            if (isListEntry(textAt(values, v, kColDoc))) entries.push_back(v);
        // 3
        for (int h = s; h <= u; ++h) {
            const QString heading = textAt(values, h, kColName);
            if (!isHeading(heading)) continue;
            const QString title = vb::Trim(heading);
            const int first = sheetOfRow(h);
            // The section ends on its last filled row before the next heading.
            int lastFilled = h;
            for (int v = h + 1; v <= u; ++v) {
                if (RowIsEmpty(values, v)) continue;
                if (isHeading(textAt(values, v, kColName))) break;
                lastFilled = v;
            }
            const int last = sheetOfRow(lastFilled);
            const QString sheets = first == last ? QStringLiteral("Лист %1").arg(first)
                                                 : QStringLiteral("Листы %1—%2").arg(first).arg(last);
            for (int v : entries)
                if (textAt(values, v, kColName) == title) sheet.Cells(v, kColDoc).setValue(sheets);
        }
    } catch (const std::exception& e) {
        ProgramBox(QStringLiteral("VP_SectPageNumbers: "), e);
    }
}
