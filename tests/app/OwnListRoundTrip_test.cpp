// The everyday use of the compare window: a design against the documents the program generated
// for it. Every design of the table, its list of elements and its specification generated as the
// edit table, formed for viewing and formed for print, reads back as an Excel list to the design's
// components: no difference, and no box but the one naming the designators the design itself
// repeats.
#include "DesignRoad.h"

#include "ui/frmCompare.h"

#include <QAction>
#include <QLabel>
#include <QRegularExpression>
#include <QTreeWidget>

using namespace designs;

namespace {

// The designators two components of the design share within one functional group (or on the board).
QStringList repeatedDesignators(const Design& design) {
    QStringList seen;
    QStringList repeated;
    for (const Part& part : design.parts) {
        const QString key = part.refDes + u'|' + part.group;
        if (seen.contains(key) && !repeated.contains(part.refDes)) repeated << part.refDes;
        seen << key;
    }
    repeated.sort();
    return repeated;
}

// The designators a box names as written more than once.
QStringList namedAsRepeated(const QStringList& prompts) {
    static const QRegularExpression repeated(QStringLiteral("не один раз: ([^;\\n]+)"));
    QStringList named;
    for (const QString& prompt : prompts)
        for (auto it = repeated.globalMatch(prompt); it.hasNext();)
            for (const QString& one : it.next().captured(1).split(QStringLiteral(", ")))
                if (!named.contains(one.trimmed())) named << one.trimmed();
    named.sort();
    return named;
}

class OwnListRoundTrip : public DesignRoad, public testing::WithParamInterface<DesignRow> {
protected:
    // The document of `kind` generated in `mode`, compared with the loaded design while it is the
    // active workbook (Ctrl+D in the main window).
    void expectNoDifference(frmMain* main, const Design& design, Kind kind, const char* mode) {
        SCOPED_TRACE(std::string(kindName(kind)) + " mode " + mode);
        generate(main, kind, mode, [&](const xl::Worksheet&) {
            boxes.shown.clear();
            main->mnuCompare->trigger();
            frmCompare* window = frmCompare::Loaded();
            ASSERT_TRUE(window) << boxes.prompts().join('\n').toStdString();
            const QStringList repeated = repeatedDesignators(design);
            if (repeated.isEmpty()) {
                EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
            } else {
                EXPECT_EQ(boxes.shown.size(), 1) << boxes.prompts().join('\n').toStdString();
                EXPECT_EQ(namedAsRepeated(boxes.prompts()), repeated) << boxes.prompts().join('\n').toStdString();
            }
            EXPECT_EQ(window->lblDifferencesCount->text().trimmed().toStdString(), "Несовпадающих записей — 0")
                << differences(window).toStdString();
            window->findChild<QAction*>("mnuExit")->trigger();
        });
    }

    // The rows the window marks, each with both texts.
    static QString differences(const frmCompare* window) {
        QStringList lines;
        for (int i = 0; i < window->lvCompare->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = window->lvCompare->topLevelItem(i);
            if (row->font(0).bold())
                lines << row->text(0) + QStringLiteral(": ") + row->text(1) + QStringLiteral(" | ") + row->text(2);
        }
        return lines.join(QLatin1Char('\n'));
    }
};

TEST_P(OwnListRoundTrip, EveryGeneratedDocumentReadsBackToTheDesign) {
    Design design;
    QStringList foreignNotes;
    frmMain* main = loadRow(GetParam(), design, foreignNotes);
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    for (Kind kind : {Kind::List, Kind::Specification})
        for (const char* mode : {"2", "1", "0"})
            expectNoDifference(main, design, kind, mode);
    boxes.answers = {vb::vbNo, vb::vbNo};
}

INSTANTIATE_TEST_SUITE_P(Table, OwnListRoundTrip, testing::ValuesIn(designRows()), designRowName);

} // namespace
