#pragma once
// Where the card set writes on its page blanks: cell addresses relative to a page (row 1 is the
// page's first row). The card-set code fills these cells and the forms-workbook tool draws the
// blanks around them, so both read them from here.
#include "model/clsAttDoc.h"
#include "writer/FormGeometry.h"

#include <QString>
#include <array>

namespace KrrLayout {

// A field of the card set's attribute set and its cells in the landscape ("1") and portrait ("0")
// blanks; an empty address: no cell in that layout.
struct Field {
    int field; // clsAttDoc::Field, or one of the title-page rows below
    bool placeholder;
    const char16_t* landscape;
    const char16_t* portrait;
};

// The title-page rows of clsAttDoc that are plain members.
enum TitleRow { TitAppr = -1, TitAgre = -2, TitHead = -3, TitReli = -4 };

// clang-format off
inline constexpr std::array<Field, 10> kTitlePage{{
    {clsAttDoc::aInpo, true, u"B38", u"B3"},
    {clsAttDoc::aInvz, true, u"B26", u"N3"},
    {clsAttDoc::aIndu, true, u"B21", u"S3"},
    {TitAppr, true, u"AU7", u"AT34"},
    {TitAgre, true, u"N7", u"AT15"},
    {TitHead, true, u"AU25", u"S34"},
    {TitReli, true, u"AU34", u"J34"},
    {clsAttDoc::aNaim, false, u"C14", u"AE4"}, // the one-line name
    {clsAttDoc::aOboz, false, u"C18", u"AA4"},
    {clsAttDoc::TitYear, false, u"T39", u"D14"},
}};

// The full inscription of the first contents sheet; the literals and the logo follow below.
inline constexpr std::array<Field, 25> kStamp{{
    {clsAttDoc::aPerv, true, u"", u"AS3"},
    {clsAttDoc::aSpra, true, u"", u"AH3"},
    {clsAttDoc::aInpo, true, u"B38", u"B3"},
    {clsAttDoc::aInvz, true, u"B25", u"N3"},
    {clsAttDoc::aIndu, true, u"B20", u"S3"},
    {clsAttDoc::aAlit, true, u"AI30", u"L23"},
    {clsAttDoc::aAdoc, true, u"AS30", u"L34"},
    {clsAttDoc::aIcus, true, u"AF33", u"J20"},
    {clsAttDoc::aIzme, true, u"T36", u"H4"},
    {clsAttDoc::aIzml, true, u"U36", u"H6"},
    {clsAttDoc::aNdoc, true, u"W36", u"H9"},
    {clsAttDoc::aIzmd, true, u"AD36", u"H17"},
    {clsAttDoc::aDesi, true, u"W38", u"F9"},
    {clsAttDoc::aDesd, true, u"AD38", u"F17"},
    {clsAttDoc::aChec, true, u"W39", u"E9"},
    {clsAttDoc::aChed, true, u"AD39", u"E17"},
    {clsAttDoc::aAddb, true, u"T40", u"D4"},
    {clsAttDoc::aAddf, true, u"W40", u"D9"},
    {clsAttDoc::aAddd, true, u"AD40", u"D17"},
    {clsAttDoc::aNcon, true, u"W41", u"C9"},
    {clsAttDoc::aNcod, true, u"AD41", u"C17"},
    {clsAttDoc::aAppr, true, u"W43", u"B9"},
    {clsAttDoc::aAppd, true, u"AD43", u"B17"},
    {clsAttDoc::aOboz, false, u"AF35", u"G20"},
    {clsAttDoc::aNaim, false, u"AF38", u"C20"}, // the one-line name
}};
inline constexpr std::array<const char16_t*, 3> kLitesLandscape{u"AT39", u"AU39", u"AV39"};
inline constexpr std::array<const char16_t*, 3> kLitesPortrait{u"E34", u"E35", u"E36"};
inline constexpr Field kFirm{clsAttDoc::aFirm, true, u"AT40", u"B34"}; // the one-line organisation
inline constexpr Field kLogo{0, false, u"AT40:BC43", u"B34:D44"};

// The short inscription of every following sheet.
inline constexpr std::array<Field, 8> kStamp21{{
    {clsAttDoc::aInpo, true, u"B38", u"B3"},
    {clsAttDoc::aInvz, true, u"B26", u"N3"},
    {clsAttDoc::aIndu, true, u"B21", u"S3"},
    {clsAttDoc::aIzme, true, u"T41", u"C4"},
    {clsAttDoc::aIzml, true, u"U42", u"C6"},
    {clsAttDoc::aNdoc, true, u"W41", u"C9"},
    {clsAttDoc::aIzmd, true, u"AD41", u"C17"},
    {clsAttDoc::aOboz, false, u"AF40", u"B20"},
}};
// clang-format on

// Page cells: the sheet number of a blank.
inline constexpr const char16_t* kPageCell = u"BB42";
inline constexpr const char16_t* kPageCellLR = u"B42";

// A contents blank: entries go down a column (landscape) or leftwards along a row (portrait).
struct Contents {
    const char16_t* form;
    bool portrait;
    int first;    // landscape: the row of the first entry; portrait: its column
    int line;     // landscape: the entries' column; portrait: their row
    int count;    // entries per sheet, two rows (columns) apart
    int pageLine; // landscape: the page texts' column; portrait: their row
    const char16_t* pageCell;
};

// Is the page cell inside the table of entries? The "+" blanks run their entries down the strip's
// column, so the strip has no fields there.
constexpr bool InTable(const Contents& table, int row, int col) {
    const int last = table.first + (table.portrait ? -2 : 2) * (table.count - 1);
    if (table.portrait) return row >= table.line && col >= last && col <= table.first + 1;
    return col >= table.line && row >= table.first && row <= last;
}

// clang-format off
inline constexpr Contents kContents2{u"2", false, 6, 4, 11, 51, u"AW39"};
inline constexpr Contents kContents2Plus{u"2+", false, 9, 2, 10, 51, u"AW39"};
inline constexpr Contents kContents2Vert{u"2 верт", true, 49, 5, 17, 40, u"E37"};
inline constexpr Contents kContents21{u"2.1", false, 6, 4, 16, 51, u"BB42"};
inline constexpr Contents kContents21Plus{u"2.1+", false, 9, 2, 15, 51, u"BB42"};
inline constexpr Contents kContents21Vert{u"2.1 верт", true, 50, 5, 22, 40, u"B42"};
// clang-format on
// The total number of sheets on the first contents sheet.
inline constexpr const char16_t* kTotalLandscape = u"AZ39";
inline constexpr const char16_t* kTotalPortrait = u"E40";

// Card slots: the first column of each value column of a slot (designators in row 4 and the name
// in row 6 of the slot's first column; values in rows 9 to 39).
inline constexpr int kDesignatorRow = 4;
inline constexpr int kNameRow = 6;
inline constexpr int kValueRow = 9;
inline constexpr int kValueRows = 31;
inline constexpr int kColumnWidth = 5; // columns of one value column
// Regular forms: schematic values, type values.
inline constexpr std::array<std::array<int, 2>, 3> kRegularSlots{{{25, 30}, {35, 40}, {45, 50}}};
// Special forms: pin values, schematic values, type values.
inline constexpr std::array<std::array<int, 3>, 2> kSpecialSlots{{{25, 30, 35}, {40, 45, 50}}};
// The font of the card blanks and the size of their fields.
inline constexpr const char* kFontName = "Arial Narrow";
inline constexpr double kFieldSize = 9;
// The printed width of the name field of a slot from its first column: the slot's value columns.
inline double NameFieldMm(int firstCol, bool special) {
    const int last = firstCol + (special ? 3 : 2) * kColumnWidth - 1;
    double mm = 0;
    for (int c = firstCol; c <= last; ++c)
        mm += formgeometry::kCardColumnsMm[size_t(c - 1)];
    return mm;
}
// The parameter captions stand left of the slots.
inline constexpr int kCaptionNumberCol = 3;
inline constexpr int kCaptionCol = 4;

// The form-3 list: two halves of 16 lines, rows 6 to 36; name, designation, quantity.
inline constexpr int kForm3FirstRow = 6;
inline constexpr int kForm3Lines = 16;
inline constexpr std::array<std::array<int, 3>, 2> kForm3Halves{{{4, 16, 24}, {30, 42, 50}}};

} // namespace KrrLayout
