#include "platform/vb/VbString.h"
#include "writer/clsPelmar.h"
#include <algorithm>
#include <vector>

namespace {

QString sheetSubAddress(const QString& sheetName) {
    return "'" + sheetName + "'!A1";
}

// The sheets of a workbook by name, so that the sheets whose names begin with a text are found
// without reading every name for every designation.
class SheetsByName {
public:
    explicit SheetsByName(xl::Workbook& book) {
        int position = 0;
        for (const auto& sheet : book.sheets())
            byName_.push_back({sheet->Name(), position++});
        std::sort(byName_.begin(), byName_.end());
    }

    // The name of the last sheet in workbook order whose name begins with `base`; empty if none.
    QString lastStartingWith(const QString& base) const {
        auto it = std::lower_bound(byName_.begin(), byName_.end(), Entry{base, -1});
        const Entry* last = nullptr;
        for (; it != byName_.end() && it->name.startsWith(base); ++it)
            if (!last || it->position > last->position) last = &*it;
        return last ? last->name : QString();
    }

private:
    struct Entry {
        QString name;
        int position;
        bool operator<(const Entry& other) const {
            return name != other.name ? name < other.name : position < other.position;
        }
    };
    std::vector<Entry> byName_;
};

} // namespace

void clsPelmar::SetHyperlinkHead(xl::Range oCell, const QString& sFontName, const QString& sAddress,
                                 const QString& sSubAddress, const QString& sTextToDisplay) {
    oCell.EntireColumn().setColumnWidth(8);
    oCell.Font().setSize(FontSizeByFontName(sFontName, 12, 14, 16, 14, oCell.Font().Size().value_or(0)));
    oCell.setVerticalAlignment(xl::xlCenter);
    if (oCell.Count() > 1) oCell.Merge();
    xl::Range first = oCell.Cells(1, 1);
    // A heading whose target the workbook lacks shows its text alone rather than a dead link.
    if (!sAddress.isEmpty() || !sSubAddress.isEmpty())
        oCell.Worksheet()->Hyperlinks().Add(first, sAddress, sSubAddress, {}, sTextToDisplay);
    try {
        xl::Font left = first.Offset(0, -1).Font();
        xl::Font font = first.Font();
        font.setName(left.Name().value());
        font.setSize(left.Size().value());
        font.setItalic(left.Italic().value());
    } catch (const std::exception&) {
        // A link cell with no cell to its left (or one of mixed fonts) keeps its own font.
    }
    first.setValue(sTextToDisplay);
}

void clsPelmar::SetHyperlinksOboz(xl::Worksheet& oWorksheet) {
    xl::Range used = oWorksheet.UsedRange();
    // The headings, then the designations' column alone: not a copy of every value of the sheet.
    const xl::ValueArray heads = used.Resize(1, used.ColumnsCount()).Values();
    int colOboz = 0;
    for (int c = 1; c <= heads.columns() && colOboz == 0; ++c) {
        const QString head = VarToText(heads(1, c), true);
        if (head == QStringLiteral("Обозначение") || head == QStringLiteral("Designation")) colOboz = c;
    }
    if (colOboz == 0) return;

    const xl::ValueArray values = used.Offset(0, colOboz - 1).Resize(used.RowsCount(), 1).Values();
    const SheetsByName sheets(*oWorksheet.Parent());
    for (int r = 2; r <= values.rows(); ++r) {
        const QString oboz = VarToText(values(r, 1), true);
        if (oboz.isEmpty()) continue;
        QString sBase, sIsp, sDocCode;
        const QString target = sheets.lastStartingWith(BaseOboz(oboz, sBase, sIsp, sDocCode));
        if (!target.isEmpty()) SetHyperlinkOboz(used.Cells(r, colOboz), {}, sheetSubAddress(target), oboz);
    }
}

void clsPelmar::SetHyperlinkOboz(xl::Range oCell, const QString& sAddress, const QString& sSubAddress,
                                 const QString& sTextToDisplay) {
    try {
        oCell.Worksheet()->Hyperlinks().Add(oCell.Cells(1, 1), sAddress, sSubAddress, {}, sTextToDisplay);
        xl::Font right = oCell.Cells(1, oCell.ColumnsCount() + 1).Font();
        const double size = right.Size().value();
        const QString name = right.Name().value();
        const bool italic = right.Italic().value();
        oCell.Font().change([&](xl::FontFormat& font) {
            font.name = name;
            font.size = size;
            font.italic = italic;
            font.underline = xl::xlUnderlineStyleNone;
            font.setThemeColor(xl::xlThemeColorLight1);
            font.setColorIndex(11);
            font.setTintAndShade(0);
        });
        oCell.setVerticalAlignment(VerticAlignByUser());
    } catch (const std::exception& e) {
        ProgramBox("SetHyperlinkOboz:" + RepeatChar(2, vb::vbCrLf), e);
    }
}
