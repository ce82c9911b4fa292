#pragma once
#include "platform/error/VbError.h"
#include "platform/excel/Value.h"
#include <QString>
#include <memory>
#include <vector>

namespace xl {

// A worksheet's identity for formulas: stable while the sheet lives, whatever its name or
// position. 0 is no sheet.
using SheetId = int;

// A cell position, 1-based.
struct CellPos {
    int row = 0;
    int col = 0;
    bool operator==(const CellPos&) const = default;
};

// A rectangular block on one sheet, corners included.
struct CellBlock {
    SheetId sheet = 0;
    CellPos first;
    CellPos last;
};

// What formulas need of the workbooks around them: sheet names both ways and cell values.
class FormulaContext {
public:
    virtual ~FormulaContext() = default;
    // The sheet a formula of sheet `from` names, letter case ignored: a sheet of its own workbook,
    // or of another open one named as "[Книга2.xlsx]Лист1"; 0 when there is none.
    virtual SheetId sheetByName(const QString& name, SheetId from) const = 0;
    // The name a formula of sheet `from` gives `sheet`, with "[book]" before a sheet of another
    // workbook; empty for a sheet that is gone.
    virtual QString sheetName(SheetId sheet, SheetId from) const = 0;
    // The current value of a cell, recalculating it first when it is a stale formula.
    virtual Value cellValue(SheetId sheet, CellPos pos) const = 0;
    // The block cut down to the rows its sheet stores cells in; the rest are empty.
    virtual CellBlock storedPart(const CellBlock& block) const { return block; }
};

// A structural change of one sheet that moves cells: rows (or columns) inserted before `first`
// when `count` > 0, deleted from `first` on when `count` < 0; only the cells between
// `spanFirst` and `spanLast` of the other axis move (all of them for whole rows or columns).
// A deletion with `movedToSheet` set is the second half of a move (cut cells inserted
// elsewhere): the cells were copied to `movedTo` (their new first row or column, numbered before
// the deletion) of that sheet, so references wholly inside them follow there.
struct SheetShift {
    enum class Axis { Rows, Columns };
    SheetId sheet = 0;
    Axis axis = Axis::Rows;
    int first = 1;
    int count = 0;
    int spanFirst = 1;
    int spanLast = 1 << 20;
    SheetId movedToSheet = 0;
    int movedTo = 0;
    // The moved cells were emptied, not deleted: only the references to them change.
    bool emptied = false;
};

// The block a formula spans on its own sheet with the cells it reads, its own cell included.
// `exotic`: it also names a sheet or takes whole rows or columns, so only its references tell
// what a shift does to it; `absoluteRows`, `absoluteColumns`: it names a row or column by number.
struct FormulaExtent {
    CellPos first;
    CellPos last;
    bool exotic = false;
    bool absoluteRows = false;
    bool absoluteColumns = false;
};

// A formula past the application's limits of length or nesting (vb::Error 1004).
class FormulaTooComplex : public vb::Error {
public:
    using vb::Error::Error;
};

// A parsed formula, kept position-independent (references relative to the formula's own cell
// where written relative), so copied, inserted and deleted cells keep pointing where Excel
// would. Parsed once; shared by every cell that holds the same formula.
class Formula {
public:
    virtual ~Formula() = default;

    // Parses "=..." in A1 or R1C1 form as written in the cell at `at` of `sheet`; error 1004
    // for a formula Excel would refuse. A text that is not valid A1 is tried as R1C1, as Excel
    // takes "=список!R5C6" through its A1 members.
    static std::shared_ptr<const Formula> parse(const QString& text, bool r1c1, SheetId sheet, CellPos at,
                                                const FormulaContext& context);
    // A formula from a file that the layer cannot read: kept as its text ("=..."), not evaluated
    // (its cell keeps the result it was loaded with), saved back as it came.
    static std::shared_ptr<const Formula> unread(const QString& text);

    // The formula as Excel shows it for the cell at `at`.
    virtual QString toA1(SheetId sheet, CellPos at, const FormulaContext& context) const = 0;
    virtual QString toR1C1(SheetId sheet, const FormulaContext& context) const = 0;
    virtual Value evaluate(SheetId sheet, CellPos at, const FormulaContext& context) const = 0;

    // The formula after `shift`, for a formula that itself moved from `from` to `to` (equal when
    // it did not move); nullptr when nothing changes. References into deleted cells become
    // #ССЫЛКА!, those into moved cells follow them.
    virtual std::shared_ptr<const Formula> shifted(const SheetShift& shift, SheetId sheet, CellPos from,
                                                   CellPos to) const = 0;
    // The formula moved off `sheet` onto another: references written without a sheet name keep
    // pointing at `sheet`. nullptr when it has no such reference.
    virtual std::shared_ptr<const Formula> movedOffSheet(SheetId sheet) const = 0;
    virtual FormulaExtent extent(CellPos at) const = 0;
    // The blocks the formula reads, for the cell at `at`.
    virtual std::vector<CellBlock> precedents(SheetId sheet, CellPos at) const = 0;
    // False when the formula calls a function the layer does not evaluate (it evaluates to
    // #ИМЯ?); a cell holding it keeps the result it was loaded with.
    virtual bool evaluable() const = 0;
};

} // namespace xl
