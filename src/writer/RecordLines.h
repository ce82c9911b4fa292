#pragma once
// The lines a record's text takes in a column of a generated document: the break the user saved
// for the text when there is one, else the text broken at its blanks to the printed field's width,
// measured in the cell's font. The content rows, the card set and the record-split editor all ask
// here, so the window shows what the paper prints.
#include "core/GenerationSettings.h"
#include "platform/excel/FontResolver.h"
#include "writer/DocColumns.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace recordlines {

// The font sizes of the content cells by the document's font (Arial, Calibri, GOST type A, Arial
// Narrow).
inline constexpr FamilySizes kContentSizes{13, 14, 16, 14};

// The field a record-split kind's texts print in on a formed document, in millimetres between its
// lines; 0 for the card set, whose fields the cards give.
double fieldMm(const GenerationSettings& settings, const QString& kind);
// Whether that field's cells shrink a text to fit, down to readable capitals.
bool fieldShrinks(const GenerationSettings& settings, const QString& kind);

// The printed millimetres of the role's column on a formed page whose grid columns are `gridMm`
// wide; 0 for a role the table lacks or does not lay.
double columnMm(std::span<const doccolumns::Column> table, int WorkWithEX::ColumnNumbers::*role,
                std::span<const double> gridMm);

// The font of a content cell of the documents, as the settings choose it.
xl::FontFormat contentFont(const GenerationSettings& settings);

// A design's text as a document holds it: a tab or another control character a blank, so that the
// paper shows what the cell shows; the line breaks stay.
QString printableText(const QString& text);

// Whether the text holds a designation (ШКАБ.434110.002, ЖКЛИ.468383.017-01): it is never broken.
bool isDesignation(const QString& text);

// The text broken at blanks so that each line, measured by `width` in points, fits `widthPoints`:
// a value stays with its unit ("1000 пФ", "± 5 %") and a designation with its document code
// ("ШКАБ.434110.002 ТУ"); a word that even shrunk to `leastScale` is wider than a line is broken
// after its hyphens, each head as wide as that shrinking lets it, else between letters with a
// hyphen added. Compound designators break only after their commas. A text that fits is one line, unchanged. The first
// line is `leadPoints` shorter, for what prints before it.
QStringList brokenToWidth(const QString& text, double widthPoints, const std::function<double(const QString&)>& width,
                          double leadPoints = 0, double leastScale = 1);

// The lines of a text in a field of `fieldMm` less the cell's padding: each of its own lines broken
// as above. A text no user splits, such as a note to the document, goes straight here.
QStringList fittedLines(const QString& text, double fieldMm, const xl::FontFormat& font, xl::FontResolver& fonts);
int wrappedLines(const QString& text, double fieldMm, const xl::FontFormat& font, xl::FontResolver& fonts);

// Whether the line is a designation wider than the field less the cell's padding: it prints shrunk
// to fit.
bool shrunkDesignation(const QString& line, double fieldMm, const xl::FontFormat& font, xl::TextWidths& widths);

// The points of a field of `fieldMm` a line of text may take: the field less the cell's padding.
double pointsInside(double fieldMm);

// The smallest size of the font whose capitals stand 1.8 mm high, the least a drawing may print.
double readableSize(const xl::FontFormat& font, xl::FontResolver& fonts);

// Whether a text that shrinks to fit a field of `fieldMm` keeps readable capitals.
bool shrinksReadably(const QString& text, double fieldMm, const xl::FontFormat& font, xl::FontResolver& fonts);

// The record's text with CR LF between its lines: the remembered break of the kind when the text
// has one, else the automatic break in the font against the field of `fieldMm` less the cell's
// padding. Nothing is written into the break library. `leadPoints` is what prints before the first
// line; `leastScale` what a field that shrinks its texts may shrink a word to.
QString withBreaks(const QString& text, const QString& kind, double fieldMm, const xl::FontFormat& font,
                   xl::TextWidths& widths, double leadPoints = 0, double leastScale = 1);

// The least scale a text of the kind may shrink to in the font: 1 for a field that does not shrink.
double leastScale(const GenerationSettings& settings, const QString& kind, const xl::FontFormat& font,
                  xl::FontResolver& fonts);

} // namespace recordlines
