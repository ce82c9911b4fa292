#pragma once
// A spreadsheet application with one workbook, a writer on its active sheet (its headings in
// Russian) and a recorder of what the writer reports, as the window shows it in boxes.
#include "core/Start.h"
#include "import/DesignState.h"
#include "platform/system/MsgBox.h"
#include "writer/clsPelmar.h"
#include <gtest/gtest.h>

// What a writer reports, recorded as the window's boxes: a failure as a warning, a notice as an
// information, in the writer's own title where it gives one and else in the program's.
inline GenerationReport::Listener toldAsBoxes(vb::MsgBoxRecorder& boxes) {
    return [&boxes](const GenerationReport::Told& told) {
        boxes.show(told.text, told.failure ? vb::vbExclamation : vb::vbInformation,
                   told.title.isEmpty() ? QStringLiteral("Зельт ") + Start::sVersion : told.title);
    };
}

// The loaded design as the generation reads it, with document attributes of the test's own.
inline DesignState::Snapshot WithAttributes(const clsAttDoc& attributes) {
    const DesignState::Snapshot loaded = DesignState::Current();
    return {.components = loaded.components,
            .notes = loaded.notes,
            .attributes = attributes,
            .cardAttributes = loaded.cardAttributes,
            .variants = loaded.variants,
            .source = loaded.source,
            .account = loaded.account,
            .pcadTitle = loaded.pcadTitle,
            .file = loaded.file,
            .titleAttribute = loaded.titleAttribute};
}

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
    GenerationReport report{toldAsBoxes(boxes)};
    xl::Application app;
    xl::Workbook* book = nullptr;
    xl::Worksheet* sheet = nullptr;
    clsPelmar writer{report};
};

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
