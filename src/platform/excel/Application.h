#pragma once
#include "platform/excel/Formula.h"
#include "platform/excel/Workbook.h"
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace xl {

class Application;
struct RecalcState;

class Workbooks {
public:
    explicit Workbooks(Application* app) : app_(app) {}
    int Count() const;
    Workbook& Item(int index) const;           // 1-based, in opening order; error 9 when out of range
    Workbook& Item(const QString& name) const; // letter case ignored; error 9 when missing
    Workbook* find(const QString& name) const; // nullptr when missing
    // A new workbook with SheetsInNewWorkbook empty sheets; it becomes the active one.
    Workbook& Add();
    // Loads a .xlsx file, or a .csv list as a workbook of one sheet that is never written; it
    // becomes the active workbook. vb::Error 53 for a missing file, 1004 for
    // a file that is no readable .xlsx workbook (an .xls file gets its own message). Read-only, the
    // sheets of a workbook without formulas are read when first used: a damaged one raises the
    // 1004 then.
    Workbook& Open(const QString& fileName, bool readOnly = false);

private:
    Application* app_;
};

// Where a formula cell went in a structural change.
struct FormulaMove {
    SheetId sheet = 0;
    CellPos from;
    std::optional<CellPos> to; // nullopt: the cell was deleted
    bool changed = false;      // its references changed, so its value may have
};

struct AddIn {
    QString Name;
    bool Installed = false;
};

// The spreadsheet application running inside the program: its open workbooks, the active one,
// and the switches. It is also what formulas see of the workbooks.
class Application : public FormulaContext {
public:
    Application();
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    xl::Workbooks Workbooks() { return xl::Workbooks(this); }
    Workbook* ActiveWorkbook() const { return activeWorkbook_; }
    Worksheet* ActiveSheet() const;
    xl::Window ActiveWindow() const;
    // The selected block of the active sheet; Nothing without an active sheet.
    Range Selection() const;
    bool Visible() const { return true; }
    void setVisible(bool) {}
    QString Caption;
    int SheetsInNewWorkbook = 1;
    bool ScreenUpdating = true;
    bool DisplayAlerts = true;
    int WindowState = xlNormal; // the application window's: minimised, maximised or normal
    bool DisplayStatusBar = true;
    bool EnableEvents = true;
    bool EnableAnimations = true;
    int Cursor = xlDefault;
    bool BackgroundChecking = true; // ErrorCheckingOptions.BackgroundChecking
    std::vector<AddIn> AddIns;
    double InchesToPoints(double inches) const { return inches * 72; }
    // Closes every workbook without saving.
    void Quit();

    // Recalculation; defined in Recalc.cpp (formula unit). Manual calculation defers it until set
    // back to automatic or a value that needs it is read.
    int Calculation() const { return calculation_; }
    void setCalculation(int mode);
    void Calculate();

    // What formulas see. cellValue is defined in Recalc.cpp (formula unit).
    SheetId sheetByName(const QString& name, SheetId from) const override;
    QString sheetName(SheetId sheet, SheetId from) const override;
    Value cellValue(SheetId sheet, CellPos pos) const override;
    CellBlock storedPart(const CellBlock& block) const override;
    Worksheet* sheetById(SheetId id) const;

    // Notices from the model to the recalculation; defined in Recalc.cpp (formula unit).
    // Cells whose content (value or formula) changed:
    void contentChanged(Worksheet& sheet, const Rect& cells);
    // A block written in parts, each noticed as written: a part's formulas are evaluated while
    // its cells are fresh in memory; formulas outside it that it reaches wait for blockWritten,
    // so a formula reading the whole block is evaluated once, not once a part.
    void partWritten(Worksheet& sheet, const Rect& part);
    void blockWritten();
    // Cells of a sheet moved or were deleted; every stored formula has been shifted, and `moves`
    // lists each formula cell that moved, went or changed:
    void cellsShifted(const std::vector<FormulaMove>& moves);
    // Whether cellsShifted reads the formula cells that only moved: not while every formula
    // waits to be evaluated afresh anyway.
    bool followsMovedFormulas() const;
    // Sheets came, went or were copied: every formula is evaluated afresh:
    void structureChanged(Workbook& book);

    // The layer's own state.
    std::vector<std::unique_ptr<Workbook>>& books() { return books_; }
    void setActiveWorkbook(Workbook* book) { activeWorkbook_ = book; }
    void closeWorkbook(Workbook* book);
    SheetId newSheetId() { return ++lastSheetId_; }
    // The range marked by Copy or Cut for PasteSpecial and Insert; Nothing after a paste.
    Range clipboard;
    bool clipboardIsCut = false;
    // The options of the last Find, for FindNext.
    FindOptions lastFind;
    // The recalculation's own state; made and read by the formula unit.
    std::shared_ptr<RecalcState> recalc;

private:
    std::vector<std::unique_ptr<Workbook>> books_;
    Workbook* activeWorkbook_ = nullptr;
    int calculation_ = xlCalculationAutomatic;
    SheetId lastSheetId_ = 0;
    int bookCounter_ = 0;
    friend class xl::Workbooks;
};

} // namespace xl
