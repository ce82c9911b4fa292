#pragma once
// An edited attribute box written into the component records: which attribute a box writes,
// which variants of a component it reaches and the rules that do more than write one text (a
// title cleared for a variant, a fixed note, a value whose tolerance was left alone).
#include "model/clsComponentSCH.h"

#include <QString>
#include <QStringList>

namespace AttrToArr {

enum class Attr { None, Title, SType, Value, Addit, Docum, Supp, Code, Note };

// The attribute that a box with this attribute name writes: the names' table first, then "Value",
// the first match winning; None for a name that matches none.
Attr AttrByName(const QString& sAttrName);

// One edit as typed, with what it changes of the shown component for the variant sVN.
struct Edit {
    Attr attr = Attr::None;
    QString e; // the edited text
    // The Value only: the new value and its tolerance, and which of them differ from the shown one's.
    QString nv;
    QString nt;
    bool vChanged = false;
    bool tChanged = false;
    QString note; // the fixed note the text stands for, or empty
};
Edit EditOf(Attr attr, const QString& e, const clsComponentSCH& shown, const QString& sVN);

// The variant numbers an edit writes into a component: during group-document editing only
// groupVN (empty meaning the whole text), otherwise each of its own numbers in `design` or the
// whole text.
QStringList VarNums(DesignComponents design, const clsComponentSCH& comp, bool groupEditing, const QString& groupVN);

struct Written {
    bool checked = false; // the row's check mark after the edit
    // The title was cleared in the variant the variants list shows: the row leaves the list.
    bool removed = false;
    // The note became a fixed note: the texts are to be spread again over the variants in use.
    bool respread = false;
};
// Writes the edit into comp for each of the numbers in order; checked is the row's mark before,
// shownVariant the variant selected in the variants list.
Written Write(clsComponentSCH& comp, const Edit& edit, const QStringList& numbers, bool checked,
              const QString& shownVariant);

} // namespace AttrToArr
