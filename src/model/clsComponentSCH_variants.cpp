#include "model/VarTaggedText.h"
#include "model/clsComponentSCH.h"
#include "platform/vb/VbString.h"

#include <QRegularExpression>

using namespace VarTaggedText;

QString clsComponentSCH::TextByVarNum(const QString& sAttr, const QString& sVN) const {
    return VarTaggedText::TextByVarNum(sAttr, sVN);
}

QString clsComponentSCH::setVarSegment(QString& current, const QString& sNewText, const QString& sVN,
                                       bool bAddInToVar) {
    QString text = current;
    SetVarSegment(text, sNewText, sVN, bAddInToVar);
    setCurrent(current, text);
    return text;
}

void clsComponentSCH::dropVariantSegments() {
    aSType(TextByVarNum(aSType(), QString()));
    aValue(TextByVarNum(aValue(), QString()));
    aToler(TextByVarNum(aToler(), QString()));
    aAddit(TextByVarNum(aAddit(), QString()));
    aDocum(TextByVarNum(aDocum(), QString()));
    aSupp(TextByVarNum(aSupp(), QString()));
    aCode(TextByVarNum(aCode(), QString()));
    aNote(TextByVarNum(aNote(), QString()));
}

QString clsComponentSCH::TitleVarNum(const QString& sVN) const {
    return TextByVarNum(mTitle, sVN);
}
QString clsComponentSCH::STypeVarNum(const QString& sVN) const {
    return TextByVarNum(mSType, sVN);
}
QString clsComponentSCH::ValueVarNum(const QString& sVN) const {
    return TextByVarNum(aValue(), sVN);
}
QString clsComponentSCH::TolerVarNum(const QString& sVN) const {
    return TextByVarNum(rare().toler, sVN);
}
QString clsComponentSCH::AdditVarNum(const QString& sVN) const {
    return TextByVarNum(mAddit, sVN);
}
QString clsComponentSCH::DocumVarNum(const QString& sVN) const {
    return TextByVarNum(mDocum, sVN);
}
QString clsComponentSCH::SuppVarNum(const QString& sVN) const {
    return TextByVarNum(rare().supp, sVN);
}
QString clsComponentSCH::CodeVarNum(const QString& sVN) const {
    return TextByVarNum(rare().code, sVN);
}

QString clsComponentSCH::NoteVarNum(const QString& sVN, bool bWithAdjKoli) const {
    const QString note = TextByVarNum(mNote, sVN);
    return bWithAdjKoli ? note : CutAdjustmentValues(note);
}

QString clsComponentSCH::TitleNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar) {
    return setVarSegment(mTitle, sNewText, sVN, bAddInToVar);
}
QString clsComponentSCH::STypeNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar) {
    return setVarSegment(mSType, sNewText, sVN, bAddInToVar);
}
QString clsComponentSCH::ValueNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar) {
    return setVarSegment(mValue, sNewText, sVN, bAddInToVar);
}
QString clsComponentSCH::TolerNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar) {
    return SetVarSegment(rareForWrite().toler, sNewText, sVN, bAddInToVar);
}
QString clsComponentSCH::AdditNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar) {
    return setVarSegment(mAddit, sNewText, sVN, bAddInToVar);
}
QString clsComponentSCH::DocumNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar) {
    return setVarSegment(mDocum, sNewText, sVN, bAddInToVar);
}
QString clsComponentSCH::NoteNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar) {
    return setVarSegment(mNote, sNewText, sVN, bAddInToVar);
}
QString clsComponentSCH::SuppNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar) {
    return SetVarSegment(rareForWrite().supp, sNewText, sVN, bAddInToVar);
}
QString clsComponentSCH::CodeNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar) {
    return SetVarSegment(rareForWrite().code, sNewText, sVN, bAddInToVar);
}

QString clsComponentSCH::TitleForTextBox(const QString& sVN) const {
    return vb::Trim(TextForDisplay(mTitle, sVN, QString()));
}
QString clsComponentSCH::STypeForTextBox(const QString& sVN) const {
    return TextForDisplay(mSType, sVN, QString());
}

QString clsComponentSCH::ValueForTextBox(const QString& sVN) const {
    const QString value = vb::Trim(TextForDisplay(aValue(), sVN, QString()));
    const QString toler = vb::Trim(TextForDisplay(rare().toler, sVN, QString()));
    return toler.isEmpty() ? value : value + QStringLiteral(" ") + toler;
}

QString clsComponentSCH::AdditForTextBox(const QString& sVN) const {
    return vb::RTrim(TextForDisplay(mAddit, sVN, QString()));
}
QString clsComponentSCH::DocumForTextBox(const QString& sVN) const {
    return vb::Trim(TextForDisplay(mDocum, sVN, QString()));
}
QString clsComponentSCH::SuppForTextBox(const QString& sVN) const {
    return vb::Trim(TextForDisplay(rare().supp, sVN, QString()));
}
QString clsComponentSCH::CodeForTextBox(const QString& sVN) const {
    return vb::Trim(TextForDisplay(rare().code, sVN, QString()));
}

QString clsComponentSCH::NoteForTextBox(const QString& sVN, bool bWithAdjKoli) const {
    const QString note = vb::Trim(TextForDisplay(mNote, sVN, QString()));
    return bWithAdjKoli ? note : CutAdjustmentValues(note);
}

QString clsComponentSCH::NoteForListView(const QString& sVN) const {
    return TextForDisplay(mNote, sVN, CONST_PRIMECHANIE);
}
QString clsComponentSCH::SuppForListView(const QString& sVN) const {
    return TextForDisplay(rare().supp, sVN, QStringLiteral("ПОСТАВЩИК"));
}
QString clsComponentSCH::CodeForListView(const QString& sVN) const {
    return TextForDisplay(rare().code, sVN, QStringLiteral("КОД ПРОДУКЦИИ"));
}

bool clsComponentSCH::PlacedByTitle() const {
    return VarNumsOfText(mNote).first().isEmpty();
}

QString clsComponentSCH::StrVarNums(DesignComponents design) const {
    return arrVarNums(design).join(QStringLiteral(", "));
}

// The alternatives are separated by ", " or by ";"; a count may be written with blanks after
// its "=" ("12 кОм= 2"). The separators stay as written.
QString clsComponentSCH::CutAdjustmentValues(const QString& sNote) const {
    if (sNote.isEmpty() || !adjustable()) return sNote;
    static const QRegularExpression separator(QStringLiteral(", |;"));
    static const QRegularExpression counted(QStringLiteral("^(.+?)= *\\d"));
    QString cut;
    qsizetype from = 0;
    const auto take = [&](qsizetype to) {
        const QString part = sNote.mid(from, to - from);
        const QRegularExpressionMatch m = counted.match(part);
        cut += m.hasMatch() ? m.captured(1) : part;
    };
    for (const QRegularExpressionMatch& m : separator.globalMatch(sNote)) {
        take(m.capturedStart());
        cut += m.captured();
        from = m.capturedEnd();
    }
    take(sNote.size());
    return cut;
}
