// The first title block's fields of a formed sheet fitted to their boxes, or named: a text wider or
// taller than its box takes smaller letters, down to capitals of 1.8 mm, and breaks within the box
// where that makes it fit; a designation never breaks, anywhere on the sheet it only shrinks.
#include "platform/excel/CellAddress.h"
#include "platform/excel/FontResolver.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/Worksheet.h"
#include "writer/FormGeometry.h"
#include "writer/FrameParts.h"
#include "writer/RecordLines.h"
#include "writer/SheetRows.h"
#include <algorithm>
#include <cmath>

namespace {

// What the printed text leaves above and below its lines together, points.
constexpr double kVerticalPaddingPt = 1.5;
// The step a field's letters are made smaller by, points.
constexpr double kSizeStep = 0.5;

// A first-sheet field of the design's data: the address of its first cell on the form and the name
// the user knows it by from the form or the stamp.
struct TitleField {
    const char* at;
    const char* name;
};

// A form's first sheet: its fields, the signers' surname and role columns beside their rows, and
// the name field, which the forming names on the sheet: a form moved by a column put in front of it
// (the group specification's with its change-registration sheet) is found by it.
struct FormFields {
    std::vector<TitleField> fields;
    int firstSignerRow, surnameColumn, roleColumn;
    const char* nameField;
};

const FormFields& formFields(sheetrows::Form form) {
    static const FormFields a4{{{"M28", "обозначение"},
                                {"M31", "наименование"},
                                {"S32", "литера"},
                                {"T32", "литера"},
                                {"U32", "литера"},
                                {"S33", "организация"},
                                {"M24", "графа над графами заказчика"},
                                {"O25", "литера заказчика"},
                                {"S25", "утверждение документации"},
                                {"M27", "индекс заказчика"},
                                {"C25", "обозначение ЛУ"}},
                               frames::kFirstSignerRow,
                               6,
                               3,
                               "M31"};
    static const FormFields a3{{{"AH28", "обозначение"},
                                {"AH31", "наименование"},
                                {"AN32", "литера"},
                                {"AO32", "литера"},
                                {"AP32", "литера"},
                                {"AN33", "организация"},
                                {"AH25", "графа над графами заказчика"},
                                {"AI26", "литера заказчика"},
                                {"AM26", "утверждение документации"},
                                {"AH27", "индекс заказчика"},
                                {"AB26", "обозначение ЛУ"}},
                               frames::kFirstSignerRow,
                               30,
                               28,
                               "AH31"};
    static const FormFields groupSpec{{{"P19", "обозначение"},
                                       {"P22", "наименование"},
                                       {"Y23", "литера"},
                                       {"Z23", "литера"},
                                       {"AA23", "литера"},
                                       {"Y24", "организация"},
                                       {"R17", "литера заказчика"},
                                       {"X17", "утверждение документации"},
                                       {"P18", "индекс заказчика"},
                                       {"J17", "обозначение ЛУ"}},
                                      22,
                                      12,
                                      10,
                                      "P22"};
    switch (form) {
    case sheetrows::Form::A3:
        return a3;
    case sheetrows::Form::GroupSpec:
        return groupSpec;
    default:
        return a4;
    }
}

xl::CellPos cellOf(const char* address) {
    const xl::Rect at = xl::parseAddress(QLatin1String(address)).front();
    return {at.top, at.left};
}

double columnMm(const xl::Worksheet& sheet, int col) {
    const xl::ColumnData* column = sheet.grid().column(col);
    if (column && column->printMm >= 0) return column->printMm;
    return formgeometry::libreOfficeColumnMm(sheet.Columns(col).ColumnWidth().value_or(0), 100);
}

// The columns the form stands moved by on the sheet, by where the name field is.
int columnShift(xl::Worksheet& sheet, const FormFields& form) {
    const int standard = cellOf(form.nameField).col;
    try {
        return sheet.Names().Item(QString::fromLatin1(frames::kNameField)).RefersToRange().Column() - standard;
    } catch (const std::exception&) {
        // A sheet without the name keeps its form where it was laid.
    }
    return 0;
}

// The first sheet's fields of the design's data, each with its name: the table's and each
// signer's surname, named by the role beside it.
std::vector<std::pair<xl::CellPos, QString>> titleFieldCells(xl::Worksheet& sheet, sheetrows::Form kind) {
    const FormFields& form = formFields(kind);
    const int shift = columnShift(sheet, form);
    std::vector<std::pair<xl::CellPos, QString>> cells;
    for (const TitleField& f : form.fields) {
        const xl::CellPos p = cellOf(f.at);
        cells.push_back({{p.row, p.col + shift}, QString::fromUtf8(f.name)});
    }
    for (const frames::Signer& signer : frames::kSigners) {
        const int row = form.firstSignerRow + signer.offset;
        const xl::Range surname = sheet.Cells(row, form.surnameColumn + shift);
        const QString role = sheet.Cells(row, form.roleColumn + shift).Text();
        cells.push_back({{row, surname.Column()},
                         role.isEmpty() ? QStringLiteral("графа ") + surname.Address(false, false) : role});
    }
    return cells;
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

QStringList frames::fitFields(xl::Worksheet& sheet, sheetrows::Form form) {
    const int zoom = sheet.PageSetup().Zoom > 0 ? sheet.PageSetup().Zoom : 100;
    const QString area = sheet.PageSetup().PrintArea;
    const xl::Rect printed = area.isEmpty() ? xl::Rect{1, 1, xl::kMaxRows, xl::kMaxColumns}
                                            : xl::parseAddress(area.mid(area.lastIndexOf(u'!') + 1)).front();
    const std::vector<std::pair<xl::CellPos, QString>> titleFields = titleFieldCells(sheet, form);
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
        // A text of runs (a литера with its subscript) keeps the sizes they give; a field the
        // user hides is written white and never printed.
        if (style.orientation != 0 || cell.runs() || style.font.color == xl::kWhite ||
            style.font.themeColor == xl::xlThemeColorDark1)
            return;
        const auto named =
            std::find_if(titleFields.begin(), titleFields.end(), [&](const auto& f) { return f.first == p; });
        const bool titleField = named != titleFields.end();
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
        // A field of the title block by its name; elsewhere the shrunk designation.
        const QString entry = (titleField ? named->second : QStringLiteral("обозначение")) + QStringLiteral(": ") +
                              QString(text).replace(u'\n', u' ');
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
