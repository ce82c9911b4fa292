#pragma once
// A design loaded as the user loads it (an Altium project on the load dialog's first tab, a
// component list from the running spreadsheet on its Excel tab, either after another design with
// File > Load) and its documents generated from the toolbar and read back as printed.
#include "DesignChecks.h"
#include "DesignTable.h"
#include "StartSupport.h"

#include "import/WorkWithEX.h"

#include <QRegularExpression>

namespace designs {

class DesignRoad : public StartTest {
protected:
    ~DesignRoad() override { WorkWithPC::xlRunning.Quit(); }

    frmMain* loadAltium(const Design& design) { return loadDesign(writeAltium(design, folder)); }

    // The list's workbook opened in the running spreadsheet, then chosen on the Excel tab of the
    // load dialog: the start-up one, or File > Load's from the window `after`.
    frmMain* loadList(const ListBook& list, frmMain* after = nullptr) {
        openList(list, root.path() + QStringLiteral("/List.xlsx"));
        if (after) {
            after->tbMain_ButtonClick(QStringLiteral("load"));
        } else {
            withDatabase();
            Start::Main();
        }
        frmLoad* dialog = frmLoad::Loaded();
        if (!dialog) return nullptr;
        dialog->tsLoad->setCurrentIndex(4);
        QTest::keyClick(dialog, Qt::Key_Return);
        frmMain* main = frmMain::Loaded();
        return main && main != after && main->isVisible() ? main : nullptr;
    }

    // The row's design loaded as its user loads it; `design` is what its author meant, `foreignNotes`
    // the notes of the design loaded before it.
    frmMain* loadRow(const DesignRow& row, Design& design, QStringList& foreignNotes) {
        if (row.list >= 0) {
            const TypedList list = typedLists().at(row.list);
            design = list.design;
            if (!row.listAfterExample) return loadList(list.book);
            if (!loadExample()) return nullptr;
            foreignNotes = readAltium(root.path() + QStringLiteral("/Example/Amplifier.PrjPcb")).notes;
            boxes.answers = {vb::vbNo, vb::vbNo, vb::vbNo};
            return loadList(list.book, frmMain::Loaded());
        }
        if (row.altium) {
            design = row.altium();
            return loadAltium(design);
        }
        frmMain* main = loadExample();
        design = readAltium(root.path() + QStringLiteral("/Example/Amplifier.PrjPcb"));
        return main;
    }

    // The document of `kind` generated from the toolbar in the layout `mode` ("0" formed for print,
    // "2" left as edited); the workbook the generation made is closed afterwards by `read`.
    template <typename Read>
    void generate(frmMain* main, Kind kind, const char* mode, Read read) {
        const QString m = QString::fromLatin1(mode);
        Start::OutPeFor = Start::OutSpFor = Start::OutVpFor = m;
        const int before = WorkWithPC::xlRunning.Workbooks().Count();
        main->tbMain_ButtonClick(QString::fromLatin1(kind == Kind::List            ? "pe"
                                                     : kind == Kind::Specification ? "sp"
                                                                                   : "vp"));
        xl::Workbook* book = WorkWithPC::xlRunning.ActiveWorkbook();
        if (WorkWithPC::xlRunning.Workbooks().Count() == before || !book || !book->ActiveSheet()) {
            ADD_FAILURE() << kindName(kind) << ": nothing generated; " << boxes.prompts().join('\n').toStdString();
            return;
        }
        read(*book->ActiveSheet());
        book->Close(false);
    }

    // The promises of the three documents' content, one expectation per document and promise.
    void expectContentKept(frmMain* main, const Design& design, const QStringList& foreignNotes = {}) {
        SCOPED_TRACE(design.name.toStdString());
        QStringList numbers;
        for (const Execution& e : design.executions)
            numbers << e.number;
        for (Kind kind : {Kind::List, Kind::Specification, Kind::Purchased}) {
            SCOPED_TRACE(kindName(kind));
            generate(main, kind, "2", [&](const xl::Worksheet& sheet) {
                const PrintedDocument doc = readDocument(sheet, numbers);
                const auto expectNone = [&](const char* promise, const QStringList& faults) {
                    EXPECT_TRUE(faults.isEmpty()) << promise << ":\n  " << faults.join("\n  ").toStdString();
                };
                expectNone("blocks", headingFaults(design, doc));
                expectNone("sheet", sheetFaults(design, doc, kind));
                if (kind == Kind::Purchased) {
                    expectNone("quantities", quantityFaults(design, doc, kind));
                } else {
                    expectNone("placement", placementFaults(design, doc, kind));
                    expectNone("repeated designators", repeatFaults(design, doc));
                }
                if (kind == Kind::List && !design.channel.isEmpty()) expectNone("channels", channelFaults(design, doc));
                if (kind != Kind::List) expectNone("adjustment", adjustmentFaults(design, doc, kind));
                expectNone("notes", noteFaults(design, doc, kind, foreignNotes));
            });
        }
    }

    // The stamp of each document formed for print.
    void expectStampsKept(frmMain* main, const Design& design) {
        SCOPED_TRACE(design.name.toStdString());
        for (Kind kind : {Kind::List, Kind::Specification, Kind::Purchased}) {
            SCOPED_TRACE(kindName(kind));
            generate(main, kind, "0", [&](const xl::Worksheet& sheet) {
                const QString stamp = sheet.Range(QString::fromLatin1(kind == Kind::Purchased ? "AH28" : "M28")).Text();
                const QStringList faults = stampFaults(design, stamp, kind);
                EXPECT_TRUE(faults.isEmpty()) << "stamp:\n  " << faults.join("\n  ").toStdString();
            });
        }
    }

    altium::Folder folder;
};

} // namespace designs
