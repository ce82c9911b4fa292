/*
 * Runs CommonASCII::UpdateRefDesScript on a Pascal script written to the test folder, then
 * compares the file's lines or the messages shown. The path travels through the static
 * WorkWithAD::ffnRefDesScript: writeScript sets it, the updater reads it and scriptLines reads the
 * same file back. A case must therefore set the path before it calls the updater.
 */
#include "AltiumTestSupport.h"
#include "import/CommonASCII.h"

using namespace altium;

namespace {

class DesignatorScript : public LoadTest {
protected:
    QString writeScript(const QStringList& lines) {
        WorkWithAD::ffnRefDesScript = folder.writeText("SelectDesignator.pas", lines);
        return WorkWithAD::ffnRefDesScript;
    }
    QStringList scriptLines() const { return vb::TextFile::read(WorkWithAD::ffnRefDesScript).lines; }
};

// Only the first line that compares Component.Designator.Text is rewritten: in the third case the
// R2 line below it stays as it was. A list "R1,R2" becomes two comparisons joined with "or",
// inside one more pair of brackets.
TEST_F(DesignatorScript, ConditionLineIsReplacedKeepingItsIndentation) {
    struct Case {
        QStringList script;
        QString refDes;
        QStringList expected;
    } cases[] = {
        // Only the condition is replaced; "then" after it stays.
        {{"begin", "        if (Component.Designator.Text = 'R1') then", "end."},
         "C5",
         {"begin", "        if ((Component.Designator.Text = 'C5')) then", "end."}},
        {{"if ((Component.Designator.Text = 'R(1)') or (Component.Designator.Text = 'R2')) then Select;"},
         "C5",
         {"if ((Component.Designator.Text = 'C5')) then Select;"}},
        {{"  x := 1 and", "  (Component.Designator.Text = 'R1') then", "  (Component.Designator.Text = 'R2')"},
         "R1,R2",
         {"  x := 1 and", "if ((Component.Designator.Text = 'R1') or (Component.Designator.Text = 'R2'))",
          "  (Component.Designator.Text = 'R2')"}},
        // A designator cannot end the string literal and add script text of its own.
        {{"if ((Component.Designator.Text = 'C5'))"},
         "R1') or (True",
         {"if ((Component.Designator.Text = 'R1'') or (True'))"}},
    };
    for (const Case& c : cases) {
        writeScript(c.script);
        CommonASCII::UpdateRefDesScript(c.refDes);
        EXPECT_EQ(scriptLines(), c.expected) << c.refDes.toStdString();
    }
    // Boxes gather over all the cases above, so this one check shows that a successful update is
    // silent.
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(DesignatorScript, NothingToDoGivesOneMessageAndLeavesTheFile) {
    struct Case {
        QString script; // empty: no script in the project; "-": a script path that does not exist
        QString refDes;
        QString message;
    } cases[] = {
        {"begin", "", "Поз. обозначения не заданы"},
        {"", "C5", "Скрипта для вставки поз. обозначений нет в проекте"},
        {"-", "C5", "Скрипт для вставки поз. обозначений не найден"},
        {"begin", "C5", "Поз. обозначения в скрипте не изменены"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that exactly one message per call is compared.
        boxes.shown.clear();
        if (c.script.isEmpty()) {
            WorkWithAD::ffnRefDesScript.clear();
        } else if (c.script == "-") {
            WorkWithAD::ffnRefDesScript = folder.path("nowhere.pas");
        } else {
            writeScript({c.script});
        }
        CommonASCII::UpdateRefDesScript(c.refDes);
        EXPECT_EQ(boxes.prompts(), QStringList{c.message});
    }
    // Reads the file of the last case, which has set the path again after the missing one:
    // designators were given, but "begin" holds no condition to replace.
    EXPECT_EQ(scriptLines(), QStringList{"begin"});
}

} // namespace
