#include "model/AttrToArr.h"

#include "core/Start.h"
#include "model/DbxUtils.h"
#include "model/FixedNotes.h"

namespace AttrToArr {

namespace {

// A variant's own value with its tolerance split off, the tolerance taken apart when it has none.
void valueAndToler(const clsComponentSCH& comp, const QString& vn, QString& value, QString& toler) {
    value = comp.ValueVarNum(vn);
    toler = DbxUtils::ToleranceSplit(value);
    if (toler.isEmpty()) toler = comp.TolerVarNum(vn);
}

// Title-removal rule: every text falls back to its base text, the title to the typed one.
void titleRemoval(clsComponentSCH& comp, const QString& e) {
    comp.aTitle(e);
    comp.dropVariantSegments();
}

// Value rule: what the edit did not change keeps each variant's own text.
void valueRule(clsComponentSCH& comp, const Edit& edit, const QString& vn) {
    QString ovn;
    QString otn;
    valueAndToler(comp, vn, ovn, otn);
    comp.ValueNewVarNum(edit.vChanged || !edit.tChanged ? edit.nv : ovn, vn, true);
    comp.TolerNewVarNum(edit.tChanged || !edit.vChanged ? edit.nt : otn, vn, true);
}

void writeOne(clsComponentSCH& comp, const Edit& edit, const QString& vn) {
    switch (edit.attr) {
    case Attr::Title:
        comp.TitleNewVarNum(edit.e, vn, true);
        break;
    case Attr::SType:
        comp.STypeNewVarNum(edit.e, vn, true);
        break;
    case Attr::Value:
        valueRule(comp, edit, vn);
        break;
    case Attr::Addit:
        comp.AdditNewVarNum(edit.e, vn, true);
        break;
    case Attr::Docum:
        comp.DocumNewVarNum(edit.e, vn, true);
        break;
    case Attr::Supp:
        comp.SuppNewVarNum(edit.e, vn, true);
        break;
    case Attr::Code:
        comp.CodeNewVarNum(edit.e, vn, true);
        break;
    case Attr::Note:
        comp.NoteNewVarNum(edit.e, vn, true);
        break;
    case Attr::None:
        break;
    }
}

} // namespace

Attr AttrByName(const QString& sAttrName) {
    const auto& names = Start::arrAttrNames;
    if (sAttrName == names[0][1]) return Attr::Title;
    if (sAttrName == names[1][1]) return Attr::SType;
    if (sAttrName == u"Value") return Attr::Value;
    if (sAttrName == names[2][1]) return Attr::Addit;
    if (sAttrName == names[3][1]) return Attr::Docum;
    if (sAttrName == names[7][1]) return Attr::Supp;
    if (sAttrName == names[8][1]) return Attr::Code;
    if (sAttrName == names[4][1]) return Attr::Note;
    return Attr::None;
}

Edit EditOf(Attr attr, const QString& e, const clsComponentSCH& shown, const QString& sVN) {
    Edit edit;
    edit.attr = attr;
    edit.e = e;
    if (attr == Attr::Value) {
        edit.nv = e.trimmed();
        edit.nt = DbxUtils::ToleranceSplit(edit.nv);
        QString ov = shown.ValueVarNum(sVN);
        QString ot;
        if (!ov.isEmpty()) {
            ot = DbxUtils::ToleranceSplit(ov);
            if (ot.isEmpty()) ot = shown.TolerVarNum(sVN);
        }
        edit.vChanged = ov != edit.nv;
        edit.tChanged = ot != edit.nt;
    }
    if (attr == Attr::Note) edit.note = FixedNotes::Of(e);
    return edit;
}

QStringList VarNums(DesignComponents design, const clsComponentSCH& comp, bool groupEditing, const QString& groupVN) {
    if (groupEditing) return {groupVN};
    const QString numbers = comp.ConstantData ? QString() : comp.StrVarNums(design);
    if (numbers.isEmpty()) return {QString()};
    return numbers.split(QStringLiteral(", "));
}

Written Write(clsComponentSCH& comp, const Edit& edit, const QStringList& numbers, bool checked,
              const QString& shownVariant) {
    Written written;
    written.checked = checked;
    // A title applied in the editor is the user's, even one made at the load and applied unchanged.
    if (edit.attr == Attr::Title) comp.TitleMade = false;
    for (const QString& vn : numbers) {
        if (edit.attr == Attr::Title && !vn.isEmpty() && (edit.e.isEmpty() || edit.e == u"No Title")) {
            written.checked = false;
            titleRemoval(comp, edit.e);
            if (vn == shownVariant) {
                written.removed = true;
                return written;
            }
            comp.TitleNewVarNum(edit.e, vn, true);
            continue;
        }
        // Special-note rule: the fixed note stands in every variant, so one write ends the row.
        if (edit.attr == Attr::Note && !edit.note.isEmpty()) {
            comp.aNote(edit.note);
            written.respread = true;
            written.checked = true;
            return written;
        }
        writeOne(comp, edit, vn);
    }
    return written;
}

} // namespace AttrToArr
