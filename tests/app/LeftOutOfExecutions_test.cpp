// A component the user takes out of its last execution in the window is left out by the user: the
// loaded design's account says so while the list of elements does not print it. Nothing of it is
// named to the user, and every other item of the design stays printed, left out by its own mark
// or named, whichever source the design came from.
#include "DesignRoad.h"

#include "import/LoadAccount.h"

#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

using namespace designs;

namespace {

class LeftOutOfExecutions : public DesignRoad, public testing::WithParamInterface<bool> {
protected:
    QTreeWidgetItem* row(const QString& refDes) const {
        for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i)
            if (main->lvComp->topLevelItem(i)->text(0) == refDes) return main->lvComp->topLevelItem(i);
        QStringList all;
        for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i)
            all << main->lvComp->topLevelItem(i)->text(0);
        ADD_FAILURE() << refDes.toStdString() << " among " << all.join(' ').toStdString();
        return nullptr;
    }
    // The designators of the account's items of one outcome.
    static QStringList accounted(LoadAccount::Outcome outcome) {
        QStringList items;
        for (const LoadAccount::Item& item : LoadAccount::loaded.items)
            if (item.outcome == outcome) items << item.what;
        return items;
    }
    // The account's items left out of every execution, each as its designator and why.
    static QStringList leftOut() {
        QStringList items;
        for (const LoadAccount::Item& item : LoadAccount::loaded.items)
            if (item.reason == LoadAccount::Reason::Executions) items << item.what + QStringLiteral(": ") + item.detail;
        return items;
    }
    // The designators the window's list of elements prints.
    QStringList printed() {
        QStringList refDeses;
        generate(main, Kind::List, "2", [&](const xl::Worksheet& sheet) {
            for (const Block& block : readDocument(sheet, {"01", "02", "03"}).blocks)
                for (const Entry& e : block.entries)
                    refDeses << e.refDes;
        });
        return refDeses;
    }
    // The execution's row clicked (every component listed, those of the execution ticked), then the
    // mark in the component's row clicked: the component goes into the execution or out of it.
    void choose(const QString& execution, const QString& refDes, bool in) {
        const QList<QTreeWidgetItem*> rows = main->lvVars->findItems(execution, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << execution.toStdString();
        const QRect variant = main->lvVars->visualItemRect(rows[0]);
        QTest::mouseClick(main->lvVars->viewport(), Qt::LeftButton, {}, QPoint(30, variant.center().y()));
        QTreeWidgetItem* component = row(refDes);
        ASSERT_TRUE(component);
        EXPECT_EQ(component->checkState(0) == Qt::Checked, !in);
        main->lvComp->scrollToItem(component);
        QTest::mouseClick(main->lvComp->viewport(), Qt::LeftButton, {}, markOf(component).center());
    }
    bool marked(const QString& refDes) const {
        const QTreeWidgetItem* component = row(refDes);
        return component && component->checkState(0) == Qt::Checked;
    }
    // Where the list draws the mark of a row: in its first cell, as the list's style places it.
    QRect markOf(QTreeWidgetItem* component) const {
        QStyleOptionViewItem option;
        option.initFrom(main->lvComp->viewport());
        option.rect = main->lvComp->visualRect(main->lvComp->indexFromItem(component));
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = component->text(0);
        return main->lvComp->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, main->lvComp);
    }
    // Every part of the design once: printed in the list of elements, left out in the account (by
    // the executions' rules or, for those in `takenOut`, by the user) or named.
    void expectAccounted(const Design& design, const QStringList& takenOut) {
        const QStringList listed = printed();
        const QStringList excluded = accounted(LoadAccount::Outcome::Excluded);
        const QStringList named = accounted(LoadAccount::Outcome::Named);
        const QList<Execution> all = executionsOf(design);
        for (const Part& part : design.parts) {
            const bool isPrinted = listed.contains(part.refDes);
            const bool isLeftOut = excluded.contains(part.refDes);
            const bool isNamed = named.contains(part.refDes);
            EXPECT_EQ(int(isPrinted) + int(isLeftOut) + int(isNamed), 1)
                << part.refDes.toStdString() << ": printed " << isPrinted << ", left out " << isLeftOut << ", named "
                << isNamed;
            EXPECT_EQ(isLeftOut, takenOut.contains(part.refDes) || fittedIn(part, all).isEmpty())
                << part.refDes.toStdString();
        }
    }

    frmMain* main = nullptr;
};

TEST_P(LeftOutOfExecutions, ByTheUserInTheWindow) {
    // VD2 is fitted in the second execution alone, by its title; R2 in every execution.
    const Design design = threeExecutions();
    main = GetParam() ? loadKiCad(writeKiCad(design, folder)) : loadAltium(design);
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(leftOut().isEmpty()) << leftOut().join('\n').toStdString();
    // The group view, its executions shown, a click on an execution ticking its components.
    QTest::keyClick(main, Qt::Key_G, Qt::ControlModifier);
    QTest::mouseClick(main->chkVars, Qt::LeftButton);
    if (!main->chkSelection->isChecked()) QTest::mouseClick(main->chkSelection, Qt::LeftButton);
    expectAccounted(design, {});

    choose("02", "VD2", false);
    EXPECT_FALSE(marked("VD2"));
    EXPECT_EQ(leftOut(), QStringList({"VD2: исключён из исполнений в окне"}));
    expectAccounted(design, {"VD2"});
    EXPECT_FALSE(LoadAccount::loaded.NamesItems());

    // Put back, it has no title in that execution any more: its mark stays off, it stays left out,
    // and is still said so.
    choose("02", "VD2", true);
    EXPECT_FALSE(marked("VD2"));
    EXPECT_FALSE(printed().contains("VD2"));
    EXPECT_EQ(leftOut(), QStringList({"VD2: исключён из исполнений в окне"}));
    expectAccounted(design, {"VD2"});
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('\n').toStdString();
    boxes.answers = {vb::vbNo, vb::vbNo};
}

INSTANTIATE_TEST_SUITE_P(Sources, LeftOutOfExecutions, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "KiCad" : "Altium"; });

} // namespace
