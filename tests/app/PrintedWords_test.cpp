// Every word a design's documents hold reaches the printed pages, and nothing printed runs past its
// cell: each design of the table, its three documents generated left as edited and formed for
// print, and its card set once its names have card forms, every text of the formed sheet measured
// in the font and size it prints at; the breaks the documents make leave the user's break library
// as it was. A designation that even shrunk prints too small is named in the generation's box.
#include "DesignRoad.h"

#include "cards/WorkWithKR.h"
#include "core/GenerationSettings.h"
#include "core/Spreadsheet.h"
#include "model/clsComponentSCH.h"
#include "platform/excel/FontResolver.h"
#include "ui/CompColumns.h"
#include "ui/DropDownCombo.h"
#include "writer/FormGeometry.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace designs;

namespace {

using Words = QMap<QString, int>;

void countWords(Words& words, const QString& text) {
    for (const QString& w : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        ++words[w];
}

// The words of the rows below the headings, in the columns the layout lays (those with a heading).
Words contentWords(const xl::Worksheet& sheet) {
    const xl::Range used = sheet.UsedRange();
    const int lastRow = used.Row() + used.RowsCount() - 1, lastColumn = used.Column() + used.ColumnsCount() - 1;
    Words words;
    for (int c = 1; c <= lastColumn; ++c) {
        if (sheet.Cells(1, c).Text().isEmpty() && sheet.Cells(2, c).Text().isEmpty()) continue;
        for (int r = 3; r <= lastRow; ++r)
            countWords(words, sheet.Cells(r, c).Text());
    }
    return words;
}

Words allWords(const xl::Worksheet& sheet) {
    Words words;
    sheet.grid().forEachCell(xl::Rect{1, 1, xl::kMaxRows, xl::kMaxColumns}, [&](xl::CellPos p, const xl::Cell&) {
        countWords(words, sheet.Cells(p.row, p.col).Text());
    });
    return words;
}

// The words the edited document holds more often than the printed one.
QStringList lostWords(const Words& edited, const Words& printed) {
    QStringList lost;
    for (auto it = edited.cbegin(); it != edited.cend(); ++it)
        if (printed.value(it.key()) < it.value()) lost << it.key();
    return lost;
}

// The printed millimetres of a cell or of the merged area it begins, at the sheet's 100 %.
double widthMm(const xl::Worksheet& sheet, xl::CellPos p, const xl::Rect* merge) {
    double mm = 0;
    for (int c = p.col; c <= (merge ? merge->right : p.col); ++c)
        mm += formgeometry::libreOfficeColumnMm(sheet.Columns(c).ColumnWidth().value_or(0), 100);
    return mm;
}

// Every text of the formed sheet that runs past its cell or merged area, or that shrinks to fit
// below capitals of 1.8 mm.
QStringList overflowing(const xl::Worksheet& sheet) {
    xl::FontResolver fonts;
    QStringList faults;
    const double smallestCapital = 1.8 * formgeometry::kPointsPerMm;
    sheet.grid().forEachCell(xl::Rect{1, 1, xl::kMaxRows, xl::kMaxColumns}, [&](xl::CellPos p, const xl::Cell&) {
        const QString text = sheet.Cells(p.row, p.col).Text();
        const xl::Style& style = sheet.styleAt(p);
        const xl::Rect* merge = sheet.mergeAt(p);
        if (text.isEmpty() || style.orientation != 0 || (merge && (merge->top != p.row || merge->left != p.col)))
            return;
        const double room = widthMm(sheet, p, merge) * formgeometry::kPointsPerMm;
        const QString where = sheet.Cells(p.row, p.col).Address(false, false) + QStringLiteral(" \"") + text + u'"';
        for (const QString& line : text.split(u'\n')) {
            if (style.wrapText) {
                for (const QString& word : line.split(u' ', Qt::SkipEmptyParts))
                    if (fonts.widthPoints(style.font, word) > room)
                        faults << where + QStringLiteral(": a word too wide");
                continue;
            }
            const double width = fonts.widthPoints(style.font, line);
            if (width <= room) continue;
            if (!style.shrinkToFit)
                faults << where + QStringLiteral(": %1 mm in %2 mm")
                                      .arg(width / formgeometry::kPointsPerMm, 0, 'f', 1)
                                      .arg(room / formgeometry::kPointsPerMm, 0, 'f', 1);
            else if (fonts.capHeightPoints(style.font) * room / width < smallestCapital)
                faults << where + QStringLiteral(": shrunk below readable capitals");
        }
    });
    return faults;
}

// The breaks the library of the database remembers, a row each.
QStringList rememberedBreaks(const QString& database) {
    const QString connection = QStringLiteral("remembered breaks");
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(database);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        EXPECT_TRUE(db.open()) << database.toStdString();
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM MASKS ORDER BY MASK_ID")));
        while (query.next()) {
            QStringList cells;
            for (int i = 0; i < query.record().count(); ++i)
                cells << query.value(i).toString();
            rows << cells.join(u'|');
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

// Every name of the design's list given the card form `form` in the editor's "КРР:" box, as the
// user picks it: a row of the name clicked, the box opened and the form chosen with the keys. The
// form is kept per name, so one row of each name is enough.
void giveCardForms(frmMain* main, const QString& form) {
    QTreeWidget* list = main->lvComp;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        if (!row->text(CompColumn::Card).isEmpty()) continue;
        list->scrollToItem(row);
        const int x = list->header()->sectionViewportPosition(CompColumn::Naim) + 10;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(x, list->visualItemRect(row).center().y()));
        const int wanted = main->cboCard->findText(form, Qt::MatchContains);
        if (!main->cboCard->isEnabled() || wanted < 0) continue;
        QTest::mouseClick(main->cboCard, Qt::LeftButton);
        QAbstractItemView* forms = main->cboCard->view();
        for (int k = forms->currentIndex().row(); k < wanted; ++k)
            QTest::keyClick(forms, Qt::Key_Down);
        for (int k = forms->currentIndex().row(); k > wanted; --k)
            QTest::keyClick(forms, Qt::Key_Up);
        QTest::keyClick(forms, Qt::Key_Return);
    }
}

// The words of the names the card set of the window's execution must print: each component it
// takes whose name has a card form.
Words cardNameWords(frmMain* main) {
    int executions = 0, index = 0;
    const QString number = main->CurrentVarNumber(executions, index);
    Words words;
    for (const auto& comp : Common::arrComponents) {
        QString variant = number;
        if (!WorkWithKR::IsCardComponent(comp) ||
            (!number.isEmpty() && !comp->CompToPE(Common::arrComponents, variant)))
            continue;
        const QStringList* row = WorkWithKR::CardRowOf(Start::arrProperties, DesignState::variants, *comp, number,
                                                       ValueNotation::FromRecord());
        if (row && !row->value(32).isEmpty())
            countWords(words, comp->NaimForListView(number, ValueNotation::FromRecord()));
    }
    return words;
}

// The words of a printed card set, a word broken after its hyphen read whole.
Words cardSetWords(const xl::Worksheet& sheet) {
    Words words;
    sheet.grid().forEachCell(xl::Rect{1, 1, xl::kMaxRows, xl::kMaxColumns}, [&](xl::CellPos p, const xl::Cell&) {
        countWords(words, sheet.Cells(p.row, p.col).Text().replace(QStringLiteral("-\n"), QStringLiteral("-")));
    });
    return words;
}

class PrintedWords : public DesignRoad, public testing::WithParamInterface<DesignRow> {};

TEST_P(PrintedWords, EveryWordPrintsWithinItsCell) {
    const DesignRow& row = GetParam();
    Design design;
    QStringList foreignNotes;
    frmMain* main = loadRow(row, design, foreignNotes);
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    const int prompts = int(boxes.prompts().size());
    const QString database = appPath + QStringLiteral("/BAZA.db");
    const QStringList breaks = rememberedBreaks(database);
    for (Kind kind : {Kind::List, Kind::Specification, Kind::Purchased}) {
        SCOPED_TRACE(kindName(kind));
        Words edited;
        generate(main, kind, "2", [&](const xl::Worksheet& sheet) { edited = contentWords(sheet); });
        ASSERT_FALSE(edited.isEmpty());
        generate(main, kind, "0", [&](const xl::Worksheet& sheet) {
            const QStringList lost = lostWords(edited, allWords(sheet));
            EXPECT_TRUE(lost.isEmpty()) << "not printed: " << lost.join(u' ').toStdString();
            const QStringList wide = overflowing(sheet);
            EXPECT_TRUE(wide.isEmpty()) << wide.join(u'\n').toStdString();
        });
    }
    // The card set printed with each name's document, every name given a card form.
    QFile::copy(QStringLiteral(ZELT_BUILD_DIR "/FormsKRR.xlsx"), appPath + QStringLiteral("/FormsKRR.xlsx"));
    giveCardForms(main, QStringLiteral("резисторов постоянных непроволочных"));
    const Words names = cardNameWords(main);
    ASSERT_FALSE(names.isEmpty()) << "no name took a card form";
    {
        SCOPED_TRACE("card set");
        Start::KrrNaimWithDocum = true;
        Start::OutCrFor = QStringLiteral("0");
        const int before = Spreadsheet::xlRunning.Workbooks().Count();
        main->tbMain_ButtonClick(QStringLiteral("kr"));
        xl::Workbook* book = Spreadsheet::xlRunning.ActiveWorkbook();
        ASSERT_TRUE(Spreadsheet::xlRunning.Workbooks().Count() > before && book && book->ActiveSheet())
            << boxes.prompts().join('\n').toStdString();
        const xl::Worksheet& sheet = *book->ActiveSheet();
        const Words printed = cardSetWords(sheet);
        QStringList lost;
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            if (!printed.contains(it.key())) lost << it.key();
        EXPECT_TRUE(lost.isEmpty()) << "not printed: " << lost.join(u' ').toStdString();
        const QStringList wide = overflowing(sheet);
        EXPECT_TRUE(wide.isEmpty()) << wide.join(u'\n').toStdString();
        book->Close(false);
    }
    // The breaks made for the printed fields are the documents' own: the library learns none.
    EXPECT_EQ(rememberedBreaks(database), breaks);
    // A designation too long for its field is named; none of these is.
    EXPECT_EQ(boxes.prompts().size(), prompts) << boxes.prompts().join('\n').toStdString();
    boxes.answers = {vb::vbNo, vb::vbNo};
}

INSTANTIATE_TEST_SUITE_P(Table, PrintedWords, testing::ValuesIn(designRows()), designRowName);

class UnreadableDesignations : public DesignRoad {};

// A designation that even shrunk to its field prints below 1.8 mm capitals, in the title block and
// as a part's document in the name column: each printed document names both, once, in one box of
// its generation; left as edited it shrinks nothing and says nothing.
TEST_F(UnreadableDesignations, AreNamedInTheGenerationsBox) {
    const QString product = QStringLiteral("АБВГ.468179.001.002.003.004.005.006.007.008.009.010.011.012.013.014.015."
                                           "016.017.018.019.020.021.022.023.024.025.026");
    Design design = smallDesign(QStringLiteral("long designations"), product + QStringLiteral(" ПЭ3"));
    const QString document = QStringLiteral(
        "ОЖ0.467.093.001.002.003.004.005.006.007.008.009.010.011.012.013.014.015.016.017.018.019.020.021."
        "022.023.024.025.026.027.028.029.030 ТУ");
    design.parts << Part{QStringLiteral("R9"),
                         QStringLiteral("Резистор"),
                         QStringLiteral("С2-33Н-0,25"),
                         QStringLiteral("1 кОм"),
                         document,
                         {}};
    frmMain* main = loadAltium(design);
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    const auto named = [&](qsizetype from) {
        QStringList boxesOfDesignations;
        for (const QString& prompt : boxes.prompts().mid(from))
            if (prompt.contains(QStringLiteral("ниже 1,8 мм"))) boxesOfDesignations << prompt;
        return boxesOfDesignations;
    };
    for (Kind kind : {Kind::List, Kind::Specification}) {
        SCOPED_TRACE(kindName(kind));
        qsizetype from = boxes.prompts().size();
        generate(main, kind, "2", [](const xl::Worksheet&) {});
        EXPECT_TRUE(named(from).isEmpty()) << named(from).join('\n').toStdString();
        from = boxes.prompts().size();
        generate(main, kind, "0", [](const xl::Worksheet&) {});
        const QStringList box = named(from);
        ASSERT_EQ(box.size(), 1) << boxes.prompts().mid(from).join('\n').toStdString();
        EXPECT_TRUE(box[0].startsWith(QStringLiteral("Документ \"") + product)) << box[0].toStdString();
        EXPECT_EQ(box[0].count(document), 1) << box[0].toStdString();
        EXPECT_GE(box[0].count(product), 2) << box[0].toStdString();
    }
}

} // namespace
