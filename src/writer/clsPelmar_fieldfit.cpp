// The first title block's fields of a formed sheet fitted to their boxes, or named: a text wider or
// taller than its box takes smaller letters, down to capitals of 1.8 mm, and breaks within the box
// where that makes it fit; a designation never breaks, anywhere on the sheet it only shrinks.
#include "platform/excel/CellAddress.h"
#include "platform/excel/FontResolver.h"
#include "platform/excel/Worksheet.h"
#include "writer/FormGeometry.h"
#include "writer/FrameParts.h"
#include "writer/RecordLines.h"
#include <algorithm>
#include <cmath>

namespace {

// What the printed text leaves above and below its lines together, points.
constexpr double kVerticalPaddingPt = 1.5;
// The step a field's letters are made smaller by, points.
constexpr double kSizeStep = 0.5;

// The first-sheet title block's fields that have no caption of their own on the form, by the
// address of their first cell in the A4 and the A3 frame.
struct TitleField {
    const char* a4;
    const char* a3;
    const char* name;
};
constexpr TitleField kTitleFields[] = {
    {"M28", "AH28", "обозначение"}, {"M31", "AH31", "наименование"}, {"S32", "AN32", "литера"},
    {"T32", "AO32", "литера"},      {"U32", "AP32", "литера"},       {"S33", "AN33", "организация"},
};

// The signer's surname and role columns of the A4 and the A3 frame.
constexpr int kA4Surname = 6, kA4Role = 3, kA3Surname = 30, kA3Role = 28;

double columnMm(const xl::Worksheet& sheet, int col) {
    const xl::ColumnData* column = sheet.grid().column(col);
    if (column && column->printMm >= 0) return column->printMm;
    return formgeometry::libreOfficeColumnMm(sheet.Columns(col).ColumnWidth().value_or(0), 100);
}

bool isA3(const xl::Worksheet& sheet) {
    return sheet.PageSetup().PaperSize == xl::xlPaperA3;
}

// The cells of the first sheet's title block that hold the design's fields: the table's and each
// signer's surname.
std::vector<xl::CellPos> titleFieldCells(const xl::Worksheet& sheet) {
    const bool a3 = isA3(sheet);
    std::vector<xl::CellPos> cells;
    for (const TitleField& f : kTitleFields) {
        const xl::Rect at = xl::parseAddress(QLatin1String(a3 ? f.a3 : f.a4)).front();
        cells.push_back({at.top, at.left});
    }
    for (const frames::Signer& signer : frames::kSigners)
        cells.push_back({frames::kFirstSignerRow + signer.offset, a3 ? kA3Surname : kA4Surname});
    return cells;
}

// The field's name as the user knows it from the form, else its cell's address.
QString fieldName(const xl::Worksheet& sheet, xl::CellPos p) {
    const bool a3 = isA3(sheet);
    const QString address = sheet.Cells(p.row, p.col).Address(false, false);
    for (const TitleField& f : kTitleFields)
        if (address == QLatin1String(a3 ? f.a3 : f.a4)) return QString::fromUtf8(f.name);
    const int firstSigner = frames::kFirstSignerRow, lastSigner = firstSigner + int(std::size(frames::kSigners)) - 1;
    if (p.col == (a3 ? kA3Surname : kA4Surname) && p.row >= firstSigner && p.row <= lastSigner)
        if (const QString role = sheet.Cells(p.row, a3 ? kA3Role : kA4Role).Text(); !role.isEmpty()) return role;
    return recordlines::isDesignation(sheet.Cells(p.row, p.col).Text()) ? QStringLiteral("обозначение")
                                                                        : QStringLiteral("графа ") + address;
}

struct Field {
    double widthMm = 0;      // at the sheet's 100 %
    double heightPoints = 0; // at the sheet's 100 %
    double zoom = 1;
};

class Fitter {
public:
    Fitter(const Field& field, const QString& text, xl::FontResolver& fonts)
        : field_(field), text_(text), fonts_(fonts) {}

    // The lines of the text at the font, broken to the field when `wrap`.
    QStringList lines(const xl::FontFormat& font, bool wrap) const {
        return wrap ? recordlines::fittedLines(text_, field_.widthMm, font, fonts_) : text_.split(u'\n');
    }

    // The scale the lines print at to fit the field's width: 1, or less for a shrinking cell.
    double scale(const xl::FontFormat& font, const QStringList& lines, bool shrink) const {
        double widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, fonts_.widthPoints(font, line));
        const double room = recordlines::pointsInside(field_.widthMm);
        return shrink && widest > room ? room / widest : 1;
    }

    bool fits(const xl::FontFormat& font, bool wrap, bool shrink) const {
        const QStringList printed = lines(font, wrap);
        const double k = scale(font, printed, shrink);
        for (const QString& line : printed)
            if (fonts_.widthPoints(font, line) * k > recordlines::pointsInside(field_.widthMm) + 1e-6) return false;
        if (printed.size() * fonts_.lineHeightPoints(font) * k > field_.heightPoints - kVerticalPaddingPt + 1e-6)
            return false;
        return font.size * k * field_.zoom >= readable(font) - 1e-6;
    }

    // The least size the font prints at on paper with capitals of 1.8 mm.
    double readable(const xl::FontFormat& font) const { return recordlines::readableSize(font, fonts_); }

private:
    Field field_;
    QString text_;
    xl::FontResolver& fonts_;
};

} // namespace

QStringList frames::fitFields(xl::Worksheet& sheet) {
    const int zoom = sheet.PageSetup().Zoom > 0 ? sheet.PageSetup().Zoom : 100;
    const QString area = sheet.PageSetup().PrintArea;
    const xl::Rect printed = area.isEmpty() ? xl::Rect{1, 1, xl::kMaxRows, xl::kMaxColumns}
                                            : xl::parseAddress(area.mid(area.lastIndexOf(u'!') + 1)).front();
    const std::vector<xl::CellPos> titleFields = titleFieldCells(sheet);
    xl::FontResolver& fonts = xl::programFonts();
    struct Change {
        xl::CellPos at;
        double size;
        bool wrap, shrink;
    };
    std::vector<Change> changes;
    QStringList unfit;
    sheet.grid().forEachCell(printed, [&](xl::CellPos p, const xl::Cell& cell) {
        const xl::Style& style = sheet.styleAt(p);
        // A text of runs (a литера with its subscript) keeps the sizes they give.
        if (style.orientation != 0 || cell.runs()) return;
        const bool titleField = std::find(titleFields.begin(), titleFields.end(), p) != titleFields.end();
        // Elsewhere the content rows are broken to their columns already; what they shrink is a
        // designation.
        if (!titleField && !style.shrinkToFit) return;
        const xl::Rect* merge = sheet.mergeAt(p);
        if (merge && (merge->top != p.row || merge->left != p.col)) return;
        const QString text = sheet.Cells(p.row, p.col).Text();
        const bool designation = recordlines::isDesignation(text) && !style.wrapText;
        if (text.trimmed().isEmpty() || (!titleField && !designation)) return;
        Field field;
        field.zoom = zoom / 100.0;
        for (int col = p.col; col <= (merge ? merge->right : p.col); ++col)
            field.widthMm += columnMm(sheet, col);
        for (int row = p.row; row <= (merge ? merge->bottom : p.row); ++row)
            field.heightPoints += sheet.rowHeightPoints(row);
        if (field.widthMm <= 0 || field.heightPoints <= 0) return;
        const Fitter fitter(field, text, fonts);
        xl::FontFormat font = style.font;
        if (fitter.fits(font, style.wrapText, style.shrinkToFit)) return;
        const QString entry = fieldName(sheet, p) + QStringLiteral(": ") + QString(text).replace(u'\n', u' ');
        // A designation never breaks: it is shrunk to its field.
        if (designation) {
            if (fitter.fits(font, false, true))
                changes.push_back({p, font.size, false, true});
            else if (!unfit.contains(entry))
                unfit << entry;
            return;
        }
        const double least = fitter.readable(font) / field.zoom;
        for (double size = font.size; size >= least - 1e-6; size -= kSizeStep) {
            font.size = size;
            for (const bool wrap : {false, true})
                if (fitter.fits(font, wrap, false)) {
                    changes.push_back({p, size, wrap || style.wrapText, false});
                    return;
                }
        }
        if (!unfit.contains(entry)) unfit << entry;
    });
    for (const Change& c : changes) {
        const xl::Rect* merge = sheet.mergeAt(c.at);
        xl::Range field = merge ? sheet.Range(xl::rectAddress(*merge)) : sheet.Cells(c.at.row, c.at.col);
        if (field.Font().Size() != c.size) field.Font().setSize(c.size);
        field.setWrapText(c.wrap);
        field.setShrinkToFit(c.shrink);
    }
    return unfit;
}
