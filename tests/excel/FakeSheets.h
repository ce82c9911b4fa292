#pragma once
#include "platform/excel/Formula.h"
#include <QStringList>
#include <map>

namespace xl::test {

// A few named sheets of cells for formula tests: values, or formulas evaluated when read.
class FakeSheets : public FormulaContext {
public:
    explicit FakeSheets(QStringList names = {QStringLiteral("Лист1"), QStringLiteral("список")})
        : names_(std::move(names)) {}

    SheetId sheetByName(const QString& name, SheetId) const override {
        for (int i = 0; i < names_.size(); ++i)
            if (names_[i].compare(name, Qt::CaseInsensitive) == 0 && !names_[i].isEmpty()) return i + 1;
        return 0;
    }
    QString sheetName(SheetId sheet, SheetId) const override {
        return sheet >= 1 && sheet <= names_.size() ? names_[sheet - 1] : QString();
    }
    Value cellValue(SheetId sheet, CellPos pos) const override {
        const auto f = formulas_.find({sheet, pos.row, pos.col});
        if (f != formulas_.end()) return f->second->evaluate(sheet, pos, *this);
        const auto v = values_.find({sheet, pos.row, pos.col});
        return v == values_.end() ? Value() : v->second;
    }

    void set(SheetId sheet, CellPos pos, Value v) { values_[{sheet, pos.row, pos.col}] = std::move(v); }
    // Parses and stores a formula (A1 unless `r1c1`), returning it.
    std::shared_ptr<const Formula> setFormula(SheetId sheet, CellPos pos, const QString& text, bool r1c1 = false) {
        auto f = Formula::parse(text, r1c1, sheet, pos, *this);
        formulas_[{sheet, pos.row, pos.col}] = f;
        return f;
    }
    void rename(SheetId sheet, const QString& name) { names_[sheet - 1] = name; }

private:
    QStringList names_;
    std::map<std::tuple<SheetId, int, int>, Value> values_;
    std::map<std::tuple<SheetId, int, int>, std::shared_ptr<const Formula>> formulas_;
};

} // namespace xl::test
