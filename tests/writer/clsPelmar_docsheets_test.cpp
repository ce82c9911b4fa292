// The document sheets of a project workbook (adding, renaming, deleting) and saving the active
// document under its change number.
#include "db/DbTestSupport.h"
#include "db/clsDesiDocDB.h"
#include "platform/excel/Application.h"
#include "writer/WriterTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr int kFile = 1, kShee = 2, kOboz = 3, kNaim = 4;

class DocSheetsTest : public WriterTest {
protected:
    DocSheetsTest() { book->SaveAs(dir.filePath(QStringLiteral("Проект.xlsx"))); }
    QStringList sheetNames() const {
        QStringList out;
        for (const auto& s : book->sheets())
            out << s->Name();
        return out;
    }
    // A document sheet with its registry row.
    xl::Worksheet& registered(const QString& name, int row) {
        bool events = false;
        xl::Worksheet* spis = writer.FindSPISOK(*book, {}, false, events);
        spis->Cells(row, kFile).setValue(QStringLiteral("Проект.xlsx"));
        spis->Cells(row, kShee).setValue(name);
        spis->Cells(row, kOboz).setValue(QStringLiteral("АБВГ.468157.001"));
        spis->Cells(row, kNaim).setValue(QStringLiteral("Блок"));
        xl::Worksheet& doc = book->Sheets().Add(nullptr, &book->Sheets().Item(book->Sheets().Count()));
        doc.setName(name);
        return doc;
    }
    xl::Worksheet& spis() const { return *book->Sheets().find(QStringLiteral("список")); }
    bool isNew(bool flag, QString& naim, xl::Worksheet*& made) {
        return writer.DocumentIsNew(*sheet, QStringLiteral("Arial"), false, made, flag, false, naim);
    }

    QTemporaryDir dir;
};

TEST_F(DocSheetsTest, NewSheetIsNamedByTheSelectedDesignationWithTheNameBesideIt) {
    QString naim = QStringLiteral("прежнее");
    xl::Worksheet* made = nullptr;
    ASSERT_TRUE(isNew(false, naim, made));
    EXPECT_EQ(made->Name(), "Новый");
    EXPECT_EQ(sheetNames(), QStringList({"список", "дерево", "Лист1", "Новый"}));
    xl::Worksheet* again = nullptr;
    ASSERT_TRUE(isNew(false, naim, again));
    EXPECT_EQ(again, made);
    EXPECT_EQ(naim, "прежнее");

    // Asked for a designation, an empty selection gives the placeholder name.
    sheet->Activate();
    sheet->Range("H9").Select();
    ASSERT_TRUE(isNew(true, naim, made));
    EXPECT_EQ(made->Name(), "ОБОЗ.НАЧЕНИЯ.НЕТ");
    EXPECT_EQ(naim, "прежнее");

    // A designation whose name runs over three rows, the quantity on the first only.
    sheet->Activate();
    sheet->Range("A2").setValue(QStringLiteral("АБВГ.468157.001"));
    sheet->Range("B2:B4").setValues([] {
        xl::ValueArray v(3, 1);
        v(1, 1) = QStringLiteral("Блок");
        v(2, 1) = QStringLiteral("питания\nосновной");
        v(3, 1) = QStringLiteral("сети");
        return v;
    }());
    sheet->Range("C2").setValue(1.0);
    sheet->Range("A2").Select();
    ASSERT_TRUE(isNew(true, naim, made));
    EXPECT_EQ(made->Name(), "АБВГ.468157.001");
    EXPECT_EQ(naim, "Блок питания основной сети");

    // A block whose right-hand neighbour is filled on its first row gives no name.
    sheet->Activate();
    sheet->Range("A2").setValue(QStringLiteral("АБВГ.468157.002"));
    sheet->Range("A2:A3").Select();
    ASSERT_TRUE(isNew(true, naim, made));
    EXPECT_EQ(made->Name(), "АБВГ.468157.002");
    EXPECT_EQ(naim, "");
    EXPECT_TRUE(boxes.prompts().isEmpty());
    EXPECT_EQ(app.Calculation(), xl::xlCalculationAutomatic);
}

TEST_F(DocSheetsTest, NewSheetIsRefusedForAnUnsavedWorkbookAndARefusedName) {
    xl::Workbook& unsaved = app.Workbooks().Add();
    QString naim;
    xl::Worksheet* made = nullptr;
    EXPECT_FALSE(writer.DocumentIsNew(*unsaved.ActiveSheet(), {}, false, made, false, false, naim));
    EXPECT_EQ(boxes.prompts(), QStringList({"Для продолжения сохраните один раз файл"}));
    EXPECT_EQ(unsaved.Sheets().Count(), 1);

    sheet->Activate();
    sheet->Range("A2").setValue(QStringLiteral("АБВГ:468157"));
    sheet->Range("A2").Select();
    EXPECT_FALSE(isNew(true, naim, made));
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(sheetNames(), QStringList({"список", "дерево", "Лист1"}));
    EXPECT_EQ(boxes.prompts().value(1), "Недопустимое имя листа: АБВГ:468157");
}

TEST_F(DocSheetsTest, RenameKeepsTheRegistryCellInStepAndTheSheetsInOrder) {
    registered(QStringLiteral("А1"), 2);
    xl::Worksheet& doc = registered(QStringLiteral("АБВГ.468157.001"), 3);
    registered(QStringLiteral("Я1"), 4);
    clsAttDoc ad;
    int color = 0;
    bool events = true;
    writer.NewWorksheetName(doc, ad, QStringLiteral("АБВГ.468157.001"), QStringLiteral("2"), {}, color, false,
                            QStringLiteral("Arial"), events);
    EXPECT_FALSE(events);
    EXPECT_EQ(color, 0);
    EXPECT_EQ(doc.Name(), "АБВГ.468157.001(2)");
    EXPECT_EQ(ad.get(clsAttDoc::aShee), "АБВГ.468157.001(2)");
    EXPECT_EQ(spis().Cells(3, kShee).Text(), "АБВГ.468157.001(2)");
    EXPECT_EQ(spis().hyperlinks()[0].subAddress, "'АБВГ.468157.001(2)'!A1");

    // A name another sheet bears is refused: red, and the cell keeps the sheet's name.
    writer.NewWorksheetName(doc, ad, QStringLiteral("Я1"), {}, {}, color, false, QStringLiteral("Arial"), events);
    EXPECT_EQ(color, 255);
    EXPECT_EQ(doc.Name(), "АБВГ.468157.001(2)");
    EXPECT_EQ(spis().Cells(3, kShee).Text(), "АБВГ.468157.001(2)");

    // The name order puts a renamed sheet between its neighbours.
    color = 0;
    writer.NewWorksheetName(doc, ad, QStringLiteral("Б1"), {}, {}, color, false, QStringLiteral("Arial"), events);
    EXPECT_EQ(sheetNames(), QStringList({"список", "дерево", "Лист1", "А1", "Б1", "Я1"}));

    // An empty designation: "Ничего", put after the tree sheet and then into name order.
    writer.NewWorksheetName(doc, ad, {}, {}, {}, color, false, QStringLiteral("Arial"), events);
    EXPECT_EQ(sheetNames(), QStringList({"список", "дерево", "Лист1", "А1", "Ничего", "Я1"}));
    EXPECT_EQ(color, 0);
    EXPECT_TRUE(boxes.prompts().isEmpty());
}

TEST_F(DocSheetsTest, DeleteAsksAndTakesTheSheetWithItsRow) {
    xl::Worksheet& doc = registered(QStringLiteral("АБВГ.468157.001"), 2);
    registered(QStringLiteral("АБВГ.468157.0011"), 3);
    boxes.answers = {vb::vbCancel};
    EXPECT_FALSE(writer.DocumentIsDelete(doc));
    EXPECT_EQ(boxes.prompts().value(0),
              "Вы действительно хотите\r\n\r\nбезвозвратно удалить документ\r\n\r\nАБВГ.468157.001 Блок?");
    EXPECT_EQ(spis().Cells(2, kShee).Text(), "АБВГ.468157.001");

    boxes.answers = {vb::vbOK};
    EXPECT_TRUE(writer.DocumentIsDelete(doc));
    EXPECT_EQ(spis().Cells(2, kShee).Text(), "АБВГ.468157.0011");
    EXPECT_EQ(book->Sheets().find(QStringLiteral("АБВГ.468157.001")), nullptr);
    EXPECT_TRUE(app.DisplayAlerts);

    EXPECT_FALSE(writer.DocumentIsDelete(*sheet));
    EXPECT_EQ(boxes.prompts().last(), "Строка атрибутов в листе список не найдена");
}

// Saving, with the designation parser of the document database.
class SaveTest : public testing::Test {
protected:
    SaveTest() {
        Start::oDesiDocDB = std::make_unique<clsDesiDocDB>();
        Start::oDesiDocDB->ThisAppPath(db.appPath);
    }
    ~SaveTest() override { Start::oDesiDocDB.reset(); }
    xl::Workbook& saved(const QString& name) {
        xl::Workbook& book = app.Workbooks().Add();
        book.ActiveSheet()->Range("A1").setValue(QStringLiteral("схема"));
        book.SaveAs(folder.filePath(name));
        return book;
    }

    vb::MsgBoxRecorder boxes;
    DbFolder db;
    QTemporaryDir folder;
    xl::Application app;
    clsPelmar writer;
};

TEST_F(SaveTest, TheChangeNumberDecidesWhereTheDocumentIsSaved) {
    saved(QStringLiteral("АБВГ.468157.001Э3(1) Схема.xlsx"));
    QString fn;
    EXPECT_FALSE(writer.SaveActiveDoc(&app, {}, true, fn));
    EXPECT_EQ(boxes.prompts().value(0), "Номер изменения в документе меньше\rномера изменения в имени файла: 0 < "
                                        "1\r\rДокумент не будет автосохранен");

    // Equal: saved in place, even unchanged.
    EXPECT_TRUE(writer.SaveActiveDoc(&app, QStringLiteral("1"), true, fn));
    EXPECT_EQ(fn, "АБВГ.468157.001Э3(1) Схема.xlsx");
    EXPECT_TRUE(writer.SaveActiveDoc(&app, QStringLiteral("1"), true, fn));

    // Higher: saved under the new number beside the old file.
    EXPECT_TRUE(writer.SaveActiveDoc(&app, QStringLiteral("3"), true, fn));
    EXPECT_EQ(fn, "АБВГ.468157.001Э3(3) Схема.xlsx");
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(fn)));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("АБВГ.468157.001Э3(1) Схема.xlsx"))));
    EXPECT_EQ(app.ActiveWorkbook()->Name(), fn);
    EXPECT_EQ(boxes.prompts().size(), 1);

    // Without automatic mode the numbers are not compared.
    EXPECT_TRUE(writer.SaveActiveDoc(&app, QStringLiteral("0"), false, fn));
    EXPECT_EQ(fn, "АБВГ.468157.001Э3(3) Схема.xlsx");
}

TEST_F(SaveTest, ANewNameAsksBeforeReplacingAFile) {
    saved(QStringLiteral("АБВГ.468157.001Э3(2) Схема.xlsx")).Close();
    saved(QStringLiteral("АБВГ.468157.001Э3 Схема.xlsx"));
    QString fn;
    boxes.answers = {vb::vbNo};
    EXPECT_FALSE(writer.SaveActiveDoc(&app, QStringLiteral("2"), true, fn));
    EXPECT_EQ(boxes.prompts().size(), 1);
    EXPECT_EQ(app.ActiveWorkbook()->Name(), "АБВГ.468157.001Э3 Схема.xlsx");
    boxes.answers = {vb::vbYes};
    EXPECT_TRUE(writer.SaveActiveDoc(&app, QStringLiteral("2"), true, fn));
    EXPECT_EQ(fn, "АБВГ.468157.001Э3(2) Схема.xlsx");
}

} // namespace
