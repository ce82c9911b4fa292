#pragma once
// The kinds of document the program makes, one row each: what the generate dialog offers, what the
// command line's --doc takes and its help says, which layouts a kind takes, how its workbook is
// named and which builder fills its sheet. A new kind is one row here and its builder.
#include "core/GenerationSettings.h"
#include "core/Progress.h"
#include "platform/excel/xl.h"
#include "writer/WorkWithEX_fill.h"

#include <QString>
#include <optional>
#include <span>

class clsPelmar;

namespace DocumentKinds {

enum class Kind { PE, SP, VP, Cards, Reliability, Windchill, GroupSP };

// What a builder fills: the new workbook's sheet, named and blank, with the generation's input.
struct BookFill {
    clsPelmar& writer;
    WorkWithEX::DocBuild& build;
    xl::Worksheet& sheet;
    WorkWithEX::ProdTable& executions;
    const Progress::Caption& progress;
};
// Fills the sheet with the document in its edit layout.
using Builder = void (*)(BookFill&);

// How the workbook's name is made from the design's designation: the list of elements keeps a
// code the designation already has; the specifications go by the designation alone, a list's by
// the list's code; the others add their code. The group specification is the specification's
// document by name, its files apart from the specification's by kGroupFileWord after that name.
enum class Naming { OwnCode, Specification, WithCode, GroupSpecification };
inline constexpr const char* kGroupFileWord = "групповая";

struct Row {
    Kind kind;
    const char* title;
    // The generate dialog's caption and its place there (the stored choice); none: not offered.
    const char* caption;
    int dialogPlace;
    // The command line's word and what its help says of it; none: not on the command line.
    const char* word;
    const char* wordHelp;
    // Made when the command line names no document.
    bool byDefault;
    // The layouts it takes: print and view always; the table for editing where it has one.
    bool edit;
    // Where its layout is chosen in the settings, by the dialog's key and the generation's field;
    // none for a kind the generation does not form.
    const char* layoutKey;
    QString GenerationSettings::*layout;
    const char* code;
    Naming naming;
    // The builder of its sheet; none for the kinds made by a generation of their own (the card
    // set, the import sheet) or not made at all.
    Builder builder;
    // At least this many executions chosen.
    int executions;
    // Its place on the main window's toolbar: the key its handler takes, and its button's picture;
    // a kind without a picture is an item of the menu of the button keyed `menuOf`. None: not there.
    const char* toolbarKey;
    const char* toolbarIcon;
    const char* menuOf;
};

std::span<const Row> All();
// The row of the title, of the command line's word, of the dialog's place, of the toolbar's key;
// none for an unknown one.
const Row* ByTitle(const QString& title);
const Row* ByWord(const QString& word);
const Row* ByPlace(int place);
const Row* ByToolbarKey(const QString& key);
// The count of the kinds the generate dialog offers, its places being 0 to one less.
int DialogPlaces();
const Row& Of(Kind kind);
// The command line's words, in the table's order: "pe3|sp|…".
QStringList Words();

} // namespace DocumentKinds
