/*
 * Tests opening and saving .xlsx files through the Application, Workbook and Worksheet objects:
 * workbooks of other programs, content that saving would lose, damaged files and saves that fail.
 * A fixture is first opened read-only where it lies, or copied into a temporary folder. Loaded
 * content is compared as the text of dump(), single cells or print geometry; refusals by the
 * number and description of vb::Error and by the file's bytes before and after. Opening a path
 * that is already open returns the same workbook, so a test must close it before it can read that
 * path from disk again.
 */
#include "common/FormMeasure.h"
#include "platform/error/VbError.h"
#include "platform/excel/xl.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace xl;

namespace {

// ZELT_FIXTURES_DIR has to be a string literal, because the preprocessor joins it with "/xlsx/"
// inside QStringLiteral.
QString fixture(const char* name) {
    return QStringLiteral(ZELT_FIXTURES_DIR "/xlsx/") + name;
}

// A file that cannot be opened gives an empty array, the same as an empty file. Comparisons of
// before and after therefore also hold for a path that does not exist.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE returns from this helper alone: the failure is recorded, but the calling test runs
// on. The data reaches the disk when f is closed by its destructor.
void writeAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

TEST(XlsxFiles, AWorkbookFromAnotherProgramLoadsWithItsContent) {
    Application app;
    Workbook& book = app.Workbooks().Open(fixture("foreign.xlsx"), true);
    EXPECT_EQ(dump(book), QString::fromUtf8(readAll(fixture("foreign.dump"))));
    EXPECT_TRUE(book.ReadOnly());
    EXPECT_EQ(book.Name(), QString("foreign.xlsx"));
    // Loaded formulas are live.
    book.Worksheets().Item("Перечень").Range("C2").setValue(2.0);
    // C4 has to follow the new C2 with no call to recalculate in between.
    EXPECT_EQ(book.Worksheets().Item("Перечень").Range("C4").Value(), xl::Value(8.0));
    // Compares addresses: the second Open leaves out the read-only flag and still has to return
    // the workbook already open.
    EXPECT_EQ(&app.Workbooks().Open(fixture("foreign.xlsx")), &book) << "an open workbook is not loaded twice";
}

TEST(XlsxFiles, TheSelectionAndTheFillsPatternAreKept) {
    QTemporaryDir folder;
    Application app;
    Workbook& book = app.Workbooks().Add();
    Worksheet& sheet = *book.ActiveSheet();
    EXPECT_EQ(app.Selection().Address(false, false), QStringLiteral("A1"));
    sheet.Range("B3:D5").Select();
    EXPECT_EQ(app.Selection().Address(false, false), QStringLiteral("B3:D5"));
    EXPECT_EQ(book.Window().ActiveCell().Address(false, false), QStringLiteral("B3"));
    Interior fill = sheet.Range("C2").Interior();
    // Pattern colour, tint and pattern tint are set apart from each other, and each is read back,
    // so one setter overwriting another's value shows up here.
    fill.setPatternColorIndex(11);
    fill.setTintAndShade(-0.25);
    fill.setPatternTintAndShade(0.5);
    EXPECT_EQ(fill.PatternColorIndex(), 11);
    EXPECT_EQ(fill.TintAndShade(), -0.25);
    EXPECT_EQ(fill.PatternTintAndShade(), 0.5);
    // C2 has the pattern colour 11 and C3 was not touched. A range whose cells differ answers
    // nullopt rather than the value of its first cell.
    EXPECT_EQ(sheet.Range("C2:C3").Interior().PatternColorIndex(), std::nullopt) << "cells of different fills";

    const QString file = folder.filePath(QStringLiteral("выбор.xlsx"));
    book.SaveAs(file);
    // Without this the Open below would return the workbook in memory, and the selection would not
    // come from the file.
    book.Close();
    Workbooks books = app.Workbooks();
    books.Open(file);
    EXPECT_EQ(app.Selection().Address(false, false), QStringLiteral("B3:D5"));
}

TEST(XlsxFiles, AFileWithPartsTheModelDropsIsNotSavedOverSilently) {
    QTemporaryDir folder;
    const QString file = folder.filePath("chart.xlsx");
    // Save is tried on this file, so it has to be a copy and not the fixture itself.
    ASSERT_TRUE(QFile::copy(fixture("with-chart.xlsx"), file));
    const QByteArray before = readAll(file);
    Application app;
    Workbook& book = app.Workbooks().Open(file);
    // The fixture's content apart from the chart equals that of foreign.xlsx, so both share one
    // expected dump.
    EXPECT_EQ(dump(book), QString::fromUtf8(readAll(fixture("foreign.dump")))) << "the chart is dropped";
    try {
        book.Save();
        ADD_FAILURE() << "saved over a file with a chart";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::errApplicationDefined);
        EXPECT_TRUE(e.description().contains("chart.xlsx"));
    }
    EXPECT_EQ(readAll(file), before);
    // Saving under another name is allowed, since the file with the chart stays as it is. From
    // then on the workbook belongs to copy.xlsx, and the plain Save that was refused above
    // succeeds.
    book.SaveAs(folder.filePath("copy.xlsx"));
    book.Save();
    EXPECT_TRUE(QFile::exists(folder.filePath("copy.xlsx")));

    Workbook& readOnly = app.Workbooks().Open(fixture("foreign.xlsx"), true);
    EXPECT_THROW(readOnly.Save(), vb::Error);
}

// The spreadsheet program writes its Booleans as "true" and "false": heights, hidden rows, wrap,
// shrink-to-fit, fit-to-page and centring survive its file, and the layer's own save of it.
TEST(XlsxFiles, AWorkbookSavedByLibreOfficeKeepsItsFormats) {
    QTemporaryDir folder;
    Application app;
    Workbook& book = app.Workbooks().Open(fixture("libreoffice.xlsx"), true);
    const QString loaded = dump(book);
    // These are pieces of the dump's text. "| shrink" names no cell, so it matches in whichever
    // cell it stands; the last piece holds a formula together with its result.
    for (const char* kept : {"row 1: height=30", "row 3: hidden", "A1 = \"Поз. обозначение\" | wrap", "| shrink",
                             "merge A5:C6", "center-h=1; zoom=0; fit-tall=0", "A8 = =A7>1 -> TRUE"})
        EXPECT_TRUE(loaded.contains(QString::fromUtf8(kept))) << kept << "\n" << loaded.toStdString();
    const QString copy = folder.filePath("copy.xlsx");
    book.SaveAs(copy);
    book.Close();
    // The whole dump is compared here, so a format missing from the list above still has to
    // survive. As std::string a mismatch is printed readably.
    EXPECT_EQ(dump(app.Workbooks().Open(copy)).toStdString(), loaded.toStdString());
}

// A workbook of another Normal font, its default row height the one the spreadsheet program
// worked out from that font and not marked as set: saved again, its rows and columns print as before.
TEST(XlsxFiles, AnotherNormalFontKeepsItsRowsAndColumns) {
    QTemporaryDir folder;
    Application app;
    Workbook& book = app.Workbooks().Open(fixture("arial-rows.xlsx"), true);
    const QString copy = folder.filePath("copy.xlsx");
    book.SaveAs(copy);
    book.Close();
    // Geometry is measured from the two files by path and not from the loaded workbook, so it
    // shows what the saved file itself says.
    const auto was = formmeasure::excelGeometry(fixture("arial-rows.xlsx"));
    const auto is = formmeasure::excelGeometry(copy);
    // Both results are dereferenced in the loops below, so the test has to stop here if either
    // file could not be measured.
    ASSERT_TRUE(was && is);
    for (int r = 1; r <= 6; ++r)
        EXPECT_DOUBLE_EQ(is->rowMm(r), was->rowMm(r)) << "row " << r;
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(is->columnPixels(c), was->columnPixels(c)) << "column " << c;
}

// Formulas of another program: whole columns, names and references into deleted cells are read;
// what the layer cannot read stays as written with its result, and guards the file it came from.
TEST(XlsxFiles, FormulasTheLayerCannotReadAreKeptAsWritten) {
    QTemporaryDir folder;
    const QString file = folder.filePath("kept.xlsx");
    ASSERT_TRUE(QFile::copy(fixture("kept-formulas.xlsx"), file));
    // QFile::copy takes over the source's permissions. The copy is made writable so that the
    // refused Save further down cannot be explained by a read-only file.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray before = readAll(file);
    Application app;
    Workbook& book = app.Workbooks().Open(file);
    Worksheet& s = *book.ActiveSheet();
    // Column A holds numbers with the sum 6, A2 being 2 and A3 being 3. So B1 is 6, B2 is 6*2 =
    // 12, and B4 sums the intersection of A1:A2 and A2:A3, which is A2 alone: 2. B5 expects C1 to
    // be blank.
    const struct {
        const char* cell;
        const char* formula;
        xl::Value value;
    } cases[] = {
        {"B1", "=SUM(A:A)", 6.0},         {"B2", "=SUM(Итого)*2", 12.0}, {"B3", "=Лист1!#REF!+1", ErrorValue::Ref},
        {"B4", "=SUM(A1:A2 A2:A3)", 2.0}, {"B5", "=ISBLANK(C1)", true},  {"B6", "=NA()", ErrorValue::NA},
    };
    // Run on the opened workbook and again on its saved copy, so formula text and result both have
    // to come through a save.
    auto check = [&](Worksheet& sheet) {
        for (const auto& c : cases) {
            EXPECT_EQ(sheet.Range(c.cell).Formula(), QString::fromUtf8(c.formula)) << c.cell;
            EXPECT_EQ(sheet.Range(c.cell).Value(), c.value) << c.cell;
        }
    };
    check(s);
    // A3 goes from 3 to 4, so the sum of the column goes from 6 to 7.
    s.Range("A3").setValue(4.0);
    EXPECT_EQ(s.Range("B1").Value(), xl::Value(7.0)) << "a whole column is live";
    EXPECT_THROW(book.Save(), vb::Error) << "a formula the layer cannot read guards its file";
    EXPECT_EQ(readAll(file), before);
    // Puts the original number back, since check() expects B1 = 6 and B2 = 12 in the copy too.
    s.Range("A3").setValue(3.0);
    const QString copy = folder.filePath("copy.xlsx");
    book.SaveAs(copy);
    book.Close();
    Workbook& again = app.Workbooks().Open(copy);
    check(*again.ActiveSheet());
}

// Gives each test a folder with one good file in it, valid.xlsx. The workbook behind that file
// stays open in app, which is why the tests expect Count() to be 1 after a refused or closed
// workbook.
class BadFiles : public testing::Test {
protected:
    // The comma operator guarantees that valid is assigned before SaveAs uses it.
    void SetUp() override { valid = folder.filePath("valid.xlsx"), app.Workbooks().Add().SaveAs(valid); }
    // Declared before app, so it is destroyed after it: the folder still exists while app and its
    // workbooks are torn down.
    QTemporaryDir folder;
    Application app;
    QString valid;
};

TEST_F(BadFiles, OpeningRefusesWithAClearDescription) {
    const QByteArray good = readAll(valid);
    // A zip keeps its central directory at the end, so the first half of the file has no list of
    // its parts.
    writeAll(folder.filePath("truncated.xlsx"), good.left(good.size() / 2));
    writeAll(folder.filePath("text.xlsx"), "это не книга");
    // The same 512 bytes (8 of signature and 504 zeros) are written under two names, because the
    // message must depend on the content and not on the extension.
    writeAll(folder.filePath("old.xls"), QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0'));
    writeAll(folder.filePath("old-named.xlsx"), QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0'));
    // A workbook locked by a password to open: a compound file whose directory names the package.
    const QString package = QStringLiteral("EncryptedPackage");
    // The name is stored as UTF-16: 16 characters make 32 bytes, and 96 zeros fill the entry up to
    // 128. It follows the 512-byte header, and 384 more zeros bring the file to 1024 bytes.
    QByteArray entry(reinterpret_cast<const char*>(package.utf16()), package.size() * 2);
    entry.append(QByteArray(128 - entry.size(), '\0'));
    writeAll(folder.filePath("locked.xlsx"),
             QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0') + entry + QByteArray(384, '\0'));
    {
        // A zip package without a workbook in it.
        Application other;
        // Made in a separate Application so that the workbook count of app stays 1.
        Workbook& b = other.Workbooks().Add();
        b.SaveAs(folder.filePath("empty.xlsx"));
    }
    QByteArray noBook = readAll(folder.filePath("empty.xlsx"));
    // The new name is as long as the old one, so the offsets inside the zip stay right and what is
    // missing is the workbook part, not a readable archive.
    noBook.replace("xl/workbook.xml", "xl/workbook.xmX");
    writeAll(folder.filePath("nobook.xlsx"), noBook);
    for (const char* hostile :
         {"bad-row.xlsx", "cell-before-row.xlsx", "deep-formula.xlsx", "long-formula.xlsx", "huge-part.xlsx"})
        ASSERT_TRUE(QFile::copy(fixture(hostile), folder.filePath(hostile)));

    // Each row gives the file, the expected error number and a piece of the description. Where a
    // particular sheet or cell is at fault, that piece names its part or address.
    const struct {
        const char* file;
        long number;
        const char* says;
    } cases[] = {
        {"missing.xlsx", vb::errFileNotFound, "не найден"},
        {"truncated.xlsx", vb::errApplicationDefined, "повреждён"},
        {"text.xlsx", vb::errApplicationDefined, "повреждён"},
        {"old.xls", vb::errApplicationDefined, "не является книгой .xlsx (это файл составного формата, например .xls)"},
        {"old-named.xlsx", vb::errApplicationDefined,
         "не является книгой .xlsx (это файл составного формата, например .xls)"},
        {"locked.xlsx", vb::errApplicationDefined,
         "книга защищена паролем: снимите пароль в программе, где она создана"},
        {"nobook.xlsx", vb::errApplicationDefined, "workbook.xml"},
        {"bad-row.xlsx", vb::errApplicationDefined, "sheet2.xml"},
        // damaged or hostile files that once crashed the program
        {"cell-before-row.xlsx", vb::errApplicationDefined, "sheet1.xml"},
        {"deep-formula.xlsx", vb::errApplicationDefined, "Лист1!A1: Формула вложена глубже 64 уровней"},
        {"long-formula.xlsx", vb::errApplicationDefined, "Лист1!A1: Формула длиннее 8192 знаков"},
        {"huge-part.xlsx", vb::errApplicationDefined, "sheet1.xml"},
    };
    for (const auto& c : cases) {
        const QString path = folder.filePath(c.file);
        // For missing.xlsx this is empty, and the comparison after the attempt then shows that no
        // content has appeared under that name.
        const QByteArray before = readAll(path);
        try {
            app.Workbooks().Open(path);
            ADD_FAILURE() << "opened " << c.file;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), c.number) << c.file;
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.says)))
                << c.file << ": " << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QString(c.file))) << "the description names the file";
        }
        EXPECT_EQ(readAll(path), before) << c.file;
        // A refused file must not stay in the collection half loaded; the one workbook left is
        // that of SetUp.
        EXPECT_EQ(app.Workbooks().Count(), 1) << c.file;
    }
}

// Read-only, the sheets of a workbook without formulas are read when first used: a damaged one
// raises the load error then, whoever reads it first, and is left empty (not half read); the other
// sheets and the workbook stay usable.
TEST_F(BadFiles, ADamagedSheetOpenedReadOnlyFailsWhenFirstUsed) {
    const QString path = folder.filePath("damaged-sheet.xlsx");
    ASSERT_TRUE(QFile::copy(fixture("damaged-sheet.xlsx"), path));
    EXPECT_THROW(app.Workbooks().Open(path), vb::Error) << "opened for writing, it is refused at once";
    // The use passed in has to raise the error, and the description has to name both the workbook
    // and the damaged part, since the reader may be far from the place where the file was opened.
    auto expectLoadError = [](const std::function<void()>& use) {
        try {
            use();
            ADD_FAILURE() << "the damaged sheet was read";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), vb::errApplicationDefined);
            EXPECT_TRUE(e.description().contains("damaged-sheet.xlsx") && e.description().contains("sheet2.xml"))
                << e.description().toStdString();
        }
    };
    // Items count from 1, so this is the workbook of SetUp. It stays open through both passes, and
    // the reference stays usable while the damaged workbook comes and goes.
    Worksheet& formulas = *app.Workbooks().Item(1).ActiveSheet();
    // The load error comes once, at the first use, so each way of reading needs a freshly opened
    // workbook: first directly, then through a formula in another workbook.
    for (const bool throughFormula : {false, true}) {
        Workbook& book = app.Workbooks().Open(path, true);
        Worksheet& good = book.Worksheets().Item("Перечень");
        Worksheet& bad = book.Worksheets().Item("Данные");
        EXPECT_EQ(good.Range("C2").Value(), xl::Value(1.5));
        EXPECT_EQ(good.PageSetup().PrintArea, "$A$1:$C$20");
        if (throughFormula) {
            expectLoadError([&] { formulas.Range("A1").setFormula("=[damaged-sheet.xlsx]Данные!A1+2"); });
            // The formula stays in the cell although setting it raised the error. An empty A1
            // counts as 0, so 0+2 gives 2.
            EXPECT_EQ(formulas.Range("A1").Value(), xl::Value(2.0)) << "the formula reads the emptied sheet";
        } else {
            expectLoadError([&] { bad.Range("A1").Value(); });
        }
        // The sheet was already tried, so these reads raise nothing more: an emptied sheet has the
        // used range $A$1 and an empty value there.
        EXPECT_EQ(bad.UsedRange().Address(), "$A$1");
        EXPECT_EQ(bad.Range("A1").Value(), xl::Value());
        EXPECT_EQ(good.Range("C3").Value(), xl::Value(3.0));
        // Without closing, the second pass would get this workbook back with its sheet already
        // emptied, and no error would come.
        book.Close();
        EXPECT_EQ(app.Workbooks().Count(), 1);
    }
}

TEST_F(BadFiles, AFailedSaveLeavesNoFileAndChangesNone) {
    const QByteArray before = readAll(valid);
    Workbook& book = app.Workbooks().Add();
    book.ActiveSheet()->Range("A1").setValue(QString(40000, QChar('x'))); // longer than a cell may hold
    // An existing file whose workbook is still open, a file in a folder that does not exist, and a
    // path that is itself a folder.
    QStringList targets{valid, folder.filePath("нет такой папки/книга.xlsx"), folder.path()};
    // Folder permissions bind everyone but the superuser.
    QTemporaryDir locked;
    if (geteuid() != 0) {
        // Without the write permission no file can be created in this folder.
        QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::ExeOwner);
        targets << locked.filePath("книга.xlsx");
    }
    for (const QString& target : targets) {
        try {
            book.SaveAs(target);
            ADD_FAILURE() << "saved " << target.toStdString();
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), vb::errApplicationDefined);
            // The description has to give the whole target path, not just the file name.
            EXPECT_TRUE(e.description().contains(target)) << e.description().toStdString();
        }
    }
    EXPECT_EQ(readAll(valid), before);
    // Hidden files are listed too, so a leftover whose name starts with a dot would also be found.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"valid.xlsx"})
        << "no half-written or temporary file is left";
    // The failed attempts above must not have given the workbook a file of its own.
    EXPECT_THROW(book.Save(), vb::Error) << "a workbook never saved has no file to save to";
}

} // namespace
