#pragma once
// What the targets that read a component list share: the known names and documents, the plural
// table made once, and the running application emptied around each input.
#include "core/Spreadsheet.h"
#include "core/Start.h"
#include "core/WorkWithEX_plural.h"
#include "import/LoadAccount.h"
#include "import/WorkWithEX.h"
#include "model/clsComponentSCH.h"

namespace fuzz {

inline const QStringList ListNames = {"Диод",     "Конденсатор",         "Микросхема",
                                      "Резистор", "Резистор переменный", "Транзистор"};
inline const QStringList ListDocuments = {"ОЖ0.467.093 ТУ", "ОЖ0.460.203 ТУ", "бК0.339.386 ТУ"};

inline void initializeListReading() {
    Start::sVersion = QStringLiteral("1.00.0");
    WorkWithEX::PluralEndingsInit();
}

// No workbook open, no component read.
inline void emptyListReading() {
    Spreadsheet::xlRunning.Quit();
    WorkWithEX::oExcelApp = nullptr;
    WorkWithEX::oExcelBook = nullptr;
    Common::arrComponents.clear();
}

// The list reader on the active workbook's active sheet.
inline void readActiveList() {
    QString book, sheet;
    LoadAccount::Account account;
    WorkWithEX::AttributesFromEX_2(ListNames, ListDocuments, {}, book, sheet, account);
}

} // namespace fuzz
