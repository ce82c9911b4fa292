#pragma once
// Component-list sheets built in the running spreadsheet application, and a test base that starts
// from an empty list with plurals ready and records the boxes shown.
#include "core/Start.h"
#include "core/WorkWithEX_plural.h"
#include "import/WorkWithEX.h"
#include "model/clsComponentSCH.h"
#include "platform/excel/xl.h"
#include "platform/system/MsgBox.h"

#include <gtest/gtest.h>

namespace excellist {

using Rows = QList<QStringList>;

// The list-of-elements headings and the specification headings.
inline const QStringList PeHead = {"Поз. обозна-\nчение", "Наименование", "Кол.", "Приме-\nчание"};
inline const QStringList SpHead = {"Формат", "Зона", "Поз.", "Обозначение", "Наименование", "Кол.", "Приме-\nчание"};

inline const QStringList Names = {"Диод", "Конденсатор", "Микросхема", "Резистор", "Резистор переменный", "Транзистор"};
inline const QStringList Documents = {"ОЖ0.467.093 ТУ", "ОЖ0.460.203 ТУ", "бК0.339.386 ТУ"};

// A list typed into a new workbook on its sheet "ПЭ3", behind a title sheet when asked, saved at
// `path` and closed, as the designer left it.
inline void saveTypedList(const Rows& rows, bool titleSheetInFront, const QString& path) {
    xl::Workbook& wb = Spreadsheet::xlRunning.Workbooks().Add();
    xl::Worksheet& list = *wb.ActiveSheet();
    list.setName(QStringLiteral("ПЭ3"));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty()) list.Cells(r + 1, c + 1).setFormula(rows[r][c]);
    if (titleSheetInFront) {
        xl::Worksheet& title = wb.Sheets().Add(&list);
        title.setName(QStringLiteral("Титул"));
        title.Cells(1, 1).setFormula(QStringLiteral("Перечень элементов"));
        wb.setActiveSheet(&title);
    }
    wb.SaveAs(path);
    wb.Close();
}

class ExcelListTest : public ::testing::Test {
protected:
    ExcelListTest() {
        Start::sVersion = QStringLiteral("1.00.0");
        WorkWithEX::PluralEndingsInit();
        Spreadsheet::xlRunning.Quit();
        WorkWithEX::oExcelApp = nullptr;
        WorkWithEX::oExcelBook = nullptr;
        Common::arrComponents.clear();
    }
    ~ExcelListTest() override {
        Spreadsheet::xlRunning.Quit();
        Common::arrComponents.clear();
    }

    // A new workbook whose active sheet holds the rows from `origin` on (texts typed as a user
    // types them).
    xl::Worksheet& book(const Rows& rows, const QString& origin = QStringLiteral("A1")) {
        xl::Workbook& wb = Spreadsheet::xlRunning.Workbooks().Add();
        xl::Worksheet& sheet = *wb.ActiveSheet();
        fill(sheet, rows, origin);
        return sheet;
    }
    static void fill(xl::Worksheet& sheet, const Rows& rows, const QString& origin = QStringLiteral("A1")) {
        const xl::Range at = sheet.Range(origin);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].isEmpty()) sheet.Cells(at.Row() + r, at.Column() + c).setValue(rows[r][c]);
    }

    // Reads the active workbook's active sheet; returns the records, one line each.
    QStringList read(const QStringList& names = Names, const QStringList& documents = Documents) {
        QString book, sheet;
        WorkWithEX::AttributesFromEX_2(names, documents, {}, book, sheet, noted);
        return records();
    }
    static QStringList records() {
        QStringList lines;
        for (const auto& c : Common::arrComponents)
            if (c)
                lines << QStringList{c->RefDes,   c->aTitle(), c->aType1(), c->aAddit(),
                                     c->aDocum(), c->aNote(),  c->aSType()}
                             .join('|');
        return lines;
    }

    vb::MsgBoxRecorder boxes;
    // What the readings noted of the rows they left out.
    LoadAccount::Account noted;
};

} // namespace excellist
