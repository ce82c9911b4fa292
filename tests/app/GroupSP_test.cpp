// The group specification of each design with executions, made from the toolbar's specification
// menu as the user makes it, read against the specification of each execution alone: every record
// with its quantity in exactly the columns of the executions that take it, a dash elsewhere, and
// the headings in the specification's order.
#include "Calc.h"
#include "DesignRoad.h"

#include "common/FormMeasure.h"
#include "common/PdfCompare.h"
#include "common/TitleBlocks.h"
#include "import/DesignSources.h"
#include "model/GroupSpecColumns.h"
#include "model/ListCompare.h"
#include "model/VariantList.h"
#include "platform/excel/PdfFile.h"
#include "writer/WorkWithEX_fill.h"

#include <QMenu>

using namespace designs;

namespace {

// A record as a sheet shows it: its name on the row of its quantity.
struct Record {
    QString name;
    QString qty;
    bool operator<(const Record& other) const { return std::tie(name, qty) < std::tie(other.name, other.qty); }
    bool operator==(const Record& other) const = default;
};

struct Read {
    std::vector<Record> records;
    QStringList headings;
};

// The records and headings of a specification's edit sheet; the quantity from `qtyColumn`.
Read readSheet(const xl::Worksheet& sheet, int firstRow, int nameColumn, int qtyColumn) {
    Read read;
    for (int r = firstRow; r <= WorkWithEX::LastContentRow(sheet); ++r) {
        const QString name = WorkWithEX::CellText(sheet, r, nameColumn);
        const QString qty = WorkWithEX::CellText(sheet, r, qtyColumn);
        if (!qty.isEmpty())
            read.records.push_back({name, qty});
        else if (!name.isEmpty())
            read.headings << name;
    }
    std::sort(read.records.begin(), read.records.end());
    return read;
}

// Whether `part` stands in `whole` in the same order.
bool inOrder(const QStringList& part, const QStringList& whole) {
    qsizetype at = 0;
    for (const QString& text : part) {
        at = whole.indexOf(text, at);
        if (at < 0) return false;
        ++at;
    }
    return true;
}

class GroupSpecification : public DesignRoad, public testing::WithParamInterface<DesignRow> {
protected:
    // The group specification from the menu of the toolbar's specification button, in the layout
    // `mode`; the workbook stays open.
    xl::Worksheet* groupSpecFromMenu(frmMain* main, const char* mode) {
        Start::OutSpFor = QString::fromLatin1(mode);
        const int before = Spreadsheet::xlRunning.Workbooks().Count();
        QAction* sp = main->tbButtons.value(QStringLiteral("sp"));
        if (!sp || !sp->menu()) return nullptr;
        for (QAction* item : sp->menu()->actions())
            if (item->objectName() == u"mnu_gsp") item->trigger();
        xl::Workbook* book = Spreadsheet::xlRunning.ActiveWorkbook();
        return Spreadsheet::xlRunning.Workbooks().Count() > before && book ? book->ActiveSheet() : nullptr;
    }

    // The specification of one execution alone, as the generation makes it for the window.
    xl::Worksheet* specificationOf(const std::array<QString, 3>& execution) {
        GenerationSettings settings = GenerationSettings::FromRecord();
        settings.SetLayout(QStringLiteral("2"));
        WorkWithEX::DocumentFill({.design = DesignState::Current(),
                                  .title = WorkWithEX::kSP,
                                  .executions = {execution},
                                  .files = {.workbook = false, .pdf = false},
                                  .settings = settings});
        xl::Workbook* book = Spreadsheet::xlRunning.ActiveWorkbook();
        return book ? book->ActiveSheet() : nullptr;
    }
};

TEST_P(GroupSpecification, TakesEachExecutionsSpecificationRecordForRecord) {
    Design design;
    QStringList foreignNotes;
    frmMain* main = loadRow(GetParam(), design, foreignNotes);
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    const ProductVariants::ProductTable executions = ProductVariants::InUse(DesignState::variants);
    if (executions.size() < 2) GTEST_SKIP() << "one execution";
    xl::Worksheet* group = groupSpecFromMenu(main, "2");
    ASSERT_TRUE(group) << boxes.prompts().join('\n').toStdString();
    const groupspec::Columns cols = groupspec::Of(int(executions.size()));
    EXPECT_EQ(group->Cells(1, cols.Quantity(0)).Text(), QString::fromUtf8(groupspec::kQuantityHeading));
    std::vector<Read> columns;
    for (int x = 0; x < int(executions.size()); ++x) {
        EXPECT_EQ(group->Cells(groupspec::kNumberRow, cols.Quantity(x)).Text(), executions[x][0]);
        columns.push_back(readSheet(*group, groupspec::kFirstContentRow, cols.name, cols.Quantity(x)));
    }
    // A record's row has a quantity or a dash in every execution's column.
    const Read any = readSheet(*group, groupspec::kFirstContentRow, cols.name, cols.Quantity(0));
    for (const Read& column : columns)
        EXPECT_EQ(column.records.size(), any.records.size());

    // Read back beside the design as the comparison reads a list: the same components, each in the
    // same executions.
    const QString written = group->Parent()->FullName();
    const DesignSources::ListRead back = DesignSources::ReadListAside({.path = written, .sheet = {}});
    EXPECT_TRUE(back.sheet.specification);
    const ListCompare::Result same = ListCompare::Compare(
        Common::arrComponents, back.design.arrComponents, [](const std::exception& e) { ADD_FAILURE() << e.what(); },
        true);
    for (const ListCompare::Row& r : same.rows)
        EXPECT_FALSE(r.differs) << r.refDes.toStdString() << ": " << r.names[0].toStdString() << " | "
                                << r.names[1].toStdString();

    const int doneBefore = Spreadsheet::xlRunning.Workbooks().Count();
    for (int x = 0; x < int(executions.size()); ++x) {
        SCOPED_TRACE(executions[x][0].toStdString());
        xl::Worksheet* own = specificationOf(executions[x]);
        ASSERT_TRUE(own && Spreadsheet::xlRunning.Workbooks().Count() > doneBefore);
        const WorkWithEX::ColumnNumbers sp = doccolumns::Numbered(doccolumns::Sp());
        const Read alone = readSheet(*own, 2, sp.name, sp.qty);
        std::vector<Record> taken;
        double sum = 0, sumAlone = 0;
        for (const Record& r : columns[size_t(x)].records)
            if (r.qty != groupspec::kNotTaken) {
                taken.push_back(r);
                sum += r.qty.toDouble();
            }
        for (const Record& r : alone.records)
            sumAlone += r.qty.toDouble();
        EXPECT_EQ(taken, alone.records);
        EXPECT_EQ(sum, sumAlone);
        EXPECT_TRUE(inOrder(alone.headings, columns[size_t(x)].headings))
            << alone.headings.join(" | ").toStdString() << "\nin\n"
            << columns[size_t(x)].headings.join(" | ").toStdString();
        own->Parent()->Close(false);
    }
    boxes.answers = {vb::vbNo, vb::vbNo};
}

// The example and the designs of the table made in two executions or more.
std::vector<DesignRow> rowsWithExecutions() {
    std::vector<DesignRow> rows;
    for (const DesignRow& row : designRows()) {
        const bool example = !row.altium && !row.dx && !row.pcad && row.list < 0;
        const Design design = row.altium ? row.altium() : row.dx ? row.dx() : row.pcad ? row.pcad() : Design{};
        if (example || design.executions.size() >= 2) rows.push_back(row);
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Table, GroupSpecification, testing::ValuesIn(rowsWithExecutions()), designRowName);

// Twelve executions, one record in each of them alone and one in all.
Design twelveExecutions() {
    Design d{QStringLiteral("twelve executions"), QStringLiteral("АБВГ.468179.012 ПЭ3"), {}, {}, {}};
    QString ownValue;
    for (int i = 0; i < 12; ++i) {
        const QString number = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        d.executions << Execution{number, QStringLiteral("АБВГ.468179.012-") + number};
        ownValue += QStringLiteral("<%1>%2 кОм</%1>").arg(number).arg(i + 1);
    }
    d.parts = {resistor(QStringLiteral("R1"), QStringLiteral("1 Ом") + ownValue),
               resistor(QStringLiteral("R2"), QStringLiteral("4,7 кОм"))};
    return d;
}

class GroupSpecificationForming : public GroupSpecification {
protected:
    // The pages of the formed sheet's `pdf`: every frame the turned form's 287 × 185 mm, 5 mm from
    // the left and the bottom edge, the side strip within the binding margin on top; on every sheet
    // but the turned change-registration one, the title block's lines (form 2 on the first, form 2a
    // after) where the standard puts them.
    static void expectOnTheTurnedFrame(const QString& pdf, size_t sheets) {
        constexpr double kRight = 292, kBottom = 205, kTolerance = 0.5, kThickMm = 0.4;
        EXPECT_EQ(pdfcompare::frameDeviations(pdf), QString());
        const std::vector<formmeasure::PdfPage> pages = formmeasure::pdfStrokes(pdf);
        ASSERT_EQ(pages.size(), sheets);
        const std::vector<pdfwords::Word> words = pdfwords::words(pdf);
        for (size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE(QStringLiteral("page %1").arg(p + 1).toStdString());
            const bool registration = std::any_of(words.begin(), words.end(), [&](const pdfwords::Word& w) {
                return w.page == int(p) + 1 && w.text == u"регистрации";
            });
            if (registration) continue;
            const titleblocks::TitleBlock& block = p == 0 ? titleblocks::kForm2 : titleblocks::kForm2a;
            const double left = kRight - titleblocks::kBlockWidth, top = kBottom - block.height;
            const formmeasure::PdfPage& page = pages[p];
            EXPECT_TRUE(formmeasure::hasHorizontalLine(page, top, left, kRight, kThickMm, kTolerance)) << "top";
            EXPECT_TRUE(formmeasure::hasVerticalLine(page, left, top, kBottom, kThickMm, kTolerance)) << "left";
            for (const titleblocks::Line& v : block.vertical)
                EXPECT_TRUE(formmeasure::hasVerticalLine(page, left + v.at, top + v.from, top + v.to, 0, kTolerance))
                    << "column " << v.at;
            for (const titleblocks::Line& h : block.horizontal)
                EXPECT_TRUE(formmeasure::hasHorizontalLine(page, top + h.at, left + h.from, left + h.to, 0, kTolerance))
                    << "row " << h.at;
        }
    }

    // The formed sheet as the program draws it and as the spreadsheet program prints its workbook.
    void expectPrintedOnTheTurnedFrame(xl::Worksheet& formed) {
        const size_t sheets = size_t(formed.HPageBreaks().Count() + 1);
        const QString own = root.path() + QStringLiteral("/group.pdf");
        ASSERT_TRUE(xl::writePdf(xl::pdfOf({&formed}, QStringLiteral("group")), own, true));
        {
            SCOPED_TRACE("the program's own pages");
            expectOnTheTurnedFrame(own, sheets);
        }
        const QStringList missing = calc::missingTools();
        ASSERT_TRUE(missing.isEmpty()) << "not installed (scripts/install-deps.sh --test): "
                                       << missing.join(' ').toStdString();
        const QString saved = formed.Parent()->FullName();
        ASSERT_TRUE(QFileInfo::exists(saved)) << saved.toStdString();
        const QStringList printed = calc::convert({saved}, QStringLiteral("pdf"), root.path() + QStringLiteral("/pdf"),
                                                  root.path() + QStringLiteral("/calc-profile"));
        ASSERT_EQ(printed.size(), 1);
        SCOPED_TRACE("the spreadsheet program's print");
        expectOnTheTurnedFrame(printed.first(), sheets);
    }
};

TEST_F(GroupSpecificationForming, TheExamplesTwoExecutionsPrintOnTheTurnedFrame) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    ASSERT_GE(ProductVariants::InUse(DesignState::variants).size(), 2u);
    xl::Worksheet* formed = groupSpecFromMenu(main, "0");
    ASSERT_TRUE(formed) << boxes.prompts().join('\n').toStdString();
    expectPrintedOnTheTurnedFrame(*formed);
    boxes.answers = {vb::vbNo, vb::vbNo};
}

// The executions beyond the tenth go into a block of their own, its heading on a sheet of its own.
TEST_F(GroupSpecificationForming, TwelveExecutionsFormInTwoBlocks) {
    frmMain* main = loadAltium(twelveExecutions());
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    xl::Worksheet* formed = groupSpecFromMenu(main, "0");
    ASSERT_TRUE(formed) << boxes.prompts().join('\n').toStdString();
    // The rows where the executions' numbers stand as headings.
    QMap<QString, QList<int>> rowsOf;
    const int rows = WorkWithEX::LastContentRow(*formed);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 40; ++c)
            if (const QString text = formed->Cells(r, c).Text(); text.size() == 2 && text.front().isDigit())
                rowsOf[text] << r;
    // The base execution is headed «–», the first ten's others by their numbers.
    ASSERT_FALSE(rowsOf.value(QStringLiteral("01")).isEmpty());
    ASSERT_FALSE(rowsOf.value(QStringLiteral("10")).isEmpty());
    const int first = rowsOf.value(QStringLiteral("01")).first();
    EXPECT_TRUE(rowsOf.value(QStringLiteral("09")).contains(first));
    EXPECT_FALSE(rowsOf.value(QStringLiteral("10")).contains(first));
    EXPECT_EQ(rowsOf.value(QStringLiteral("10")).first(), rowsOf.value(QStringLiteral("11")).first());
    EXPECT_GT(rowsOf.value(QStringLiteral("10")).first(), first);
    expectPrintedOnTheTurnedFrame(*formed);
    boxes.answers = {vb::vbNo, vb::vbNo};
}

} // namespace
