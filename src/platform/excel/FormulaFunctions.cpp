#include "platform/excel/FormulaFunctions.h"
#include "platform/excel/Collation.h"
#include "platform/excel/FormulaAst.h"
#include "platform/excel/FormulaEval.h"
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace xl::fx {
namespace {

// Excel takes whole numbers where a count or position is due, cutting off the fraction.
Value wholeArg(const Node& call, size_t i, const Evaluator& ev, double absent) {
    if (i >= call.args.size()) return absent;
    const Value n = toNumber(ev.value(*call.args[i]));
    if (errorOf(n)) return n;
    return std::trunc(std::get<double>(n));
}

Value textArg(const Node& call, size_t i, const Evaluator& ev) {
    return toText(ev.value(*call.args[i]));
}

// Walks the arguments of SUM, AND and OR: `cell` takes each value of a referenced block, `other`
// each other argument; an error value, from a cell or returned by either, ends the walk as the
// result.
template <class CellF, class OtherF>
Value walkArguments(const Node& call, const Evaluator& ev, CellF&& cell, OtherF&& other) {
    for (const auto& arg : call.args) {
        const Operand op = ev.operand(*arg);
        Value failure;
        if (op.block)
            ev.forEachCell(*op.block, [&](const Value& v) {
                failure = errorOf(v) ? v : cell(v);
                return !errorOf(failure);
            });
        else
            failure = other(op.value);
        if (errorOf(failure)) return failure;
    }
    return {};
}

Value fnSum(const Node& call, const Evaluator& ev) {
    double total = 0;
    const Value failure = walkArguments(
        call, ev,
        [&](const Value& v) {
            if (const auto* d = std::get_if<double>(&v)) total += *d;
            if (const auto* d = std::get_if<DateValue>(&v)) total += d->serial;
            return Value();
        },
        [&](const Value& v) {
            const Value n = toNumber(v);
            if (!errorOf(n)) total += std::get<double>(n);
            return n;
        });
    return errorOf(failure) ? failure : Value(total);
}

// AND and OR: references count only their numbers and Booleans; no logical value at all is
// #ЗНАЧ!.
template <bool isAnd>
Value logical(const Node& call, const Evaluator& ev) {
    bool any = false;
    bool result = isAnd;
    auto take = [&](bool b) {
        any = true;
        result = isAnd ? result && b : result || b;
    };
    const Value failure = walkArguments(
        call, ev,
        [&](const Value& v) {
            if (const auto* b = std::get_if<bool>(&v)) take(*b);
            if (const auto* d = std::get_if<double>(&v)) take(*d != 0);
            return Value();
        },
        [&](const Value& v) {
            const Value b = toBool(v);
            if (!errorOf(b)) take(std::get<bool>(b));
            return b;
        });
    if (errorOf(failure)) return failure;
    if (!any) return ErrorValue::Value;
    return result;
}

Value fnNot(const Node& call, const Evaluator& ev) {
    const Value b = toBool(ev.value(*call.args[0]));
    if (errorOf(b)) return b;
    return !std::get<bool>(b);
}

// A branch left empty, as in IF(x,,y), gives 0; a missing third argument gives FALSE.
Value fnIf(const Node& call, const Evaluator& ev) {
    const Value condition = toBool(ev.value(*call.args[0]));
    if (errorOf(condition)) return condition;
    const size_t branch = std::get<bool>(condition) ? 1 : 2;
    if (branch >= call.args.size()) return false;
    if (call.args[branch]->kind == Node::Kind::Missing) return 0.0;
    const Value v = ev.value(*call.args[branch]);
    return isEmpty(v) ? Value(0.0) : v;
}

Value fnConcatenate(const Node& call, const Evaluator& ev) {
    QString out;
    for (size_t i = 0; i < call.args.size(); ++i) {
        const Value t = textArg(call, i, ev);
        if (errorOf(t)) return t;
        out += std::get<QString>(t);
    }
    return out;
}

template <QString (QString::*Convert)() const&>
Value caseChange(const Node& call, const Evaluator& ev) {
    const Value t = textArg(call, 0, ev);
    if (errorOf(t)) return t;
    return (std::get<QString>(t).*Convert)();
}

template <bool left>
Value leftOrRight(const Node& call, const Evaluator& ev) {
    const Value t = textArg(call, 0, ev);
    if (errorOf(t)) return t;
    const Value n = wholeArg(call, 1, ev, 1);
    if (errorOf(n)) return n;
    const double count = std::get<double>(n);
    if (count < 0) return ErrorValue::Value;
    const QString& s = std::get<QString>(t);
    const qsizetype k = count >= double(s.size()) ? s.size() : qsizetype(count);
    return left ? s.left(k) : s.right(k);
}

Value fnMid(const Node& call, const Evaluator& ev) {
    const Value t = textArg(call, 0, ev);
    if (errorOf(t)) return t;
    const Value start = wholeArg(call, 1, ev, 1);
    if (errorOf(start)) return start;
    const Value n = wholeArg(call, 2, ev, 0);
    if (errorOf(n)) return n;
    const double from = std::get<double>(start);
    const double count = std::get<double>(n);
    if (from < 1 || count < 0) return ErrorValue::Value;
    const QString& s = std::get<QString>(t);
    if (from > double(s.size())) return QString();
    return s.mid(qsizetype(from) - 1, count >= double(s.size()) ? -1 : qsizetype(count));
}

// FIND is exact; SEARCH ignores letter case and knows wildcards. Both count from 1.
template <bool search>
Value findOrSearch(const Node& call, const Evaluator& ev) {
    const Value what = textArg(call, 0, ev);
    if (errorOf(what)) return what;
    const Value within = textArg(call, 1, ev);
    if (errorOf(within)) return within;
    const Value start = wholeArg(call, 2, ev, 1);
    if (errorOf(start)) return start;
    const QString& needle = std::get<QString>(what);
    const QString& text = std::get<QString>(within);
    const double from = std::get<double>(start);
    if (from < 1 || from > double(text.size()) + (needle.isEmpty() ? 1 : 0)) return ErrorValue::Value;
    const qsizetype at = search ? wildcardFind(text, needle, qsizetype(from) - 1, Qt::CaseInsensitive)
                                : text.indexOf(needle, qsizetype(from) - 1, Qt::CaseSensitive);
    if (at < 0) return ErrorValue::Value;
    return double(at + 1);
}

Value fnLen(const Node& call, const Evaluator& ev) {
    const Value t = textArg(call, 0, ev);
    if (errorOf(t)) return t;
    return double(std::get<QString>(t).size());
}

// Blanks at both ends go, and every inner run of blanks becomes one.
Value fnTrim(const Node& call, const Evaluator& ev) {
    const Value t = textArg(call, 0, ev);
    if (errorOf(t)) return t;
    QString out;
    for (const QChar c : std::get<QString>(t)) {
        if (c == u' ' && (out.isEmpty() || out.back() == u' ')) continue;
        out += c;
    }
    if (out.endsWith(u' ')) out.chop(1);
    return out;
}

// Digits may come grouped by thousands with blanks: "1 234,5".
Value fnValue(const Node& call, const Evaluator& ev) {
    Value v = ev.value(*call.args[0]);
    if (std::holds_alternative<bool>(v)) return ErrorValue::Value;
    if (auto* s = std::get_if<QString>(&v)) {
        static const QRegularExpression grouped(
            QStringLiteral(R"(^\s*[+-]?\d{1,3}([ \x{00A0}\x{202F}]\d{3})+(,\d*)?\s*$)"));
        if (grouped.match(*s).hasMatch()) s->remove(QRegularExpression(QStringLiteral(R"([ \x{00A0}\x{202F}](?=\d))")));
    }
    return toNumber(v);
}

constexpr int kMany = 255;

const FunctionInfo kFunctions[] = {
    {"AND", 1, kMany, logical<true>},
    {"CONCATENATE", 1, kMany, fnConcatenate},
    {"FIND", 2, 3, findOrSearch<false>},
    {"IF", 2, 3, fnIf},
    {"LEFT", 1, 2, leftOrRight<true>},
    {"LEN", 1, 1, fnLen},
    {"LOWER", 1, 1, caseChange<&QString::toLower>},
    {"MID", 3, 3, fnMid},
    {"NOT", 1, 1, fnNot},
    {"OR", 1, kMany, logical<false>},
    {"RIGHT", 1, 2, leftOrRight<false>},
    {"SEARCH", 2, 3, findOrSearch<true>},
    {"SUM", 1, kMany, fnSum},
    {"TRIM", 1, 1, fnTrim},
    {"UPPER", 1, 1, caseChange<&QString::toUpper>},
    {"VALUE", 1, 1, fnValue},
};

} // namespace

int findFunction(const QString& name) {
    for (int i = 0; i < int(std::size(kFunctions)); ++i)
        if (name == QLatin1String(kFunctions[i].name)) return i;
    return -1;
}

const FunctionInfo& functionAt(int index) {
    return kFunctions[index];
}

} // namespace xl::fx
