#include "platform/excel/FormulaEval.h"
#include "platform/excel/Collation.h"
#include "platform/excel/FormulaFunctions.h"
#include "platform/excel/ValueTyping.h"
#include "platform/vb/VbNumber.h"
#include <cmath>

namespace xl::fx {
namespace {

// Excel's order of types in comparisons: numbers, texts, Booleans.
int typeRank(const Value& v) {
    if (std::holds_alternative<QString>(v)) return 1;
    if (std::holds_alternative<bool>(v)) return 2;
    return 0;
}

// An empty operand compares as the empty value of the other side's type.
Value emptyLike(const Value& other) {
    if (std::holds_alternative<QString>(other)) return QString();
    if (std::holds_alternative<bool>(other)) return false;
    return 0.0;
}

double plainNumber(const Value& v) {
    if (const auto* d = std::get_if<double>(&v)) return *d;
    return std::get<DateValue>(v).serial;
}

Value compareValues(Op op, Value a, Value b) {
    if (isEmpty(a)) a = emptyLike(b);
    if (isEmpty(b)) b = emptyLike(a);
    int order = typeRank(a) - typeRank(b);
    if (order == 0) {
        if (const auto* s = std::get_if<QString>(&a))
            order = compareText(*s, std::get<QString>(b));
        else if (const auto* f = std::get_if<bool>(&a))
            order = int(*f) - int(std::get<bool>(b));
        else
            order = plainNumber(a) < plainNumber(b) ? -1 : plainNumber(a) > plainNumber(b) ? 1 : 0;
    }
    switch (op) {
    case Op::Eq:
        return order == 0;
    case Op::Ne:
        return order != 0;
    case Op::Lt:
        return order < 0;
    case Op::Gt:
        return order > 0;
    case Op::Le:
        return order <= 0;
    default:
        return order >= 0;
    }
}

Value arithmetic(Op op, double a, double b) {
    double r = 0;
    switch (op) {
    case Op::Add:
        r = a + b;
        break;
    case Op::Sub:
        r = a - b;
        break;
    case Op::Mul:
        r = a * b;
        break;
    case Op::Div:
        if (b == 0) return ErrorValue::Div0;
        r = a / b;
        break;
    default:
        if (a == 0 && b <= 0) return b == 0 ? ErrorValue::Num : ErrorValue::Div0;
        r = std::pow(a, b);
        break;
    }
    if (!std::isfinite(r)) return ErrorValue::Num;
    return r;
}

} // namespace

QString numberText(double value) {
    // Fixed notation with up to 15 significant digits while the number is neither tiny nor huge.
    const double magnitude = std::fabs(value);
    if (value == 0 || magnitude < 1e-9 || magnitude >= 1e15) return vb::CStr(value);
    const int decimals = std::max(0, 14 - int(std::floor(std::log10(magnitude))));
    QString text = QString::number(value, 'f', std::min(decimals, 24)).replace(u'.', u',');
    if (text.contains(u',')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u',')) text.chop(1);
    }
    return text;
}

Value toNumber(const Value& v) {
    if (std::holds_alternative<std::monostate>(v)) return 0.0;
    if (std::holds_alternative<double>(v) || std::holds_alternative<ErrorValue>(v)) return v;
    if (const auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    if (const auto* d = std::get_if<DateValue>(&v)) return d->serial;
    const auto parsed = numberFromText(std::get<QString>(v));
    if (!parsed) return ErrorValue::Value;
    return toNumber(*parsed);
}

Value toText(const Value& v) {
    if (std::holds_alternative<std::monostate>(v)) return QString();
    if (std::holds_alternative<QString>(v) || std::holds_alternative<ErrorValue>(v)) return v;
    if (const auto* b = std::get_if<bool>(&v)) return *b ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ");
    return numberText(plainNumber(v));
}

Value toBool(const Value& v) {
    if (std::holds_alternative<std::monostate>(v)) return false;
    if (std::holds_alternative<bool>(v) || std::holds_alternative<ErrorValue>(v)) return v;
    if (const auto* s = std::get_if<QString>(&v)) {
        if (s->compare(u"TRUE", Qt::CaseInsensitive) == 0 || compareText(*s, QStringLiteral("ИСТИНА")) == 0)
            return true;
        if (s->compare(u"FALSE", Qt::CaseInsensitive) == 0 || compareText(*s, QStringLiteral("ЛОЖЬ")) == 0)
            return false;
        return ErrorValue::Value;
    }
    return plainNumber(v) != 0;
}

Value Evaluator::result(const Node& root) const {
    Value v = value(root);
    if (isEmpty(v)) return 0.0;
    return v;
}

Operand Evaluator::operand(const Node& node) const {
    switch (node.kind) {
    case Node::Kind::Number:
        return {node.number, {}};
    case Node::Kind::Text:
        return {node.text, {}};
    case Node::Kind::Bool:
        return {node.boolean, {}};
    case Node::Kind::Error:
        return {node.error, {}};
    case Node::Kind::Ref:
        return reference(node.ref);
    case Node::Kind::Missing:
        return {};
    case Node::Kind::Unary:
        return {unary(node), {}};
    case Node::Kind::Binary:
        return {binary(node), {}};
    case Node::Kind::Call:
        if (node.function < 0) return {ErrorValue::Name, {}};
        return {functionAt(node.function).evaluate(node, *this), {}};
    case Node::Kind::Paren:
        return operand(*node.args[0]);
    case Node::Kind::Name:
        return {ErrorValue::Name, {}};
    }
    return {};
}

Value Evaluator::value(const Node& node) const {
    Operand op = operand(node);
    if (!op.block) return op.value;
    const CellBlock& b = *op.block;
    if (b.first == b.last) return cell(b.sheet, b.first);
    if (b.first.col == b.last.col && at_.row >= b.first.row && at_.row <= b.last.row)
        return cell(b.sheet, {at_.row, b.first.col});
    if (b.first.row == b.last.row && at_.col >= b.first.col && at_.col <= b.last.col)
        return cell(b.sheet, {b.first.row, at_.col});
    return ErrorValue::Value;
}

Operand Evaluator::reference(const Reference& ref) const {
    const SheetId sheet = ref.sheet != 0 ? ref.sheet : sheet_;
    if (ref.deleted || (ref.sheet != 0 && context_.sheetName(ref.sheet, sheet_).isEmpty()))
        return {ErrorValue::Ref, {}};
    CellBlock block{sheet,
                    {ref.first.row.resolve(at_.row), ref.first.col.resolve(at_.col)},
                    {ref.last.row.resolve(at_.row), ref.last.col.resolve(at_.col)}};
    if (block.first.row > block.last.row) std::swap(block.first.row, block.last.row);
    if (block.first.col > block.last.col) std::swap(block.first.col, block.last.col);
    if (block.first.row < 1 || block.first.col < 1 || block.last.row > kMaxRows || block.last.col > kMaxColumns)
        return {ErrorValue::Ref, {}};
    return {{}, block};
}

Value Evaluator::unary(const Node& node) const {
    const Value n = toNumber(value(*node.args[0]));
    if (errorOf(n)) return n;
    const double x = std::get<double>(n);
    return node.op == Op::Neg ? -x : node.op == Op::Percent ? x / 100 : x;
}

namespace {

Value combine(Op op, const Value& a, const Value& b) {
    if (errorOf(a)) return a;
    if (errorOf(b)) return b;
    if (isComparison(op)) return compareValues(op, a, b);
    if (op == Op::Concat) return std::get<QString>(toText(a)) + std::get<QString>(toText(b));
    const Value na = toNumber(a);
    if (errorOf(na)) return na;
    const Value nb = toNumber(b);
    if (errorOf(nb)) return nb;
    return arithmetic(op, std::get<double>(na), std::get<double>(nb));
}

} // namespace

// "a+b+c+…" parses into a tree that leans left by one level a term: its left edge is walked in a
// loop, so a formula of thousands of terms does not nest thousands of calls.
Value Evaluator::binary(const Node& node) const {
    std::vector<const Node*> chain{&node};
    while (chain.back()->args[0]->kind == Node::Kind::Binary)
        chain.push_back(chain.back()->args[0].get());
    Value a = value(*chain.back()->args[0]);
    for (auto link = chain.rbegin(); link != chain.rend(); ++link)
        a = combine((*link)->op, a, value(*(*link)->args[1]));
    return a;
}

} // namespace xl::fx
