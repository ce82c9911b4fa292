// The product tree of a project workbook and the where-used look-up that reads it.
#include "platform/excel/Application.h"
#include "writer/WriterTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Registry columns of a new registry sheet.
constexpr int kFile = 1, kShee = 2, kOboz = 3, kNaim = 4, kPerv = 6;

struct SpecRow {
    const char* oboz;
    const char* naim;
    const char* kol;
};

// A saved workbook "Изделие.xlsx": the top specification АБВГ.468157.001 lists a board (its name
// on two rows), a unit registered with the workbook Блок.xlsx and a cable; the board's
// specification lists the cable again.
class TreeTest : public WriterTest {
protected:
    TreeTest() {
        writer.Pauses(false);
        book->SaveAs(dir.filePath(QStringLiteral("Изделие.xlsx")));
        bool events = false;
        spis = writer.FindSPISOK(*book, {}, false, events);
        registryRow(2, "Изделие.xlsx", "АБВГ.468157.001", "Изделие", "АБВГ.000001.001");
        registryRow(3, "Изделие.xlsx", "АБВГ.468157.002", "Плата", "АБВГ.468157.001");
        registryRow(4, "Блок.xlsx", "АБВГ.468157.003", "Блок", "АБВГ.468157.001");
        registryRow(5, "Изделие.xlsx", "АБВГ.468157.004", "Кабель", "АБВГ.468157.002");
        spec("АБВГ.468157.001", {{"АБВГ.468157.002", "Плата", "1"},
                                 {"", "управления", ""},
                                 {"АБВГ.468157.003", "Блок", "1"},
                                 {"АБВГ.468157.004", "Кабель", "2"}});
        spec("АБВГ.468157.002", {{"АБВГ.468157.004", "Кабель", "1"}});
    }
    void registryRow(int r, const char* file, const char* oboz, const char* naim, const char* perv) {
        spis->Cells(r, kFile).setValue(QString::fromUtf8(file));
        spis->Cells(r, kShee).setValue(QString::fromUtf8(oboz));
        spis->Cells(r, kOboz).setValue(QString::fromUtf8(oboz));
        spis->Cells(r, kNaim).setValue(QString::fromUtf8(naim));
        spis->Cells(r, kPerv).setValue(QString::fromUtf8(perv));
    }
    xl::Worksheet& spec(const char* name, std::initializer_list<SpecRow> rows) {
        xl::Worksheet& s = book->Sheets().Add(nullptr, &book->Sheets().Item(book->Sheets().Count()));
        s.setName(QString::fromUtf8(name));
        s.Range("A1:C1").setValues(row({"Обозначение", "Наименование", "Кол."}));
        int r = 2;
        for (const SpecRow& sr : rows)
            s.Cells(r++, 1).Resize(1, 3).setValues(row({sr.oboz, sr.naim, sr.kol}));
        return s;
    }
    static xl::ValueArray row(std::initializer_list<const char*> texts) {
        xl::ValueArray v(1, int(texts.size()));
        int c = 1;
        for (const char* t : texts)
            if (*t)
                v(1, c++) = QString::fromUtf8(t);
            else
                ++c;
        return v;
    }
    xl::Worksheet& tree() const { return *book->Sheets().find(QStringLiteral("дерево")); }
    QString linkAt(xl::Worksheet& s, const char* address) const {
        const xl::Rect at = s.Range(QString::fromUtf8(address)).area();
        for (const xl::HyperlinkData& h : s.hyperlinks())
            if (h.anchor.top == at.top && h.anchor.left == at.left)
                return h.address.isEmpty() ? h.subAddress : h.address + u'#' + h.subAddress;
        return {};
    }
    void update() {
        bool events = true;
        writer.UpdateTree(events, QStringLiteral("Arial"), nullptr, sheet);
        EXPECT_FALSE(events);
    }

    QTemporaryDir dir;
    xl::Worksheet* spis = nullptr;
};

TEST_F(TreeTest, TreeListsTheProductDownwardsWithLinks) {
    update();
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('|').toStdString();
    xl::Worksheet& t = tree();
    const std::pair<const char*, const char*> cells[] = {
        {"A1", "АБВГ.468157.001 Изделие"},
        {"B1", "список"},
        {"A2", ""},
        {"B2", "АБВГ.468157.002 Плата управления"},
        {"C2", "список"},
        {"B3", ""},
        {"C3", "АБВГ.468157.004 Кабель"},
        {"B4", "АБВГ.468157.003 Блок"},
        {"C4", "Блок.xlsx"},
        {"B5", "АБВГ.468157.004 Кабель"},
        {"B6", ""},
    };
    for (const auto& [address, text] : cells)
        EXPECT_EQ(t.Range(QString::fromUtf8(address)).Text(), QString::fromUtf8(text)) << address;
    EXPECT_EQ(linkAt(t, "A1"), "'АБВГ.468157.001'!A1");
    EXPECT_EQ(linkAt(t, "B1"), "список!$C$2");
    EXPECT_EQ(linkAt(t, "B2"), "'АБВГ.468157.002'!A1");
    EXPECT_EQ(linkAt(t, "C2"), "список!$C$3");
    EXPECT_EQ(linkAt(t, "B4"), "../Блок/Блок.xlsx#'список'!A1");
    EXPECT_EQ(linkAt(t, "C4"), "../Блок/Блок.xlsx#'список'!A1");
    // The specifications walked through link their designations too.
    xl::Worksheet& top = *book->Sheets().find(QStringLiteral("АБВГ.468157.001"));
    EXPECT_EQ(linkAt(top, "A2"), "'АБВГ.468157.002'!A1");
    EXPECT_EQ(linkAt(top, "A4"), "../Блок/Блок.xlsx#'список'!A1");
    // Row 1 stays in view; the writer's sheet is active again.
    EXPECT_TRUE(t.view().freezePanes);
    EXPECT_EQ(t.view().splitRow, 1);
    EXPECT_FALSE(t.view().displayGridlines);
    EXPECT_EQ(book->ActiveSheet(), sheet);
    EXPECT_EQ(app.Calculation(), xl::xlCalculationAutomatic);

    // A second run gives the same tree.
    const QString first = xl::dump(t.UsedRange());
    update();
    EXPECT_EQ(xl::dump(t.UsedRange()), first);
}

TEST_F(TreeTest, ASpecificationListingItsOwnProductIsCutWithOneMessage) {
    xl::Worksheet& board = *book->Sheets().find(QStringLiteral("АБВГ.468157.002"));
    board.Range("A3:C3").setValues(row({"АБВГ.468157.001", "Изделие", "1"}));
    update();
    ASSERT_EQ(boxes.prompts().size(), 1);
    EXPECT_TRUE(boxes.prompts()[0].startsWith("Дерево изделия показано не полностью"));
    EXPECT_EQ(tree().Range("C3").Text(), "АБВГ.468157.004 Кабель");
    EXPECT_EQ(tree().Range("B4").Text(), "АБВГ.468157.003 Блок");
}

TEST_F(TreeTest, AFailureShowsOneBoxAndRestoresTheSwitches) {
    spis->Cells(1, kOboz).setValue(QStringLiteral("Обозн."));
    update();
    EXPECT_EQ(boxes.prompts().value(0), "Не найден столбец 'Обозначение'");
    ASSERT_EQ(boxes.prompts().size(), 2);
    EXPECT_TRUE(boxes.prompts()[1].startsWith("UpdateTree:\r\r"));
    EXPECT_EQ(app.Calculation(), xl::xlCalculationAutomatic);
    EXPECT_TRUE(app.EnableEvents);
    EXPECT_TRUE(app.ScreenUpdating);
    EXPECT_EQ(book->ActiveSheet(), sheet);
}

TEST_F(TreeTest, NoTreeSheetForADocumentWorkbook) {
    xl::Workbook& other = app.Workbooks().Add();
    xl::Worksheet& doc = *other.ActiveSheet();
    doc.setName(QStringLiteral("АБВГ.468157.001 Э3"));
    other.Sheets().Add().setName(QStringLiteral("список"));
    doc.Activate();
    clsPelmar fresh;
    bool events = false;
    fresh.UpdateTree(events, QStringLiteral("Arial"), nullptr, &doc);
    EXPECT_EQ(boxes.prompts().value(0), "Лист 'дерево' не доступен");
    EXPECT_EQ(other.Sheets().find(QStringLiteral("дерево")), nullptr);
}

TEST_F(TreeTest, WhereUsedReadsTheTreeThenTheSpecifications) {
    const std::pair<const char*, const char*> own[] = {
        {"АБВГ.468157.001 Э3", "АБВГ.468157.001"},
        {"АБВГ.468157.001 Э3 (2)", "АБВГ.468157.001 Э3"},
    };
    for (const auto& [name, used] : own)
        EXPECT_EQ(writer.WhereUsedObNa(&app, QString::fromUtf8(name)), QString::fromUtf8(used)) << name;
    EXPECT_EQ(writer.WhereUsedObNa(nullptr, QStringLiteral("АБВГ.468157.002")), "");

    update();
    EXPECT_EQ(writer.WhereUsedObNa(&app, QStringLiteral("АБВГ.468157.004")), "АБВГ.468157.002 Плата управления");
    EXPECT_EQ(writer.WhereUsedObNa(&app, QStringLiteral("АБВГ.468157.00")), "АБВГ.468157.001 Изделие");
    EXPECT_EQ(writer.WhereUsedObNa(&app, QStringLiteral("АБВГ.468157.001")), "");

    // Without the tree, a specification that lists the designation, blanks and case aside.
    tree().Cells().Clear();
    book->Sheets().find(QStringLiteral("АБВГ.468157.001"))->Range("A3").setValue(QStringLiteral("абвг. 468157.009"));
    EXPECT_EQ(writer.WhereUsedObNa(&app, QStringLiteral("АБВГ.468157.009")), "АБВГ.468157.001 Изделие");
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('|').toStdString();
}

TEST(WhereUsedProject, AProjectWorkbookOpenedForTheLookUpIsClosedAgain) {
    vb::MsgBoxRecorder boxes;
    QTemporaryDir root;
    const QDir project(root.filePath(QStringLiteral("Проект")));
    ASSERT_TRUE(project.mkpath(QStringLiteral("Чертежи")));
    xl::Application app;
    {
        xl::Workbook& specs = app.Workbooks().Add();
        xl::Worksheet& t = *specs.ActiveSheet();
        t.setName(QStringLiteral("дерево"));
        t.Range("A1").setValue(QStringLiteral("АБВГ.468157.001 Изделие"));
        t.Range("B2").setValue(QStringLiteral("АБВГ.741125.001 СБ Корпус"));
        specs.SaveAs(project.filePath(QStringLiteral("Проект.xlsx")));
        specs.Close();
    }
    xl::Workbook& doc = app.Workbooks().Add();
    doc.SaveAs(project.filePath(QStringLiteral("Чертежи/АБВГ.741125.001 СБ.xlsx")));
    clsPelmar writer;
    EXPECT_EQ(writer.WhereUsedObNa(&app, QStringLiteral("АБВГ.741125.001 СБ")), "АБВГ.468157.001 Изделие");
    EXPECT_EQ(app.Workbooks().Count(), 1);
    EXPECT_EQ(app.ActiveWorkbook(), &doc);
    EXPECT_EQ(app.WindowState, xl::xlMinimized);
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('|').toStdString();
}

TEST(ProjectName, FindsTheProjectFolderAndItsWorkbook) {
    QTemporaryDir root;
    const QDir dir(root.path());
    for (const char* folder : {"АБВГ.468157.001/Схемы", "АБВГ.468157.001/тексты", "Другой/НовыеСхемы", "Блок"})
        ASSERT_TRUE(dir.mkpath(QString::fromUtf8(folder)));
    QFile(dir.filePath(QStringLiteral("АБВГ.468157.001/АБВГ.468157.001.xlsb"))).open(QIODevice::WriteOnly);
    const QString proj = dir.filePath(QStringLiteral("АБВГ.468157.001"));
    struct Case {
        const char* file;
        const char* name;
        QString ffnSpecs;
        QString ptProj;
    };
    const Case cases[] = {
        {"АБВГ.468157.001/Схемы/АБВГ.468157.001 Э3.xlsx", "АБВГ.468157.001", proj + "/АБВГ.468157.001.xlsb",
         proj + "/АБВГ.468157.001"},
        {"АБВГ.468157.001/тексты/АБВГ.468157.001 ПЗ.xlsx", "АБВГ.468157.001", proj + "/АБВГ.468157.001.xlsb",
         proj + "/АБВГ.468157.001"},
        // A folder whose name only ends like a kind folder is none.
        {"Другой/НовыеСхемы/Плата.xlsx", "", "", dir.filePath(QStringLiteral("Другой/НовыеСхемы"))},
        {"Блок/Блок.xlsx", "Блок", dir.filePath(QStringLiteral("Блок/Блок.xlsx")), ""},
    };
    for (const Case& c : cases) {
        xl::Application app;
        xl::Workbook& active = app.Workbooks().Add();
        active.SaveAs(dir.filePath(QString::fromUtf8(c.file)));
        QString ptProj, ffnSpecs;
        xl::Workbook* specs = nullptr;
        EXPECT_EQ(clsPelmar::ProjectName(&app, ptProj, ffnSpecs, specs), QString::fromUtf8(c.name)) << c.file;
        EXPECT_EQ(ffnSpecs, c.ffnSpecs) << c.file;
        EXPECT_EQ(ptProj, c.ptProj) << c.file;
        EXPECT_EQ(specs, QString::fromUtf8(c.file).startsWith("Блок") ? &active : nullptr) << c.file;
    }
    // An open project workbook stands for the file.
    xl::Application app;
    xl::Workbook& open = app.Workbooks().Add();
    open.SaveAs(proj + "/АБВГ.468157.001.xlsx");
    xl::Workbook& active = app.Workbooks().Add();
    active.SaveAs(proj + "/Схемы/АБВГ.468157.001 Э3.xlsx");
    QString ptProj, ffnSpecs;
    xl::Workbook* specs = nullptr;
    EXPECT_EQ(clsPelmar::ProjectName(&app, ptProj, ffnSpecs, specs), "АБВГ.468157.001");
    EXPECT_EQ(specs, &open);
    EXPECT_EQ(ffnSpecs, proj + "/АБВГ.468157.001.xlsx");
}

} // namespace
