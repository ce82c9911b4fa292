#pragma once
// Titles made for the components a design leaves without one: the kind of component their
// designator's letter code stands for in the component library. A made title is a proposal,
// marked as made in the record, until the user edits or confirms it.
#include <memory>
#include <vector>

class clsComponentSCH;

namespace LetterTitles {

// Titles every component whose title is empty, whose letter code the library gives a kind for and
// that holds some text beside its designator, while the load setting asks for it; the others keep
// their empty title and are named as untitled.
void Give(const std::vector<std::shared_ptr<clsComponentSCH>>& components);

} // namespace LetterTitles
