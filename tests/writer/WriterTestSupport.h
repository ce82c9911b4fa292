#pragma once
// A spreadsheet application with one workbook, a writer on its active sheet (its headings in
// Russian) and a recorder for the writer's boxes.
#include "core/Start.h"
#include "platform/system/MsgBox.h"
#include "writer/clsPelmar.h"
#include <gtest/gtest.h>

class WriterTest : public testing::Test {
protected:
    WriterTest() {
        book = &app.Workbooks().Add();
        sheet = book->ActiveSheet();
    }

    xl::Range at(const char* address) const { return sheet->Range(QString::fromUtf8(address)); }
    QString text(const char* address) const { return at(address).Text(); }
    QString dumpSheet() const { return xl::dump(*book); }

    vb::MsgBoxRecorder boxes;
    xl::Application app;
    xl::Workbook* book = nullptr;
    xl::Worksheet* sheet = nullptr;
    clsPelmar writer;
};

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
