// Recent-entry lists: order, duplicates, the 50-entry limit and both storage forms.
#include "platform/settings/Settings.h"
#include "ui/clsComboBoxChange.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kApp = QStringLiteral("ZeltComboTest");
const QString kSect = QStringLiteral("Settings");
const QString kKey = QStringLiteral("LastPathFileAD");

class RecentListTest : public ::testing::Test {
protected:
    void SetUp() override {
        vb::DeleteSetting(kApp, kSect);
        cb.setEditable(true);
    }
    void TearDown() override { vb::DeleteSetting(kApp, kSect); }

    void storeIndexed(const QStringList& items) {
        for (int i = 0; i < items.size(); ++i)
            vb::SaveSetting(kApp, kSect, kKey + QString::number(i), items[i]);
    }
    QStringList storedIndexed() const {
        QStringList items;
        for (int i = 0; i < clsComboBoxChange::kSlots; ++i) {
            const QString item = vb::GetSetting(kApp, kSect, kKey + QString::number(i), QStringLiteral("<none>"));
            if (!item.isEmpty()) items.append(item);
        }
        return items;
    }
    QStringList shown() const {
        QStringList items;
        for (int i = 0; i < cb.count(); ++i)
            items.append(cb.itemText(i));
        return items;
    }
    void fill(bool bPath = false, bool bString = false) {
        list.ComboBoxItemsAdd(&cb, kApp, kSect, kKey, bPath, bString);
    }
    void pick(const QString& item, bool bString = false, bool bPath = false) {
        list.ComboBoxTextChange(&cb, item, false, kApp, kSect, kKey, bPath, bString, false);
    }
    static QStringList numbered(int from, int to) {
        QStringList items;
        for (int i = from; i <= to; ++i)
            items.append(QStringLiteral("/d/f%1.SchDoc").arg(i));
        return items;
    }

    QComboBox cb;
    clsComboBoxChange list;
};

TEST_F(RecentListTest, PickedItemMovesToTheHeadOnce) {
    storeIndexed({"/d/a", "/d/b", "/d/c", "/d/e"});
    fill();
    EXPECT_EQ(shown(), QStringList({"/d/a", "/d/b", "/d/c", "/d/e"}));
    pick("/d/c");
    EXPECT_EQ(shown(), QStringList({"/d/c", "/d/a", "/d/b", "/d/e"}));
    EXPECT_EQ(storedIndexed(), shown());
    EXPECT_EQ(vb::GetSetting(kApp, kSect, kKey + "4", "<none>"), ""); // every slot is written
}

TEST_F(RecentListTest, LetterCaseTellsPathsApartOnly) {
    storeIndexed({"/d/a", "/d/b"});
    fill();
    pick("/D/B", false, true); // another file
    EXPECT_EQ(shown(), QStringList({"/D/B", "/d/a", "/d/b"}));
    pick("/D/A"); // texts that are no paths: the new form replaces the old, and /d/b repeats /D/B
    EXPECT_EQ(shown(), QStringList({"/D/A", "/D/B"}));
}

TEST_F(RecentListTest, FullStoreKeepsAllFifty) {
    storeIndexed(numbered(0, 49));
    fill();
    EXPECT_EQ(shown(), numbered(0, 49));

    pick(QString()); // a text that names no file
    EXPECT_EQ(storedIndexed(), numbered(0, 49));

    pick("/d/f10.SchDoc", false, true); // a re-pick drops nothing
    EXPECT_EQ(storedIndexed(), (QStringList{"/d/f10.SchDoc"} + numbered(0, 9) + numbered(11, 49)));
    EXPECT_EQ(shown().size(), 50);

    pick("/d/new");
    EXPECT_EQ(storedIndexed(), (QStringList{"/d/new", "/d/f10.SchDoc"} + numbered(0, 9) + numbered(11, 48)));
}

TEST_F(RecentListTest, GapsCloseUp) {
    storeIndexed({"/d/a", "/d/b", "/d/c", "", "/d/e"});
    fill();
    EXPECT_EQ(shown(), QStringList({"/d/a", "/d/b", "/d/c", "/d/e"}));
}

TEST_F(RecentListTest, DeletedFilesDisappearWithThePathFlag) {
    QTemporaryDir dir;
    const QString kept = dir.filePath("kept.SchDoc");
    QFile(kept).open(QIODevice::WriteOnly);
    storeIndexed({dir.filePath("gone.SchDoc"), kept, dir.path()});
    fill(true);
    EXPECT_EQ(shown(), QStringList({kept, dir.path()}));
    pick(kept);
    EXPECT_EQ(storedIndexed(), QStringList({kept, dir.path()}));
}

TEST_F(RecentListTest, OneKeyForm) {
    vb::SaveSetting(kApp, kSect, kKey, " /d/a /d/b /d/c ");
    fill(false, true);
    EXPECT_EQ(shown(), QStringList({"/d/a", "/d/b", "/d/c"}));
    pick(QString(), true);
    EXPECT_EQ(vb::GetSetting(kApp, kSect, kKey), "/d/a /d/b /d/c");
    pick("/d/b", true);
    EXPECT_EQ(vb::GetSetting(kApp, kSect, kKey), "/d/b /d/a /d/c");
}

TEST_F(RecentListTest, FillSavesNothingAndClearsTheEditTextAChangeKeepsItAndItsCaret) {
    cb.setEditText("typed");
    storeIndexed({"/d/a"});
    fill();
    EXPECT_EQ(cb.currentText(), "");
    EXPECT_EQ(vb::GetSetting(kApp, kSect, kKey + "1", "<none>"), "<none>");

    cb.setEditText("/d/typed");
    pick("/d/typed");
    EXPECT_EQ(cb.currentText(), "/d/typed");
    EXPECT_EQ(shown(), QStringList({"/d/typed", "/d/a"}));

    // The user types inside the text: each change refills the list, and the caret stays put.
    cb.lineEdit()->setCursorPosition(3);
    pick(QString());
    EXPECT_EQ(cb.currentText(), "/d/typed");
    EXPECT_EQ(cb.lineEdit()->cursorPosition(), 3);
}

} // namespace
