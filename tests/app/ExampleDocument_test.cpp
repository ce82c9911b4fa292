// The example design loaded as the user does it and its list of elements generated from the toolbar.
#include "StartSupport.h"
#include "common/NoLauncher.h"

#include "import/WorkWithEX.h"
#include "model/clsAttDoc.h"
#include "model/clsRefDes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTextCursor>
#include <QTreeWidget>
#include <optional>

namespace {

class ExampleDocument : public StartTest {
protected:
    ~ExampleDocument() override { Spreadsheet::xlRunning.Quit(); }

    // The rows whose cell in `col` lists the designator, ranges expanded.
    static QList<int> rowsHolding(const xl::Worksheet& sheet, int col, const QString& refDes) {
        QList<int> out;
        for (int r = 1; r <= sheet.UsedRange().Rows().Count(); ++r) {
            const QString text = sheet.Cells(r, col).Text();
            if (!text.contains(QRegularExpression("^[A-Z]+\\d"))) continue;
            const QStringList all = Start::oRefDes.GroupToSingle(text).split(u',');
            for (const QString& one : all)
                if (one.trimmed() == refDes) out << r;
        }
        return out;
    }
};

TEST_F(ExampleDocument, ListOfElementsFromTheToolbar) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    main->tbMain_ButtonClick("pe");
    xl::Worksheet* sheet = Spreadsheet::xlRunning.ActiveSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Name(), "АБВГ.468179.001 ПЭ3");
    EXPECT_TRUE(QFile::exists(Spreadsheet::xlRunning.ActiveWorkbook()->FullName()));
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();

    // Designators and name of every row that shows one of them.
    QStringList rows;
    for (int r = 3; r <= sheet->UsedRange().Rows().Count(); ++r) {
        const QString refDes = sheet->Cells(r, 1).Text();
        const QString name = sheet->Cells(r, 2).Text();
        if (!refDes.isEmpty() || !name.isEmpty()) rows << refDes + '|' + name;
    }
    const QString text = rows.join('\n');
    EXPECT_FALSE(text.contains(QRegularExpression("[A-Z0-9]+_[A-Z0-9]+"))) << "a library reference as a type";
    EXPECT_TRUE(text.contains("|Резисторы Р1-12-0,125 ШКАБ.434110.002 ТУ\nR1,R2|Р1-12-0,125 10 кОм ± 5 %\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("DA1|LM358N\nDA2|L7805CV"));
    // VD1 is fitted in the first execution only.
    const qsizetype first = text.indexOf("|АБВГ.468179.001-01\n");
    const qsizetype second = text.indexOf("|АБВГ.468179.001-02\n");
    const qsizetype vd1 = text.indexOf("VD1|Диод 1N4007");
    EXPECT_TRUE(first > 0 && first < vd1 && vd1 < second) << text.toStdString();
    EXPECT_TRUE(text.endsWith("|Примечание — * Подбирают при регулировании.\n|Исполнение -01 без C4."))
        << text.toStdString();
    EXPECT_EQ(text.count("VD1|"), 1);
    // C4, untagged but for its note "<02>Не устанавливается</02>", stands in execution -02 only,
    // with its note broken over two rows.
    const QList<int> c4 = rowsHolding(*sheet, 1, "C4");
    ASSERT_EQ(c4.size(), 1) << text.toStdString();
    EXPECT_GT(text.indexOf("C4|"), second) << text.toStdString();
    EXPECT_EQ(sheet->Cells(c4[0], 4).Text(), "Не устана-");
    EXPECT_EQ(sheet->Cells(c4[0] + 1, 4).Text(), "вливается");

    // Not installed, it is neither specified nor purchased.
    main->tbMain_ButtonClick("sp");
    xl::Worksheet* sp = Spreadsheet::xlRunning.ActiveSheet();
    ASSERT_TRUE(sp);
    EXPECT_TRUE(rowsHolding(*sp, 7, "C4").isEmpty());
    EXPECT_FALSE(rowsHolding(*sp, 7, "C3").isEmpty());
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
    boxes.answers = {vb::vbNo};
}

// The example's stamp holds the list of elements' designation; each formed document's title
// block names that document, and the stamp keeps its own designation afterwards.
TEST_F(ExampleDocument, FormedDocumentsNameThemselvesInTheTitleBlock) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    Start::OutPeFor = Start::OutSpFor = Start::OutVpFor = QStringLiteral("0");
    const struct {
        const char* key;
        const char* cell;
        const char* designation;
    } cases[] = {
        {"pe", "M28", "АБВГ.468179.001 ПЭ3"},
        {"sp", "M28", "АБВГ.468179.001"},
        {"vp", "AH28", "АБВГ.468179.001 ВП"},
    };
    for (const auto& c : cases) {
        main->tbMain_ButtonClick(QString::fromLatin1(c.key));
        xl::Worksheet* sheet = Spreadsheet::xlRunning.ActiveSheet();
        ASSERT_TRUE(sheet) << c.key;
        EXPECT_EQ(sheet->Range(QString::fromLatin1(c.cell)).Text(), QString::fromUtf8(c.designation)) << c.key;
        EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aOboz), "АБВГ.468179.001 ПЭ3") << c.key;
        Spreadsheet::xlRunning.Quit();
    }
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
}

// The long group headings of the formed specification print whole over rows of the name column,
// each line within its merged cells; a break the user saves in the editor wins over the program's.
TEST_F(ExampleDocument, LongHeadingsFitTheSpecificationsNameColumnAndTheUsersBreakWins) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    Start::OutSpFor = QStringLiteral("0");
    const double pointsPerPixel = 72.0 / QGuiApplication::primaryScreen()->logicalDotsPerInch();
    // The texts of the name column, and those wider than their merged cells with a little room for
    // the margins.
    struct Column {
        QStringList texts, wide;
    };
    auto nameColumn = [&] {
        main->tbMain_ButtonClick("sp");
        const xl::Worksheet* sheet = Spreadsheet::xlRunning.ActiveSheet();
        Column column;
        if (!sheet) return column;
        const xl::Range used = sheet->UsedRange();
        for (int r = 1; r < used.Row() + used.RowsCount(); ++r) {
            const xl::Range cell = sheet->Cells(r, 16);
            if (cell.Text().isEmpty()) continue;
            column.texts << cell.Text();
            QFont font(cell.Font().Name().value_or(QString()));
            font.setPointSizeF(cell.Font().Size().value_or(11));
            font.setItalic(cell.Font().Italic().value_or(false));
            font.setBold(cell.Font().Bold().value_or(false));
            if (QFontMetricsF(font).horizontalAdvance(cell.Text()) * pointsPerPixel + 3 > cell.MergeArea().Width())
                column.wide << cell.Text();
        }
        Spreadsheet::xlRunning.Quit();
        return column;
    };
    const Column broken = nameColumn();
    EXPECT_EQ(broken.wide, QStringList{});
    for (const char* line :
         {"Конденсаторы К10-17в", "АЖЯР.673511.006 ТУ", "Резисторы Р1-12-0,125", "ШКАБ.434110.002 ТУ"})
        EXPECT_TRUE(broken.texts.contains(QString::fromUtf8(line))) << line << "\n"
                                                                    << broken.texts.join('\n').toStdString();

    // The editor shows the heading as the paper prints it; the user breaks it after the plural too.
    main->tsRec->setCurrentIndex(1);
    for (const char* refDes : {"C1", "R1"}) {
        QTreeWidgetItem* item = main->lvComp->findItems(QString::fromLatin1(refDes), Qt::MatchExactly).value(0);
        ASSERT_TRUE(item) << refDes;
        main->lvComp->clearSelection();
        main->lvComp->setCurrentItem(item);
        item->setSelected(true);
        main->lvComp_ItemClick(item);
        QPlainTextEdit* box = main->txtRec[2];
        const QString heading = frmMain::RecordText(box);
        EXPECT_EQ(heading.count(QStringLiteral("\r\n")), 1) << heading.toStdString();
        QTextCursor caret = box->textCursor();
        caret.setPosition(int(heading.indexOf(u' ')) + 1);
        box->setTextCursor(caret);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(frmMain::RecordText(box).count(QStringLiteral("\r\n")), 2) << heading.toStdString();
    }
    const Column remembered = nameColumn();
    EXPECT_EQ(remembered.wide, QStringList{});
    for (const char* line : {"Конденсаторы", "К10-17в", "АЖЯР.673511.006 ТУ", "Резисторы", "Р1-12-0,125"})
        EXPECT_TRUE(remembered.texts.contains(QString::fromUtf8(line))) << line << "\n"
                                                                        << remembered.texts.join('\n').toStdString();
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
}

// Every generated workbook is named in the status bar; one the desktop cannot open is also named
// in a box, whole path and all.
TEST_F(ExampleDocument, TheStatusBarAndABoxWithoutALauncherSayWhereTheDocumentWent) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    QDir(root.path()).mkpath(QStringLiteral("nothing"));
    for (const bool launcher : {true, false}) {
        SCOPED_TRACE(launcher ? "opened" : "no launcher");
        boxes.shown.clear();
        std::optional<testing_support::NoLauncher> none;
        if (!launcher) none.emplace(root.path() + QStringLiteral("/nothing"));
        main->tbMain_ButtonClick("pe");
        none.reset();
        ASSERT_TRUE(Spreadsheet::xlRunning.ActiveWorkbook());
        const QString path = Spreadsheet::xlRunning.ActiveWorkbook()->FullName();
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        EXPECT_EQ(QFileInfo(path).path(), root.path() + QStringLiteral("/Example"));
        EXPECT_TRUE(path.endsWith(QStringLiteral("/АБВГ.468179.001 ПЭ3") + (launcher ? "" : " (2)") + ".xlsx"))
            << path.toStdString();
        // The line fits the panel, shortened in its middle on this narrow screen: its beginning and
        // its folder's end show; the tip holds the path.
        const QLabel* panel = main->stBar.value(QStringLiteral("doc"));
        const QString line = panel->text();
        EXPECT_TRUE(line.startsWith(QStringLiteral("Запис")) && line.contains(u'…') &&
                    QFileInfo(path).path().endsWith(line.section(u'…', -1)))
            << line.toStdString();
        EXPECT_LE(panel->fontMetrics().horizontalAdvance(line), panel->contentsRect().width()) << line.toStdString();
        EXPECT_EQ(panel->toolTip(), path);
        if (launcher) {
            EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
        } else {
            EXPECT_EQ(boxes.prompts(),
                      QStringList{QStringLiteral("Документ записан в файл\r\n") + path +
                                  QStringLiteral("\r\n\r\nОткрыть его не удалось: не найдена программа, "
                                                 "открывающая книги .xlsx.")});
        }
        Spreadsheet::xlRunning.Quit();
    }
}

} // namespace
