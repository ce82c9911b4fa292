#pragma once
#include "platform/excel/Value.h"
#include <QString>

namespace xl::fx {

class Evaluator;
struct Node;

// A worksheet function: its name, how many arguments Excel accepts, and how it evaluates the
// arguments of a call (lazily, so IF evaluates only the branch it takes).
struct FunctionInfo {
    const char* name;
    int minArgs;
    int maxArgs;
    Value (*evaluate)(const Node& call, const Evaluator& evaluator);
};

// The index of the function of that name (in capitals), or -1.
int findFunction(const QString& name);
const FunctionInfo& functionAt(int index);

} // namespace xl::fx
