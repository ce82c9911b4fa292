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

} // namespace
