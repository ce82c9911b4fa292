#pragma once
#include "platform/excel/Grid.h"
#include "platform/excel/HyperlinkList.h"
#include "platform/excel/MergedAreas.h"
#include "platform/excel/Range.h"
#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <set>
#include <vector>

namespace xl {

class Workbook;
class Application;

struct PageSetup {
    QString PrintArea; // an A1 address, empty for none
    double LeftMargin = 0.7 * 72;
    double RightMargin = 0.7 * 72;
    double TopMargin = 0.75 * 72;
    double BottomMargin = 0.75 * 72;
    double HeaderMargin = 0.3 * 72;
    double FooterMargin = 0.3 * 72;
    bool CenterHorizontally = false;
    bool CenterVertically = false;
    int Orientation = xlPortrait;
    int PaperSize = xlPaperA4;
    int Zoom = 100;         // 0 (False): FitToPagesWide and FitToPagesTall apply
    int FitToPagesWide = 1; // 0 (False): as many as needed
    int FitToPagesTall = 1; // 0 (False): as many as needed
    int PrintQuality = 600; // kept, not printed
    bool operator==(const PageSetup&) const = default;
};

// What the window shows of a sheet; the window of a workbook reads and writes its active sheet's.
struct SheetView {
    int zoom = 100;
    bool freezePanes = false;
    int splitRow = 0;    // rows above the split
    int splitColumn = 0; // columns left of the split
    int scrollRow = 1;
    int scrollColumn = 1;
    bool displayGridlines = true;
    bool displayHeadings = true;
    bool displayZeros = true;
    int view = xlNormalView;
    CellPos activeCell{1, 1};
    Rect selection; // the selected block, holding the active cell
    bool operator==(const SheetView&) const = default;
};

struct PictureData {
    QString name;
    QByteArray image; // the file's bytes
    QString extension;
    CellPos anchor; // the cell holding the top-left corner
    double dx = 0;  // offset of the corner inside that cell, points
    double dy = 0;
    double width = 0; // points
    double height = 0;
    bool operator==(const PictureData&) const = default;
};

class Hyperlink {
public:
    Hyperlink(Worksheet* sheet, int index) : sheet_(sheet), index_(index) {}
    QString Address() const;
    QString SubAddress() const;
    QString ScreenTip() const;
    xl::Range Range() const;
    void Delete();

private:
    Worksheet* sheet_;
    int index_;
};

class Hyperlinks {
public:
    explicit Hyperlinks(Worksheet* sheet) : sheet_(sheet) {}
    int Count() const;
    Hyperlink Item(int index) const; // 1-based; error 9 when out of range
    // Links the anchor's cells; the anchor shows `textToDisplay` when given.
    Hyperlink Add(const Range& anchor, const QString& address, const QString& subAddress = {},
                  const QString& screenTip = {}, const QString& textToDisplay = {});
    void Delete();

private:
    Worksheet* sheet_;
};

class Shape {
public:
    Shape(Worksheet* sheet, int index) : sheet_(sheet), index_(index) {}
    QString Name() const;
    void setName(const QString& name);
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void Delete();

private:
    Worksheet* sheet_;
    int index_;
};

class Shapes {
public:
    explicit Shapes(Worksheet* sheet) : sheet_(sheet) {}
    int Count() const;
    Shape Item(int index) const;           // 1-based; error 9 when out of range
    Shape Item(const QString& name) const; // error 9 when no shape has the name
    // Embeds the picture file at a position in points; a negative width or height takes the
    // picture's own size. Error 1004 when the file cannot be read as a picture.
    Shape AddPicture(const QString& fileName, bool linkToFile, bool saveWithDocument, double left, double top,
                     double width, double height);

private:
    Worksheet* sheet_;
};

// Manual page breaks, each before a row (horizontal) or a column (vertical).
class PageBreaks {
public:
    PageBreaks(Worksheet* sheet, bool horizontal) : sheet_(sheet), horizontal_(horizontal) {}
    int Count() const;
    // The first row (or column) after the break, 1-based index in order.
    int Location(int index) const;
    void Add(const Range& before);
    void Delete(int index);

private:
    std::set<int>& breaks() const;
    Worksheet* sheet_;
    bool horizontal_;
};

class Names;

struct FormulaCell {
    CellPos pos;
    FormulaExtent extent;
};

// The height rows have in a new sheet, points.
inline constexpr double kDefaultRowHeight = 15;

// The content of a sheet still in its file: read when the sheet is first used.
class SheetSource {
public:
    virtual ~SheetSource() = default;
    // Fills the sheet; vb::Error when its part cannot be read.
    virtual void read(Worksheet& sheet) = 0;
};

class Worksheet {
public:
    Worksheet(Workbook* parent, SheetId id, const QString& name);

    Workbook* Parent() const { return parent_; }
    xl::Application* Application() const;
    SheetId id() const { return id_; }
    QString Name() const { return name_; }
    // Error 1004, keeping the old name, for a name the application refuses.
    void setName(const QString& name);
    int Index() const;

    xl::Range Cells() const;
    xl::Range Cells(int row, int col) const;
    xl::Range Range(const QString& address) const;
    xl::Range Range(const xl::Range& first, const xl::Range& last) const;
    xl::Range Rows() const;
    xl::Range Rows(int row) const;
    xl::Range Rows(const QString& rows) const; // "3:5"
    xl::Range Columns() const;
    xl::Range Columns(int col) const;
    xl::Range Columns(const QString& cols) const; // "B:D"
    // From the first to the last row and column that hold a value, a formula or a format of
    // their own; A1 on an empty sheet.
    xl::Range UsedRange() const;
    double StandardWidth() const { return 8.43; }
    // The height of rows without one of their own; setting the height of all rows sets it.
    double StandardHeight() const {
        load();
        return standardHeight_;
    }
    void setStandardHeight(double points) {
        load();
        standardHeight_ = points;
    }

    xl::Hyperlinks Hyperlinks() { return xl::Hyperlinks(this); }
    xl::Names Names();
    xl::Shapes Shapes() { return xl::Shapes(this); }
    xl::PageSetup& PageSetup() {
        load();
        return pageSetup_;
    }
    const xl::PageSetup& PageSetup() const {
        load();
        return pageSetup_;
    }
    PageBreaks HPageBreaks() { return PageBreaks(this, true); }
    PageBreaks VPageBreaks() { return PageBreaks(this, false); }
    void ResetAllPageBreaks();

    void Activate();
    void Select() { Activate(); }
    // Error 1004 when it is the workbook's last sheet.
    void Delete();
    // A copy (or the sheet itself) placed before or after a sheet of this or another workbook;
    // with neither, into a new workbook.
    void Copy(Worksheet* before = nullptr, Worksheet* after = nullptr);
    void Move(Worksheet* before = nullptr, Worksheet* after = nullptr);

    // The layer's own access to the sheet's content.
    Grid& grid() {
        load();
        return grid_;
    }
    const Grid& grid() const {
        load();
        return grid_;
    }
    const Style& styleAt(CellPos p) const;
    StyleTable& styles() const;
    SheetView& view() {
        load();
        return view_;
    }
    const SheetView& view() const {
        load();
        return view_;
    }
    MergedAreas& merges() {
        load();
        return merges_;
    }
    const MergedAreas& merges() const {
        load();
        return merges_;
    }
    HyperlinkList& hyperlinks() {
        load();
        return hyperlinks_;
    }
    const HyperlinkList& hyperlinks() const {
        load();
        return hyperlinks_;
    }
    std::vector<PictureData>& pictures() {
        load();
        return pictures_;
    }
    const std::vector<PictureData>& pictures() const {
        load();
        return pictures_;
    }
    std::set<int>& rowBreaks() {
        load();
        return rowBreaks_;
    }
    const std::set<int>& rowBreaks() const {
        load();
        return rowBreaks_;
    }
    std::set<int>& columnBreaks() {
        load();
        return columnBreaks_;
    }
    const std::set<int>& columnBreaks() const {
        load();
        return columnBreaks_;
    }
    // The merged area holding a cell, or nullptr.
    const Rect* mergeAt(CellPos p) const;

    // Stores a constant, dropping any formula and character formats.
    void setCellValue(CellPos p, const Value& v);
    // Stores a parsed formula with its last result.
    void setCellFormula(CellPos p, std::shared_ptr<const Formula> formula, const Value& cached);
    // Stores a text as typed by the cell's number format: a formula, number, date, Boolean or text.
    // Defined in CellTyping.cpp (formula unit).
    void writeText(CellPos p, const QString& text);
    // A date entered into a cell of the general format gives it the short date format.
    void showAsDate(CellPos p);

    // The cells that hold formulas, in row order, with what their formulas span, so that
    // structural changes and the recalculation visit them without scanning the sheet, and a
    // shift tells most of them apart without reading the cells. Whoever stores a formula in the
    // grid other than through setCellFormula notes it with noteFormula.
    const std::vector<FormulaCell>& formulaCells() const;
    void noteFormula(CellPos p);
    // Cells in row order, once each, each holding the formula whose extent it gives.
    void setFormulaCells(std::vector<FormulaCell> cells);
    // The first of formulaCells from which on some cell stands on or reads row `row` or a row
    // below it (an exotic formula reaches every row); the cells before it all keep above `row`.
    size_t firstFormulaReaching(int row) const;

    // The parse of a formula written in R1C1 form into this sheet: being position-independent, one
    // parse serves every cell given the same text, so a sheet of many like formulas holds and
    // evaluates one. A text naming a sheet is parsed afresh, as sheet names can change meaning.
    std::shared_ptr<const Formula> parsedR1C1(const QString& text);

    // Column widths and row heights in points, hidden ones 0.
    double columnWidthPoints(int col) const;
    double rowHeightPoints(int row) const;

    // The content is read from the source when the sheet is first used. Only the sheets of a
    // workbook without formulas wait, so the formula bookkeeping never needs them earlier.
    void setSource(std::unique_ptr<SheetSource> source) { source_ = std::move(source); }

private:
    void load() const {
        if (source_) readSource();
    }
    // A source that fails leaves the sheet empty and raises its error.
    void readSource() const;

    Workbook* parent_;
    SheetId id_;
    QString name_;
    Grid grid_;
    xl::PageSetup pageSetup_;
    SheetView view_;
    MergedAreas merges_;
    HyperlinkList hyperlinks_;
    std::vector<PictureData> pictures_;
    std::set<int> rowBreaks_;
    std::set<int> columnBreaks_;
    double standardHeight_ = kDefaultRowHeight;
    // Until the next read: cells added after the sorted ones, and, when not checked, cells whose
    // formula has gone. New formulas are merged in, so a run of them costs no full sort.
    mutable std::vector<FormulaCell> formulaCells_;
    mutable size_t formulaCellsSorted_ = 0;
    mutable bool formulaCellsChecked_ = true;
    // By formula cell: the lowest row reached by it or any cell before it; empty when not known.
    mutable std::vector<int> formulaReach_;
    mutable std::unique_ptr<SheetSource> source_;
    // By formula text: its parse while some cell holds it; pruned as it doubles.
    QHash<QString, std::weak_ptr<const Formula>> r1c1Parses_;
    qsizetype r1c1PrunedAt_ = 64;
};

// A worksheet held across calls that may close its workbook or delete the sheet: it gives the
// sheet while it lives and nullptr afterwards, never a dangling pointer.
class SheetRef {
public:
    SheetRef() = default;
    SheetRef(Worksheet* sheet); // implicit, so a sheet can be passed where a reference is kept
    Worksheet* get() const;
    bool isNothing() const { return app_ == nullptr; }

private:
    Application* app_ = nullptr;
    SheetId id_ = 0;
};

// The application's rules for a sheet name: 1 to 31 characters, none of : \ / ? * [ ], no apostrophe at
// either end.
bool isValidSheetName(const QString& name);

} // namespace xl
