// The road of a user from the design to printed documents: the example loaded at start-up, its
// list of elements, specification and list of purchased items generated for print and saved, the
// saved workbooks against their golden dumps, and the same files printed and re-saved by the
// desktop spreadsheet program.
#include "Calc.h"
#include "StartSupport.h"
#include "gen_altium.h"

#include "import/WorkWithEX.h"
#include "model/clsComponentSCH.h"
#include "model/clsRefDes.h"
#include "platform/excel/Application.h"
#include "platform/excel/Dump.h"
#include "platform/excel/Workbook.h"
#include "platform/settings/Settings.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QTreeWidget>
#include <algorithm>

namespace {

struct Document {
    const char* key; // the toolbar button
    const char* golden;
    double width; // the paper in points
    double height;
};

constexpr double kA4Width = 595.28;
constexpr double kA4Height = 841.89;
constexpr Document kDocuments[] = {
    {"pe", "example-pe3.dump", kA4Width, kA4Height},
    {"sp", "example-sp.dump", kA4Width, kA4Height},
    {"vp", "example-vp.dump", 2 * kA4Width, kA4Height},
};

class DesignToPrint : public StartTest {
protected:
    DesignToPrint() {
        for (const char* key : {"OutPeFor", "OutSpFor", "OutVpFor"})
            vb::SaveSetting(QStringLiteral("zelt"), QStringLiteral("Settings"), QString::fromLatin1(key),
                            QStringLiteral("0"));
    }
    ~DesignToPrint() override { WorkWithPC::xlRunning.Quit(); }

    // One document generated from the toolbar: the path of the workbook the program saved.
    static QString generate(frmMain* main, const char* key) {
        main->tbMain_ButtonClick(QString::fromLatin1(key));
        const xl::Workbook* book = WorkWithPC::xlRunning.ActiveWorkbook();
        return book ? book->FullName() : QString();
    }

    // Every non-empty cell text of a sheet, as "sheet!A1=text" lines.
    static QStringList cellTexts(const xl::Worksheet& sheet) {
        QStringList out;
        sheet.grid().forEachCell(xl::Rect{1, 1, xl::kMaxRows, xl::kMaxColumns}, [&](xl::CellPos p, const xl::Cell&) {
            const xl::Range cell = sheet.Cells(p.row, p.col);
            if (!cell.Text().isEmpty()) out << sheet.Name() + '!' + cell.Address(false, false) + '=' + cell.Text();
        });
        return out;
    }
    static QStringList cellTexts(const xl::Workbook& book) {
        QStringList out;
        for (const auto& sheet : book.sheets())
            out << cellTexts(*sheet);
        return out;
    }
    // The pages a saved workbook prints: every sheet with something in it, split at its breaks.
    static int formedPages(const xl::Workbook& book) {
        int pages = 0;
        for (const auto& sheet : book.sheets())
            if (!cellTexts(*sheet).isEmpty()) pages += sheet->HPageBreaks().Count() + 1;
        return pages;
    }

    // A cell's number, -1 for anything else.
    static int number(const xl::Range& cell) {
        const xl::Value value = cell.Value2();
        const double* d = std::get_if<double>(&value);
        return d ? int(*d) : -1;
    }

    static void expectGolden(const QString& dump, const char* name) {
        QFile file(QStringLiteral(ZELT_FIXTURES_DIR "/road/") + QString::fromLatin1(name));
        if (qEnvironmentVariableIsSet("ZELT_UPDATE_GOLDEN")) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(dump.toUtf8());
            return;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(dump, QString::fromUtf8(file.readAll())) << name;
    }
};

TEST_F(DesignToPrint, ExampleDocumentsPrintOnTheirPaperAndComeBackFromTheSpreadsheetProgram) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    QStringList saved;
    for (const Document& d : kDocuments) {
        saved << generate(main, d.key);
        ASSERT_TRUE(QFile::exists(saved.last())) << d.key;
    }
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('\n').toStdString();

    xl::Application reader;
    std::vector<xl::Workbook*> books;
    for (int i = 0; i < 3; ++i) {
        books.push_back(&reader.Workbooks().Open(saved[i], true));
        expectGolden(xl::dump(*books.back()), kDocuments[i].golden);
    }

    const QStringList missing = calc::missingTools();
    ASSERT_TRUE(missing.isEmpty()) << "not installed (scripts/install-deps.sh --test): "
                                   << missing.join(' ').toStdString();
    const QString profile = root.path() + QStringLiteral("/calc-profile");
    const QStringList pdfs = calc::convert(saved, QStringLiteral("pdf"), root.path() + QStringLiteral("/pdf"), profile);
    ASSERT_EQ(pdfs.size(), 3);
    const QString artifacts = QCoreApplication::applicationDirPath() + QStringLiteral("/road");
    QDir().mkpath(artifacts);
    for (int i = 0; i < 3; ++i) {
        const Document& d = kDocuments[i];
        SCOPED_TRACE(d.key);
        const QList<calc::PdfPage> pages = calc::pdfPages(pdfs[i]);
        EXPECT_EQ(pages.size(), formedPages(*books[size_t(i)]));
        for (const calc::PdfPage& page : pages) {
            EXPECT_NEAR(page.width, d.width, 1);
            EXPECT_NEAR(page.height, d.height, 1);
        }
        EXPECT_TRUE(calc::firstPage(pdfs[i], artifacts + QStringLiteral("/example-%1-1.pdf").arg(d.key)));
    }

    const QStringList resaved =
        calc::convert(saved, QStringLiteral("xlsx"), root.path() + QStringLiteral("/resaved"), profile);
    ASSERT_EQ(resaved.size(), 3);
    // The re-saves carry the same names, so they open in an application of their own.
    xl::Application resaveReader;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kDocuments[i].key);
        const xl::Workbook& book = *books[size_t(i)];
        const QStringList texts = cellTexts(book);
        EXPECT_GT(texts.size(), 100);
        const xl::Workbook& resave = resaveReader.Workbooks().Open(resaved[i], true);
        EXPECT_EQ(cellTexts(resave), texts);
        // The formed sheet opens as it was formed: in page-break preview, its stamp's name hidden.
        EXPECT_EQ(book.sheets().front()->view().view, xl::xlPageBreakPreview);
        const auto docName = std::find_if(book.names().begin(), book.names().end(),
                                          [](const xl::DefinedName& n) { return n.name == u"DocName"; });
        ASSERT_NE(docName, book.names().end());
        EXPECT_FALSE(docName->visible);
    }
}

TEST_F(DesignToPrint, TwoThousandComponentsAllReachTheListOfElementsAndPrintPageByPage) {
    const QString folder = root.path() + QStringLiteral("/Large");
    QDir().mkpath(folder);
    const QString project = gen::writeAltiumProject(folder, 2000, 20);
    // The titles stand where the load dialog's Altium tab reads them.
    QDirIterator sheets(folder, {QStringLiteral("*.SchDoc")});
    while (sheets.hasNext()) {
        QFile sheet(sheets.next());
        ASSERT_TRUE(sheet.open(QIODevice::ReadWrite));
        const QByteArray text = sheet.readAll().replace("|NAME=Title|", "|NAME=TitAD|");
        sheet.seek(0);
        sheet.write(text);
    }
    frmMain* main = loadDesign(project);
    ASSERT_TRUE(main);
    ASSERT_EQ(main->lvComp->topLevelItemCount(), 2000);
    const QString saved = generate(main, "pe");
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('\n').toStdString();

    xl::Application reader;
    xl::Workbook& book = reader.Workbooks().Open(saved, true);
    ASSERT_EQ(book.sheets().size(), 1U);
    const xl::Worksheet& sheet = *book.sheets().front();
    const xl::Range used = sheet.UsedRange();
    const int lastRow = used.Row() + used.Rows().Count() - 1;
    // Every component on some row: the rows' designators expand back to the design's.
    QStringList listed;
    for (int r = 1; r <= lastRow; ++r) {
        const QString text = sheet.Cells(r, 3).Text();
        if (!text.isEmpty() && text.at(0).isLetter() && text.contains(QRegularExpression(QStringLiteral("\\d"))))
            listed << Start::oRefDes.GroupToSingle(text).split(u',', Qt::SkipEmptyParts);
    }
    QStringList design;
    for (const auto& comp : Common::arrComponents)
        if (comp) design << comp->RefDes;
    listed.sort();
    design.sort();
    EXPECT_EQ(listed.size(), 2000);
    EXPECT_EQ(listed, design);
    // Page numbers: the first sheet's and one per later sheet, running 1 to n without gaps.
    QList<int> numbers{number(sheet.Cells(32, 22))};
    for (int r = 33; r <= lastRow; ++r)
        if (sheet.Cells(r, 26).Formula().startsWith(QStringLiteral("=SUM(V32,"))) numbers << number(sheet.Cells(r, 26));
    const int pages = formedPages(book);
    ASSERT_GT(pages, 20);
    ASSERT_EQ(numbers.size(), pages);
    for (int i = 0; i < pages; ++i)
        EXPECT_EQ(numbers[i], i + 1);
    EXPECT_EQ(number(sheet.Cells(32, 25)), pages);

    const QStringList pdfs = calc::convert({saved}, QStringLiteral("pdf"), root.path() + QStringLiteral("/pdf"),
                                           root.path() + QStringLiteral("/calc-profile"));
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_EQ(calc::pdfPages(pdfs[0]).size(), pages);
}

} // namespace
