// The group specification: its reference text of execution groups.
#include "writer/WriterTestSupport.h"

namespace {

TEST(FormingSPB_AddPageNumber, NamesTheSheetsOneBelowTheCounters) {
    struct Case {
        int k;
        int tfpn;
        const char* expected;
    };
    const Case cases[] = {
        {3, 3, "Исполнения 11...20 - см. лист 2"},
        {4, 3, "Исполнения 11...20 - см. лист 2, 3"},
        {6, 3, "Исполнения 11...20 - см. лист 2...5"},
        {2, 3, "Исполнения 11...20 - см. лист 2"},
    };
    for (const Case& c : cases) {
        QString text = QStringLiteral("Исполнения 11...20");
        clsPelmar::FormingSPB_AddPageNumber(text, c.k, c.tfpn);
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.k << ' ' << c.tfpn;
    }
}

} // namespace
