#pragma once
// Variant-tagged texts: a base text (everything before the first "<") followed by segments
// "<NN>text</NN>", one per product variant whose text differs. A variant without a segment reads
// the base text: a text the same in every variant is written once, untagged. Variant numbers are
// compared as texts ("0" is not "00").
#include <QString>
#include <QStringList>

namespace VarTaggedText {

// The wildcard pattern that finds the segment of `sVN`; "@" for an empty number, so that an
// empty number finds only the text "@".
QString SegmentPattern(const QString& sVN);
// The whole first segment of `sVN` in `s`, tags included; empty when there is none.
QString VarSegment(const QString& s, const QString& sVN);
// The text of variant `sVN`: its segment's text, else the base text; the base text for an empty
// number. This is the one reading of a variant's text.
QString TextByVarNum(const QString& sAttr, const QString& sVN);
// The variant numbers of the well-formed segments, sorted; one empty entry when there is none.
QStringList VarNumsOfText(const QString& q);
// Replaces the whole text (empty `sVN`), removes the segment of `sVN` (`bAddInToVar` False), or
// adds a segment holding the base text / replaces the segment by `sNewText` (`bAddInToVar` True).
// Returns the new text.
QString SetVarSegment(QString& sAttr, const QString& sNewText, const QString& sVN, bool bAddInToVar);
// The text of `sVN`; for an empty number the common text of all variants, or "<caption>" when
// the variants differ.
QString TextForDisplay(const QString& sAttr, const QString& sVN, const QString& caption);

} // namespace VarTaggedText
