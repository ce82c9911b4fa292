#pragma once
#include "platform/excel/Worksheet.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace xl {

class Application;
class Workbook;

// A defined name: workbook scope when `scope` is 0, else the sheet's. A name that refers to one
// block of cells keeps it as `sheet` and `area`, so it follows inserted and deleted cells;
// anything else is kept as the text written.
struct DefinedName {
    QString name;
    SheetId scope = 0;
    SheetId sheet = 0;
    Rect area;
    QString formula; // "=…" when the name is not a plain block
    bool visible = true;
    bool operator==(const DefinedName&) const = default;
};

// A defined name from the text written for it, and back ("=Лист1!$A$1:$B$2").
DefinedName parseDefinedName(const Workbook& book, const QString& name, SheetId scope, const QString& refersTo);
QString definedNameText(const Workbook& book, const DefinedName& name);

class NameItem {
public:
    NameItem(Workbook* book, int index) : book_(book), index_(index) {}
    QString Name() const;
    QString RefersTo() const;
    xl::Range RefersToRange() const; // error 1004 when the name is no block of cells
    bool Visible() const;
    void setVisible(bool v);
    void Delete();

private:
    Workbook* book_;
    int index_;
};

// The names of a workbook, or of one sheet (then Add makes sheet-scope names).
class Names {
public:
    Names(Workbook* book, SheetId scope) : book_(book), scope_(scope) {}
    int Count() const;
    xl::NameItem Item(int index) const;           // 1-based; error 9 when out of range
    xl::NameItem Item(const QString& name) const; // error 1004 when there is no such name
    // `refersTo` is "=Лист1!$A$1:$B$2" or any other formula text. Error 1004 for an invalid name.
    xl::NameItem Add(const QString& name, const QString& refersTo, bool visible = true);

private:
    Workbook* book_;
    SheetId scope_;
};

// The workbook's sheets in tab order.
class Sheets {
public:
    explicit Sheets(Workbook* book) : book_(book) {}
    int Count() const;
    Worksheet& Item(int index) const;           // 1-based; error 9 when out of range
    Worksheet& Item(const QString& name) const; // letter case ignored; error 9 when missing
    Worksheet* find(const QString& name) const; // nullptr when missing
    // A new empty sheet before or after the given one; with neither, before the active sheet.
    Worksheet& Add(Worksheet* before = nullptr, Worksheet* after = nullptr);

private:
    Workbook* book_;
};

// The window of a workbook: the view of its active sheet and the window's own state.
class Window {
public:
    explicit Window(Workbook* book) : book_(book) {}
    int Zoom() const;
    void setZoom(int v);
    bool FreezePanes() const;
    void setFreezePanes(bool v); // freezes at the split, or above and left of the active cell
    int SplitRow() const;
    void setSplitRow(int v);
    int SplitColumn() const;
    void setSplitColumn(int v);
    int ScrollRow() const;
    void setScrollRow(int v);
    int ScrollColumn() const;
    void setScrollColumn(int v);
    bool DisplayGridlines() const;
    void setDisplayGridlines(bool v);
    bool DisplayHeadings() const;
    void setDisplayHeadings(bool v);
    bool DisplayZeros() const;
    void setDisplayZeros(bool v);
    int View() const;
    void setView(int v);
    int WindowState() const;
    void setWindowState(int v);
    Worksheet* ActiveSheet() const;
    xl::Range ActiveCell() const;

private:
    SheetView& view() const;
    Workbook* book_;
};

class Workbook {
public:
    Workbook(xl::Application* app, const QString& name);
    ~Workbook();

    xl::Application* Application() const { return app_; }
    QString Name() const { return name_; }
    QString FullName() const;
    QString Path() const { return path_; }
    bool ReadOnly() const { return readOnly_; }

    xl::Sheets Sheets() { return xl::Sheets(this); }
    xl::Sheets Worksheets() { return xl::Sheets(this); }
    xl::Names Names() { return xl::Names(this, 0); }
    Worksheet* ActiveSheet() const { return activeSheet_; }
    xl::Window Window() { return xl::Window(this); }

    // Saves to the file it was opened from or last saved as. Error 1004 for a workbook never saved,
    // one opened read-only, and one whose file holds parts the model dropped on loading (charts,
    // macros …): only SaveAs, the user's own choice, may replace such a file.
    void Save();
    // Writes a .xlsx file whole or not at all; the workbook takes the new name and path.
    void SaveAs(const QString& fileName);
    // As SaveAs under a name no file has; false, nothing written and the name not taken, when a
    // file got that name since it was chosen.
    bool SaveAsNew(const QString& fileName);
    // Closes the workbook; with saveChanges, saves it first.
    void Close(bool saveChanges = false);
    void Activate();

    // The layer's own access.
    StyleTable& styles() { return styles_; }
    const StyleTable& styles() const { return styles_; }
    std::vector<std::unique_ptr<Worksheet>>& sheets() { return sheets_; }
    const std::vector<std::unique_ptr<Worksheet>>& sheets() const { return sheets_; }
    std::vector<DefinedName>& names() { return names_; }
    const std::vector<DefinedName>& names() const { return names_; }
    Worksheet* sheetById(SheetId id) const;
    void setActiveSheet(Worksheet* sheet) { activeSheet_ = sheet; }
    int windowState() const { return windowState_; }
    void setWindowState(int v) { windowState_ = v; }
    // The font of the Normal style: cells without a format show in it, and a spreadsheet program
    // counts column widths in its digits.
    const FontFormat& normalFont() const { return normalFont_; }
    void setNormalFont(const QString& name, double size) {
        normalFont_.name = name;
        normalFont_.size = size;
    }
    // A new Normal font for a workbook that may hold the user's sheets: every column of every sheet
    // keeps the width Excel draws it in, those without a width of their own up to the last used one
    // included, since Excel counts widths in the Normal font's digits.
    void changeNormalFont(const QString& name, double size);
    // A new sheet at `position` (0-based) with a fresh id.
    Worksheet& insertSheet(int position, const QString& name);
    // Removes a sheet, its names and the sheet's own page state.
    void removeSheet(Worksheet* sheet);
    // The name the next new sheet gets: "Лист" and the lowest free number.
    QString nextSheetName();
    void setFile(const QString& fullName, bool readOnly);
    // The file it was loaded from held parts the model cannot keep.
    bool droppedContent() const { return droppedContent_; }
    void setDroppedContent(bool v) { droppedContent_ = v; }
    // The document property Subject, kept in the file's core properties.
    const QString& Subject() const { return subject_; }
    void setSubject(const QString& subject) { subject_ = subject; }
    // What the reading of its file could not take as written (a text file's lines), said once read.
    const QStringList& ReadingFaults() const { return readingFaults_; }
    void setReadingFaults(QStringList faults) { readingFaults_ = std::move(faults); }

private:
    xl::Application* app_;
    QString name_;
    QString path_;
    bool readOnly_ = false;
    bool droppedContent_ = false;
    StyleTable styles_;
    std::vector<std::unique_ptr<Worksheet>> sheets_;
    std::vector<DefinedName> names_;
    Worksheet* activeSheet_ = nullptr;
    int windowState_ = xlMaximized;
    FontFormat normalFont_;
    int sheetCounter_ = 0;
    QString subject_;
    QStringList readingFaults_;
};

} // namespace xl
