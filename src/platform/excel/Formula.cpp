#include "platform/excel/Formula.h"
#include "platform/error/VbError.h"
#include "platform/excel/FormulaEval.h"
#include "platform/excel/FormulaParser.h"
#include "platform/excel/FormulaShift.h"
#include "platform/excel/FormulaText.h"

namespace xl {
namespace {

class ParsedFormula final : public Formula {
public:
    explicit ParsedFormula(std::unique_ptr<fx::Node> root)
        : root_(std::move(root)), evaluable_(fx::knownFunctionsOnly(*root_)), reach_(fx::reachOf(*root_)),
          refs_(fx::referenceList(*root_)) {}

    QString toA1(SheetId sheet, CellPos at, const FormulaContext& context) const override {
        return fx::formulaText(*root_, false, sheet, at, context);
    }
    QString toR1C1(SheetId sheet, const FormulaContext& context) const override {
        return fx::formulaText(*root_, true, sheet, {}, context);
    }
    Value evaluate(SheetId sheet, CellPos at, const FormulaContext& context) const override {
        return fx::Evaluator(sheet, at, context).result(*root_);
    }
    std::shared_ptr<const Formula> shifted(const SheetShift& shift, SheetId sheet, CellPos from,
                                           CellPos to) const override {
        if (!fx::mayChange(reach_, shift, sheet, from, to)) return nullptr;
        auto tree = fx::shiftedTree(*root_, shift, sheet, from, to);
        if (!tree) return nullptr;
        return std::make_shared<ParsedFormula>(std::move(tree));
    }
    std::shared_ptr<const Formula> movedOffSheet(SheetId sheet) const override {
        auto tree = fx::namingSheet(*root_, sheet);
        if (!tree) return nullptr;
        return std::make_shared<ParsedFormula>(std::move(tree));
    }
    FormulaExtent extent(CellPos at) const override { return fx::extentOf(reach_, at); }
    std::vector<CellBlock> precedents(SheetId sheet, CellPos at) const override {
        return fx::blocksOf(refs_, sheet, at);
    }
    bool evaluable() const override { return evaluable_; }

private:
    std::unique_ptr<fx::Node> root_;
    bool evaluable_;
    fx::Reach reach_;
    std::vector<fx::Reference> refs_;
};

class UnreadFormula final : public Formula {
public:
    explicit UnreadFormula(const QString& text) : text_(text) {}
    QString toA1(SheetId, CellPos, const FormulaContext&) const override { return text_; }
    QString toR1C1(SheetId, const FormulaContext&) const override { return text_; }
    Value evaluate(SheetId, CellPos, const FormulaContext&) const override { return ErrorValue::Name; }
    std::shared_ptr<const Formula> shifted(const SheetShift&, SheetId, CellPos, CellPos) const override {
        return nullptr;
    }
    std::shared_ptr<const Formula> movedOffSheet(SheetId) const override { return nullptr; }
    FormulaExtent extent(CellPos at) const override { return {at, at}; }
    std::vector<CellBlock> precedents(SheetId, CellPos) const override { return {}; }
    bool evaluable() const override { return false; }

private:
    QString text_;
};

} // namespace

std::shared_ptr<const Formula> Formula::unread(const QString& text) {
    return std::make_shared<UnreadFormula>(text);
}

std::shared_ptr<const Formula> Formula::parse(const QString& text, bool r1c1, SheetId sheet, CellPos at,
                                              const FormulaContext& context) {
    if (r1c1) return std::make_shared<ParsedFormula>(fx::parseFormula(text, true, sheet, at, context));
    try {
        return std::make_shared<ParsedFormula>(fx::parseFormula(text, false, sheet, at, context));
    } catch (const FormulaTooComplex&) {
        throw;
    } catch (const vb::Error&) {
        // Excel takes an R1C1 text through the A1 members too ("=список!R5C6" written as a value).
        try {
            return std::make_shared<ParsedFormula>(fx::parseFormula(text, true, sheet, at, context));
        } catch (const vb::Error&) {
            // Not R1C1 either: the A1 failure below is the one the caller sees.
        }
        throw;
    }
}

QString errorText(ErrorValue e) {
    switch (e) {
    case ErrorValue::Null:
        return QStringLiteral("#ПУСТО!");
    case ErrorValue::Div0:
        return QStringLiteral("#ДЕЛ/0!");
    case ErrorValue::Value:
        return QStringLiteral("#ЗНАЧ!");
    case ErrorValue::Ref:
        return QStringLiteral("#ССЫЛКА!");
    case ErrorValue::Name:
        return QStringLiteral("#ИМЯ?");
    case ErrorValue::Num:
        return QStringLiteral("#ЧИСЛО!");
    case ErrorValue::NA:
        return QStringLiteral("#Н/Д");
    }
    return QStringLiteral("#ЗНАЧ!");
}

} // namespace xl
