#pragma once
// The column map of the registry sheet "список": one entry per header, in the map's own order
// (not the sheet's column order), with the header's place in the header list, the other header
// text the map also accepts and the attribute-set field the column holds.
#include "model/clsAttDoc.h"

#include <array>

namespace spis {

// Entries of the column map, in its order.
// clang-format off
enum Entry : int {
    File, Shee, Oboz, Naim, Perv, Proj, Izme, Izml, Ndoc, Izmd,
    Desi, Chec, Addb, Addf, Ncon, Appr, Desd, Ched, Addd, Ncod, Appd,
    Lite, Page, Pags, Firm, Spra, Atop, Alit, Adoc, Icus,
    Inpo, Inpd, Invz, Indu, Indd, ObozLU, DateTime,
    TitYes, TitDepa, TitCode, TitMark, TitYear,
    Stamp0, Post0 = Stamp0 + 6, Postf0 = Post0 + 6, Postd0 = Postf0 + 6,
    Count = Postd0 + 6
};
// clang-format on

struct EntryInfo {
    int head;               // index into the header list (the column order of a new sheet)
    const char* also;       // the other accepted header text, nullptr for none
    clsAttDoc::Field field; // FieldCount for the column no member holds
};

// The entry's header index, other text and field.
const EntryInfo& info(int entry);

// The four columns an older sheet may lack, appended in this order when the map is read.
inline constexpr std::array<Entry, 4> kLateEntries{ObozLU, Page, Pags, Atop};

} // namespace spis
