// Every word a design's documents hold reaches the printed pages, and nothing printed runs past its
// cell: each design of the table, its three documents generated left as edited and formed for
// print, every text of the formed sheet measured in the font and size it prints at; the breaks the
// documents make leave the user's break library as it was.
#include "DesignRoad.h"

#include "platform/excel/FontResolver.h"
#include "writer/FormGeometry.h"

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
    sheet.grid().forEachCell(xl::Rect{1, 1, xl::kMaxRows, xl::kMaxColumns},
                             [&](xl::CellPos p, const xl::Cell&) { countWords(words, sheet.Cells(p.row, p.col).Text()); });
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
                    if (fonts.widthPoints(style.font, word) > room) faults << where + QStringLiteral(": a word too wide");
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
    // The breaks made for the printed fields are the documents' own: the library learns none.
    EXPECT_EQ(rememberedBreaks(database), breaks);
    // A designation too long for its field is named; none of these is.
    EXPECT_EQ(boxes.prompts().size(), prompts) << boxes.prompts().join('\n').toStdString();
    boxes.answers = {vb::vbNo, vb::vbNo};
}

INSTANTIATE_TEST_SUITE_P(Table, PrintedWords, testing::ValuesIn(designRows()), designRowName);

} // namespace
