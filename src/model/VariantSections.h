#pragma once
// Constant and variable data of a group document: which components print once for every variant
// in use and which print in the variable data of their variants, as a load leaves them and the
// variants list marks them again after every change of a variant.
#include "model/ProductVariants.h"
#include "model/clsComponentSCH.h"

#include <memory>
#include <vector>

namespace ProductVariants {

// Marks every component its title includes as constant data, variable data or both
// (`ConstantData`, `VariableData`); errors reach the caller.
void ConstOrVariSections(const std::vector<std::shared_ptr<clsComponentSCH>>& list, const VariantList& variants);

} // namespace ProductVariants
