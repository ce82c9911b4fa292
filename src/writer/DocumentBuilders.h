#pragma once
// The builders of the documents made in a new workbook, one per kind, which its row names.
#include "writer/DocumentKinds.h"

namespace WorkWithEX {

// The sheet laid blank in the edit layout of the state, with a quantity column for each of
// `nExecutions` where the layout has them; a failure is skipped.
void Blank(DocumentKinds::BookFill& fill, int nSod, int nExecutions = 10);
// The page ends marked and removed again: the edit sheet ends without markers, tidied by the
// pair. Every new workbook's sheet goes through it once, when its builder is done.
void PageMarkers(clsPelmar& writer, xl::Worksheet& sheet);
// The step's text shown.
void Say(const DocumentKinds::BookFill& fill, const QString& text);

void BuildPE(DocumentKinds::BookFill& fill);
void BuildSP(DocumentKinds::BookFill& fill);
void BuildVP(DocumentKinds::BookFill& fill);
void BuildReliability(DocumentKinds::BookFill& fill);
// The group specification: the specification's records of each execution, one row each with a
// quantity column per execution.
void BuildGroupSP(DocumentKinds::BookFill& fill);

} // namespace WorkWithEX
