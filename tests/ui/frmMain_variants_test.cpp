// The variants panel, the inclusion of components, the failure-rate estimate and the notes, on a
// main window with a hand-made component list.
#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "model/clsComponentSCH.h"
#include "platform/system/InputBox.h"
#include "platform/system/MsgBox.h"
#include "ui/ListRows.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class Variants : public ::testing::Test {
protected:
    Variants() {
        Start::bBusy = false;
        Start::bFromAD = true;
        Start::ReliabilityCalculate = false;
        Start::RefDesDelim = QStringLiteral("-");
        Common::arrComponents = {nullptr};
        Start::arrProperties.clear();
        reset();
    }
    ~Variants() override {
        Common::arrComponents = {nullptr};
        Start::arrProperties.clear();
        Start::bFromAD = false;
    }

    // The variants list as a load leaves it before the string is read.
    void reset() { main.VariantsReset(); }
    void read(const QString& products) {
        QStringList numbers{QString()};
        main.ListViewVarsCheck(products, numbers);
    }
    // Every row as number, "v" for checked, "b" for bold, cipher and literal.
    QStringList rows() const {
        QStringList out;
        for (int p = 0; p < main.lvVars->topLevelItemCount(); ++p) {
            const QTreeWidgetItem* row = main.lvVars->topLevelItem(p);
            out << row->text(0) + ' ' + (row->checkState(0) == Qt::Checked ? "v" : "") +
                       (ListRows::isBold(row) ? "b" : "") + ' ' + row->text(1) + ' ' + row->text(2);
        }
        return out;
    }
    QString products() const {
        ProductVariants::ProductTable table;
        QString numbers;
        QString xml;
        main.ProductVarNums(table, numbers, xml);
        return xml;
    }
    void select(int position) {
        main.lvVars->clearSelection();
        main.lvVars->topLevelItem(position)->setSelected(true);
        main.lvVars->setCurrentItem(main.lvVars->topLevelItem(position));
    }
    // A component with the given title, note and value texts, tagged or not.
    void add(const QString& refDes, const QString& title, const QString& note = {}) {
        auto comp = std::make_shared<clsComponentSCH>();
        comp->CompID(int(Common::arrComponents.size()));
        comp->RefDes = refDes;
        comp->RefDesForSort = refDes;
        comp->aTitle(title);
        comp->aNote(note);
        comp->Index = int(Common::arrComponents.size());
        Common::arrComponents.push_back(comp);
    }
    QTreeWidgetItem* compRow(const QString& refDes) const {
        for (int i = 0; i < main.lvComp->topLevelItemCount(); ++i)
            if (main.lvComp->topLevelItem(i)->text(0) == refDes) return main.lvComp->topLevelItem(i);
        return nullptr;
    }
    QString panel(const char* key) const { return main.stBar.value(QString::fromLatin1(key))->text(); }

    vb::MsgBoxRecorder boxes;
    frmMain main;
};

TEST_F(Variants, TheStringReadsIntoRowsInUseWithOneSpareRow) {
    struct Case {
        const char* products;
        QStringList rows;
    };
    const Case cases[] = {
        {"<00>А1,</00><01>А2,О1</01>", {"00 vb А1 ", "01 vb А2 О1", "02   "}},
        {"<05>X,Y</05>", {"00   ", "01   ", "05 vb X Y", "06   "}},
        {"", {"00   ", "01   "}},
        {"<00>A,B</00>junk</01>", {"00 vb A B", "01 vb  ", "02   "}},
        {"<00>A,B,C</00><03>ABC</03>", {"00 vb A B", "01   ", "03 vb ABC ", "04   "}},
        {"<01.02>P,</01.02>", {"00   ", "01   ", "01.02 vb P ", "02   "}},
        // The string carries two digits: no spare row past 99, which could not come back.
        {"<99>Z,</99>", {"00   ", "01   ", "99 vb Z "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.products);
        reset();
        read(QString::fromUtf8(c.products));
        EXPECT_EQ(rows(), c.rows);
    }
    reset();
    read(QStringLiteral("<00> А1 ,</00><01>А2,О1</01>"));
    const QString written = products();
    EXPECT_EQ(written, "<00>А1,</00><01>А2,О1</01>");
    reset();
    read(written);
    EXPECT_EQ(rows(), QStringList({"00 vb А1 ", "01 vb А2 О1", "02   "}));
}

TEST_F(Variants, NoVariantInUseGivesEmptyTextsAndOneEmptyTableRow) {
    ProductVariants::ProductTable table;
    QString numbers = "x";
    QString xml = "x";
    main.ProductVarNums(table, numbers, xml);
    EXPECT_EQ(numbers, "");
    EXPECT_EQ(xml, "");
    ASSERT_EQ(table.size(), 1);
    EXPECT_EQ(table[0], (std::array<QString, 3>{}));
}

TEST_F(Variants, CurrentVarNumberFollowsTheSelectedRow) {
    read(QStringLiteral("<00>a,</00><01>b,</01><02>c,</02>"));
    int count = 5;
    int iVN = 9;
    EXPECT_EQ(main.CurrentVarNumber(count, iVN), "");
    EXPECT_EQ(count, 5);
    select(1);
    count = 0;
    EXPECT_EQ(main.CurrentVarNumber(count, iVN), "");
    select(3); // the spare row
    EXPECT_EQ(main.CurrentVarNumber(count, iVN), "02");
    EXPECT_EQ(iVN, 3);
    EXPECT_EQ(count, 3);
    select(1);
    QStringList numbers;
    count = 0;
    EXPECT_EQ(main.CurrentVarNumber(count, iVN, &numbers, true), "02");
    EXPECT_EQ(iVN, 3);
    EXPECT_EQ(numbers, QStringList({"00", "01", "02"}));
}

TEST_F(Variants, CipherBoxKeepsOnCancelClearsOnEmptyAndRefusesWhatBreaksTheString) {
    read(QStringLiteral("<00>А1,</00><01>А2,О1</01>"));
    select(1);
    sys::InputBoxRecorder box;
    box.answers = {std::nullopt, QStringLiteral("Б,7"), QStringLiteral("Б<7>"), QStringLiteral("Б7"), QString()};
    main.mnuProdInde_Click();
    ASSERT_EQ(box.asked.size(), 1);
    EXPECT_EQ(box.asked[0].prompt, "Введите шифр (код) для исполнения -01:");
    EXPECT_EQ(box.asked[0].title, "Изменение шифра (кода) исполнения");
    EXPECT_EQ(box.asked[0].offered, "А2");
    EXPECT_EQ(main.lvVars->topLevelItem(1)->text(1), "А2");
    for (int i = 0; i < 2; ++i)
        main.mnuProdInde_Click();
    EXPECT_EQ(boxes.prompts(), QStringList(2, "Шифр не может содержать запятую и знаки < >"));
    EXPECT_EQ(main.lvVars->topLevelItem(1)->text(1), "А2");
    main.mnuProdInde_Click();
    EXPECT_EQ(products(), "<00>А1,</00><01>Б7,О1</01>");
    main.mnuProdInde_Click();
    EXPECT_EQ(main.lvVars->topLevelItem(1)->text(1), "");
    // The spare row takes no cipher.
    select(2);
    main.mnuProdInde_Click();
    EXPECT_EQ(box.asked.size(), 5);
}

TEST_F(Variants, UncheckingAVariantOutsideSelectionIsRefused) {
    read(QStringLiteral("<00>А1,</00><01>А2,</01>"));
    main.chkVars->setChecked(true);
    main.chkVars_Click();
    select(1);
    QTest::keyClick(main.lvVars, Qt::Key_Space);
    EXPECT_EQ(boxes.prompts(), QStringList("Управление наличием и содержанием исполнений\r\n"
                                           "осуществляется при нажатой кнопке Выбор"));
    EXPECT_EQ(rows().at(1), "01 vb А2 ");
}

TEST_F(Variants, ComponentChecksTagTheComponentAndMarkTheVariantItWentInto) {
    add("R1", "Резистор");
    add("C1", "Конденсатор");
    read(QStringLiteral("<00>А1,</00>"));
    main.FillingListView(1, QString(), 0);
    // No variant chosen.
    QTreeWidgetItem* r1 = compRow("R1");
    r1->setCheckState(0, Qt::Checked);
    main.lvComp_ItemCheck(r1);
    EXPECT_EQ(boxes.prompts(), QStringList("Не выбрано исполение"));
    EXPECT_EQ(r1->checkState(0), Qt::Unchecked);

    // The spare row current: the component goes into the last variant in use, which is marked,
    // and the spare row stays empty.
    main.chkSelection->setChecked(true);
    main.chkSelection_Click();
    select(1);
    QTreeWidgetItem* c1 = compRow("C1");
    c1->setCheckState(0, Qt::Checked);
    main.lvComp_ItemCheck(c1);
    EXPECT_EQ(Common::arrComponents[2]->aTitle(), "Конденсатор<00>Конденсатор</00>");
    EXPECT_EQ(rows(), QStringList({"00 vb А1 ", "01   "}));
    EXPECT_EQ(products(), "<00>А1,</00>");
}

// The note's first segment takes over placing a component that its title placed: checked into
// another variant, the component stays in the variants its title had.
TEST_F(Variants, ACheckKeepsTheVariantsATitlePlacedTheComponentIn) {
    add("R1", "<00>Резистор</00>", "Подбор");
    read(QStringLiteral("<00>А1,</00><01>А2,</01>"));
    main.FillingListView(1, QString(), 0);
    main.chkSelection->setChecked(true);
    main.chkSelection_Click();
    select(1);
    QTreeWidgetItem* r1 = compRow("R1");
    ASSERT_TRUE(r1);
    r1->setCheckState(0, Qt::Checked);
    main.lvComp_ItemCheck(r1);
    EXPECT_EQ(Common::arrComponents[1]->aNote(), "Подбор<00>Подбор</00><01>Подбор</01>");
    EXPECT_EQ(Common::arrComponents[1]->StrVarNums(Common::arrComponents), "00, 01");
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
}

TEST_F(Variants, CheckingTheSpareRowPutsEveryListedComponentIntoANewVariant) {
    add("R1", "Резистор");
    add("C1", "Конденсатор");
    read(QStringLiteral("<00>А1,</00>"));
    main.chkSelection->setChecked(true);
    main.chkSelection_Click();
    select(1);
    QTest::keyClick(main.lvVars, Qt::Key_Space);
    EXPECT_TRUE(boxes.prompts().isEmpty());
    EXPECT_EQ(rows(), QStringList({"00 vb А1 ", "01 vb  ", "02   "}));
    EXPECT_EQ(Common::arrComponents[1]->aTitle(), "Резистор<01>Резистор</01>");
    // Taking every component out again leaves the variant neither checked nor bold.
    main.ListViewItemsCheckUncheck(false, false);
    EXPECT_EQ(rows().mid(0, 2), QStringList({"00 vb А1 ", "01   "}));
    EXPECT_EQ(Common::arrComponents[1]->aTitle(), "Резистор");
}

TEST_F(Variants, SectionsMarkConstantAndVariableData) {
    add("R1", "Резистор<00>Резистор</00><01>Резистор</01>");
    add("C1", "Конденсатор<01>Конденсатор</01>");
    add("C2", "Конденсатор<00>Конденсатор</00><01>Конденсатор</01>");
    add("L1", "Дроссель<00>Дроссель 1</00><01>Дроссель 2</01>");
    add("X1", "Вилка");
    read(QStringLiteral("<00>А1,</00><01>А2,</01>"));
    main.FillingListView(1, QString(), 0);
    struct Case {
        const char* refDes;
        const char* mark;
        QColor colour;
        bool constant;
    };
    const Case cases[] = {
        // C1's and C2's titles have a text of their own outside their segments: they are in every
        // variant, alike; L1 differs between the two.
        {"R1", "=", QColor(0, 0, 255), true}, {"C1", "=", QColor(0, 0, 255), true},
        {"C2", "=", QColor(0, 0, 255), true}, {"L1", "--", QColor(0, 128, 0), false},
        {"X1", "=", QColor(0, 0, 255), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refDes);
        QTreeWidgetItem* row = compRow(QString::fromLatin1(c.refDes));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->text(9), c.mark);
        EXPECT_EQ(row->foreground(0).color(), c.colour);
        const int index = row->data(0, Qt::UserRole).toString().toInt();
        EXPECT_EQ(Common::arrComponents[index]->ConstantData, c.constant);
        EXPECT_EQ(Common::arrComponents[index]->VariableData, !c.constant);
    }
    // One variant in use: no marks, and untagged components are constant only.
    reset();
    read(QStringLiteral("<00>А1,</00>"));
    main.CompItemsToConstOrVariSections();
    EXPECT_EQ(compRow("R1")->text(9), "");
    EXPECT_TRUE(Common::arrComponents[5]->ConstantData);
    EXPECT_FALSE(Common::arrComponents[5]->VariableData);
}

TEST_F(Variants, ListingAFixedNoteSpreadsOnlyAPlainNoteOverTheVariants) {
    read(QStringLiteral("<00>А1,</00><01>А2,</01>"));
    select(0);
    struct Case {
        const char* title;
        const char* note;
        const char* listed; // the variant listed, empty for all
        const char* titleAfter;
        const char* noteAfter;
    };
    const Case cases[] = {
        // A plain fixed note puts the component into every variant in use.
        {"Резистор", "Не устанавливается", "", "Резистор<00>Резистор</00><01>Резистор</01>",
         "Не устанавливается<00>Не устанавливается</00><01>Не устанавливается</01>"},
        // A fixed note of one variant stays that variant's, with every other variant's texts.
        {"Конденсатор", "<01>Не устанавливается</01>", "", "Конденсатор", "<01>Не устанавливается</01>"},
        {"<00>К1</00><01>К2</01>", "<00></00><01>Не устанавливается</01>", "01", "<00>К1</00><01>К2</01>",
         "<00></00><01>Не устанавливается</01>"},
        {"<00>К1</00><01>К2</01>", "<00>Элемент конструкции</00><01></01>", "00", "<00>К1</00><01>К2</01>",
         "<00>Элемент конструкции</00><01></01>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        Common::arrComponents = {nullptr};
        add("C1", QString::fromUtf8(c.title), QString::fromUtf8(c.note));
        const QString listed = QString::fromUtf8(c.listed);
        main.FillingListView(listed.isEmpty() ? 1 : 2, listed, 0);
        ASSERT_EQ(main.lvComp->topLevelItemCount(), 1);
        EXPECT_EQ(Common::arrComponents[1]->aTitle(), QString::fromUtf8(c.titleAfter));
        EXPECT_EQ(Common::arrComponents[1]->aNote(), QString::fromUtf8(c.noteAfter));
    }
}

TEST_F(Variants, FormatMTBFGroupsTheHoursInThrees) {
    const std::pair<double, const char*> cases[] = {
        {250, "400 000"}, {1, "100 000 000"}, {0.001, "100 000 000 000"},  {1e6, "100"},
        {0, ""},          {-1, "?"},          {1e-9, "100000000000000000"}};
    for (const auto& [sum, text] : cases)
        EXPECT_EQ(frmMain::FormatMTBF(sum), text) << sum;
}

TEST_F(Variants, FailureRateEstimateOfOneVariantAndOfSeveral) {
    add("R1", "Резистор");
    add("C1", "Конденсатор");
    add("X1", "Конструкция", "Элемент конструкции");
    Start::arrProperties = {{"РЕЗИСТОР"}, {"РЕЗИСТОР", {}}, {"КОНДЕНСАТОР"}};
    for (QStringList& row : Start::arrProperties)
        while (row.size() < 34)
            row << QString();
    const QString mtbf = QStringLiteral("Средняя наработка на отказ ");
    main.CompItemsToConstOrVariSections();
    EXPECT_EQ(panel("mtbf"), mtbf + "(расчет отключен)");

    Start::ReliabilityCalculate = true;
    struct Case {
        const char* resistor;
        const char* capacitor;
        const char* shown;
    };
    const Case cases[] = {
        {"~125", "125", "Tо = ~400 000 ч"}, {"12.5", "12,5", "Tо = 4 000 000 ч"},
        {"—", "250", "Tо = 400 000 ч"},     {"0", "250", "Tо = ?"},
        {"abc", "250", "Tо = ?"},
    };
    for (const Case& c : cases) {
        Start::arrProperties[1][33] = QString::fromUtf8(c.resistor);
        Start::arrProperties[2][33] = QString::fromUtf8(c.capacitor);
        main.MTBFByVars();
        EXPECT_EQ(panel("mtbf"), mtbf + QString::fromUtf8(c.shown)) << c.resistor << " " << c.capacitor;
    }

    // Two variants: each in-use row shows its own hours.
    Common::arrComponents[1]->aTitle("Резистор<00>Резистор</00><01>Резистор</01>");
    Common::arrComponents[2]->aTitle("Конденсатор<01>Конденсатор</01>");
    for (auto& comp : {Common::arrComponents[1], Common::arrComponents[2]})
        comp->aNote(comp->aTitle() == "" ? "" : "<00></00><01></01>");
    Common::arrComponents[2]->aNote("<01></01>");
    Start::arrProperties[1][33] = "~250";
    Start::arrProperties[2][33] = "250";
    read(QStringLiteral("<00>А1,</00><01>А2,</01>"));
    main.MTBFByVars();
    EXPECT_EQ(panel("mtbf"), mtbf + " см. таблицу");
    EXPECT_EQ(main.lvVars->topLevelItem(0)->text(3), "~400 000");
    EXPECT_EQ(main.lvVars->topLevelItem(1)->text(3), "~200 000");
    EXPECT_EQ(main.lvVars->topLevelItem(2)->text(3), "");
}

TEST_F(Variants, NotesLabelAndLines) {
    struct Case {
        const char* text;
        const char* label;
        int lines;
    };
    const Case cases[] = {
        {"", "&Примечание — ", 1},        {"1 a", "&Примечание — ", 1},        {"1 a\n2 b", "&Примечания", 2},
        {"1.\n3.", "&Примечание — ", 2},  {"1) x\nx\n2) y", "&Примечания", 3}, {"* a\n** b", "&Примечания", 2},
        {"*a\n**b", "&Примечание — ", 2}, {"1 a\n", "&Примечание — ", 2},
    };
    for (const Case& c : cases) {
        main.txtNotes->setPlainText(QString::fromUtf8(c.text));
        EXPECT_EQ(main.lblNotes->text(), c.label) << c.text;
        EXPECT_EQ(Start::arrNotes.size(), c.lines) << c.text;
    }
    main.sNotesLoaded = QStringLiteral("1 a\r\n2 b");
    main.txtNotes->setPlainText(QStringLiteral("1 a\n2 b"));
    EXPECT_FALSE(main.bNotesChanged);
    QTest::keyClicks(main.txtNotes, "x");
    EXPECT_TRUE(main.bNotesChanged);
    QTest::keyClick(main.txtNotes, Qt::Key_Backspace);
    EXPECT_FALSE(main.bNotesChanged);
}

} // namespace
