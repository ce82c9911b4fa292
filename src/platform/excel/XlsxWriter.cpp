#include "platform/error/VbError.h"
#include "platform/excel/Application.h"
#include "platform/excel/DisplayText.h"
#include "platform/excel/FormulaRefText.h"
#include "platform/excel/XlsxFile.h"
#include "platform/excel/XlsxStyles.h"
#include "platform/excel/ZipOwner.h"
#include "platform/safe/SafeFile.h"
#include "platform/vb/VbClock.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <unistd.h>
#include <xlsxwriter.h>

namespace xl {

namespace {

[[noreturn]] void fail(const QString& fileName, const QString& why) {
    throw vb::Error(vb::errApplicationDefined, QStringLiteral("Не удалось сохранить книгу %1: %2").arg(fileName, why));
}

lxw_color_t fileColor(Color c) {
    return c == kBlack ? lxw_color_t(LXW_COLOR_BLACK) : xlsx::rgbOf(c);
}

void setFont(lxw_format* f, const FontFormat& font) {
    const FontFormat base;
    if (font.name != base.name) format_set_font_name(f, font.name.toUtf8().constData());
    if (font.size != base.size) format_set_font_size(f, font.size);
    if (font.bold) format_set_bold(f);
    if (font.italic) format_set_italic(f);
    if (font.strikethrough) format_set_font_strikeout(f);
    if (font.superscript) format_set_font_script(f, LXW_FONT_SUPERSCRIPT);
    if (font.subscript) format_set_font_script(f, LXW_FONT_SUBSCRIPT);
    switch (font.underline) {
    case xlUnderlineStyleSingle:
        format_set_underline(f, LXW_UNDERLINE_SINGLE);
        break;
    case xlUnderlineStyleDouble:
        format_set_underline(f, LXW_UNDERLINE_DOUBLE);
        break;
    case xlUnderlineStyleSingleAccounting:
        format_set_underline(f, LXW_UNDERLINE_SINGLE_ACCOUNTING);
        break;
    case xlUnderlineStyleDoubleAccounting:
        format_set_underline(f, LXW_UNDERLINE_DOUBLE_ACCOUNTING);
        break;
    default:
        break;
    }
    if (font.color != kBlack) format_set_font_color(f, fileColor(font.color));
}

void setStyle(lxw_format* f, const Style& s) {
    if (s.numberFormat != QLatin1String("General")) format_set_num_format(f, s.numberFormat.toUtf8().constData());
    setFont(f, s.font);
    if (s.interior.pattern != xlPatternNone) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, fileColor(s.interior.color));
    }
    const BorderLine& left = s.borders[Left];
    const BorderLine& top = s.borders[Top];
    const BorderLine& bottom = s.borders[Bottom];
    const BorderLine& right = s.borders[Right];
    if (!left.isNone()) format_set_left(f, xlsx::borderCode(left)), format_set_left_color(f, fileColor(left.color));
    if (!top.isNone()) format_set_top(f, xlsx::borderCode(top)), format_set_top_color(f, fileColor(top.color));
    if (!bottom.isNone())
        format_set_bottom(f, xlsx::borderCode(bottom)), format_set_bottom_color(f, fileColor(bottom.color));
    if (!right.isNone())
        format_set_right(f, xlsx::borderCode(right)), format_set_right_color(f, fileColor(right.color));
    // The file has one line for both diagonals.
    const BorderLine& down = s.borders[DiagonalDown];
    const BorderLine& up = s.borders[DiagonalUp];
    if (!down.isNone() || !up.isNone()) {
        const BorderLine& line = down.isNone() ? up : down;
        format_set_diag_type(f, down.isNone() ? LXW_DIAGONAL_BORDER_UP
                                : up.isNone() ? LXW_DIAGONAL_BORDER_DOWN
                                              : LXW_DIAGONAL_BORDER_UP_DOWN);
        format_set_diag_border(f, xlsx::borderCode(line));
        format_set_diag_color(f, fileColor(line.color));
    }
    static const std::pair<int, uint8_t> horizontal[] = {{xlLeft, LXW_ALIGN_LEFT},
                                                         {xlCenter, LXW_ALIGN_CENTER},
                                                         {xlRight, LXW_ALIGN_RIGHT},
                                                         {xlFill, LXW_ALIGN_FILL},
                                                         {xlJustify, LXW_ALIGN_JUSTIFY},
                                                         {xlCenterAcrossSelection, LXW_ALIGN_CENTER_ACROSS},
                                                         {xlDistributed, LXW_ALIGN_DISTRIBUTED}};
    for (auto [value, code] : horizontal)
        if (s.horizontalAlignment == value) format_set_align(f, code);
    static const std::pair<int, uint8_t> vertical[] = {{xlTop, LXW_ALIGN_VERTICAL_TOP},
                                                       {xlCenter, LXW_ALIGN_VERTICAL_CENTER},
                                                       {xlJustify, LXW_ALIGN_VERTICAL_JUSTIFY},
                                                       {xlDistributed, LXW_ALIGN_VERTICAL_DISTRIBUTED}};
    for (auto [value, code] : vertical)
        if (s.verticalAlignment == value) format_set_align(f, code);
    if (s.wrapText) format_set_text_wrap(f);
    if (s.shrinkToFit) format_set_shrink(f);
    if (s.orientation != 0) format_set_rotation(f, int16_t(s.orientation));
    if (s.indentLevel != 0) format_set_indent(f, uint8_t(s.indentLevel));
    if (s.readingOrder != xlContext) format_set_reading_order(f, uint8_t(xlsx::readingOrderCode(s.readingOrder)));
    // The library has no call for it; the field is the one it writes as justifyLastLine, which
    // the file keeps for distributed text only, as the spreadsheet applies it.
    if (s.addIndent) f->just_distrib = 1;
}

class Writer {
public:
    Writer(const Workbook& book, lxw_workbook* file, const QString& fileName)
        : book_(book), file_(file), fileName_(fileName), formats_(book.styles().size(), nullptr) {}

    void write() {
        for (const auto& sheet : book_.sheets())
            writeSheet(*sheet);
        for (const DefinedName& n : book_.names())
            writeName(n);
    }

private:
    lxw_format* format(StyleId id) {
        if (id == kNoStyle) return nullptr;
        lxw_format*& f = formats_[id];
        if (!f) {
            f = workbook_add_format(file_);
            setStyle(f, book_.styles()[id]);
        }
        return f;
    }

    void check(lxw_error e, const QString& what) {
        if (e != LXW_NO_ERROR) fail(fileName_, what + ": " + QString::fromUtf8(lxw_strerror(e)));
    }

    void writeSheet(const Worksheet& sheet) {
        lxw_worksheet* ws = workbook_add_worksheet(file_, sheet.Name().toUtf8().constData());
        if (!ws) fail(fileName_, QStringLiteral("лист ") + sheet.Name());
        const Grid& g = sheet.grid();
        // The sheet's own format is kept, as the application keeps it, on every column.
        const StyleId sheetStyle = g.sheetStyle() != 0 ? g.sheetStyle() : kNoStyle;
        int plainFrom = 0;
        auto flushPlain = [&](int upTo) {
            if (plainFrom && sheetStyle != kNoStyle)
                check(worksheet_set_column_opt(ws, lxw_col_t(plainFrom - 1), lxw_col_t(upTo - 1), LXW_DEF_COL_WIDTH,
                                               format(sheetStyle), nullptr),
                      QStringLiteral("столбец"));
            plainFrom = 0;
        };
        for (int c = 1; c <= kMaxColumns; ++c) {
            const ColumnData* col = g.column(c);
            if (!col || (col->width < 0 && !col->hidden && col->style == kNoStyle)) {
                if (!plainFrom) plainFrom = c;
                if (!col && sheetStyle == kNoStyle) break;
                continue;
            }
            flushPlain(c - 1);
            lxw_row_col_options options{};
            options.hidden = col->hidden;
            const double width = col->width >= 0 ? col->width : sheet.StandardWidth();
            check(worksheet_set_column_opt(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), width,
                                           format(col->style != kNoStyle ? col->style : sheetStyle), &options),
                  QStringLiteral("столбец"));
            // Also a width of its own equal to the standard, which the file cannot tell from none.
            if (col->width >= 0 &&
                (xlsx::widthFromFile(xlsx::fileWidth(col->width)) != col->width || col->width == sheet.StandardWidth()))
                exactWidths_ << QStringLiteral("%1:%2=%3").arg(sheet.Index()).arg(c).arg(col->width, 0, 'g', 15);
            if (col->printMm >= 0)
                columnMm_ << QStringLiteral("%1:%2=%3").arg(sheet.Index()).arg(c).arg(col->printMm, 0, 'g', 15);
        }
        flushPlain(kMaxColumns);
        for (const Rect& m : sheet.merges().all())
            check(worksheet_merge_range(ws, lxw_row_t(m.top - 1), lxw_col_t(m.left - 1), lxw_row_t(m.bottom - 1),
                                        lxw_col_t(m.right - 1), "", nullptr),
                  QStringLiteral("объединение"));
        for (const HyperlinkData& h : sheet.hyperlinks())
            writeLink(ws, sheet, h);
        if (sheet.StandardHeight() != kDefaultRowHeight)
            worksheet_set_default_row(ws, sheet.StandardHeight(), LXW_FALSE);
        for (int r = 1; r < g.rowEnd(); ++r) {
            const RowData* row = g.row(r);
            if (!row) continue;
            if (row->height >= 0 || row->hidden || row->style != kNoStyle) {
                lxw_row_col_options options{};
                options.hidden = row->hidden;
                check(worksheet_set_row_opt(ws, lxw_row_t(r - 1), fileRowHeight(row, sheet), format(row->style),
                                            &options),
                      QStringLiteral("строка"));
            }
            for (int c = 1; c <= static_cast<int>(row->cells.size()); ++c) {
                const Cell& cell = row->cells[c - 1];
                if (cell.exists()) writeCell(ws, sheet, {r, c}, cell);
            }
        }
        writePictures(ws, sheet);
        writePage(ws, sheet);
        writeView(ws, sheet);
    }

    // The library leaves the height out of a row at its own default of 15 pt, so on a sheet of
    // another standard height such a row would open at the standard height; a hair more keeps it in
    // the file, and the reader rounds heights to hundredths of a point.
    static double fileRowHeight(const RowData* row, const Worksheet& sheet) {
        const double height = row->height >= 0 ? row->height : sheet.StandardHeight();
        return height == kDefaultRowHeight && sheet.StandardHeight() != kDefaultRowHeight ? height + 1e-6 : height;
    }

    void writeCell(lxw_worksheet* ws, const Worksheet& sheet, CellPos p, const Cell& cell) {
        const lxw_row_t r = lxw_row_t(p.row - 1);
        const lxw_col_t c = lxw_col_t(p.col - 1);
        lxw_format* f = format(cell.style);
        lxw_error e = LXW_NO_ERROR;
        if (cell.formula()) {
            const QByteArray text = cell.formula()->toA1(sheet.id(), p, *sheet.Application()).mid(1).toUtf8();
            // Other programs show the cached results at once.
            const Value v = sheet.Application()->cellValue(sheet.id(), p);
            if (auto s = std::get_if<QString>(&v))
                e = worksheet_write_formula_str(ws, r, c, text.constData(), f, s->toUtf8().constData());
            else if (auto d = std::get_if<double>(&v))
                e = worksheet_write_formula_num(ws, r, c, text.constData(), f, *d);
            else if (auto dt = std::get_if<DateValue>(&v))
                e = worksheet_write_formula_num(ws, r, c, text.constData(), f, dt->serial);
            else if (isEmpty(v))
                e = worksheet_write_formula_num(ws, r, c, text.constData(), f, 0);
            else
                // The file's Boolean and error results have no call here: the shown text stands
                // for them, and loading reads it back as the value.
                e = worksheet_write_formula_str(ws, r, c, text.constData(), f,
                                                displayText(v, QString()).toUtf8().constData());
        } else if (const QString* s = cell.text()) {
            if (cell.runs() && cell.runs()->size() > 1 && !s->isEmpty())
                e = writeRich(ws, r, c, *s, *cell.runs(), f);
            else
                e = worksheet_write_string(ws, r, c, s->toUtf8().constData(), f);
        } else if (const Value v = cell.value(); auto d = std::get_if<double>(&v)) {
            e = worksheet_write_number(ws, r, c, *d, f);
        } else if (auto dt = std::get_if<DateValue>(&v)) {
            e = worksheet_write_number(ws, r, c, dt->serial, f);
        } else if (auto b = std::get_if<bool>(&v)) {
            e = worksheet_write_boolean(ws, r, c, *b, f);
        } else if (auto err = std::get_if<ErrorValue>(&v)) {
            const QByteArray text = errorName(*err);
            e = worksheet_write_formula_str(ws, r, c, text.constData(), f, text.constData());
        } else {
            e = worksheet_write_blank(ws, r, c, f ? f : format(0));
        }
        // The cell's name is made only for the message: a sheet writes hundreds of thousands of cells.
        if (e != LXW_NO_ERROR) check(e, QStringLiteral("ячейка ") + columnName(p.col) + QString::number(p.row));
    }

    static QByteArray errorName(ErrorValue e) {
        switch (e) {
        case ErrorValue::Null:
            return "#NULL!";
        case ErrorValue::Div0:
            return "#DIV/0!";
        case ErrorValue::Value:
            return "#VALUE!";
        case ErrorValue::Ref:
            return "#REF!";
        case ErrorValue::Name:
            return "#NAME?";
        case ErrorValue::Num:
            return "#NUM!";
        case ErrorValue::NA:
            return "#N/A";
        }
        return "#N/A";
    }

    lxw_error writeRich(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, const QString& text, const RichText& runs,
                        lxw_format* cellFormat) {
        std::vector<QByteArray> pieces;
        std::vector<lxw_rich_string_tuple> tuples;
        for (size_t i = 0; i < runs.size(); ++i) {
            const int end = i + 1 < runs.size() ? runs[i + 1].start : static_cast<int>(text.size());
            lxw_format* f = workbook_add_format(file_);
            setFont(f, runs[i].font);
            pieces.push_back(text.mid(runs[i].start, end - runs[i].start).toUtf8());
            tuples.push_back(lxw_rich_string_tuple{f, nullptr});
        }
        std::vector<lxw_rich_string_tuple*> list;
        for (size_t i = 0; i < tuples.size(); ++i) {
            tuples[i].string = pieces[i].data();
            list.push_back(&tuples[i]);
        }
        list.push_back(nullptr);
        return worksheet_write_rich_string(ws, r, c, list.data(), cellFormat);
    }

    void writeLink(lxw_worksheet* ws, const Worksheet& sheet, const HyperlinkData& h) {
        const QString target = h.address.isEmpty() ? "internal:" + h.subAddress
                               : h.address.contains("://") || h.address.startsWith("mailto:")
                                   ? h.address + (h.subAddress.isEmpty() ? "" : "#" + h.subAddress)
                                   : "external:" + h.address + (h.subAddress.isEmpty() ? "" : "#" + h.subAddress);
        const Cell* cell = sheet.grid().cell({h.anchor.top, h.anchor.left});
        const QString shown = cell && cell->text() ? *cell->text() : QString();
        const QByteArray url = target.toUtf8(), text = shown.toUtf8(), tip = h.screenTip.toUtf8();
        check(worksheet_write_url_opt(ws, lxw_row_t(h.anchor.top - 1), lxw_col_t(h.anchor.left - 1), url.constData(),
                                      nullptr, shown.isEmpty() ? nullptr : text.constData(),
                                      h.screenTip.isEmpty() ? nullptr : tip.constData()),
              QStringLiteral("гиперссылка"));
    }

    void writePictures(lxw_worksheet* ws, const Worksheet& sheet) {
        for (const PictureData& pic : sheet.pictures()) {
            QImage image = QImage::fromData(pic.image);
            if (image.isNull()) continue;
            QByteArray data = pic.image;
            const QString ext = pic.extension.toLower();
            if (ext != "png" && ext != "jpg" && ext != "jpeg" && ext != "bmp") {
                QBuffer buffer(&data);
                data.clear();
                buffer.open(QIODevice::WriteOnly);
                image.save(&buffer, "PNG");
            }
            // The library sizes a picture by its pixels and resolution.
            const double dpiX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : 96;
            const double dpiY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() * 0.0254 : 96;
            images_.push_back(data);
            names_.push_back(pic.name.toUtf8());
            lxw_image_options options{};
            options.x_offset = int32_t(std::lround(pic.dx / 0.75));
            options.y_offset = int32_t(std::lround(pic.dy / 0.75));
            if (options.x_offset * 0.75 != pic.dx || options.y_offset * 0.75 != pic.dy)
                exactPage_ << QStringLiteral("%1:picture%2=%3,%4")
                                  .arg(sheet.Index())
                                  .arg(images_.size() - 1)
                                  .arg(pic.dx, 0, 'g', 15)
                                  .arg(pic.dy, 0, 'g', 15);
            options.x_scale = pic.width / 0.75 * dpiX / 96 / image.width();
            options.y_scale = pic.height / 0.75 * dpiY / 96 / image.height();
            options.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
            options.description = names_.back().data();
            check(worksheet_insert_image_buffer_opt(ws, lxw_row_t(pic.anchor.row - 1), lxw_col_t(pic.anchor.col - 1),
                                                    reinterpret_cast<const unsigned char*>(images_.back().constData()),
                                                    size_t(images_.back().size()), &options),
                  QStringLiteral("рисунок ") + pic.name);
        }
    }

    void writePage(lxw_worksheet* ws, const Worksheet& sheet) {
        const PageSetup& p = sheet.PageSetup();
        if (p.Orientation == xlLandscape) worksheet_set_landscape(ws);
        worksheet_set_paper(ws, uint8_t(p.PaperSize));
        worksheet_set_margins(ws, p.LeftMargin / 72, p.RightMargin / 72, p.TopMargin / 72, p.BottomMargin / 72);
        // The file's call takes no zero margin of the header or footer, nor a print quality.
        lxw_header_footer_options header{};
        header.margin = p.HeaderMargin / 72;
        worksheet_set_header_opt(ws, "", &header);
        lxw_header_footer_options footer{};
        footer.margin = p.FooterMargin / 72;
        worksheet_set_footer_opt(ws, "", &footer);
        const QString sheetKey = QString::number(sheet.Index()) + u':';
        if (p.HeaderMargin <= 0) exactPage_ << sheetKey + "header=0";
        if (p.FooterMargin <= 0) exactPage_ << sheetKey + "footer=0";
        if (p.PrintQuality != PageSetup{}.PrintQuality)
            exactPage_ << sheetKey + "quality=" + QString::number(p.PrintQuality);
        if (p.CenterHorizontally) worksheet_center_horizontally(ws);
        if (p.CenterVertically) worksheet_center_vertically(ws);
        if (p.Zoom == 0)
            worksheet_fit_to_pages(ws, uint16_t(p.FitToPagesWide), uint16_t(p.FitToPagesTall));
        else if (p.Zoom != 100)
            worksheet_set_print_scale(ws, uint16_t(p.Zoom));
        if (!p.PrintArea.isEmpty()) {
            const std::vector<Rect> areas = parseAddress(p.PrintArea);
            const Rect& a = areas.front();
            check(worksheet_print_area(ws, lxw_row_t(a.top - 1), lxw_col_t(a.left - 1), lxw_row_t(a.bottom - 1),
                                       lxw_col_t(a.right - 1)),
                  QStringLiteral("область печати"));
        }
        // Zero-terminated lists of the rows (columns) before each break.
        std::vector<lxw_row_t> rows;
        for (int b : sheet.rowBreaks())
            rows.push_back(lxw_row_t(b - 1));
        rows.push_back(0);
        if (rows.size() > 1) check(worksheet_set_h_pagebreaks(ws, rows.data()), QStringLiteral("разрывы страниц"));
        std::vector<lxw_col_t> cols;
        for (int b : sheet.columnBreaks())
            cols.push_back(lxw_col_t(b - 1));
        cols.push_back(0);
        if (cols.size() > 1) check(worksheet_set_v_pagebreaks(ws, cols.data()), QStringLiteral("разрывы страниц"));
    }

    void writeView(lxw_worksheet* ws, const Worksheet& sheet) {
        const SheetView& v = sheet.view();
        if (v.zoom != 100) worksheet_set_zoom(ws, uint16_t(v.zoom));
        if (v.freezePanes) worksheet_freeze_panes(ws, lxw_row_t(v.splitRow), lxw_col_t(v.splitColumn));
        if (!v.displayGridlines) worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
        if (!v.displayZeros) worksheet_hide_zero(ws);
        if (v.view == xlPageLayoutView) worksheet_set_page_view(ws);
        if (book_.ActiveSheet() == &sheet) worksheet_activate(ws);
        // The file's selection starts at its active cell.
        const Rect sel = v.selection.contains(v.activeCell)
                             ? v.selection
                             : Rect{v.activeCell.row, v.activeCell.col, v.activeCell.row, v.activeCell.col};
        if (!(sel == Rect{}))
            worksheet_set_selection(ws, lxw_row_t(sel.top - 1), lxw_col_t(sel.left - 1), lxw_row_t(sel.bottom - 1),
                                    lxw_col_t(sel.right - 1));
    }

    void writeName(const DefinedName& n) {
        const Worksheet* scope = book_.sheetById(n.scope);
        const QString name = scope ? fx::quotedSheetName(scope->Name()) + "!" + n.name : n.name;
        std::set<const lxw_defined_name*> before;
        lxw_defined_name* entry = nullptr;
        TAILQ_FOREACH(entry, file_->defined_names, list_pointers) {
            before.insert(entry);
        }
        check(workbook_define_name(file_, name.toUtf8().constData(), definedNameText(book_, n).toUtf8().constData()),
              QStringLiteral("имя ") + n.name);
        // The library's call has no hidden flag; its entry for the name carries one.
        if (n.visible) return;
        TAILQ_FOREACH(entry, file_->defined_names, list_pointers) {
            if (!before.count(entry)) entry->hidden = LXW_TRUE;
        }
    }

public:
    // Widths the file's pixel widths cannot give back, as "sheet:column=width" entries.
    QStringList exactWidths_;
    // Page settings and picture places the file's calls cannot give (see kExactPageProperty).
    QStringList exactPage_;
    // The columns' printed millimetres (see kColumnMmProperty).
    QStringList columnMm_;

private:
    const Workbook& book_;
    lxw_workbook* file_;
    QString fileName_;
    std::vector<lxw_format*> formats_;
    std::vector<QByteArray> images_;
    std::vector<QByteArray> names_;
};

// The attributes of a sheet's view that the library has no call for: page-break preview (with
// its own zoom) and hidden row and column headings.
QByteArray viewAttributes(const SheetView& v) {
    QByteArray attributes;
    if (v.view == xlPageBreakPreview) {
        attributes += " view=\"pageBreakPreview\"";
        if (v.zoom != 100) attributes += " zoomScaleSheetLayoutView=\"" + QByteArray::number(v.zoom) + '"';
    }
    if (!v.displayHeadings) attributes += " showRowColHeaders=\"0\"";
    return attributes;
}

// What the library writes of a sheet, the attributes it has no call for and the part's text as
// the library wrote it.
struct SheetAttributes {
    QByteArray part;
    QByteArray view;
    QByteArray format;
    QByteArray xml;
};

// The attribute that keeps a sheet's rows at the standard height under another Normal font: without
// it Excel works the default height out from the font. The library sets it only for a height
// other than its own 15 pt.
QByteArray formatAttributes(const Workbook& book, const Worksheet& sheet) {
    const bool set = book.normalFont() != FontFormat() && sheet.StandardHeight() == kDefaultRowHeight;
    return set ? QByteArray(" customHeight=\"1\"") : QByteArray();
}

// The sheets' parts that need those attributes; the library names them by the sheets' positions.
std::vector<SheetAttributes> ownAttributes(const Workbook& book) {
    std::vector<SheetAttributes> parts;
    int position = 0;
    for (const auto& sheet : book.sheets()) {
        ++position;
        SheetAttributes own{"xl/worksheets/sheet" + QByteArray::number(position) + ".xml",
                            viewAttributes(sheet->view()),
                            formatAttributes(book, *sheet),
                            {}};
        if (!own.view.isEmpty() || !own.format.isEmpty()) parts.push_back(std::move(own));
    }
    return parts;
}

// Adds those attributes to the sheet views and formats of the file the library wrote, into the
// parts' texts read back by the check that they are whole. The new file is made in memory and
// written into the safe writer's temporary, so that its own checks, lock and sync cover the last
// bytes.
void writeOwnViews(std::vector<SheetAttributes>& parts, vb::SafeFile& target, const QString& fileName) {
    if (parts.empty()) return;
    const QByteArray bytes = target.written();
    zip_source_t* archive = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, nullptr);
    if (!archive) fail(fileName, QStringLiteral("не хватило памяти"));
    const auto freeArchive = qScopeGuard([&] { zip_source_free(archive); });
    ZipHandle zip(zip_open_from_source(archive, 0, nullptr));
    if (!zip) fail(fileName, QStringLiteral("не удалось открыть записанный файл"));
    // Kept past the close, which leaves the new file in it.
    zip_source_keep(archive);
    // The sources read the parts' texts when the file is closed.
    for (auto& [part, view, format, xml] : parts) {
        const zip_int64_t index = zip_name_locate(zip.get(), part.constData(), 0);
        zip_stat_t st;
        const bool found = index >= 0 && zip_stat_index(zip.get(), zip_uint64_t(index), 0, &st) == 0;
        const qsizetype viewAt = xml.indexOf("<sheetView ");
        const qsizetype formatAt = xml.indexOf("<sheetFormatPr ");
        if (!found || viewAt < 0 || formatAt < viewAt) {
            fail(fileName, QStringLiteral("нет вида или формата листа ") + QString::fromUtf8(part));
        }
        // The later one first, so that the earlier one's place holds.
        xml.insert(formatAt + qsizetype(sizeof("<sheetFormatPr") - 1), format);
        xml.insert(viewAt + qsizetype(sizeof("<sheetView") - 1), view);
        zip_source_t* source = zip_source_buffer(zip.get(), xml.constData(), zip_uint64_t(xml.size()), 0);
        // Added anew at the fastest level: the library keeps a replaced part at its original
        // method with its slowest level, which would take longer than writing the whole workbook.
        const zip_int64_t added = source && zip_delete(zip.get(), zip_uint64_t(index)) == 0
                                      ? zip_file_add(zip.get(), part.constData(), source, ZIP_FL_ENC_UTF_8)
                                      : -1;
        if (source && added < 0) zip_source_free(source);
        // The part keeps its entry's time, the library's fixed one, so that the same workbook gives
        // the same bytes.
        if (added < 0 || zip_set_file_compression(zip.get(), zip_uint64_t(added), ZIP_CM_DEFLATE, 1) != 0 ||
            zip_file_set_mtime(zip.get(), zip_uint64_t(added), st.mtime, 0) != 0) {
            fail(fileName, QStringLiteral("вид листа ") + QString::fromUtf8(part));
        }
    }
    if (zip_close(zip.get()) != 0) fail(fileName, QStringLiteral("не хватило памяти"));
    zip.release(); // closed: the library has freed it
    zip_stat_t st;
    QByteArray result;
    if (zip_source_stat(archive, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && zip_source_open(archive) == 0) {
        result.resize(qsizetype(st.size));
        if (zip_source_read(archive, result.data(), st.size) != zip_int64_t(st.size)) result.clear();
        zip_source_close(archive);
    }
    if (result.isEmpty()) fail(fileName, QStringLiteral("не хватило памяти"));
    target.rewind();
    target.write(result);
}

// The root element of an XML part from its first bytes: where its '<' stands and its name, the
// name running from there to the first blank, '>' or '/'. False when the bytes hold no whole name.
bool rootElement(const QByteArray& start, qsizetype& root, QByteArray& name) {
    root = start.indexOf('<');
    while (root >= 0 && root + 1 < start.size() && (start[root + 1] == '?' || start[root + 1] == '!'))
        root = start.indexOf('<', root + 1);
    if (root < 0) return false;
    qsizetype end = root + 1;
    while (end < start.size() && !std::isspace(static_cast<unsigned char>(start[end])) && start[end] != '>' &&
           start[end] != '/')
        ++end;
    name = start.mid(root + 1, end - root - 1);
    return end < start.size();
}

// True when the part's last bytes, blanks taken off, close its root element; a root that closes
// itself must be the part's only element.
bool closesRoot(const QByteArray& last, const QByteArray& name, bool elementsAfterRoot) {
    const QByteArray tail = last.trimmed();
    if (tail.endsWith("</" + name + '>')) return true;
    return tail.endsWith("/>") && !elementsAfterRoot;
}

// True when an XML part ends with the close of its root element.
bool xmlPartWhole(const QByteArray& xml) {
    qsizetype root = -1;
    QByteArray name;
    rootElement(xml, root, name);
    return root >= 0 && closesRoot(xml, name, xml.indexOf('<', root + 1) >= 0);
}

// A part longer than this is read a piece of this size at a time.
constexpr zip_uint64_t kPartPiece = zip_uint64_t(1) << 20;

// xmlPartWhole of a long part read a piece at a time, keeping its first piece and its last two,
// so that a long sheet's text is never held whole beside the workbook; nullopt when those pieces
// cannot tell (a root element's name or the part's end lost among a piece's worth of blanks).
std::optional<bool> longPartWhole(zip_file_t* file, zip_uint64_t size) {
    QByteArray first, before, piece;
    qsizetype root = -1;
    QByteArray name;
    bool elementsAfterRoot = false;
    for (zip_uint64_t done = 0; done < size;) {
        const zip_uint64_t n = std::min(kPartPiece, size - done);
        before.swap(piece);
        piece.resize(qsizetype(n));
        if (zip_fread(file, piece.data(), n) != zip_int64_t(n)) return false;
        if (done == 0) {
            first = piece;
            if (!rootElement(first, root, name)) return std::nullopt;
            elementsAfterRoot = first.indexOf('<', root + 1) >= 0;
        } else if (!elementsAfterRoot) {
            elementsAfterRoot = piece.contains('<');
        }
        done += n;
    }
    const QByteArray last = before + piece;
    if (last.trimmed().size() < name.size() + 3) return std::nullopt;
    return closesRoot(last, name, elementsAfterRoot);
}

// The system's reason the library's scratch files did not fit into the temporary folder, found by
// writing as much there again (the library's own writes keep no reason); 0 when they fit now.
int scratchError(const QString& folder, qint64 bytes) {
    QByteArray path = QFile::encodeName(folder) + "/.zelt-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0) return errno;
    ::unlink(path.constData());
    const QByteArray chunk(1 << 16, '\0');
    int error = 0;
    for (qint64 left = bytes; left > 0 && error == 0; left -= chunk.size())
        if (::write(fd, chunk.constData(), size_t(std::min<qint64>(left, chunk.size()))) < 0) error = errno;
    ::close(fd);
    return error;
}

// The library writes its parts through scratch files in the temporary folder whose failed writes it
// does not report (a full disk cuts them silently), so every part of the written file is read back
// to its end; the texts of the sheets' parts that take attributes of their own are kept for them.
void checkPartsWhole(const vb::SafeFile& target, const QString& fileName, const QString& scratch,
                     std::vector<SheetAttributes>& own) {
    int error = 0;
    // Read through the safe writer's own descriptor: the temporary's name may stand for another
    // file by now. The archive takes the duplicate over.
    const int fd = target.duplicate();
    const ZipHandle zip(fd < 0 ? nullptr : zip_fdopen(fd, ZIP_RDONLY, &error));
    if (!zip && fd >= 0) ::close(fd);
    if (!zip) fail(fileName, QStringLiteral("не удалось открыть записанный файл"));
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    qint64 total = 0;
    QByteArray cut;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip.get(), zip_uint64_t(i), 0, &st) != 0) continue;
        total += qint64(st.size);
        const QByteArray name(st.name);
        if (!cut.isEmpty() || (!name.endsWith(".xml") && !name.endsWith(".rels"))) continue;
        const auto kept =
            std::find_if(own.begin(), own.end(), [&](const SheetAttributes& p) { return p.part == name; });
        if (kept == own.end() && st.size > kPartPiece) {
            zip_file_t* file = zip_fopen_index(zip.get(), zip_uint64_t(i), 0);
            const std::optional<bool> whole = file ? longPartWhole(file, st.size) : false;
            if (file) zip_fclose(file);
            if (whole) {
                if (!*whole) cut = name;
                continue;
            }
        }
        // A kept part has room for its attributes, which then go in without a copy of its
        // megabytes.
        QByteArray xml;
        xml.reserve(qsizetype(st.size) + (kept == own.end() ? 0 : kept->view.size() + kept->format.size()));
        xml.resize(qsizetype(st.size));
        zip_file_t* file = zip_fopen_index(zip.get(), zip_uint64_t(i), 0);
        const bool read = file && zip_fread(file, xml.data(), st.size) == zip_int64_t(st.size);
        if (file) zip_fclose(file);
        if (!read || !xmlPartWhole(xml)) cut = name;
        if (kept != own.end()) kept->xml = std::move(xml);
    }
    if (cut.isEmpty()) return;
    const int why = scratchError(scratch, total + (1 << 20));
    fail(fileName, QStringLiteral("временные файлы в папке %1 не записаны: %2 (часть %3 записана не полностью)")
                       .arg(QDir::toNativeSeparators(scratch),
                            why ? vb::fileErrorText(why) : QStringLiteral("не хватило места"), QString::fromUtf8(cut)));
}

// The library's failure to write the file in the system's words: its scratch files in the temporary
// folder, or the file itself.
QString libraryFailure(lxw_error closed, int error, const QString& scratch) {
    const QString why = error ? vb::fileErrorText(error) : QStringLiteral("ошибка библиотеки книг %1").arg(int(closed));
    if (closed == LXW_ERROR_CREATING_TMPFILE)
        return QStringLiteral("не удалось создать временный файл в папке %1: %2")
            .arg(QDir::toNativeSeparators(scratch), why);
    return why;
}

} // namespace

// A custom property holds at most 255 characters: a longer list of entries goes on in further
// properties named after the first with a number.
static void setListProperty(lxw_workbook* file, const char* name, const QStringList& entries, const QString& fileName) {
    QList<QByteArray> parts;
    for (const QString& entry : entries) {
        const QByteArray bytes = entry.toUtf8();
        if (parts.isEmpty() || parts.back().size() + 1 + bytes.size() > xlsx::kPropertyLimit)
            parts.append(bytes);
        else
            parts.back() += ';' + bytes;
    }
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QByteArray partName = xlsx::listPropertyName(name, int(i)).toUtf8();
        if (workbook_set_custom_property_string(file, partName.constData(), parts[i].constData()) != LXW_NO_ERROR)
            fail(fileName, QStringLiteral("свойство ") + QString::fromUtf8(partName));
    }
}

static bool saveThrough(const Workbook& book, const QString& fileName, bool replace) {
    vb::SafeFile target(fileName);
    // The library opens its file by name: the name of the descriptor the safe writer made, so that
    // nothing put at the temporary's name meanwhile redirects a byte.
    const QByteArray tempPath = QFile::encodeName(target.descriptorPath());
    // The library assembles the parts in scratch files beside the workbook: the safe writer has
    // just made a file there, while the user's temporary folder may take none. A message names it.
    const QString scratch = QFileInfo(fileName).absolutePath();
    QByteArray scratchPath = QFile::encodeName(scratch);
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = scratchPath.data();
    lxw_workbook* file = workbook_new_opt(tempPath.constData(), &options);
    if (!file) fail(fileName, QStringLiteral("не удалось создать файл"));
    lxw_error closed;
    try {
        // The workbook's times are the program's clock, which a reproducible build fixes.
        lxw_doc_properties properties{};
        properties.created = time_t(vb::Now().toSecsSinceEpoch());
        if (workbook_set_properties(file, &properties) != LXW_NO_ERROR)
            fail(fileName, QStringLiteral("свойства книги"));
        // The library's first format is the Normal style's.
        const FontFormat& normal = book.normalFont();
        if (normal.name != FontFormat().name || normal.size != FontFormat().size) {
            lxw_format* normalFormat = STAILQ_FIRST(file->formats);
            format_set_font_name(normalFormat, normal.name.toUtf8().constData());
            format_set_font_size(normalFormat, normal.size);
        }
        Writer writer(book, file, fileName);
        writer.write();
        setListProperty(file, xlsx::kExactWidthsProperty, writer.exactWidths_, fileName);
        setListProperty(file, xlsx::kExactPageProperty, writer.exactPage_, fileName);
        setListProperty(file, xlsx::kColumnMmProperty, writer.columnMm_, fileName);
        errno = 0;
        closed = workbook_close(file);
    } catch (...) {
        workbook_close(file);
        throw;
    }
    if (closed != LXW_NO_ERROR) fail(fileName, libraryFailure(closed, errno, scratch));
    std::vector<SheetAttributes> own = ownAttributes(book);
    checkPartsWhole(target, fileName, scratch, own);
    writeOwnViews(own, target, fileName);
    if (!replace) return target.commitNew();
    target.commit();
    return true;
}

// Every failed save is the spreadsheet's error 1004, the file's own reason in its text.
static bool save(const Workbook& book, const QString& fileName, bool replace) {
    try {
        return saveThrough(book, fileName, replace);
    } catch (const vb::Error& e) {
        if (e.number() == vb::errApplicationDefined) throw;
        throw vb::Error(vb::errApplicationDefined, e.description());
    }
}

void writeXlsx(const Workbook& book, const QString& fileName) {
    save(book, fileName, true);
}

bool writeNewXlsx(const Workbook& book, const QString& fileName) {
    return save(book, fileName, false);
}

} // namespace xl
