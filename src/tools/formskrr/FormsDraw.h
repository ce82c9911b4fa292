#pragma once
// Drawing of the card-set blanks: labelled boxes, frames and the inscriptions shared by several
// blanks. A landscape blank is an A4 sheet lying as printed; a portrait blank is the upright form
// turned 90° clockwise onto the same landscape page, so its texts read downwards, its side strip
// runs along the top and its main inscription along the left edge.
#include "cards/KrrLayout.h"
#include "db/KrrFormsTable.h"
#include "platform/excel/xl.h"

#include <QString>

namespace FormsKrr {

enum class Turn { Landscape, Portrait };
// The title block a blank carries: none (the title page), form 2 (the first contents sheet) or
// form 2a (every other sheet).
enum class Block { None, Full, Short };

struct Look {
    double size = 9;
    bool bold = false;
    bool wrap = false;
    int hAlign = xl::xlCenter;
    int vAlign = xl::xlCenter;
};

// The smallest caption: capitals of 1.8 mm in Liberation Sans Narrow at the set's 100 %.
inline constexpr double kSmallSize = 7.5;

inline constexpr Look kCaption{};
inline constexpr Look kSmall{kSmallSize};
inline constexpr Look kField{KrrLayout::kFieldSize, false, true};
inline constexpr Look kValue{9, false, true, xl::xlLeft};
inline constexpr Look kHeading{12, true, true};
inline constexpr Look kTitle{16, true, true};

// A merged box with a text, a thin outline and the look; the text turned with the blank.
void Box(xl::Worksheet& sheet, const QString& area, const QString& text, Turn turn, const Look& look = kCaption);
// The same for the strip: its texts stand across the strip in either blank.
void StripBox(xl::Worksheet& sheet, const QString& area, const QString& text, Turn turn, const Look& look = kSmall);
// A medium outline.
void Frame(xl::Worksheet& sheet, const QString& area);
// A box whose text is a placeholder the program replaces.
void FieldBox(xl::Worksheet& sheet, const QString& area, Turn turn, const QString& placeholder = {});

// Column widths of every blank, the row heights of a landscape or portrait one with its title
// block, and the page placed as the set prints it.
void PageSetUp(xl::Worksheet& sheet, Turn turn, Block block);

// The side strip: "2" is the first contents sheet, whose fields stand a row higher.
void LandscapeStrip(xl::Worksheet& sheet, bool firstContents);
// Below the table of a "+" contents sheet: "Инв. № подл." and, when it fits, its signature.
void LandscapeStripLower(xl::Worksheet& sheet, bool withSignature);
void PortraitStrip(xl::Worksheet& sheet, bool withFirstUse);
// The inscriptions (185 × 40 mm on the first contents sheet, 185 × 15 mm on the others).
void LandscapeInscription(xl::Worksheet& sheet);
void PortraitInscription(xl::Worksheet& sheet);
void LandscapeShortInscription(xl::Worksheet& sheet);
void PortraitShortInscription(xl::Worksheet& sheet);

// The blanks, each on a new sheet of the workbook named after it.
void TitleLandscape(xl::Workbook& book);
void TitlePortrait(xl::Workbook& book);
void ContentsLandscape(xl::Workbook& book, bool first, bool plus);
void ContentsPortrait(xl::Workbook& book, bool first);
void Form3(xl::Workbook& book, const QString& title);
void BlankForm(xl::Workbook& book, const KrrForms::Entry& entry);
void CardForm(xl::Workbook& book, const KrrForms::Entry& entry);
void ChangeSheet(xl::Workbook& book);

} // namespace FormsKrr
