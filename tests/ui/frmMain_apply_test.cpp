// Applying edits on a hand-made list: a value typed for a component whose variants differ, and the
// caret a box keeps when its component is shown again.
#include "common/LoadState.h"
#include "core/Start.h"
#include "model/clsComponentSCH.h"
#include "platform/system/MsgBox.h"
#include "ui/frmMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <tuple>

namespace {

class Apply : public ::testing::Test {
protected:
    Apply() {
        Start::bBusy = false;
        Start::bFromAD = Start::bFromEX = false;
        Start::RefDesDelim = QStringLiteral("-");
        test::setBuiltInAttrNames();
        Common::arrComponents = {nullptr};
        // Variants 01 and 02 differ in value and tolerance.
        auto comp = std::make_shared<clsComponentSCH>();
        comp->CompID(1);
        comp->Index = 1;
        comp->RefDes = comp->RefDesForSort = QStringLiteral("R1");
        comp->aTitle(QStringLiteral("Резистор<01>Резистор</01><02>Резистор</02>"));
        comp->aValue(QStringLiteral("10 кОм<01>10 кОм</01><02>20 кОм</02>"));
        comp->aToler(QStringLiteral("5%<01>5%</01><02>10%</02>"));
        comp->aNote(QStringLiteral("<01></01><02></02>"));
        Common::arrComponents.push_back(comp);
        main.VariantsReset();
        QStringList numbers{QString()};
        main.ListViewVarsCheck(QStringLiteral("<01>А,</01><02>Б,</02>"), numbers);
        main.FillingListView(1, QString(), 0);
    }
    ~Apply() override { Common::arrComponents = {nullptr}; }
    clsComponentSCH& r1() const { return *Common::arrComponents[1]; }

    vb::MsgBoxRecorder boxes;
    frmMain main;
};

TEST_F(Apply, AValueEditKeepsWhatEachVariantDidNotChange) {
    struct Case {
        const char* typed;
        const char* values; // variants 01 and 02 after the edit
        const char* tolers;
    };
    const Case cases[] = {
        {"30 кОм 1%", "30 кОм|30 кОм", "1%|1%"},  // both changed: both from the box
        {"10 кОм 1%", "10 кОм|20 кОм", "1%|1%"},  // the tolerance only
        {"30 кОм 5%", "30 кОм|30 кОм", "5%|10%"}, // the value only
        {"10 кОм 5%", "10 кОм|10 кОм", "5%|5%"},  // Enter without change writes the box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        r1().aValue(QStringLiteral("10 кОм<01>10 кОм</01><02>20 кОм</02>"));
        r1().aToler(QStringLiteral("5%<01>5%</01><02>10%</02>"));
        main.CompItemsToConstOrVariSections(); // the variants differ again
        main.lvComp_ItemClick(main.lvComp->topLevelItem(0));
        main.txtValue->setText(QString::fromUtf8(c.typed));
        QTest::keyClick(main.txtValue, Qt::Key_Return);
        EXPECT_EQ(r1().ValueVarNum("01") + '|' + r1().ValueVarNum("02"), QString::fromUtf8(c.values));
        EXPECT_EQ(r1().TolerVarNum("01") + '|' + r1().TolerVarNum("02"), QString::fromUtf8(c.tolers));
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(Apply, AnApplyStartedByTheEventsOfAnotherIsRefused) {
    r1().aAddit(QStringLiteral("<01></01><02></02>"));
    main.lvComp_ItemClick(main.lvComp->topLevelItem(0));
    QTimer::singleShot(0, &main, [this] {
        main.txtNote->setText(QStringLiteral("Не устанавливается"));
        main.AttrToArrToLV(QStringLiteral("Note"), main.txtNote);
    });
    main.txtAddit->setText(QStringLiteral("Доп"));
    main.AttrToArrToLV(QStringLiteral("Addit"), main.txtAddit);
    EXPECT_EQ(r1().AdditVarNum("02"), "Доп");
    EXPECT_EQ(r1().aNote(), "<01></01><02></02>");
    // Once it is over, the next apply runs.
    main.txtNote->setText(QStringLiteral("Не устанавливается"));
    main.AttrToArrToLV(QStringLiteral("Note"), main.txtNote);
    EXPECT_EQ(r1().aNote(), "Не устанавливается");
}

TEST_F(Apply, ARowNamingNoComponentStopsTheApplyBeforeAnyWriteWithOneMessage) {
    auto r2 = std::make_shared<clsComponentSCH>(*Common::arrComponents[1]);
    r2->CompID(2);
    r2->Index = 2;
    r2->RefDes = r2->RefDesForSort = QStringLiteral("R2");
    Common::arrComponents.push_back(r2);
    // The shown row, and a row the edit does not reach.
    for (const char* broken : {"R1", "R2"}) {
        SCOPED_TRACE(broken);
        boxes.shown.clear();
        main.FillingListView(1, QString(), 0);
        QTreeWidgetItem* shown = main.lvComp->topLevelItem(0);
        ASSERT_EQ(shown->text(0), "R1");
        main.lvComp_ItemClick(shown);
        main.lvComp->findItems(QString::fromLatin1(broken), Qt::MatchExactly)
            .first()
            ->setData(0, Qt::UserRole, QStringLiteral("7"));
        main.txtAddit->setText(QStringLiteral("Доп"));
        main.AttrToArrToLV(QStringLiteral("Addit"), main.txtAddit);
        EXPECT_EQ(boxes.prompts(),
                  QStringList({QStringLiteral("AttrToArrToLV: Строка списка не указывает на компонент: ") +
                               QString::fromLatin1(broken)}));
        EXPECT_EQ(r1().aAddit(), "");
    }
}

TEST_F(Apply, ShowingTheComponentAgainKeepsTheCaretOneBefore) {
    QTreeWidgetItem* row = main.lvComp->topLevelItem(0);
    main.lvComp_ItemClick(row);
    EXPECT_EQ(main.txtTitle->text(), "Резистор");
    main.txtTitle->setCursorPosition(4);
    main.lvComp_ItemClick(row);
    EXPECT_EQ(main.txtTitle->cursorPosition(), 3);
    // A text that no longer begins as before keeps the caret where it was.
    r1().aTitle(QStringLiteral("Резак"));
    main.txtTitle->setCursorPosition(5);
    main.lvComp_ItemClick(row);
    EXPECT_EQ(main.txtTitle->text(), "Резак");
    EXPECT_EQ(main.txtTitle->cursorPosition(), 5);
}

// One title given by Enter to selected parts of different kinds (all selected, Enter on the shown
// one's made name) is asked about first: No keeps every title, Yes gives it to them all. Parts of
// one kind take it without a question.
TEST_F(Apply, ATitleForPartsOfDifferentKindsIsAskedFirst) {
    for (const auto& [id, refDes, title] : {std::tuple{2, "R2", "Резистор"}, std::tuple{3, "C1", "Конденсатор"}}) {
        auto comp = std::make_shared<clsComponentSCH>();
        comp->CompID(id);
        comp->Index = id;
        comp->RefDes = comp->RefDesForSort = QString::fromLatin1(refDes);
        comp->Char(comp->RefDes.left(1));
        comp->aTitle(QString::fromUtf8(title));
        Common::arrComponents.push_back(comp);
    }
    r1().Char(QStringLiteral("R"));
    const struct {
        const char* name;
        QStringList selected;
        int answer;     // 0: no question
        QString titles; // of R2 and C1 after
    } cases[] = {
        {"one kind", {"R1", "R2"}, 0, "Резистор С2-33|Конденсатор"},
        {"kinds, No", {"R1", "R2", "C1"}, vb::vbNo, "Резистор|Конденсатор"},
        {"kinds, Yes", {"R1", "R2", "C1"}, vb::vbYes, "Резистор С2-33|Резистор С2-33"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Common::arrComponents[2]->aTitle(QStringLiteral("Резистор"));
        Common::arrComponents[3]->aTitle(QStringLiteral("Конденсатор"));
        main.FillingListView(1, QString(), 0);
        boxes.shown.clear();
        boxes.answers = {c.answer};
        if (c.selected.size() == 3) {
            QTest::keyClick(main.lvComp, Qt::Key_A, Qt::ControlModifier);
        } else {
            main.lvComp->clearSelection();
            for (const QString& refDes : c.selected)
                main.lvComp->findItems(refDes, Qt::MatchExactly).first()->setSelected(true);
        }
        ASSERT_EQ(main.lvComp->selectedItems().size(), c.selected.size());
        main.txtTitle->setText(QStringLiteral("Резистор С2-33"));
        QTest::keyClick(main.txtTitle, Qt::Key_Return);
        EXPECT_EQ(Common::arrComponents[2]->aTitle() + '|' + Common::arrComponents[3]->aTitle(), c.titles);
        if (c.answer == 0) {
            EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].prompt,
                  "Выделены компоненты разных видов: C, R.\r\nПрисвоить наименование «Резистор С2-33» всем 3 "
                  "компонентам?");
        EXPECT_EQ(boxes.shown[0].buttons, vb::vbQuestion + vb::vbYesNo + vb::vbDefaultButton2);
    }
}

} // namespace
