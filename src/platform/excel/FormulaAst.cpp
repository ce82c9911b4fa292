#include "platform/excel/FormulaAst.h"
#include <algorithm>

namespace xl::fx {

std::unique_ptr<Node> Node::clone() const {
    auto copy = std::make_unique<Node>();
    copy->kind = kind;
    copy->lead = lead;
    copy->number = number;
    copy->text = text;
    copy->boolean = boolean;
    copy->error = error;
    copy->ref = ref;
    copy->op = op;
    copy->function = function;
    copy->opLead = opLead;
    copy->closeLead = closeLead;
    for (const auto& arg : args)
        copy->args.push_back(arg->clone());
    return copy;
}

bool knownFunctionsOnly(const Node& root) {
    if ((root.kind == Node::Kind::Call && root.function < 0) || root.kind == Node::Kind::Name) return false;
    return std::all_of(root.args.begin(), root.args.end(), [](const auto& arg) { return knownFunctionsOnly(*arg); });
}

} // namespace xl::fx
