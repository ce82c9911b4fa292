#pragma once
// The account of a load: every item a reader takes from a design (a placed part, a sheet symbol, a
// row of a list) becomes a component of the list, or is left out by the design's own mark, or is
// named to the user. The readers note here, where they skip an item, what it was, where it stands
// and why; the component list holds the rest. Whatever the account names reaches the user in one
// box after the load, and makes the command line's generation fail.
#include "model/ProductVariants.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class clsComponentSCH;

namespace LoadAccount {

enum class Outcome {
    Excluded, // left out by the design's own mark
    Named,    // left out, and the user is told
    Made,     // printed under a title the load made, and the user is told once
};

// Why an item is named or left out.
enum class Reason {
    NotDesignator, // a designator that is not an ESKD one
    NoTitle,       // a component without a title
    MadeTitle,     // a component titled by its designator's letter code
    ForeignKind,   // titled by a letter code of another standard: `detail` proposes the ESKD one
    GuessedKind,   // titled by the first of its code's kinds, its texts deciding none: `detail` the kind
    NonElement,    // no element of a circuit by its code's kind (a mounting hole): `detail` the kind
    ValueTaken,    // a made name's value taken from two that differ: `detail` names both
    MissingSheet,  // a sheet symbol whose sheet was not read
    Channel,       // a part of a sheet placed more than once, in ESKD mode: `detail` names the places
    SheetLoop,     // a sheet symbol whose sheet holds the symbol itself
    ListRow,       // a row of a component list that became no record
    Mark,          // left out by a mark: `detail` names it
    Executions,    // in none of the executions in use: by their rules, or by the user in the window
};

struct Item {
    Outcome outcome;
    Reason reason;
    QString what;   // the designator, or the row with its text and why it was not read
    QString where;  // the sheet, or the list's sheet
    QString detail; // the files a sheet symbol names, the parameter a title is read from, a mark
};

// How the load named a component by its letter code: the kind, and what the account tells of it.
struct LetterKind {
    QString kind{};
    // The kind came from a letter code of another standard: the designator as the standard would
    // write it ("DA1 или DD1"); empty otherwise.
    QString proposal{};
    // Its code gives several kinds and its texts decided none: the first was taken.
    bool guess = false;
    // The kind is no element of a circuit: the documents leave the component out.
    bool nonElement = false;
};

struct Account {
    QList<Item> items;
    // The components the load named by their letter codes, for Close to account for.
    QHash<const clsComponentSCH*, LetterKind> kinds;
    // The named items' reason, designator and place, so that an item named again is found at once.
    QSet<QString> namedKeys;
    // The files of the design the load could not read (a sheet missing, unreadable, no file): the
    // readers' boxes say why; a comparison of what was read cannot be trusted.
    QStringList unread;

    // What a reader notes as it reads: an item named to the user (one met again in the same place
    // is named once), an item left out by the design's mark, a file of the design not read.
    void Name(Reason reason, const QString& what, const QString& where, const QString& detail = {});
    void Exclude(const QString& what, const QString& where, const QString& mark);
    // What the load chose for an item, told beside the box, never as a failure.
    void Tell(Reason reason, const QString& what, const QString& where, const QString& detail);
    void Unread(const QString& file);

    // True when a file or a sheet symbol's sheet was not read.
    bool ReadInPart() const;

    // True when some item is named to the user.
    bool NamesItems() const;
    // Why the named items are named, in a few words for each reason, in the box's order.
    QString NamedReasons() const;
    // The load's box: the named items grouped by reason, each group with what the user can do about
    // it; empty when nothing is named but a list's rows, which its reader's box names.
    QString Text() const;
    // What the load made up for the design, which the documents print: the components titled by
    // their letter codes, with the parameter to fill, those titled by another standard's code with
    // the ESKD designator, those whose kind is a guess; and the parts left out as no elements of a
    // circuit. Empty when there are none. Told beside the box, never as a failure.
    QString Notice() const;
};

// The account of the loaded design, kept with it (DesignState): the load's, brought up to date
// whenever the executions in use change what the documents take.
inline Account loaded;

// The account a load's readers noted, finished: the components left without a title are named
// with the parameter `titleName` the load read titles from, those titled "No Title" or no element
// of a circuit excluded, and those titled by their letter codes noted. The loaded design's account becomes this one.
Account Close(Account account, const std::vector<std::shared_ptr<clsComponentSCH>>& components,
              const QString& titleName);

// The components that none of the executions in use takes, recorded in the loaded design's account
// in place of what an earlier call recorded: left out by the design's own rules, or by the user
// where the texts that place them in executions were changed after the load (a title taken out of
// its last execution leaves none). What the load itself left out or named stays as it was.
void LeftOutOfExecutions(const std::vector<std::shared_ptr<clsComponentSCH>>& components,
                         const ProductVariants::VariantList& variants);

} // namespace LoadAccount
