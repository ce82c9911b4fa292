#include "AltiumTestSupport.h"

#include "import/ZoneStartNumbers.h"

#include <QFileInfo>

using namespace altium;
using WorkWithAD::arrSheetLines;
using WorkWithAD::arrZones;

namespace {

class Zones : public LoadTest {
protected:
    // The zone rows of one sheet number: name, x1, x2, y1, y2.
    QStringList zonesOf(const QString& sheetNumber) const {
        QStringList rows;
        for (const auto& z : arrZones)
            if (z[0] == sheetNumber && !z[7].isEmpty()) rows << QStringList{z[7], z[1], z[2], z[3], z[4]}.join(' ');
        return rows;
    }
    void loadSheet(const QStringList& records) { load(folder.writeSheet("z.SchDoc", records)); }
    QStringList oneResistor(const QString& sheetRecord) const {
        return {sheetRecord, sheetParam("SheetNumber", "5"), component("RES"), designator(3, "R1", 1000, 100)};
    }
};

TEST_F(Zones, SheetStylesGiveSizesAndZoneGrids) {
    struct Case {
        QString sheetRecord;
        QString width, height, zonesX, zonesY;
    } cases[] = {
        {sheet(1), "1550", "1110", "8", "4"},
        {sheet(1, "|WORKSPACEORIENTATION=1"), "1110", "1550", "4", "8"},
        {sheet(12), "1700", "1100", "6", "4"},
        {"|RECORD=31|USECUSTOMSHEET=T|CUSTOMX=900|CUSTOMY=600|CUSTOMXZONES=x|CUSTOMYZONES=3", "900", "600", "1", "3"},
        {sheet(18), "0", "0", "", ""},
    };
    for (const Case& c : cases) {
        loadSheet(oneResistor(c.sheetRecord));
        const auto& s = arrSheetLines[0];
        EXPECT_EQ(QStringList({s.width, s.height, s.zonesX, s.zonesY}),
                  QStringList({c.width, c.height, c.zonesX, c.zonesY}))
            << c.sheetRecord.toStdString();
    }
}

TEST_F(Zones, A3WithoutTicksIsEightByFourNumberedFromTheLeftLetteredFromTheTop) {
    loadSheet(oneResistor(sheet(1)));
    const QStringList zones = zonesOf("5");
    ASSERT_EQ(zones.size(), 32);
    EXPECT_EQ(zones.first(), "8D5 1356 1550 0 278"); // column at the right edge, bottom band
    EXPECT_TRUE(zones.contains("1A5 -2 192 834 1112"));
    EXPECT_EQ(comp("R1")->Zones, "6D5");
}

TEST_F(Zones, EskdTicksGiveZoneSizeFromTheRightEdge) {
    // Vertical ticks on the bottom edge 420 and 600 from the right of an A4 sheet, a horizontal
    // tick reaching the right edge at height 190; a tick on the edge itself gives no size.
    const QStringList ticks{line(730, 0, 730, 10), line(550, 1, 550, 10), line(1150, 0, 1150, 10),
                            line(1140, 190, 1150, 190), line(1140, 0, 1150, 0)};
    QStringList shown = oneResistor(sheet(0, "|REFERENCEZONESON=T"));
    shown << ticks;
    loadSheet(shown);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join("\n").toStdString();
    EXPECT_EQ(arrSheetLines[0].zoneWidth, "420");
    EXPECT_EQ(arrSheetLines[0].zonesX, "3");
    EXPECT_EQ(arrSheetLines[0].zoneHeight, "190");
    EXPECT_EQ(arrSheetLines[0].zonesY, "4");
    EXPECT_TRUE(zonesOf("5").contains("1A 730 1150 0 190"));
    EXPECT_EQ(comp("R1")->Zones, "1A");

    QStringList hidden = oneResistor(sheet(0));
    hidden << ticks;
    loadSheet(hidden);
    EXPECT_TRUE(zonesOf("5").contains("1D 767 1150 0 190")); // 3 equal columns of 383
}

TEST_F(Zones, ShownZonesWithoutTicksAreOneZone) {
    loadSheet(oneResistor(sheet(0, "|REFERENCEZONESON=T")));
    EXPECT_EQ(zonesOf("5"), QStringList{"1A 0 1150 0 760"});
    EXPECT_EQ(comp("R1")->Zones, "1A");
}

TEST_F(Zones, ZoneNamesOfEveryPartAndSheet) {
    arrZones = {{}, {"2", "900", "1100", "0", "300", "2", "A", "2A"}, {"3", "0", "500", "0", "500", "1", "B", "1B3"}};
    struct Case {
        QString sheets, xs, ys, names;
    } cases[] = {
        {"2", "1000", "100", "2A"}, {"2", "1000,1050", "100,200", "2A,2A"}, {"2;3", "1000;10", "100;20", "2A,1B3"},
        {"2", "x", "100", ""},      {"2", "1000.5", " 100", "2A"},          {"3;2", "-1;950", "0;0", "2A"},
        {"4", "1000", "100", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkWithAD::ZonesNames(c.sheets, c.xs, c.ys), c.names) << c.xs.toStdString();
}

class ZoneNumbering : public LoadTest {
protected:
    ZoneNumbering() {
        Start::ShowComponentLocation = true;
        Start::TypeComponentLocation = QStringLiteral("1");
    }
    // An A4 ESKD frame with `columns` zone columns, its sheet number and its ZoneStartNumber.
    QStringList frame(const QString& number, int columns, const QString& zoneStart) const {
        const int d = columns == 6 ? 200 : 300; // 1150 / 200 and 1150 / 300 rounded up
        return {sheet(0, "|REFERENCEZONESON=T"),
                line(1150 - d, 0, 1150 - d, 10),
                sheetParam("SheetNumber", number),
                sheetParam("ZoneStartNumber", zoneStart),
                sheetParam("Примечание", "Лист ") + number,
                component("RES"),
                designator(6, "R" + number, 1100, 100)};
    }
};

TEST_F(ZoneNumbering, ZonesRunOnAcrossSheetsAndOnlyWrongStartNumbersAreRewritten) {
    folder.writeSheet("s10.SchDoc", frame("10", 4, "1"));
    folder.writeSheet("s1.SchDoc", frame("1", 6, "1"));
    folder.writeSheet("s2.SchDoc", frame("2", 6, "3"), "\n");
    const QByteArray s1Before = folder.bytes("s1.SchDoc");
    const QByteArray s2Before = folder.bytes("s2.SchDoc");

    load(folder.writeProject("p.PrjPcb", {"s10.SchDoc", "s1.SchDoc", "s2.SchDoc"}));
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join("\n").toStdString();

    EXPECT_EQ(comp("R1")->Zones, "1A");
    EXPECT_EQ(comp("R2")->Zones, "7A");
    EXPECT_EQ(comp("R10")->Zones, "13A");
    EXPECT_EQ(folder.bytes("s1.SchDoc"), s1Before);
    QByteArray s2Expected = s2Before;
    s2Expected.replace("ZoneStartNumber|TEXT=3", "ZoneStartNumber|TEXT=7");
    EXPECT_EQ(folder.bytes("s2.SchDoc"), s2Expected); // windows-1251 and LF kept
    EXPECT_TRUE(folder.bytes("s10.SchDoc").contains("ZoneStartNumber|TEXT=13\r\n"));
}

// A run that must not write the design numbers the zones in memory as the window's load does, and
// names each sheet it would have rewritten with the number its frame needs.
TEST_F(ZoneNumbering, KeptSheetsAreNamedWithTheirNumbersAndLeftAsTheyAre) {
    folder.writeSheet("s10.SchDoc", frame("10", 4, "1"));
    folder.writeSheet("s1.SchDoc", frame("1", 6, "1"));
    folder.writeSheet("s2.SchDoc", frame("2", 6, "3"), "\n");
    const QStringList names{"s10.SchDoc", "s1.SchDoc", "s2.SchDoc"};
    QList<QByteArray> before;
    for (const QString& name : names)
        before << folder.bytes(name);
    QStringList kept;
    WorkWithAD::zoneStartKept = [&](const WorkWithAD::ZoneStartNeeded& sheet) {
        kept << QFileInfo(sheet.path).fileName() + " " + sheet.sheetNumber + " " + sheet.number;
    };
    load(folder.writeProject("p.PrjPcb", names));
    WorkWithAD::zoneStartKept = nullptr;
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join("\n").toStdString();

    EXPECT_EQ(comp("R1")->Zones, "1A");
    EXPECT_EQ(comp("R2")->Zones, "7A");
    EXPECT_EQ(comp("R10")->Zones, "13A");
    EXPECT_EQ(kept, QStringList({"s2.SchDoc 2 7", "s10.SchDoc 10 13"}));
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_EQ(folder.bytes(names[i]), before[i]) << names[i].toStdString();
}

TEST_F(ZoneNumbering, ASheetThatCannotBeWrittenIsReportedAndTheLaterSheetsAreNumbered) {
    QDir(folder.dir.path()).mkpath("sub");
    folder.writeSheet("s1.SchDoc", frame("1", 6, "1"));
    folder.writeSheet("sub/s2.SchDoc", frame("2", 6, "3"));
    folder.writeSheet("s3.SchDoc", frame("3", 4, "1"));
    const QByteArray s2Before = folder.bytes("sub/s2.SchDoc");
    // The folder of the second sheet goes away after the sheets were read, before they are numbered.
    Progress::lblState = [this](const QString& text) {
        if (text.startsWith("Подготовка")) QDir(folder.dir.path()).rename("sub", "moved");
    };
    load(folder.writeProject("p.PrjPcb", {"s1.SchDoc", "sub/s2.SchDoc", "s3.SchDoc"}));
    Progress::lblState = nullptr;

    ASSERT_EQ(boxes.shown.size(), 1) << boxes.prompts().join("\n").toStdString();
    EXPECT_TRUE(boxes.prompts()[0].startsWith("ZoneStartNumberCorrect: ")) << boxes.prompts()[0].toStdString();
    EXPECT_TRUE(boxes.prompts()[0].contains(folder.path("sub/s2.SchDoc"))) << boxes.prompts()[0].toStdString();
    EXPECT_EQ(folder.bytes("moved/s2.SchDoc"), s2Before);
    EXPECT_FALSE(QDir(folder.path("sub")).exists());
    EXPECT_TRUE(folder.bytes("s3.SchDoc").contains("ZoneStartNumber|TEXT=13\r\n"));
    EXPECT_EQ(comp("R3")->Zones, "13A");
}

TEST_F(ZoneNumbering, SheetWithoutZoneStartParameterIsReportedAndLeftAlone) {
    QStringList records = frame("1", 6, "1");
    records.removeAt(3);
    const QString ffn = folder.writeSheet("s.SchDoc", records);
    const QByteArray before = folder.bytes("s.SchDoc");
    load(ffn);
    EXPECT_EQ(boxes.prompts(),
              QStringList{"В листе за номером 1 не найден параметр 'ZoneStartNumber'.\r\nДобавьте в лист "
                          "параметр 'ZoneStartNumber' или измените настройки\r\n\"Выводить информацию о "
                          "местонахождении компонента на схеме\""});
    EXPECT_EQ(folder.bytes("s.SchDoc"), before);
}

} // namespace
