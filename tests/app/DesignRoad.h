#pragma once
// A design loaded as the user loads it (an Altium project on the load dialog's first tab, a
// component list from the running spreadsheet on its Excel tab, either after another design with
// File > Load) and its documents generated from the toolbar and read back as printed.
#include "DesignChecks.h"
#include "DesignTable.h"
#include "StartSupport.h"

#include "import/WorkWithEX.h"
#include "platform/cad/Cad.h"

#include <QRegularExpression>

namespace designs {

class DesignRoad : public StartTest {
protected:
    ~DesignRoad() override {
        Spreadsheet::xlRunning.Quit();
        cad::UninstallFake();
    }

    frmMain* loadAltium(const Design& design) { return loadDesign(writeAltium(design, folder)); }

    // The design written as a KiCad project, loaded on the dialog's KiCad tab.
    frmMain* loadKiCad(const QString& project) {
        withDatabase();
        Start::Main();
        frmLoad* dialog = frmLoad::Loaded();
        if (!dialog) return nullptr;
        dialog->tsLoad->setCurrentIndex(5);
        dialog->txtPath[4]->setText(project);
        QTest::keyClick(dialog, Qt::Key_Return);
        return frmMain::Loaded();
    }

    // The design in a running DxDesigner (the CAD stand-in), its board chosen on the load dialog's
    // DxDesigner tab.
    frmMain* loadDx(const Design& design) { return loadFromCad(writeDx(design), QStringLiteral("dx"), 1); }

    // The design in a running P-CAD (the CAD stand-in), its schematic's window chosen on the load
    // dialog's P-CAD tab.
    frmMain* loadPcad(const Design& design) { return loadFromCad(writePcad(design), QStringLiteral("pcad"), 3); }

    // The stand-in of that kind running with the design's text, read on the load dialog's tab.
    frmMain* loadFromCad(const QByteArray& text, const QString& kind, int tab) {
        QString error;
        if (!cad::InstallFakeText(text, kind, error)) {
            ADD_FAILURE() << error.toStdString();
            return nullptr;
        }
        withDatabase();
        Start::Main();
        frmLoad* dialog = frmLoad::Loaded();
        if (!dialog) return nullptr;
        dialog->tsLoad->setCurrentIndex(tab);
        QTest::keyClick(dialog, Qt::Key_Return);
        return frmMain::Loaded();
    }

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
            return row.kicad ? loadKiCad(writeKiCad(design, folder)) : loadAltium(design);
        }
        if (row.dx) {
            design = row.dx();
            return loadDx(design);
        }
        if (row.pcad) {
            design = row.pcad();
            return loadPcad(design);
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
        const int before = Spreadsheet::xlRunning.Workbooks().Count();
        main->tbMain_ButtonClick(QString::fromLatin1(kind == Kind::List            ? "pe"
                                                     : kind == Kind::Specification ? "sp"
                                                                                   : "vp"));
        xl::Workbook* book = Spreadsheet::xlRunning.ActiveWorkbook();
        if (Spreadsheet::xlRunning.Workbooks().Count() == before || !book || !book->ActiveSheet()) {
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
                if (kind != Kind::List) expectNone("groups", groupRowFaults(design, doc));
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

    // The Windchill sheets from the File menu: one per execution, each listing by name every
    // purchased component fitted in that execution, and no functional group.
    void expectWindchillKept(frmMain* main, const Design& design) {
        SCOPED_TRACE(design.name.toStdString());
        xl::Workbooks books = Spreadsheet::xlRunning.Workbooks();
        const int before = books.Count();
        main->mnuFileWindchill_Click();
        const QList<Execution> all = executionsOf(design);
        ASSERT_EQ(books.Count() - before, all.size()) << boxes.prompts().join('\n').toStdString();
        for (int i = 0; i < all.size(); ++i) {
            const QString number = all[i].number;
            xl::Workbook& book = books.Item(before + 1);
            const xl::Worksheet& sheet = *book.ActiveSheet();
            EXPECT_EQ(sheet.Name(), number.isEmpty() ? QStringLiteral("PTnull") : QStringLiteral("PT") + number);
            QList<Entry> listed;
            for (int r = 7; !sheet.Cells(r, 3).Text().isEmpty(); ++r)
                listed << Entry{{}, sheet.Cells(r, 3).Text(), {}};
            QStringList faults;
            for (const Part& part : design.parts) {
                if (!fittedFor(part, design, Kind::Purchased).contains(number)) continue;
                if (std::none_of(listed.cbegin(), listed.cend(),
                                 [&](const Entry& e) { return textFaults(part, number, e).isEmpty(); }))
                    faults << part.refDes + QStringLiteral(" not listed");
            }
            for (const Group& g : design.groups)
                for (const Entry& e : listed)
                    if (const QString t = textFor(g.title, number).trimmed(); !t.isEmpty() && e.name.contains(t))
                        faults << QStringLiteral("group %1 listed as \"%2\"").arg(g.refDes, e.name);
            EXPECT_TRUE(faults.isEmpty())
                << "Windchill " << number.toStdString() << ":\n  " << faults.join("\n  ").toStdString();
            book.Close(false);
        }
    }

    altium::Folder folder;
};

} // namespace designs
