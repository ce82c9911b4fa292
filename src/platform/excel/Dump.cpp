#include "platform/excel/Dump.h"
#include "platform/excel/Application.h"
#include <QStringList>

namespace xl {

namespace {

QString num(double v) {
    return QString::number(v, 'g', 15);
}

QString valueText(const Value& v) {
    if (auto d = std::get_if<double>(&v)) return num(*d);
    if (auto s = std::get_if<QString>(&v)) return '"' + QString(*s).replace('\n', "\\n") + '"';
    if (auto b = std::get_if<bool>(&v)) return *b ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (auto d = std::get_if<DateValue>(&v)) return "date " + num(d->serial);
    if (auto e = std::get_if<ErrorValue>(&v)) return errorText(*e);
    return {};
}

QString colorText(Color c) {
    return QStringLiteral("#%1").arg(c, 6, 16, QChar('0'));
}

void fontDiff(QStringList& out, const FontFormat& f, const FontFormat& base) {
    if (f.name != base.name) out << "font=" + f.name;
    if (f.size != base.size) out << "size=" + num(f.size);
    if (f.bold != base.bold) out << (f.bold ? "bold" : "not bold");
    if (f.italic != base.italic) out << (f.italic ? "italic" : "not italic");
    if (f.underline != base.underline) out << "underline=" + QString::number(f.underline);
    if (f.strikethrough != base.strikethrough) out << "strikethrough";
    if (f.subscript != base.subscript) out << "subscript";
    if (f.superscript != base.superscript) out << "superscript";
    if (f.color != base.color) out << "color=" + colorText(f.color);
}

QString styleText(const Style& s, const Style& base = Style{}) {
    QStringList out;
    if (s.numberFormat != base.numberFormat) out << "format=" + s.numberFormat;
    fontDiff(out, s.font, base.font);
    if (!(s.interior == base.interior))
        out << QStringLiteral("fill=%1/%2").arg(s.interior.pattern).arg(colorText(s.interior.color));
    static const char* sideNames[SideCount] = {"diagonal-down", "diagonal-up", "left", "top", "bottom", "right"};
    for (int i = 0; i < SideCount; ++i) {
        const BorderLine& b = s.borders[i];
        if (b == base.borders[i]) continue;
        out << QStringLiteral("%1=%2/%3/%4").arg(sideNames[i]).arg(b.lineStyle).arg(b.weight).arg(colorText(b.color));
    }
    if (s.horizontalAlignment != base.horizontalAlignment) out << "halign=" + QString::number(s.horizontalAlignment);
    if (s.verticalAlignment != base.verticalAlignment) out << "valign=" + QString::number(s.verticalAlignment);
    if (s.wrapText != base.wrapText) out << "wrap";
    if (s.shrinkToFit != base.shrinkToFit) out << "shrink";
    if (s.orientation != base.orientation) out << "orientation=" + QString::number(s.orientation);
    if (s.indentLevel != base.indentLevel) out << "indent=" + QString::number(s.indentLevel);
    if (s.addIndent != base.addIndent) out << "addindent";
    if (s.readingOrder != base.readingOrder) out << "reading=" + QString::number(s.readingOrder);
    return out.join("; ");
}

QString runsText(const RichText& runs, const FontFormat& base) {
    QStringList parts;
    for (const TextRun& run : runs) {
        QStringList diff;
        fontDiff(diff, run.font, base);
        parts << QString::number(run.start) + ":" + (diff.isEmpty() ? QStringLiteral("plain") : diff.join(","));
    }
    return "runs=[" + parts.join(' ') + "]";
}

QString cellsText(const Worksheet& sheet, const Rect& area) {
    QString out;
    const Application& app = *sheet.Application();
    sheet.grid().forEachCell(area, [&](CellPos p, const Cell& c) {
        const Style& style = sheet.styles()[c.style];
        QStringList parts;
        if (c.formula())
            parts << c.formula()->toA1(sheet.id(), p, app) + " -> " + valueText(app.cellValue(sheet.id(), p));
        else if (!isEmpty(c.value()))
            parts << valueText(c.value());
        const QString format = styleText(style);
        if (!format.isEmpty()) parts << format;
        if (c.runs()) parts << runsText(*c.runs(), style.font);
        if (parts.isEmpty()) return;
        out += columnName(p.col) + QString::number(p.row) + " = " + parts.join(" | ") + "\n";
    });
    return out;
}

// add(name, value, default) lists "name=value" in `out` when the value differs from its default.
auto differenceAdder(QStringList& out) {
    return [&out](const char* name, auto value, auto base) {
        if (value != base) out << QStringLiteral("%1=%2").arg(name).arg(value);
    };
}

QString pageSetupText(const PageSetup& p) {
    const PageSetup d;
    QStringList out;
    const auto add = differenceAdder(out);
    add("print-area", p.PrintArea, d.PrintArea);
    add("left", p.LeftMargin, d.LeftMargin);
    add("right", p.RightMargin, d.RightMargin);
    add("top", p.TopMargin, d.TopMargin);
    add("bottom", p.BottomMargin, d.BottomMargin);
    add("header", p.HeaderMargin, d.HeaderMargin);
    add("footer", p.FooterMargin, d.FooterMargin);
    add("center-h", p.CenterHorizontally, d.CenterHorizontally);
    add("center-v", p.CenterVertically, d.CenterVertically);
    add("orientation", p.Orientation, d.Orientation);
    add("paper", p.PaperSize, d.PaperSize);
    add("zoom", p.Zoom, d.Zoom);
    add("fit-wide", p.FitToPagesWide, d.FitToPagesWide);
    add("fit-tall", p.FitToPagesTall, d.FitToPagesTall);
    add("quality", p.PrintQuality, d.PrintQuality);
    return out.join("; ");
}

QString viewText(const SheetView& v) {
    const SheetView d;
    QStringList out;
    const auto add = differenceAdder(out);
    add("zoom", v.zoom, d.zoom);
    add("freeze", v.freezePanes, d.freezePanes);
    add("split-row", v.splitRow, d.splitRow);
    add("split-column", v.splitColumn, d.splitColumn);
    add("scroll-row", v.scrollRow, d.scrollRow);
    add("scroll-column", v.scrollColumn, d.scrollColumn);
    add("gridlines", v.displayGridlines, d.displayGridlines);
    add("headings", v.displayHeadings, d.displayHeadings);
    add("zeros", v.displayZeros, d.displayZeros);
    add("view", v.view, d.view);
    if (!(v.activeCell == d.activeCell))
        out << "active=" + columnName(v.activeCell.col) + QString::number(v.activeCell.row);
    return out.join("; ");
}

QString sheetText(const Worksheet& sheet) {
    QString out = "== " + sheet.Name() + "\n";
    const Grid& g = sheet.grid();
    const Style base;
    if (g.sheetStyle() != 0) out += "sheet format: " + styleText(sheet.styles()[g.sheetStyle()]) + "\n";
    if (sheet.StandardHeight() != kDefaultRowHeight) out += "row height: " + num(sheet.StandardHeight()) + "\n";
    for (int c = 1; c < g.columnEnd(); ++c) {
        const ColumnData* col = g.column(c);
        QStringList parts;
        if (col->width >= 0) parts << "width=" + num(col->width);
        if (col->hidden) parts << "hidden";
        if (col->style != kNoStyle && !(sheet.styles()[col->style] == base))
            parts << styleText(sheet.styles()[col->style]);
        if (!parts.isEmpty()) out += "column " + columnName(c) + ": " + parts.join("; ") + "\n";
    }
    for (int r = 1; r < g.rowEnd(); ++r) {
        const RowData* row = g.row(r);
        if (!row) continue;
        QStringList parts;
        if (row->height >= 0) parts << "height=" + num(row->height);
        if (row->hidden) parts << "hidden";
        if (row->style != kNoStyle && !(sheet.styles()[row->style] == base))
            parts << styleText(sheet.styles()[row->style]);
        if (!parts.isEmpty()) out += "row " + QString::number(r) + ": " + parts.join("; ") + "\n";
    }
    out += cellsText(sheet, Rect{1, 1, kMaxRows, kMaxColumns});
    for (const Rect& m : sheet.merges().all())
        out += "merge " + rectAddress(m, false, false) + "\n";
    for (const HyperlinkData& h : sheet.hyperlinks())
        out += "link " + rectAddress(h.anchor, false, false) + " -> " + h.address +
               (h.subAddress.isEmpty() ? "" : "#") + h.subAddress +
               (h.screenTip.isEmpty() ? "" : " (" + h.screenTip + ")") + "\n";
    for (const PictureData& p : sheet.pictures())
        out += QStringLiteral("picture %1 at %2%3 +%4,%5 size %6x%7 %8 bytes\n")
                   .arg(p.name, columnName(p.anchor.col))
                   .arg(p.anchor.row)
                   .arg(num(p.dx), num(p.dy), num(p.width), num(p.height))
                   .arg(p.image.size());
    for (int b : sheet.rowBreaks())
        out += "break before row " + QString::number(b) + "\n";
    for (int b : sheet.columnBreaks())
        out += "break before column " + columnName(b) + "\n";
    if (const QString p = pageSetupText(sheet.PageSetup()); !p.isEmpty()) out += "page: " + p + "\n";
    if (const QString v = viewText(sheet.view()); !v.isEmpty()) out += "view: " + v + "\n";
    return out;
}

} // namespace

QString dump(const Range& range) {
    if (range.isNothing()) return {};
    QString out;
    for (const Rect& a : range.areas())
        out += cellsText(*range.Worksheet(), a);
    return out;
}

QString dump(const Workbook& book) {
    QString out;
    for (const auto& sheet : book.sheets())
        out += sheetText(*sheet);
    for (const DefinedName& n : book.names()) {
        const Worksheet* scope = book.sheetById(n.scope);
        out += "name " + (scope ? scope->Name() + "!" : QString()) + n.name + " = " + definedNameText(book, n) +
               (n.visible ? "" : " (hidden)") + "\n";
    }
    if (book.normalFont() != FontFormat())
        out += "normal font: " + book.normalFont().name + " " + QString::number(book.normalFont().size) + "\n";
    if (book.ActiveSheet()) out += "active sheet: " + book.ActiveSheet()->Name() + "\n";
    return out;
}

} // namespace xl
