// Build step: draws the card-set template workbook FormsKRR.xlsx from the card-forms table.
// Usage: zelt_makeforms <card-forms table> <workbook file>
#include "cards/WorkWithKR.h"
#include "db/KrrFormsTable.h"
#include "platform/error/VbError.h"
#include "tools/formskrr/FormsDraw.h"
#include "writer/FrameParts.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: zelt_makeforms <card-forms table> <workbook file>\n");
        return 2;
    }
    try {
        WorkWithKR::KrrSpecialFormsInit();
        const QList<KrrForms::Entry> entries = KrrForms::Read(QString::fromLocal8Bit(argv[1]));
        xl::Application excel;
        xl::Workbook& book = excel.Workbooks().Add();
        FormsKrr::TitleLandscape(book);
        FormsKrr::TitlePortrait(book);
        FormsKrr::ContentsLandscape(book, true, false);
        FormsKrr::ContentsLandscape(book, true, true);
        FormsKrr::ContentsPortrait(book, true);
        FormsKrr::ContentsLandscape(book, false, false);
        FormsKrr::ContentsLandscape(book, false, true);
        FormsKrr::ContentsPortrait(book, false);
        for (const KrrForms::Entry& entry : entries) {
            if (entry.form == u"3")
                FormsKrr::Form3(book, entry.name);
            else if (entry.form == u"4" || entry.form == u"5")
                FormsKrr::BlankForm(book, entry);
            else
                FormsKrr::CardForm(book, entry);
        }
        FormsKrr::ChangeSheet(book);
        book.sheets().front()->Delete();
        for (const auto& sheet : book.sheets())
            frames::linesOnBothSides(*sheet);
        book.Sheets().Item(1).Activate();
        const QString path = QString::fromLocal8Bit(argv[2]);
        QFile::remove(path);
        book.SaveAs(path);
    } catch (const vb::Error& e) {
        std::fprintf(stderr, "zelt_makeforms: %s\n", e.what());
        return 1;
    }
    return 0;
}
