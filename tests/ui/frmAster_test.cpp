// The asterisk tool over the fake P-CAD library: the removal and the restoring, what the labels
// then say and which mode the button offers.
#include "core/Start.h"
#include "import/WorkWithPC_pcad.h"
#include "platform/cad/Cad.h"
#include "platform/cad/FakeCad.h"
#include "platform/system/MsgBox.h"
#include "ui/frmAster.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class AsteriskTool : public ::testing::Test {
protected:
    AsteriskTool() {
        Start::sVersion = QStringLiteral("1.00.0");
        Start::sPcadApp = QStringLiteral("sch");
        Start::nDbxVersion = 18000;
        WorkWithPC::arrAsterisks.clear();
        cad::UninstallFake();
    }
    ~AsteriskTool() override { cad::UninstallFake(); }

    // A schematic whose symbols carry these texts, one component each.
    cad::FakeCad& install(const QStringList& texts) {
        QStringList comps;
        for (int i = 0; i < texts.size(); ++i)
            comps << QStringLiteral(R"({"id": %1, "refdes": "%2", "symbols": [{"text": "%2", "pair": [%1, 0]}]})")
                         .arg(i + 1)
                         .arg(texts[i]);
        QString error;
        EXPECT_TRUE(
            cad::InstallFakeText(QStringLiteral(R"({"pcad": {"sch": {"name": "C:\\Блок.sch", "components": [%1]}}})")
                                     .arg(comps.join(", "))
                                     .toUtf8(),
                                 "t", error))
            << error.toStdString();
        return *cad::InstalledFake();
    }
    void click() { QTest::mouseClick(tool.cmdAster, Qt::LeftButton); }
    QStringList shown() const { return {tool.lblMsg->text(), tool.cmdAster->text(), tool.lblStat->text()}; }

    vb::MsgBoxRecorder boxes;
    frmAster tool;
};

const QString before = "До перенумерования БЦО нажмите на кнопку";
const QString after = "После перенумерования БЦО нажмите на кнопку";

TEST_F(AsteriskTool, RemovalThenRestoring) {
    EXPECT_EQ(tool.windowTitle(), "Удалить/вернутьть звездочки");
    EXPECT_EQ(shown(), QStringList({before, "&Удалить звездочки", ""}));
    cad::FakeCad& fake = install({"R1*", "R2**", "C1*", "C2*", "DA1*", "R3"});
    click();
    EXPECT_EQ(shown(), QStringList({after, "&Вернуть звездочки",
                                    "Количество БЦО:\n   - у которых найдены звездочки — 5\n"
                                    "   - у которых удаленны звездочки — 5"}));
    EXPECT_EQ(tool.lblStat->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    fake.RenameRefDes("sch", "R1", "R9");
    click();
    EXPECT_EQ(shown(),
              QStringList({before, "&Удалить звездочки", "Количество БЦО:\n- к котрым присоединены звездочки — 4"}));
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('\n').toStdString();
}

TEST_F(AsteriskTool, NothingToDo) {
    install({"R1", "R2"});
    click();
    EXPECT_EQ(shown(),
              QStringList({before, "&Удалить звездочки", "Позиционные обозначения со звездочками не найдены."}));
    install({});
    click();
    EXPECT_EQ(shown().last(), "Позиционные обозначения не найдены.");
    EXPECT_EQ(tool.lblStat->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(AsteriskTool, RestoringThatFindsNothingStaysInRestoringMode) {
    cad::FakeCad& fake = install({"R1*"});
    click();
    fake.RenameRefDes("sch", "R1", "R5");
    click();
    EXPECT_EQ(shown(), QStringList({after, "&Вернуть звездочки", "Звездочки не присоединены"}));
}

} // namespace
