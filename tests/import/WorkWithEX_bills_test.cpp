// Bills of materials as CAD programs export them and colleagues save them: title rows above the
// headings, English or Russian headings, several designators in one cell, parts not fitted, saved
// as a workbook or as CSV text in either encoding. Every designator lands under its text, once.
#include "BillsTestSupport.h"
#include "common/RealDesigns.h"

#include "db/DbCreate.h"
#include "db/clsPCADMSEDB.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace excellist;

namespace {

class Bills : public ExcelListTest {
protected:
    Bills() {
        db::createDatabase(dir.filePath(QStringLiteral("BAZA.db")), QStringLiteral(ZELT_SOURCE_DIR "/data"));
        Start::oPCADMSEDB = std::make_unique<clsPCADMSEDB>();
        Start::oPCADMSEDB->ThisAppPath(dir.path());
    }
    ~Bills() override { Start::oPCADMSEDB.reset(); }

    QTemporaryDir dir;
};

TEST_F(Bills, EveryDesignatorLandsOnceUnderItsText) {
    // Every designator read: a code of both letter tables takes the other standards' kind (U a chip).
    Start::bRefDesByGOST = false;
    int n = 0;
    for (const Bill& bill : bills) {
        const QString path = saveBill(bill, dir.filePath(QStringLiteral("bill%1").arg(++n)));
        Spreadsheet::xlRunning.Quit();
        Common::arrComponents.clear();
        boxes.shown.clear();
        Spreadsheet::xlRunning.Workbooks().Open(path, true);
        EXPECT_EQ(read().join('\n').toStdString(), bill.records.join('\n').toStdString()) << bill.what;
        EXPECT_TRUE(boxes.prompts().isEmpty()) << bill.what << "\n" << boxes.prompts().join('\n').toStdString();
    }
}

TEST_F(Bills, NotFittedMarks) {
    struct Case {
        const char* heading;
        const char* mark;
        bool notFitted;
    } cases[] = {
        {"DNP", "DNP", true},
        {"DNP", "", false},
        {"DNP", "0", false},
        {"Do Not Place", "x", true},
        {"Fitted", "Fitted", false},
        {"Fitted", "Not Fitted", true},
        {"Fitted", "no", true},
        {"Не устанавливать", "да", true},
        {"Не устанавливать", "нет", false},
    };
    for (const Case& c : cases) {
        Spreadsheet::xlRunning.Quit();
        Common::arrComponents.clear();
        book({{"Designator", "Comment", "Quantity", c.heading}, {"R1", "Резистор", "1", c.mark}});
        const QStringList records = read();
        ASSERT_EQ(records.size(), 1) << c.heading << " " << c.mark;
        EXPECT_EQ(records.front().contains(FixedNotes::kNotMounted), c.notFitted) << c.heading << " " << c.mark;
    }
}

TEST_F(Bills, WithoutHeadingsTheBoxSaysWhatWasLookedForAndWhere) {
    book({{"Bill of Materials"}, {"Part", "Count"}, {"R1", "1"}});
    read();
    const QStringList shown = boxes.prompts();
    ASSERT_EQ(shown.size(), 1);
    for (const char* text :
         {"Документ с элементами схемы не обнаружен", "первых 3 строк", "Designator", "Наименование", "Quantity"})
        EXPECT_TRUE(shown.front().contains(QString::fromUtf8(text))) << shown.front().toStdString();
    EXPECT_TRUE(records().isEmpty());
}

TEST_F(Bills, HeadingsBelowTheFirstThirtyRowsAreNotLookedFor) {
    Rows rows(30, QStringList{"Заметка"});
    rows << QStringList{"Designator", "Comment", "Quantity"} << QStringList{"R1", "Резистор", "1"};
    book(rows);
    read();
    ASSERT_EQ(boxes.prompts().size(), 1);
    EXPECT_TRUE(boxes.prompts().front().contains("первых 30 строк")) << boxes.prompts().front().toStdString();
}

// The bills the authors of public projects exported beside their designs: every designator each
// lists is loaded once, not fitted where the bill marks it so, or named in the box.
TEST_F(Bills, RealBillsLoadOrNameEveryDesignator) {
    ZELT_NEED_REAL_DESIGNS();
    QDirIterator found(realdesigns::folder() + QStringLiteral("/excel"),
                       {QStringLiteral("*.xlsx"), QStringLiteral("*.csv"), QStringLiteral("*.ods")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int n = 0;
    while (found.hasNext()) {
        const QString source = found.next();
        const QString path = dir.filePath(QStringLiteral("real%1-").arg(++n) + QFileInfo(source).fileName());
        ASSERT_TRUE(QFile::copy(source, path));
        Spreadsheet::xlRunning.Quit();
        Common::arrComponents.clear();
        boxes.shown.clear();
        xl::Worksheet& sheet = *Spreadsheet::xlRunning.Workbooks().Open(path, true).ActiveSheet();
        QSet<QString> loaded, notFitted;
        for (const QString& record : read()) {
            const QString one = record.section(u'|', 0, 0);
            EXPECT_FALSE(loaded.contains(one) && !boxes.prompts().join(u'\n').contains(one))
                << source.toStdString() << ": " << one.toStdString() << " loaded twice without a word";
            loaded << one;
            if (record.section(u'|', 5, 5) == FixedNotes::kNotMounted) notFitted << one;
        }
        const QString box = boxes.prompts().join(u'\n');
        ASSERT_GT(WorkWithEX::nColRefDes, 0) << source.toStdString() << "\n" << box.toStdString();
        const xl::Range used = sheet.UsedRange();
        int listed = 0;
        for (int r = WorkWithEX::nHeadRow + 1; r < used.Row() + used.RowsCount(); ++r) {
            const QString cell = sheet.Cells(r, used.Column() + WorkWithEX::nColRefDes - 1).Text();
            const bool bMarked =
                WorkWithEX::nColFitted > 0 &&
                WorkWithEX::MarkedNotFitted(sheet.Cells(r, used.Column() + WorkWithEX::nColFitted - 1).Text(),
                                            WorkWithEX::bColFittedSaysFitted);
            for (const QString& one : cell.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts)) {
                ++listed;
                if (loaded.contains(one))
                    EXPECT_EQ(notFitted.contains(one), bMarked)
                        << source.toStdString() << ": " << one.toStdString() << " not fitted otherwise than marked";
                // Named by itself or by its row.
                const QString row = QStringLiteral("строка %1:").arg(r);
                EXPECT_TRUE(loaded.contains(one) || box.contains(one) || box.contains(row))
                    << source.toStdString() << ": " << one.toStdString() << " neither loaded nor named\n"
                    << box.toStdString();
            }
        }
        EXPECT_GT(listed, 10) << source.toStdString();
        EXPECT_GT(loaded.size(), listed / 2) << source.toStdString() << "\n" << box.toStdString();
    }
    EXPECT_GT(n, 0);
}

} // namespace
