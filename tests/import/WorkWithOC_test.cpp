// The OrCAD entry: the file-name test and the message that no components were found.
#include "CadTestSupport.h"

#include "import/WorkWithOC.h"

using namespace cadtest;

namespace {

TEST_F(CadTest, OrcadEntryChecksTheNameAndFindsNoComponents) {
    struct Case {
        const char* file;
        bool gost;
        const char* message;
    } cases[] = {
        {"board.EXP", true, "Компоненты с БЦО по ЕСКД не найдены"},
        {"board.exp", false, "Компоненты не найдены"},
        {"/x/board.Exp", true, "Компоненты с БЦО по ЕСКД не найдены"},
        {"board.exp1", true, "Выбран не файл OrCAD с расширением EXP"},
        {"board.txt", true, "Выбран не файл OrCAD с расширением EXP"},
    };
    for (const Case& c : cases) {
        // Each case compares the complete list of messages, so those of the case before must go
        // first.
        boxes.shown.clear();
        Start::ffnOC = QString::fromUtf8(c.file);
        Start::bRefDesByGOST = c.gost;
        QString prods;
        QStringList notes;
        WorkWithOC::AttributesFromOC(prods, notes, {}, {});
        EXPECT_EQ(boxes.prompts(), QStringList({QString::fromUtf8(c.message)})) << c.file;
        // The size is one whether the name was refused or no components were found.
        EXPECT_EQ(Common::arrComponents.size(), 1u);
    }
    Start::bFromOC = true;
    EXPECT_EQ(Common::EcadDocAttrTable(), Common::DocAttrTable({{}}));
    EXPECT_FALSE(Common::EcadDocAttrDelete("OBOZ"));
}

} // namespace
