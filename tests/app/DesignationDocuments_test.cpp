// The designation typed into the main window's stamp, with or without the blank before the list's
// code, with a change, too long or with a character no sheet name may hold: the three documents
// generated from the toolbar carry it in their stamps, execution headings, sheet and file names.
#include "StartSupport.h"

#include "import/WorkWithEX.h"
#include "model/clsAttDoc.h"
#include "platform/excel/Application.h"
#include "platform/excel/Workbook.h"
#include "platform/settings/Settings.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

struct Doc {
    const char* sheet; // the name the sheet takes
    const char* stamp; // the designation in the title block
    const char* file;  // the saved workbook's name without ".xlsx"
};

struct Case {
    const char* oboz;   // typed into the stamp's row "Обозначение"
    const char* change; // chosen in the row "Изм."
    const char* base;   // what the execution headings build on
    Doc pe, sp, vp;
};

const Case kCases[] = {
    {"ЖКЛИ.468383.017ПЭ3",
     "",
     "ЖКЛИ.468383.017",
     {"ЖКЛИ.468383.017ПЭ3", "ЖКЛИ.468383.017ПЭ3", "ЖКЛИ.468383.017ПЭ3"},
     {"ЖКЛИ.468383.017", "ЖКЛИ.468383.017", "ЖКЛИ.468383.017"},
     {"ЖКЛИ.468383.017 ВП", "ЖКЛИ.468383.017 ВП", "ЖКЛИ.468383.017 ВП"}},
    {"ЖКЛИ.468383.017 ПЭ3",
     "2",
     "ЖКЛИ.468383.017",
     {"ЖКЛИ.468383.017 ПЭ3 (2)", "ЖКЛИ.468383.017 ПЭ3", "ЖКЛИ.468383.017 ПЭ3 (2)"},
     {"ЖКЛИ.468383.017 (2)", "ЖКЛИ.468383.017", "ЖКЛИ.468383.017 (2)"},
     {"ЖКЛИ.468383.017 ВП (2)", "ЖКЛИ.468383.017 ВП", "ЖКЛИ.468383.017 ВП (2)"}},
    {"ЖКЛИ.468383.017-01.02ПЭ3",
     "10",
     "ЖКЛИ.468383.017-01.02",
     {"ЖКЛИ.468383.017-01.02ПЭ3 (10)", "ЖКЛИ.468383.017-01.02ПЭ3", "ЖКЛИ.468383.017-01.02ПЭ3 (10)"},
     {"ЖКЛИ.468383.017-01.02 (10)", "ЖКЛИ.468383.017-01.02", "ЖКЛИ.468383.017-01.02 (10)"},
     {"ЖКЛИ.468383.017-01.02 ВП (10)", "ЖКЛИ.468383.017-01.02 ВП", "ЖКЛИ.468383.017-01.02 ВП (10)"}},
    // Over 31 characters: the sheet takes the name cut, everything else the whole designation.
    {"ЖКЛИ.468383.017.ПЛАТА-УПРАВЛЕНИЯ ПЭ3",
     "",
     "ЖКЛИ.468383.017.ПЛАТА-УПРАВЛЕНИЯ",
     {"ЖКЛИ.468383.017.ПЛАТА-УПРАВЛЕНИ", "ЖКЛИ.468383.017.ПЛАТА-УПРАВЛЕНИЯ ПЭ3",
      "ЖКЛИ.468383.017.ПЛАТА-УПРАВЛЕНИЯ ПЭ3"},
     {"ЖКЛИ.468383.017.ПЛАТА-УПРАВЛЕНИ", "ЖКЛИ.468383.017.ПЛАТА-УПРАВЛЕНИЯ", "ЖКЛИ.468383.017.ПЛАТА-УПРАВЛЕНИЯ"},
     {"ЖКЛИ.468383.017.ПЛАТА-УПРАВЛЕНИ", "ЖКЛИ.468383.017.ПЛАТА-УПРАВЛЕНИЯ ВП", "ЖКЛИ.468383.017.ПЛАТА-УПРАВЛЕНИЯ ВП"}},
    // A slash no sheet or file name may hold.
    {"ЖКЛИ.468383.017/2ПЭ3",
     "1",
     "ЖКЛИ.468383.017/2",
     {"ЖКЛИ.468383.017_2ПЭ3 (1)", "ЖКЛИ.468383.017/2ПЭ3", "ЖКЛИ.468383.017_2ПЭ3 (1)"},
     {"ЖКЛИ.468383.017_2 (1)", "ЖКЛИ.468383.017/2", "ЖКЛИ.468383.017_2 (1)"},
     {"ЖКЛИ.468383.017_2 ВП (1)", "ЖКЛИ.468383.017/2 ВП", "ЖКЛИ.468383.017_2 ВП (1)"}},
};

class DesignationDocuments : public StartTest {
protected:
    DesignationDocuments() {
        for (const char* key : {"OutPeFor", "OutSpFor", "OutVpFor"})
            vb::SaveSetting(QStringLiteral("zelt"), QStringLiteral("Settings"), QString::fromLatin1(key),
                            QStringLiteral("0"));
    }
    ~DesignationDocuments() override { Spreadsheet::xlRunning.Quit(); }

    QTreeWidgetItem* stamp(int number) const { return main->lvStamp->topLevelItem(number - 1); }
    // The designation typed over the old one, as the user edits a stamp row.
    void type(int number, const QString& text) {
        main->lvStamp->setFocus();
        main->lvStamp->setCurrentItem(stamp(number));
        QTest::keyClick(main->lvStamp, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        editor->selectAll();
        editor->insert(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    void choose(int number, const QString& entry) {
        main->lvStamp->setCurrentItem(stamp(number));
        const int index = main->cboTitle->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        main->cboTitle->setCurrentIndex(index);
        main->cboTitle_Click();
    }
    static QStringList texts(const xl::Worksheet& sheet) {
        QStringList out;
        sheet.grid().forEachCell(xl::Rect{1, 1, xl::kMaxRows, xl::kMaxColumns}, [&](xl::CellPos p, const xl::Cell&) {
            const QString text = sheet.Cells(p.row, p.col).Text();
            if (!text.isEmpty()) out << text;
        });
        return out;
    }

    frmMain* main = nullptr;
};

TEST_F(DesignationDocuments, StampsHeadingsSheetAndFileNamesFromTheOneDesignation) {
    main = loadExample();
    ASSERT_TRUE(main);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.oboz);
        type(13, QString::fromUtf8(c.oboz));
        choose(19, QString::fromUtf8(c.change));
        ASSERT_EQ(Start::oAttDoc.get(clsAttDoc::aOboz), QString::fromUtf8(c.oboz));
        const QString base = QString::fromUtf8(c.base);
        const QString change = *c.change ? QStringLiteral(" (%1)").arg(QString::fromUtf8(c.change)) : QString();
        const std::tuple<const char*, const Doc&, const char*> docs[] = {
            {"pe", c.pe, "M28"}, {"sp", c.sp, "M28"}, {"vp", c.vp, "AH28"}};
        for (const auto& [key, doc, stampCell] : docs) {
            SCOPED_TRACE(key);
            boxes.shown.clear();
            main->tbMain_ButtonClick(QString::fromLatin1(key));
            const xl::Workbook* book = Spreadsheet::xlRunning.ActiveWorkbook();
            ASSERT_TRUE(book);
            const xl::Worksheet& sheet = *book->sheets().front();
            EXPECT_EQ(sheet.Name(), QString::fromUtf8(doc.sheet));
            EXPECT_EQ(sheet.Range(QString::fromLatin1(stampCell)).Text(), QString::fromUtf8(doc.stamp));
            EXPECT_EQ(QFileInfo(book->FullName()).completeBaseName(), QString::fromUtf8(doc.file));
            EXPECT_TRUE(QFileInfo::exists(book->FullName()));

            const QString built = QString::fromUtf8(doc.stamp) + change;
            const QStringList expectedBoxes =
                built == sheet.Name() ? QStringList()
                                      : QStringList(QStringLiteral("Excel не принимает имя листа \"%1\": лист "
                                                                   "назван \"%2\".")
                                                        .arg(built, sheet.Name()));
            EXPECT_EQ(boxes.prompts(), expectedBoxes);

            // The example's executions 01 and 02 are headed by the base, never by a code or the
            // spreadsheet's default sheet name.
            const QStringList all = texts(sheet);
            EXPECT_TRUE(all.contains(base + "-01")) << all.join('|').toStdString();
            EXPECT_TRUE(all.contains(base + "-02"));
            for (const QString& text : all) {
                EXPECT_FALSE(text.contains(QStringLiteral("ПЭ3-")) || text.contains(QStringLiteral("ПЭ3 ПЭ3")))
                    << text.toStdString();
                EXPECT_FALSE(text.startsWith(QStringLiteral("Лист1"))) << text.toStdString();
            }
        }
    }
    boxes.answers = {vb::vbNo};
}

} // namespace
