// File > "Выгрузить в файл ECAD" on the example design: edits of a component, the title block,
// a cipher and the notes written into the sheets and the project, saved and read back; a sheet
// changed on disk since the load is not written over.
#include "StartSupport.h"

#include "model/clsComponentSCH.h"
#include "platform/system/InputBox.h"
#include "platform/vb/VbTextFile.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

namespace {

class WriteBack : public StartTest {
protected:
    QTreeWidgetItem* row(const QString& refDes) const {
        for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i)
            if (main->lvComp->topLevelItem(i)->text(0) == refDes) return main->lvComp->topLevelItem(i);
        ADD_FAILURE() << refDes.toStdString();
        return nullptr;
    }
    clsComponentSCH& comp(const QString& refDes) const {
        return *Common::arrComponents[size_t(row(refDes)->data(0, Qt::UserRole).toString().toInt())];
    }
    void edit(const QString& refDes, QLineEdit* box, const QString& text) {
        main->lvComp->clearSelection();
        main->lvComp->setCurrentItem(row(refDes));
        row(refDes)->setSelected(true);
        main->lvComp_ItemClick(row(refDes));
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    QByteArray bytes(const QString& name) const {
        QFile file(root.path() + "/Example/" + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QByteArray original(const QString& name) {
        QFile file(QStringLiteral(ZELT_SOURCE_DIR "/examples/altium/") + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    frmMain* main = nullptr;
};

TEST_F(WriteBack, EditsAreWrittenSavedAndReadBackAlike) {
    main = loadExample();
    ASSERT_TRUE(main);
    boxes.shown.clear();
    edit("R1", main->txtAddit, "Поверхностный монтаж");
    edit("R1", main->txtSupp, "Резистор-Снаб");
    main->lvStamp_AfterLabelEdit(main->lvStamp->topLevelItem(4), "Новиков");
    main->lvVars->setCurrentItem(main->lvVars->topLevelItem(1));
    main->lvVars->topLevelItem(1)->setSelected(true);
    sys::InputBoxRecorder cipher;
    cipher.answers = {QStringLiteral("АБВГ.468179.005")};
    main->mnuProdInde_Click();
    main->txtNotes->setPlainText(main->txtNotes->toPlainText() + "\nЗаменять только парами.");
    ASSERT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();

    boxes.answers = {vb::vbOK, vb::vbYes};
    QTest::keyClick(main, Qt::Key_U, Qt::ControlModifier);
    ASSERT_EQ(boxes.prompts().size(), 2) << boxes.prompts().join('\n').toStdString();
    // Document: the developer, the variants and the notes; R1 with two new parameters.
    EXPECT_EQ(boxes.prompts()[0].toStdString(), "Изменено:\r\n    атрибутов документа — 3\r\n    компонентов — 1\r\n"
                                                "        атрибутов компонентов — 2");
    EXPECT_EQ(boxes.prompts()[1], "Сохранить файл(ы)?");
    // A sheet nobody edited keeps its bytes; the edited sheet keeps every line it had but those of
    // the attributes written, and its new parameters come after its last record.
    EXPECT_EQ(bytes("Power.SchDoc"), original("Power.SchDoc"));
    const QStringList before = vb::decode(original("Top.SchDoc"), vb::Encoding::Windows1251).split("\r\n");
    const QStringList after = vb::decode(bytes("Top.SchDoc"), vb::Encoding::Windows1251).split("\r\n");
    ASSERT_GE(after.size(), before.size() + 2);
    QStringList changed;
    for (int i = 1; i < before.size() - 1; ++i)
        if (before[i] != after[i]) changed << after[i];
    EXPECT_TRUE(changed.isEmpty()) << changed.join('\n').toStdString();
    EXPECT_TRUE(after.join('\n').contains("|OWNERINDEX=26|OWNERPARTID=-1|LOCATION.X=320|LOCATION.Y=600|ISHIDDEN=T|"
                                          "NAME=Supplier|TEXT=Резистор-Снаб"));

    // Saved: closing asks nothing; the design read again holds what was written.
    boxes.shown.clear();
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
    main = loadExample(false);
    ASSERT_TRUE(main);
    EXPECT_EQ(comp("R1").aAddit(), "Поверхностный монтаж");
    EXPECT_EQ(comp("R1").aSupp(), "Резистор-Снаб");
    EXPECT_EQ(main->lvStamp->topLevelItem(4)->text(0), "Новиков");
    EXPECT_EQ(main->lvVars->topLevelItem(1)->text(1), "АБВГ.468179.005");
    EXPECT_TRUE(main->txtNotes->toPlainText().endsWith("Заменять только парами."));
    EXPECT_FALSE(main->AttrIsChanged());

    // Nothing changed now: said so, then the question.
    boxes.shown.clear();
    boxes.answers = {vb::vbOK, vb::vbNo};
    main->mnuFileUnload->trigger();
    EXPECT_EQ(boxes.prompts(), QStringList({"Атрибуты не изменялись.", "Сохранить файл(ы)?"}));
}

TEST_F(WriteBack, ASheetChangedOnDiskIsNotWrittenOverAndClosingStops) {
    main = loadExample();
    ASSERT_TRUE(main);
    edit("R1", main->txtAddit, "Поверхностный монтаж");
    const QString top = root.path() + "/Example/Top.SchDoc";
    {
        QFile file(top);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("|RECORD=31\r\n");
    }
    const QByteArray onDisk = bytes("Top.SchDoc");
    boxes.shown.clear();
    // Closing offers the write-back; it fails, so the window stays with its edits.
    boxes.answers = {vb::vbYes, vb::vbOK, vb::vbYes};
    EXPECT_FALSE(main->close());
    ASSERT_EQ(boxes.prompts().size(), 5) << boxes.prompts().join('\n').toStdString();
    EXPECT_EQ(boxes.prompts()[3],
              "mnuFileUnload_Click: Файл " + top + " изменён после загрузки. Загрузите проект заново.");
    EXPECT_EQ(boxes.prompts()[4], "Если отображается окно P-CAD DBX, сначала закройте его.");
    EXPECT_EQ(bytes("Top.SchDoc"), onDisk);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->AttrIsChanged());
}

} // namespace
