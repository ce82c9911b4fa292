// A component the user takes out of its last execution in the window is left out by the user: the
// loaded design's account says so while the list of elements does not print it. Nothing of it is
// named to the user.
#include "DesignRoad.h"

#include "import/LoadAccount.h"

#include <QCheckBox>
#include <QTreeWidget>

using namespace designs;

namespace {

class LeftOutOfExecutions : public DesignRoad {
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
    // The execution's row clicked (every component listed, those of the execution ticked), the
    // component's row selected, and the component list's menu item that takes the selected rows
    // out of the execution or puts them in.
    void choose(const QString& execution, const QString& refDes, bool in) {
        const QList<QTreeWidgetItem*> rows = main->lvVars->findItems(execution, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << execution.toStdString();
        const QRect variant = main->lvVars->visualItemRect(rows[0]);
        QTest::mouseClick(main->lvVars->viewport(), Qt::LeftButton, {}, QPoint(30, variant.center().y()));
        QTreeWidgetItem* component = row(refDes);
        ASSERT_TRUE(component);
        EXPECT_EQ(component->checkState(0) == Qt::Checked, !in);
        main->lvComp->clearSelection();
        main->lvComp->setCurrentItem(component);
        component->setSelected(true);
        main->mnuCheckItems[in ? 0 : 1]->trigger();
    }

    frmMain* main = nullptr;
};

TEST_F(LeftOutOfExecutions, ByTheUserInTheWindow) {
    // VD2 is fitted in the second execution alone, by its title; R2 in every execution.
    main = loadAltium(threeExecutions());
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(leftOut().isEmpty()) << leftOut().join('\n').toStdString();
    // The group view, its executions shown, a click on an execution ticking its components.
    QTest::keyClick(main, Qt::Key_G, Qt::ControlModifier);
    main->chkVars->click();
    if (!main->chkSelection->isChecked()) main->chkSelection->click();
    ASSERT_TRUE(printed().contains("VD2"));

    choose("02", "VD2", false);
    EXPECT_EQ(leftOut(), QStringList({"VD2: исключён из исполнений в окне"}));
    QStringList listed = printed();
    EXPECT_FALSE(listed.contains("VD2"));
    EXPECT_TRUE(listed.contains("R2"));
    EXPECT_FALSE(LoadAccount::loaded.NamesItems());

    // Put back, it has no title in that execution any more: still left out, and still said so.
    choose("02", "VD2", true);
    EXPECT_FALSE(printed().contains("VD2"));
    EXPECT_EQ(leftOut(), QStringList({"VD2: исключён из исполнений в окне"}));
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('\n').toStdString();
    boxes.answers = {vb::vbNo, vb::vbNo};
}

} // namespace
