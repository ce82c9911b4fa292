// The CAD layer: the live back ends find no program, the fake's description is checked with the
// place of a fault named, and the fixed fields of the library records.
#include "platform/cad/Cad.h"
#include "platform/cad/FakeCad.h"
#include "platform/vb/VbTextFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The tests call the CAD layer first with no fake, then with fakes described in JSON, and finally
// work on the byte fields of library records. The installed fake is shared state outside the
// fixture, so it is removed both before and after each test. Failed installations must leave none
// behind either.
class CadLayer : public ::testing::Test {
protected:
    CadLayer() { cad::UninstallFake(); }
    ~CadLayer() override { cad::UninstallFake(); }
};

TEST_F(CadLayer, LiveBackEndsFindNoProgram) {
    EXPECT_EQ(cad::AttachDx(), nullptr);
    QByteArray context;
    EXPECT_EQ(cad::DbxLibrary().TOpenDesign(0, 18000, "sch", context), cad::kDbxNoConnection);
    EXPECT_TRUE(cad::PcadWindowTitles().isEmpty());
    // Without the variable there is nothing to install, and that counts as success: the call
    // returns true and no fake appears.
    qunsetenv("ZELT_CAD_FAKE");
    QString error;
    EXPECT_TRUE(cad::InstallFromEnvironment(error));
    EXPECT_EQ(cad::InstalledFake(), nullptr);
}

TEST_F(CadLayer, DescriptionFaultsNameFileAndPlace) {
    // Faults of content are placed by a path with indexes, such as dxdesigner.boards[0].root;
    // faults of syntax by line and column.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"pcad\": {\n  \"sch\": {\"name\": 1}}}", "d.json, pcad.sch.name: a text expected"},
        {"{\"dxdesigner\": {\"project\": \"P\", \"boards\": [{\"name\": \"M\"}], \"schematics\": []}}",
         "d.json, dxdesigner.boards[0].root: missing"},
        {"{\"dxdesigner\": {\"project\": \"P\", \"boards\": [], \"schematics\": [], \"open\": [\"top.1\"]}}",
         "d.json, dxdesigner.open[0]: no sheet \"top.1\""},
        {"{\"pcad\": {\"version\": 17000}}", "d.json, pcad.version: 16000 or 18000 expected"},
        {"{\"pcad\": {\n  \"sch\": {\"name\": \"x\",}}}", "d.json, line 2, column 24: "},
        {"[1]", "d.json: an object expected"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("d.json");
    for (const auto& [description, message] : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(description);
        file.close();
        QString error;
        EXPECT_FALSE(cad::InstallFake(path, error)) << description;
        // The last six characters of the path, "d.json", are cut because each expected message
        // brings them itself. Only the start is compared, since the syntax message goes on after
        // the column.
        EXPECT_TRUE(error.startsWith(path.left(path.size() - 6) + QString::fromUtf8(message)))
            << error.toStdString() << " / " << message;
        EXPECT_EQ(cad::InstalledFake(), nullptr);
    }
    // The file still holds the last case, "[1]", so installing through the variable has to fail
    // too. A valid description placed last in the table would break this check.
    qputenv("ZELT_CAD_FAKE", path.toUtf8());
    QString error;
    EXPECT_FALSE(cad::InstallFromEnvironment(error));
    qunsetenv("ZELT_CAD_FAKE");
}

TEST_F(CadLayer, PcadWindowsOfTheDescribedDesigns) {
    // The board's window comes before the schematic's. Version 16000 gives "P-CAD 2002", a
    // description without a version "P-CAD 2006", and only the file name is kept after either kind
    // of slash.
    const std::pair<const char*, QStringList> cases[] = {
        {R"({"pcad": {"version": 16000, "sch": {"name": "C:\\P-CAD\\Блок.sch"}, "pcb": {"name": "C:\\P-CAD\\Плата.pcb"}}})",
         {"P-CAD 2002 PCB - Плата.pcb", "P-CAD 2002 Schematic - Блок.sch"}},
        {R"({"pcad": {"sch": {"name": "/home/u/Блок.sch"}}})", {"P-CAD 2006 Schematic - Блок.sch"}},
    };
    for (const auto& [description, titles] : cases) {
        QString error;
        ASSERT_TRUE(cad::InstallFakeText(QByteArray(description), "t", error)) << error.toStdString();
        EXPECT_EQ(cad::PcadWindowTitles(), titles);
        QByteArray context;
        // A fake is installed here, yet opening "pcx" still reports no connection.
        EXPECT_EQ(cad::DbxLibrary().TOpenDesign(0, 18000, "pcx", context), cad::kDbxNoConnection);
    }
}

TEST_F(CadLayer, FixedFields) {
    QByteArray record(20, '\0');
    cad::dbxfield::setText(record, 2, 8, "Я12 ");
    // The text is followed by a zero byte and then spaces up to the field's 8 bytes. The literal
    // is split after \xdf so that the digits 12 are not read as part of the hex escape, and the
    // explicit length carries it past the zero.
    EXPECT_EQ(record.mid(2, 8), QByteArray("\xdf"
                                           "12 \0   ",
                                           8));
    EXPECT_EQ(cad::dbxfield::text(record, 2, 8), "Я12");
    cad::dbxfield::setText(record, 2, 8, "R1234567890");
    // Eight bytes hold at most seven characters, as one is needed for the closing zero.
    EXPECT_EQ(cad::dbxfield::text(record, 2, 8), "R1234567");
    EXPECT_EQ(record.size(), 20);
    // This field would end at byte 23 of a 20-byte record.
    cad::dbxfield::setText(record, 15, 8, "outside");
    EXPECT_EQ(cad::dbxfield::text(record, 40, 8), "");
    cad::dbxfield::setInteger(record, 12, -2);
    // Integers take four bytes, lowest first, so -2 is fe ff ff ff. One at offset 18 would need
    // bytes up to 21 and reads as 0.
    EXPECT_EQ(record.mid(12, 4), QByteArray("\xfe\xff\xff\xff", 4));
    EXPECT_EQ(cad::dbxfield::integer(record, 12), -2);
    EXPECT_EQ(cad::dbxfield::integer(record, 18), 0);
}

// The library's texts are windows-1251 as the system converts them, every byte and every character.
TEST_F(CadLayer, FieldTextsInTheCodePage) {
    // Zero ends a text and trailing spaces are trimmed, so neither can be read back as a one-byte
    // field.
    for (int byte = 1; byte < 256; ++byte) {
        if (byte == ' ') continue;
        const QByteArray one(1, char(byte));
        EXPECT_EQ(cad::dbxfield::text(one, 0, 1), vb::decode(one, vb::Encoding::Windows1251)) << byte;
    }
    for (int c = 1; c < 0x10000; ++c) {
        const QChar ch{char16_t(c)};
        // Half of a surrogate pair is not a character by itself; a whole pair is tested below.
        if (ch.isSurrogate()) continue;
        ASSERT_EQ(cad::dbxfield::ansi(QString(ch)), vb::encode(QString(ch), vb::Encoding::Windows1251)) << c;
    }
    // The character outside the code page takes two UTF-16 units but must become a single question
    // mark.
    EXPECT_EQ(cad::dbxfield::ansi(QString::fromUcs4(U"Я\U0001F600R")), QByteArray("\xdf?R"));
}

} // namespace
