#include "ui/OpenWorkbook.h"

#include "core/API.h"
#include "core/Start.h"
#include "import/WorkWithEX.h"
#include "platform/error/VbError.h"
#include "platform/system/InputBox.h"
#include "ui/FileTypes.h"

#include <QFileInfo>

QString OpenWorkbook(QWidget* owner) {
    const QString chosen =
        API::OpenFileDialog(owner, fileFilter(FileTypes::Workbook), QString(), QStringLiteral("Открыть книгу"));
    if (chosen.isEmpty()) return {};
    xl::Application& excel = Spreadsheet::xlRunning;
    const QString path = QFileInfo(chosen).absoluteFilePath();
    for (const auto& book : excel.books()) {
        if (QFileInfo(book->FullName()).absoluteFilePath() != path) continue;
        book->Activate();
        return book->FullName();
    }
    xl::Workbook* book = nullptr;
    try {
        book = &excel.Workbooks().Open(path);
    } catch (const vb::Error& error) {
        Start::ShowError(error.description());
        return {};
    }
    const int count = book->Sheets().Count();
    if (count > 1) {
        QStringList names;
        int current = 0;
        for (int i = 1; i <= count; ++i) {
            names << book->Sheets().Item(i).Name();
            if (&book->Sheets().Item(i) == book->ActiveSheet()) current = i - 1;
        }
        const auto picked = sys::chooseItem(QStringLiteral("Лист, который считывать:"), book->Name(), names, current);
        if (picked && *picked >= 0) book->setActiveSheet(&book->Sheets().Item(*picked + 1));
    }
    return book->FullName();
}
