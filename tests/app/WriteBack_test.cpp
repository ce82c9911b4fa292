// File > "Выгрузить в файл ECAD" on the example design: edits of a component, the title block,
// a cipher and the notes written into the sheets and the project, saved and read back, every line
// nobody edited kept byte for byte; refusals that leave the files and the edits as they were.
#include "StartSupport.h"
#include "common/AsUser.h"
#include "common/BinarySheetRecords.h"
#include "common/FullDisk.h"
#include "common/OleFile.h"
#include "common/SyscallWatch.h"
#include "common/TimeBound.h"

#include "import/AltiumTestSupport.h"
#include "import/WorkWithEX.h"

#include "model/clsAttDoc.h"
#include "model/clsComponentSCH.h"
#include "platform/excel/xl.h"
#include "platform/safe/SafeFolder.h"
#include "platform/system/InputBox.h"
#include "platform/vb/VbTextFile.h"
#include "ui/DropDownCombo.h"
#include "ui/frmCompare.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>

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
    // Types the text into the widget key by key, whatever its letters.
    static void type(QWidget* widget, const QString& text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Chooses the component's row, clicks into the box, types the text over its own and presses Enter.
    void edit(const QString& refDes, QLineEdit* box, const QString& text) {
        main->lvComp->clearSelection();
        main->lvComp->setCurrentItem(row(refDes));
        row(refDes)->setSelected(true);
        main->lvComp_ItemClick(row(refDes));
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            type(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Types a value into a title-block row: the row chosen, F2, the text over the old one, Enter.
    void stampEdit(int number, const QString& text) {
        main->lvStamp->setFocus();
        main->lvStamp->setCurrentItem(main->lvStamp->topLevelItem(number - 1));
        QTest::keyClick(main->lvStamp, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor) << number;
        editor->selectAll();
        editor->insert(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The card set is filled for one chosen variant: "01", chosen in the group view (Ctrl+G) with
    // "Исполнения" ticked, lists its own components; card-set mode (Ctrl+K) lists them all again,
    // and so does the toolbar's "Обновить" there, agreed to drop what the variant view changed.
    // Then: the component's row, a card form in the "КРР:" box, a click on the parameter's cell
    // "в схеме", the value typed and Enter.
    void cardEdit(const QString& refDes, const QString& form, int parameter, const QString& text) {
        QTest::keyClick(main, Qt::Key_G, Qt::ControlModifier);
        main->chkVars->click();
        const QRect variant = main->lvVars->visualItemRect(main->lvVars->topLevelItem(1));
        QTest::mouseClick(main->lvVars->viewport(), Qt::LeftButton, {}, QPoint(30, variant.center().y()));
        QTest::keyClick(main, Qt::Key_K, Qt::ControlModifier);
        ASSERT_TRUE(main->fgCard->isVisible());
        // The chosen variant spread the texts over the variants, an edit the refresh asks to drop.
        boxes.answers = {vb::vbYes};
        QTest::mouseClick(main->tbMain->widgetForAction(main->tbButtons.value("refresh")), Qt::LeftButton);
        ASSERT_TRUE(boxes.answers.isEmpty());
        main->lvComp->scrollToItem(row(refDes));
        QCoreApplication::processEvents();
        const QRect place = main->lvComp->visualItemRect(row(refDes));
        // On the name, clear of the row's check box.
        const int name = main->lvComp->header()->sectionViewportPosition(2) + 10;
        QTest::mouseClick(main->lvComp->viewport(), Qt::LeftButton, {}, QPoint(name, place.center().y()));
        // The form chosen in the box's open list with the arrow keys and Enter.
        QTest::mouseClick(main->cboCard, Qt::LeftButton);
        ASSERT_TRUE(QApplication::activePopupWidget());
        QAbstractItemView* forms = main->cboCard->view();
        const int wanted = main->cboCard->findText(form, Qt::MatchContains);
        ASSERT_GT(wanted, 0);
        for (int i = forms->currentIndex().row(); i < wanted; ++i)
            QTest::keyClick(forms, Qt::Key_Down);
        QTest::keyClick(forms, Qt::Key_Return);
        ASSERT_FALSE(QApplication::activePopupWidget());
        ASSERT_EQ(main->cboCard->currentIndex(), wanted);
        // The test platform leaves no window active once a pop-up closes.
        main->activateWindow();
        QCoreApplication::processEvents();
        ASSERT_TRUE(main->isActiveWindow());
        ASSERT_GT(main->fgCard->rowCount(), parameter);
        const QRect cell = main->fgCard->visualRect(main->fgCard->model()->index(parameter, 2));
        QTest::mouseClick(main->fgCard->viewport(), Qt::LeftButton, {}, cell.center());
        type(main->fgCard, text.left(1));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor);
        type(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    void chooseVariant(int position) {
        main->lvVars->clearSelection();
        main->lvVars->setCurrentItem(main->lvVars->topLevelItem(position));
        main->lvVars->topLevelItem(position)->setSelected(true);
    }
    // Ctrl+U answered with `answers`; the boxes shown.
    QStringList writeBack(QList<int> answers) {
        boxes.shown.clear();
        boxes.answers = std::move(answers);
        QTest::keyClick(main, Qt::Key_U, Qt::ControlModifier);
        return boxes.prompts();
    }
    // Ctrl+U answered with OK and Yes in a child process killed before it renames the file of that
    // name into place.
    void writeBackKilledBeforeRenameTo(const QByteArray& name) {
        const pid_t child = fork();
        if (child == 0) {
            testing_support::killBeforeRenameTo(name);
            writeBack({vb::vbOK, vb::vbYes});
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    QStringList lines(const QByteArray& bytes) const {
        return vb::decode(bytes, vb::Encoding::Windows1251).split("\r\n");
    }
    // The lines of every file of the example that are not in its original, and the original's
    // lines that are gone, each as "<file>: <line>", in file order.
    QStringList linesChanged() const {
        QStringList changed;
        for (const char* name : {"Amplifier.PrjPcb", "Top.SchDoc", "Power.SchDoc", "Channel.SchDoc"}) {
            const QStringList before = lines(original(name));
            const QStringList after = lines(bytes(name));
            for (const QString& line : after)
                if (before.count(line) < after.count(line)) changed << QString::fromLatin1(name) + "+ " + line;
            for (const QString& line : before)
                if (after.count(line) < before.count(line)) changed << QString::fromLatin1(name) + "- " + line;
        }
        changed.removeDuplicates();
        return changed;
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
    // No hint about P-CAD's window for an Altium design.
    ASSERT_EQ(boxes.prompts().size(), 4) << boxes.prompts().join('\n').toStdString();
    EXPECT_EQ(boxes.prompts()[3],
              "mnuFileUnload_Click: Файл " + top + " изменён после загрузки. Загрузите проект заново.");
    EXPECT_EQ(bytes("Top.SchDoc"), onDisk);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->AttrIsChanged());
}

// Each line of a file with its own line end.
QByteArrayList linesWithEnds(const QByteArray& bytes) {
    QByteArrayList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n') continue;
        lines << bytes.mid(start, i + 1 - start);
        start = i + 1;
    }
    if (start < bytes.size()) lines << bytes.mid(start);
    return lines;
}

// The lines of `a` that `b` lacks, each as often as it is missing.
QByteArrayList missingFrom(const QByteArrayList& a, QByteArrayList b) {
    QByteArrayList missing;
    for (const QByteArray& line : a)
        if (!b.removeOne(line)) missing << line;
    return missing;
}

// A project its byte-order mark calls UTF-8, and it and a sheet with lines ended by CR LF and by
// LF alike: a write-back changes the edited lines only, each keeping its own line end, keeps the
// mark, and writes the Cyrillic edit of the project in UTF-8, which the next load reads.
TEST_F(WriteBack, UntouchedLinesKeepTheirBytesTheirLineEndsAndTheMark) {
    const QString project = copyExample();
    const auto mixEnds = [](const QByteArray& bytes) {
        QByteArrayList lines = bytes.split('\n');
        for (qsizetype i = 0; i < lines.size(); i += 3)
            if (lines[i].endsWith('\r')) lines[i].chop(1);
        return lines.join('\n');
    };
    const QByteArray mark("\xEF\xBB\xBF");
    QHash<QString, QByteArray> before;
    before["Amplifier.PrjPcb"] =
        mark + mixEnds(vb::decode(original("Amplifier.PrjPcb"), vb::Encoding::Windows1251).toUtf8());
    before["Top.SchDoc"] = mixEnds(original("Top.SchDoc"));
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        ASSERT_TRUE(testing_support::putFile(root.path() + "/Example/" + it.key(), it.value()));

    main = loadDesign(project);
    ASSERT_TRUE(main);
    edit("R1", main->txtAddit, "Поверхностный монтаж");
    main->lvStamp_AfterLabelEdit(main->lvStamp->topLevelItem(4), "Новиков");
    const QStringList shown = writeBack({vb::vbOK, vb::vbYes});
    ASSERT_EQ(shown.size(), 2) << shown.join('\n').toStdString();

    const QByteArray projectAfter = bytes("Amplifier.PrjPcb");
    EXPECT_TRUE(projectAfter.startsWith(mark));
    const QByteArrayList projectBefore = linesWithEnds(before["Amplifier.PrjPcb"]);
    const QByteArrayList projectNow = linesWithEnds(projectAfter);
    // The developer's value changes in place, in UTF-8, with its own line end; nothing else changes,
    // the empty parameters included.
    qsizetype desi = 0;
    while (desi < projectBefore.size() && !projectBefore[desi].startsWith("Name=DESI"))
        ++desi;
    ASSERT_LT(desi + 1, projectBefore.size());
    const QByteArray oldValue = projectBefore[desi + 1];
    const QByteArray end = oldValue.endsWith("\r\n") ? "\r\n" : "\n";
    EXPECT_EQ(missingFrom(projectNow, projectBefore), QByteArrayList{QByteArray("Value=Новиков") + end});
    EXPECT_EQ(missingFrom(projectBefore, projectNow), QByteArrayList{oldValue});

    // The sheet: R1's new parameter comes after the last record; the header's record count is the
    // one line changed in place, with its own line end.
    const QByteArrayList topBefore = linesWithEnds(before["Top.SchDoc"]);
    const QByteArrayList topNow = linesWithEnds(bytes("Top.SchDoc"));
    const QByteArrayList topGone = missingFrom(topBefore, topNow);
    ASSERT_EQ(topGone.size(), 1) << topGone.join().toStdString();
    EXPECT_TRUE(topGone[0].contains("|HEADER="));
    EXPECT_TRUE(topNow[0].contains("|HEADER=") && topNow[0].endsWith("\n") && !topNow[0].endsWith("\r\n"));
    const QByteArrayList added = missingFrom(topNow, topBefore);
    ASSERT_EQ(added.size(), 2) << added.join().toStdString();
    EXPECT_TRUE(added[1].contains("|OWNERINDEX=26|") &&
                added[1].contains(vb::encode("Поверхностный монтаж", vb::Encoding::Windows1251)));

    EXPECT_TRUE(main->close());
    main = loadDesign(project, false);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->lvStamp->topLevelItem(4)->text(0), "Новиков");
    EXPECT_EQ(comp("R1").aAddit(), "Поверхностный монтаж");
}

TEST_F(WriteBack, LoadedAndClosedUnchangedAsksNothingAndTouchesNoFile) {
    main = loadExample();
    ASSERT_TRUE(main);
    EXPECT_FALSE(main->AttrIsChanged());
    boxes.shown.clear();
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(linesChanged().isEmpty()) << linesChanged().join('\n').toStdString();
}

// Each kind of edit written back, saved and read again: the edit is there, and the lines that
// changed are the edit's own (with the header's record count where a parameter was added).
TEST_F(WriteBack, EachKindOfEditChangesOnlyItsOwnLines) {
    struct Case {
        const char* name;
        std::function<void()> edit;
        const char* counts; // the first box
        QStringList changed;
        std::function<bool()> readBack;
    };
    const Case cases[] = {
        {"component attribute",
         [&] { edit("R1", main->txtAddit, "Поверхностный монтаж"); },
         "Изменено:\r\n    атрибутов документа — 0\r\n    компонентов — 1\r\n        атрибутов компонентов — 1",
         {"Top.SchDoc+ |RECORD=41|OWNERINDEX=26|OWNERPARTID=-1|LOCATION.X=320|LOCATION.Y=600|ISHIDDEN=T|"
          "NAME=Addit|TEXT=Поверхностный монтаж"},
         [&] { return comp("R1").aAddit() == "Поверхностный монтаж"; }},
        {"title-block row",
         [&] { stampEdit(5, "Иванов"); },
         "Изменено:\r\n    атрибутов документа — 1\r\n    компонентов — 0\r\n        атрибутов компонентов — 0",
         {"Amplifier.PrjPcb+ Value=Иванов", "Amplifier.PrjPcb- Value=Петров"},
         [&] { return Start::oAttDoc.get(clsAttDoc::aDesi) == "Иванов"; }},
        {"variant cipher",
         [&] {
             chooseVariant(1);
             sys::InputBoxRecorder cipher;
             cipher.answers = {QStringLiteral("АБВГ.468179.005")};
             main->mnuProdInde_Click();
         },
         "Изменено:\r\n    атрибутов документа — 1\r\n    компонентов — 0\r\n        атрибутов компонентов — 0",
         QStringList{"Amplifier.PrjPcb+ Value=<01>АБВГ.468179.005,</01>",
                     "Amplifier.PrjPcb- Value=<01>АБВГ.468179.001</01>"},
         [&] { return main->lvVars->topLevelItem(1)->text(1) == "АБВГ.468179.005"; }},
        {"variant literal",
         [&] {
             chooseVariant(2);
             main->LiteChange(main->mnuProdLites[2]);
         },
         "Изменено:\r\n    атрибутов документа — 1\r\n    компонентов — 0\r\n        атрибутов компонентов — 0",
         QStringList{"Amplifier.PrjPcb+ Value=<02>АБВГ.468179.001-01,О</02>",
                     "Amplifier.PrjPcb- Value=<02>АБВГ.468179.001-01</02>"},
         [&] { return main->lvVars->topLevelItem(2)->text(2) == "О"; }},
        {"notes",
         [&] {
             QTest::mouseClick(main->txtNotes->viewport(), Qt::LeftButton);
             QTest::keyClick(main->txtNotes, Qt::Key_End, Qt::ControlModifier);
             QTest::keyClick(main->txtNotes, Qt::Key_Return);
             type(main->txtNotes, "Заменять только парами.");
         },
         "Изменено:\r\n    атрибутов документа — 1\r\n    компонентов — 0\r\n        атрибутов компонентов — 0",
         {"Amplifier.PrjPcb+ [Parameter12]", "Amplifier.PrjPcb+ Name=NOTES2",
          "Amplifier.PrjPcb+ Value=Заменять только парами."},
         [&] { return main->txtNotes->toPlainText().endsWith("\nЗаменять только парами."); }},
        {"component note",
         [&] { edit("R2", main->txtNote, "Подбирают"); },
         "Изменено:\r\n    атрибутов документа — 0\r\n    компонентов — 1\r\n        атрибутов компонентов — 1",
         {"Top.SchDoc+ |RECORD=41|OWNERINDEX=35|OWNERPARTID=-1|LOCATION.X=440|LOCATION.Y=600|ISHIDDEN=T|"
          "NAME=Note|TEXT=Подбирают"},
         [&] { return comp("R2").aNote() == "Подбирают"; }},
        {"card value",
         [&] { cardEdit("R3", "резисторов постоянных непроволочных", 0, "0,1 Вт"); },
         "Изменено:\r\n    атрибутов документа — 0\r\n    компонентов — 1\r\n        атрибутов компонентов — 1",
         {"Top.SchDoc+ |RECORD=41|OWNERINDEX=44|OWNERPARTID=-1|LOCATION.X=560|LOCATION.Y=600|ISHIDDEN=T|"
          "NAME=1_InSch|TEXT=0,1 Вт"},
         [&] {
             CardFlags flags{};
             return comp("R3").GetSchPropsByIndexVN(0, flags)[1] == "0,1 Вт";
         }},
        {"edits made and undone",
         [&] {
             edit("R1", main->txtAddit, "Поверхностный монтаж");
             edit("R1", main->txtAddit, "");
             stampEdit(6, "Петров");
             stampEdit(6, "Сидоров");
         },
         "Атрибуты не изменялись.",
         {},
         [&] { return Start::oAttDoc.get(clsAttDoc::aChec) == "Сидоров"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root.path() + "/Example").removeRecursively();
        main = loadExample();
        ASSERT_TRUE(main);
        c.edit();
        const QStringList shown = writeBack({vb::vbOK, vb::vbYes});
        ASSERT_EQ(shown.size(), 2) << shown.join('\n').toStdString();
        EXPECT_EQ(shown[0].toStdString(), c.counts);
        QStringList expected = c.changed;
        const QStringList changed = linesChanged();
        // A parameter added to a sheet also changes its header's record count.
        if (std::any_of(expected.cbegin(), expected.cend(),
                        [](const QString& l) { return l.startsWith("Top.SchDoc+"); }))
            for (const QString& line : changed)
                if (line.startsWith("Top.SchDoc+ |HEADER=") || line.startsWith("Top.SchDoc- |HEADER="))
                    expected << line;
        expected.sort();
        QStringList sorted = changed;
        sorted.sort();
        EXPECT_EQ(sorted.join('\n').toStdString(), expected.join('\n').toStdString());

        boxes.shown.clear();
        EXPECT_TRUE(main->close());
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
        main = loadExample(false);
        ASSERT_TRUE(main);
        EXPECT_TRUE(c.readBack());
        EXPECT_FALSE(main->AttrIsChanged());
        boxes.shown.clear();
        EXPECT_TRUE(main->close());
    }
}

// A comparison of the loaded design with a sheet reads the design's files again for itself: the
// edits made since the load stay, and the write-back still writes them into the design's files.
TEST_F(WriteBack, AComparisonKeepsTheEditsMadeSinceTheLoad) {
    main = loadExample();
    ASSERT_TRUE(main);
    edit("R1", main->txtAddit, "Поверхностный монтаж");
    stampEdit(5, "Иванов");
    xl::Worksheet& sheet = *Spreadsheet::xlRunning.Workbooks().Add().ActiveSheet();
    sheet.Cells(1, 1).setValue(QStringLiteral("Поз. обозна-\nчение"));
    sheet.Cells(1, 2).setValue(QStringLiteral("Наименование"));
    sheet.Cells(2, 1).setValue(QStringLiteral("R1"));
    main->mnuCompare->trigger();
    frmCompare* window = frmCompare::Loaded();
    ASSERT_TRUE(window) << boxes.prompts().join('\n').toStdString();
    window->findChild<QAction*>("mnuExit")->trigger();
    Spreadsheet::xlRunning.Quit();
    ASSERT_TRUE(main->isVisible());
    main->activateWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aDesi), "Иванов");
    const QStringList shown = writeBack({vb::vbOK, vb::vbYes});
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown[0].toStdString(), "Изменено:\r\n    атрибутов документа — 1\r\n    компонентов — 1\r\n"
                                      "        атрибутов компонентов — 1");
    const QStringList changed = linesChanged();
    EXPECT_TRUE(changed.contains("Amplifier.PrjPcb+ Value=Иванов")) << changed.join('\n').toStdString();
    EXPECT_TRUE(changed.contains("Top.SchDoc+ |RECORD=41|OWNERINDEX=26|OWNERPARTID=-1|LOCATION.X=320|LOCATION.Y=600|"
                                 "ISHIDDEN=T|NAME=Addit|TEXT=Поверхностный монтаж"))
        << changed.join('\n').toStdString();
}

TEST_F(WriteBack, AnEditStaysChangedThroughViewSwitchesAndCardSetEdits) {
    main = loadExample();
    ASSERT_TRUE(main);
    stampEdit(5, "Иванов");
    QTest::keyClick(main, Qt::Key_G, Qt::ControlModifier);
    QTest::keyClick(main, Qt::Key_G, Qt::ControlModifier);
    stampEdit(6, "Петров");
    stampEdit(6, "Сидоров");
    EXPECT_TRUE(main->AttrIsChanged());
    // An edit of the card set's title block, and back to the document's.
    chooseVariant(1);
    QTest::keyClick(main, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(main->bKrrMode);
    stampEdit(1, "Проект КРР");
    QTest::keyClick(main, Qt::Key_K, Qt::ControlModifier);
    ASSERT_FALSE(main->bKrrMode);
    EXPECT_TRUE(main->AttrIsChanged());

    const QStringList shown = writeBack({vb::vbOK, vb::vbYes});
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown[0].toStdString(),
              "Изменено:\r\n    атрибутов документа — 1\r\n    компонентов — 0\r\n        атрибутов компонентов — 0");
    QStringList changed = linesChanged();
    changed.sort();
    QStringList expected = QStringList({"Amplifier.PrjPcb+ Value=Иванов", "Amplifier.PrjPcb- Value=Петров"});
    expected.sort();
    EXPECT_EQ(changed.join('\n').toStdString(), expected.join('\n').toStdString());
}

TEST_F(WriteBack, ARetryAfterTheSaveWasDeclinedWritesAndCountsAlike) {
    main = loadExample();
    ASSERT_TRUE(main);
    edit("R1", main->txtAddit, "Поверхностный монтаж");
    stampEdit(5, "Иванов");
    const QString counts =
        "Изменено:\r\n    атрибутов документа — 1\r\n    компонентов — 1\r\n        атрибутов компонентов — 1";
    EXPECT_EQ(writeBack({vb::vbOK, vb::vbNo}), QStringList({counts, "Сохранить файл(ы)?"}));
    EXPECT_TRUE(linesChanged().isEmpty()) << linesChanged().join('\n').toStdString();
    EXPECT_TRUE(main->AttrIsChanged());
    EXPECT_EQ(writeBack({vb::vbOK, vb::vbYes}), QStringList({counts, "Сохранить файл(ы)?"}));
    EXPECT_EQ(linesChanged().size(), 5) << linesChanged().join('\n').toStdString();
    EXPECT_FALSE(main->AttrIsChanged());
}

// Text outside the files' code page, whether in a component or in the title block: one box when
// closing, the window stays with its edits, no file touched.
TEST_F(WriteBack, TextTheFilesCannotHoldKeepsTheWindowOpen) {
    struct Case {
        const char* what;
        std::function<void()> edit;
        const char* refusal;
    };
    const Case cases[] = {
        {"component", [&] { edit("R1", main->txtAddit, "10 Ω ≤ 5 мкФ"); },
         "Атрибут \"Addit\" компонента R1 содержит знаки, которых не может хранить схема: Ω ≤. Атрибуты не "
         "записаны."},
        {"title block", [&] { stampEdit(5, "Иванов Ω"); },
         "Атрибут \"DESI\" документа содержит знаки, которых не может хранить схема: Ω. Атрибуты не записаны."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(root.path() + "/Example").removeRecursively();
        main = loadExample();
        ASSERT_TRUE(main);
        c.edit();
        boxes.shown.clear();
        boxes.answers = {vb::vbYes, vb::vbOK};
        EXPECT_FALSE(main->close());
        ASSERT_EQ(boxes.prompts().size(), 2) << boxes.prompts().join('\n').toStdString();
        EXPECT_EQ(boxes.prompts()[1].toStdString(), c.refusal);
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(main->AttrIsChanged());
        EXPECT_TRUE(linesChanged().isEmpty()) << linesChanged().join('\n').toStdString();
        boxes.answers = {vb::vbNo};
        EXPECT_TRUE(main->close());
    }
}

// A note the list treats as fixed does not wipe texts held in variant segments while no variant
// is in use: a value of two variants loads as it is, and a note set later keeps the title.
TEST_F(WriteBack, AFixedNoteKeepsTextsHeldInVariantSegments) {
    const QString project = copyExample();
    const QString top = root.path() + "/Example/Top.SchDoc";
    QByteArray sheet = original("Top.SchDoc");
    const QByteArray r9 = vb::encode("|RECORD=41|OWNERINDEX=98|OWNERPARTID=-1|LOCATION.X=1300|LOCATION.Y=580|"
                                     "NAME=Value|TEXT=",
                                     vb::Encoding::Windows1251);
    const qsizetype at = sheet.indexOf(r9);
    ASSERT_GE(at, 0);
    const qsizetype end = sheet.indexOf("\r\n", at);
    sheet.replace(at + r9.size(), end - at - r9.size(),
                  vb::encode("<01>10 кОм</01><02>12 кОм</02>", vb::Encoding::Windows1251));
    {
        QFile file(top);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(sheet);
    }
    main = loadDesign(project);
    ASSERT_TRUE(main);
    EXPECT_EQ(comp("R9").aValue(), "<01>10 кОм</01><02>12 кОм</02>");
    EXPECT_EQ(comp("R9").aNote(), "Не устанавливается");
    EXPECT_FALSE(main->AttrIsChanged());

    // VD1 given the fixed note while no variant row is chosen: its title stays.
    clsComponentSCH& vd1 = comp("VD1");
    vd1.aTitle("<01>Диод</01>");
    ASSERT_TRUE(main->lvVars->selectedItems().isEmpty());
    vd1.aNote("Не устанавливается");
    EXPECT_FALSE(main->AttribsVarNumsUpdate(row("VD1")->data(0, Qt::UserRole).toString().toInt()));
    EXPECT_EQ(vd1.aTitle(), "<01>Диод</01>");
    EXPECT_TRUE(vd1.IncludeByTitle());
    boxes.answers = {vb::vbNo};
}

// A sheet the user made read-only: the write-back refuses it, naming the file, and neither it nor
// the project, edited as well, changes. Run as a user: root may write any file.
TEST_F(WriteBack, AReadOnlySheetIsRefusedAndNoFileChanges) {
    main = loadExample();
    ASSERT_TRUE(main);
    edit("R1", main->txtAddit, "Поверхностный монтаж");
    stampEdit(5, "Иванов");
    const QString folder = root.path() + "/Example";
    const QString top = folder + "/Top.SchDoc";
    const QStringList entries = testing_support::folderEntries(folder);
    testing_support::giveToChild(root.path());
    ASSERT_EQ(::chmod(QFile::encodeName(top).constData(), 0444), 0);
    const QString shown = testing_support::inChild([&] {
        return writeBack({vb::vbOK, vb::vbYes}).join(QStringLiteral("\n"));
    });
    EXPECT_EQ(shown.toStdString(),
              ("Изменено:\r\n    атрибутов документа — 1\r\n    компонентов — 1\r\n        атрибутов компонентов — 1\n"
               "Сохранить файл(ы)?\nmnuFileUnload_Click: Не удалось записать файл " +
               top + ": файл только для чтения")
                  .toStdString());
    EXPECT_TRUE(linesChanged().isEmpty()) << linesChanged().join('\n').toStdString();
    EXPECT_EQ(testing_support::folderEntries(folder), entries);
    boxes.answers = {vb::vbNo};
}

// The same streams before and after, every one but "FileHeader" as it was, and there every record
// as it was but the header's record count, the owner indices after the parameter added among R1's
// records, which name the same records as before, and the edited type.
void expectOnlyEditedRecords(const olefile::Reading& before, const olefile::Reading& after) {
    ASSERT_TRUE(before.ok && after.ok) << after.error.toStdString();
    EXPECT_EQ(after.streams.keys(), before.streams.keys());
    for (const QString& name : before.streams.keys()) {
        if (name != "FileHeader") {
            EXPECT_EQ(after.streams.value(name), before.streams.value(name)) << name.toStdString();
        }
    }
    const binaryrecords::Change change =
        binaryrecords::compare(binaryrecords::texts(before.streams.value("FileHeader")),
                               binaryrecords::texts(after.streams.value("FileHeader")),
                               [](const QString& record) { return binaryrecords::field(record, "NAME") == "Addit"; });
    ASSERT_EQ(change.added.size(), 1);
    EXPECT_EQ(binaryrecords::decoded(binaryrecords::texts(after.streams.value("FileHeader"))[change.added[0]])
                  .section("|NAME=", 1),
              "Addit|TEXT=Поверхностный монтаж");
    // The type of R1 and of the resistors of its type.
    QStringList edited;
    for (const QString& record : change.edited)
        edited << record.section("|NAME=", 1);
    edited.removeDuplicates();
    EXPECT_EQ(edited, QStringList({"Type1|TEXT=Р1-12-0,25"}));
}

// The example's Top sheet saved binary takes an edit of R1 by Ctrl+U record by record: an
// independent reader finds the same streams, every one but "FileHeader" as it was, and there every
// record as it was but the header's record count, R1's edited parameter, the one added among R1's
// records and the owner indices renumbered after it; the sheet reads back with the edit. A killed write-back leaves the
// sheet old or new.
TEST_F(WriteBack, ABinarySheetKeepsEveryRecordButTheEditedOnes) {
    const QString project = copyExample();
    const QString top = root.path() + "/Example/Top.SchDoc";
    const QByteArray binary = altium::binarySheet(vb::TextFile::read(top).lines);
    {
        QFile file(top);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(binary) == binary.size());
    }
    main = loadDesign(project);
    ASSERT_TRUE(main);
    edit("R1", main->txtAddit, "Поверхностный монтаж");
    edit("R1", main->txtType1, "Р1-12-0,25");
    EXPECT_EQ(writeBack({vb::vbOK, vb::vbYes}).filter("не записан"), QStringList());

    const std::optional<olefile::Reading> before = olefile::read(binary);
    const std::optional<olefile::Reading> after = olefile::read(bytes("Top.SchDoc"));
    // Without python3-olefile the independent reading is left out; the rest holds all the same.
    if (before) expectOnlyEditedRecords(*before, *after);
    ASSERT_TRUE(main->close());
    main = loadDesign(project, false);
    ASSERT_TRUE(main);
    EXPECT_EQ(comp("R1").aAddit(), "Поверхностный монтаж");
    EXPECT_EQ(comp("R1").aType1(), "Р1-12-0,25");

    // Killed before the project's rename: the sheet is new, and the next load completes the rest.
    edit("R1", main->txtAddit, "Выводной монтаж");
    stampEdit(5, "Иванов");
    const QByteArray written = bytes("Top.SchDoc");
    ASSERT_NO_FATAL_FAILURE(writeBackKilledBeforeRenameTo("Amplifier.PrjPcb"));
    EXPECT_NE(bytes("Top.SchDoc"), written);
    boxes.answers = {vb::vbNo};
    ASSERT_TRUE(main->close());
    main = loadDesign(project, false);
    ASSERT_TRUE(main);
    EXPECT_EQ(comp("R1").aAddit(), "Выводной монтаж");
    EXPECT_EQ(main->lvStamp->topLevelItem(4)->text(0), "Иванов");
    EXPECT_TRUE(main->close());
    main = nullptr;
}

// A write-back killed between its renames, the sheet replaced and the project not yet: the next
// load of the design, or the next file written into its folder, completes it first. A project the
// user saved in the CAD program since keeps their bytes, and the load says which files are new.
TEST_F(WriteBack, AWriteBackKilledBetweenItsRenamesIsCompletedNext) {
    const QString folder = root.path() + "/Example";
    const QString project = folder + "/Amplifier.PrjPcb";
    const QString workbook = folder + "/Перечень.xlsx";
    const struct {
        const char* name;
        std::function<void()> next;
        QStringList entries;
        bool edited;
    } cases[] = {
        {"load", [&] { main = loadDesign(project, false); }, {}, false},
        {"write",
         [&] {
             xl::Application app;
             app.Workbooks().Add().SaveAs(workbook);
         },
         {"Перечень.xlsx"},
         false},
        // The user's project stays, and the bytes that were to replace it are kept beside it.
        {"load after the user saved the project",
         [&] { main = loadDesign(project, false); },
         {"Amplifier (новый).PrjPcb"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        main = loadExample();
        ASSERT_TRUE(main);
        const QStringList entries = testing_support::folderEntries(folder);
        edit("R1", main->txtAddit, "Поверхностный монтаж");
        stampEdit(5, "Иванов");
        ASSERT_NO_FATAL_FAILURE(writeBackKilledBeforeRenameTo("Amplifier.PrjPcb"));
        ASSERT_NE(bytes("Top.SchDoc"), original("Top.SchDoc"));
        ASSERT_EQ(bytes("Amplifier.PrjPcb"), original("Amplifier.PrjPcb"));
        ASSERT_EQ(testing_support::folderEntries(folder).filter(".~journal").size(), 1);
        boxes.answers = {vb::vbNo};
        ASSERT_TRUE(main->close());
        main = nullptr;
        if (c.edited) {
            QFile file(project);
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write("[Parameter99]\r\nName=Правка\r\nValue=пользователя\r\n");
        }
        const QByteArray projectBefore = bytes("Amplifier.PrjPcb");

        boxes.shown.clear();
        c.next();
        QStringList expected = entries + c.entries;
        expected.sort();
        EXPECT_EQ(testing_support::folderEntries(folder), expected);
        if (c.edited) {
            EXPECT_EQ(bytes("Amplifier.PrjPcb"), projectBefore);
            EXPECT_TRUE(boxes.prompts().contains(
                QStringLiteral("Прерванная запись файлов завершена (журнал %1/.Top.SchDoc.~journal). Записаны: "
                               "Top.SchDoc. Оставлены как есть, так как изменены после прерванной записи: "
                               "Amplifier.PrjPcb. Их новое содержимое сохранено в файлах: Amplifier "
                               "(новый).PrjPcb. Файлы проекта записаны не все.")
                    .arg(folder)))
                << boxes.prompts().join('\n').toStdString();
        } else {
            EXPECT_EQ(linesChanged().size(), 5) << linesChanged().join('\n').toStdString();
        }
        if (main) {
            EXPECT_EQ(comp("R1").aAddit(), "Поверхностный монтаж");
            if (!c.edited) {
                EXPECT_EQ(main->lvStamp->topLevelItem(4)->text(0), "Иванов");
            }
            EXPECT_FALSE(main->AttrIsChanged());
            EXPECT_TRUE(main->close());
            main = nullptr;
        }
    }
}

// A journal the program cannot complete (a file of the user's named like one), or a FIFO under a
// journal's name, does not stop the design: it loads with its components, one box names the name
// and why, and a workbook is saved into the folder at once.
TEST_F(WriteBack, AJournalThatCannotBeCompletedLeavesTheDesignLoading) {
    const QString folder = root.path() + "/Example";
    const QString journal = folder + "/.notes.~journal";
    const QString owner = vb::safe::userName(::geteuid());
    const struct {
        const char* name;
        std::function<bool(const QString& path)> plant;
        QString said;
    } cases[] = {
        {"notes", [](const QString& path) { return testing_support::putFile(path, "мои заметки\n"); },
         QStringLiteral("Найдена прерванная запись файлов: журнал %1 (владелец %2) не выполнен: это не журнал "
                        "программы.\r\nФайлы проекта прочитаны в том виде, в каком они лежат на диске.")
             .arg(journal, owner)},
        {"FIFO", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0; },
         QStringLiteral("Под именем журнала записи файлов лежит не журнал программы: %1 (не обычный файл, владелец "
                        "%2). Он оставлен как есть, запись файлов берёт журнал под другим именем.")
             .arg(journal, owner)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        const QString project = copyExample();
        ASSERT_TRUE(c.plant(journal));
        boxes.shown.clear();
        QElapsedTimer timer;
        timer.start();
        main = loadDesign(project);
        ASSERT_TRUE(main);
        EXPECT_GT(main->lvComp->topLevelItemCount(), 0);
        EXPECT_EQ(boxes.prompts().filter("журнал"), QStringList{c.said});
        xl::Application app;
        app.Workbooks().Add().SaveAs(folder + "/Перечень.xlsx");
        EXPECT_LT(timer.elapsed(), test::msBound(20000));
        EXPECT_TRUE(QFileInfo::exists(journal));
        boxes.answers = {vb::vbNo};
        EXPECT_TRUE(main->close());
        main = nullptr;
    }
}

// Two instances that loaded the same design, one editing R1 and one R2, answer "Да" at the same
// moment: one edit is saved and the other instance is told the file changed since the load; none
// is lost silently. Each instance is this test program run again for the test below.
TEST_F(WriteBack, TwoInstancesSavingAtOnceLoseNoEdit) {
    const QString project = copyExample();
    const QString folder = root.path() + "/Example";
    const QString meeting = root.path() + "/meeting";
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        QDir(meeting).removeRecursively();
        QDir().mkpath(meeting);
        for (const char* name : {"Amplifier.PrjPcb", "Top.SchDoc", "Power.SchDoc", "Channel.SchDoc"}) {
            QFile::remove(folder + '/' + name);
            QFile::copy(QStringLiteral(ZELT_SOURCE_DIR "/examples/altium/") + name, folder + '/' + name);
        }
        const QStringList refDes{"R1", "R2"};
        std::vector<std::unique_ptr<QProcess>> instances;
        for (const QString& r : refDes) {
            auto instance = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("ZELT_RACE_PROJECT", project);
            env.insert("ZELT_RACE_MEETING", meeting);
            env.insert("ZELT_RACE_REFDES", r);
            env.insert("ZELT_RACE_TEXT", QStringLiteral("Гонка %1 %2").arg(r).arg(round));
            instance->setProcessEnvironment(env);
            instance->start(
                QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=WriteBack.DISABLED_OneInstanceOfARace"});
            instances.push_back(std::move(instance));
        }
        // Both loaded and edited, then both let go at once.
        for (int waited = 0;
             waited < 60000 && !(QFile::exists(meeting + "/R1.ready") && QFile::exists(meeting + "/R2.ready"));
             waited += 5)
            QThread::msleep(5);
        testing_support::putFile(meeting + "/go", "");
        for (auto& instance : instances)
            ASSERT_TRUE(instance->waitForFinished(60000));
        const QString sheet = vb::decode(bytes("Top.SchDoc"), vb::Encoding::Windows1251);
        int saved = 0;
        for (const QString& r : refDes) {
            const QString shown = QString::fromUtf8(testing_support::fileBytes(meeting + '/' + r + ".shown"));
            const bool inFile = sheet.contains(QStringLiteral("|TEXT=Гонка %1 %2").arg(r).arg(round));
            const bool told = shown.contains(" изменён после загрузки. Загрузите проект заново.");
            EXPECT_TRUE(shown.startsWith("Изменено:")) << r.toStdString() << ": " << shown.toStdString();
            EXPECT_NE(inFile, told) << r.toStdString() << ": " << shown.toStdString();
            saved += inFile;
        }
        // Both loaded the sheet before either saved it: the second to save must be told.
        EXPECT_EQ(saved, 1);
        EXPECT_TRUE(testing_support::folderEntries(folder).filter(".~").isEmpty());
    }
}

// Another user who may write into the design's folder (a team share, not sticky) swaps a temporary
// of the write-back for a link to their own file at the moment of its rename: no file becomes that
// link, one box names the file and says it was replaced, and the bytes written are kept in a file
// the box names.
TEST_F(WriteBack, ATemporarySwappedForAnotherUsersLinkIsRefusedAndItsBytesKept) {
    main = loadExample();
    ASSERT_TRUE(main);
    edit("R1", main->txtAddit, "Поверхностный монтаж");
    stampEdit(5, "Иванов");
    const QString folder = root.path() + "/Example";
    ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    const QString theirs = root.path() + "/theirs.txt";
    ASSERT_TRUE(testing_support::putFile(theirs, "their file"));
    testing_support::giveToChild(theirs);
    QByteArray target;
    QString swapped;
    testing_support::beforeRename([&](const QByteArray& from, const QByteArray& to) {
        if (from.contains(".~journal") || !(to.endsWith(".SchDoc") || to.endsWith(".PrjPcb"))) return false;
        target = to;
        swapped = testing_support::inChild([&] {
            return ::rename(from.constData(), QByteArray(from + ".moved").constData()) == 0 &&
                           ::symlink(QFile::encodeName(theirs).constData(), from.constData()) == 0
                       ? QStringLiteral("swapped")
                       : QStringLiteral("no swap");
        });
        return true;
    });
    const QStringList shown = writeBack({vb::vbOK, vb::vbYes});
    testing_support::beforeRename(nullptr);
    ASSERT_EQ(swapped, "swapped");
    const QFileInfo written(QFile::decodeName(target));
    const QString kept = folder + u'/' + written.completeBaseName() + " (новый)." + written.suffix();
    ASSERT_EQ(shown.size(), 3) << shown.join('\n').toStdString();
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("mnuFileUnload_Click: Не удалось записать файл %1: его временный "
                                                   "файл %2/.%3.~")
                                        .arg(written.filePath(), folder, written.fileName())))
        << shown[2].toStdString();
    EXPECT_TRUE(
        shown[2].endsWith(QStringLiteral(" подменён %1. Записанное сохранено в файле %2.")
                              .arg(testing_support::runningAsRoot() ? QStringLiteral("файлом пользователя nobody")
                                                                    : QStringLiteral("другим файлом"),
                                   kept)))
        << shown[2].toStdString();
    EXPECT_TRUE(linesChanged().isEmpty()) << linesChanged().join('\n').toStdString();
    for (const char* name : {"Amplifier.PrjPcb", "Top.SchDoc", "Power.SchDoc", "Channel.SchDoc"})
        EXPECT_FALSE(QFileInfo(folder + '/' + name).isSymLink()) << name;
    EXPECT_EQ(testing_support::fileBytes(theirs), "their file");
    EXPECT_NE(testing_support::fileBytes(kept), original(written.fileName()));
    EXPECT_TRUE(
        vb::decode(testing_support::fileBytes(kept), vb::Encoding::Windows1251).contains("Иванов") ||
        vb::decode(testing_support::fileBytes(kept), vb::Encoding::Windows1251).contains("Поверхностный монтаж"));
    EXPECT_TRUE(main->AttrIsChanged()) << "the edits stay to be written again";
    boxes.answers = {vb::vbNo};
}

// One instance of the race above, when that test runs it.
TEST_F(WriteBack, DISABLED_OneInstanceOfARace) {
    const QString meeting = qEnvironmentVariable("ZELT_RACE_MEETING");
    const QString refDes = qEnvironmentVariable("ZELT_RACE_REFDES");
    ASSERT_FALSE(meeting.isEmpty());
    main = loadDesign(qEnvironmentVariable("ZELT_RACE_PROJECT"));
    ASSERT_TRUE(main);
    edit(refDes, main->txtAddit, qEnvironmentVariable("ZELT_RACE_TEXT"));
    testing_support::putFile(meeting + '/' + refDes + ".ready", "");
    while (!QFile::exists(meeting + "/go"))
        QThread::usleep(200);
    const QStringList shown = writeBack({vb::vbOK, vb::vbYes});
    testing_support::putFile(meeting + '/' + refDes + ".shown", shown.join('\n').toUtf8());
    boxes.answers = {vb::vbNo};
}

} // namespace
