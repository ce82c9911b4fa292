// Sheets saved binary read as the same sheets saved as text: the same records, components, boxes
// and account; a damaged or foreign compound file told once by its own reason.
#include "AltiumTestSupport.h"
#include "import/CommonASCII.h"
#include "import/LoadAccount.h"

#include <QStringDecoder>

using namespace altium;
using WorkWithAD::arrRefDesAD;
using WorkWithAD::arrSheetLines;

namespace {

// A "%UTF8%" field as the sheet's code page reads the UTF-8 bytes of the text.
QString asSheetReadsIt(const QString& text) {
    QStringDecoder windows1251("windows-1251");
    return QString(windows1251.decode(text.toUtf8()));
}

// A project of two sheets: a top sheet with a resistor whose value needs its UTF-8 twin, a
// two-part chip, a logo of the kind that is never entered, a connector not named by ESKD, and a
// sheet symbol of a functional group whose sheet holds a capacitor.
QString writeDesign(Folder& folder) {
    QStringList top{sheet(1, "|REFERENCEZONESON=T"), sheetParam("SheetNumber", "1")};
    top << component("RES") << designator(3, "R1", 100, 200) << param(3, "Title", "Резистор")
        << "|RECORD=41|OWNERINDEX=3|NAME=Value|%UTF8%TEXT=" + asSheetReadsIt("4.7kΩ") + "|TEXT=4.7k?";
    top << component("LM358", 1) << designator(7, "DA1", 300, 300) << param(7, "Title", "Микросхема");
    top << component("LM358", 2) << designator(10, "DA1", 600, 300) << param(10, "Title", "Микросхема");
    top << sheetSymbol(13, "A1", "Amp.SchDoc");
    top << component("LOGO", 1, "|COMPONENTKINDVERSION2=5") << designator(16, "X9", 1, 1);
    top << component("CON") << designator(18, "J1", 50, 50) << param(18, "Title", "Соединитель");
    folder.writeSheet("Top.SchDoc", top);
    folder.writeSheet("Amp.SchDoc",
                      {sheet(0), sheetParam("SheetNumber", "2"), component("CAP"), designator(3, "C1", 10, 10),
                       param(3, "Title", "Конденсатор"), param(3, "Value", "10 мкФ")});
    return folder.writeProject("p.PrjPcb", {"Top.SchDoc", "Amp.SchDoc"});
}

class BinarySheets : public LoadTest {
protected:
    // Everything the load left: the sheets' records but their headers, the designator table,
    // every component, the panels, the boxes and the account, with the folder's path taken out.
    QString loaded(const Folder& from, const QString& file) {
        test::resetLoad();
        Start::bFromAD = true;
        boxes.shown.clear();
        all.clear();
        excluded.clear();
        noted = {};
        load(from.path(file));
        const LoadAccount::Account account = LoadAccount::Close(noted, Common::arrComponents, QStringLiteral("Title"));
        QStringList out;
        for (const WorkWithAD::SheetSlot& slot : arrSheetLines)
            if (slot.inUse())
                out << slot.fileName + " " + slot.sheetNumber + " " + slot.width + "x" + slot.height
                    << slot.lines.mid(1);
        for (int r = 0; r <= arrRefDesAD.lastRow(); ++r)
            out << QStringList(arrRefDesAD[r].begin(), arrRefDesAD[r].end()).join("|");
        for (const auto& c : comps())
            out << QStringList{c->RefDes,   c->StringRefDes, c->aTitle(),     c->aType1(),
                               c->aValue(), c->FGTitle(),    c->SheetsNumbers}
                       .join("|");
        out << all << excluded << boxes.prompts() << account.Text();
        return out.join("\n").replace(from.dir.path(), "<folder>");
    }
};

// The project, and its top sheet chosen alone, which reads the sheet symbol's child from within.
TEST_F(BinarySheets, ReadAsTheSameSheetsSavedAsText) {
    writeDesign(folder);
    Folder binary;
    writeDesign(binary);
    binary.saveAsBinary("Top.SchDoc");
    binary.saveAsBinary("Amp.SchDoc");
    ASSERT_TRUE(cfb::isCompoundFile(binary.bytes("Top.SchDoc")));
    for (const QString file : {"p.PrjPcb", "Top.SchDoc"}) {
        SCOPED_TRACE(file.toStdString());
        const QString asText = loaded(folder, file);
        ASSERT_TRUE(comp("R1") && comp("DA1") && comp("A1")) << asText.toStdString();
        EXPECT_EQ(comp("R1")->aValue(), "4.7kΩ");
        EXPECT_TRUE(asText.contains("Конденсатор")) << "the child sheet is read";
        EXPECT_TRUE(asText.contains("J1")) << "the connector is named";
        EXPECT_EQ(loaded(binary, file).toStdString(), asText.toStdString());
        EXPECT_TRUE(arrSheetLines[0].binary && arrSheetLines[1].binary);
    }
}

// Binary sheets as Altium saves them write their keys in mixed case; the values keep theirs.
TEST_F(BinarySheets, MixedCaseKeysAreRead) {
    load(folder.writeBinarySheet("m.SchDoc",
                                 {sheet(0), "|RECORD=1|LibReference=Res|CurrentPartId=1",
                                  "|RECORD=34|OwnerIndex=2|Location.X=1|Location.Y=1|Text=R1|Name=Designator",
                                  "|RECORD=41|OwnerIndex=2|Name=Title|Text=Резистор Ab=c"}));
    ASSERT_TRUE(comp("R1")) << boxes.prompts().join("\n").toStdString();
    EXPECT_EQ(comp("R1")->aTitle(), "Резистор Ab=c");
    EXPECT_EQ(arrSheetLines[0].lines[2], "|RECORD=1|LIBREFERENCE=Res|CURRENTPARTID=1");
}

// A sheet chosen alone on the load dialog: a binary sheet passes the header test, a compound file
// of another kind or a damaged one is refused with one box naming the file and why.
TEST_F(BinarySheets, HeaderTestAndDamagedFiles) {
    const QString good =
        folder.writeBinarySheet("good.SchDoc", {sheet(0), component("RES"), designator(2, "R1", 1, 1)});
    EXPECT_TRUE(CommonASCII::IsSchAsciiFile(good));
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join("\n").toStdString();

    cfb::CompoundFile library;
    library.addStream("FileHeader",
                      binaryRecords({"|HEADER=Protel for Windows - Schematic Library Editor Binary File Version 5.0"}));
    QByteArray damaged = binarySheet({BinaryHeader, sheet(0)});
    damaged[0x30] = char(0x70); // the directory's first sector beyond the file
    const struct {
        const char* name;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"library.SchDoc", library.toBytes(), "Внимание! Это не текстовый файл"},
        {"damaged.SchDoc", damaged, "Составной файл повреждён"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        const QString path = folder.writeBytes(c.name, c.bytes);
        EXPECT_FALSE(CommonASCII::IsSchAsciiFile(path));
        boxes.shown.clear();
        load(folder.writeProject("p.PrjPcb", {c.name}));
        ASSERT_EQ(boxes.prompts().size(), 1) << boxes.prompts().join("\n").toStdString();
        EXPECT_TRUE(boxes.prompts()[0].contains(path)) << boxes.prompts()[0].toStdString();
        EXPECT_TRUE(boxes.prompts()[0].contains(c.says)) << boxes.prompts()[0].toStdString();
        EXPECT_TRUE(comps().empty());
    }
}

// A record cut by the end of its stream is left out, and the header's weight tells the sheet is cut;
// harness records saved after the others stand after them, as in a sheet saved as text.
TEST_F(BinarySheets, CutRecordsAndTheFurtherStream) {
    const QStringList lines{BinaryHeader + "|WEIGHT=6", sheet(0), component("RES"), designator(2, "R1", 1, 1),
                            param(2, "Title", "Резистор")};
    QByteArray header = binaryRecords(lines);
    header.chop(5);
    cfb::CompoundFile file;
    file.addStream("FileHeader", header);
    file.addStream("Additional", binaryRecords({BinaryHeader, "|RECORD=215|OWNERINDEX=0", "|RECORD=218|TEXT=H"}));
    load(folder.writeBytes("cut.SchDoc", file.toBytes()));
    ASSERT_EQ(arrSheetLines[0].lines.size(), 6);
    EXPECT_EQ(arrSheetLines[0].lines.mid(3),
              QStringList({designator(2, "R1", 1, 1), "|RECORD=215|OWNERINDEX=0", "|RECORD=218|TEXT=H"}));
    ASSERT_EQ(boxes.prompts().size(), 1) << boxes.prompts().join("\n").toStdString();
    EXPECT_TRUE(boxes.prompts()[0].contains("обрезан: в нём 5 записей из 6")) << boxes.prompts()[0].toStdString();
}

// A record an edit rewrites keeps its fields' names as Altium spelt them, and every other record
// keeps its bytes; the edited value reads back.
TEST_F(BinarySheets, AnEditedRecordKeepsItsNamesAsSpelt) {
    const QStringList records{BinaryHeader + "|Weight=5",
                              "|RECORD=31|SheetStyle=0",
                              "|RECORD=1|LibReference=RES|CurrentPartId=1|UniqueID=AAAA",
                              "|RECORD=34|OwnerIndex=1|Location.X=1|Location.Y=1|Text=R1|Name=Designator",
                              "|RECORD=41|OwnerIndex=1|Name=Title|Text=Резистор",
                              "|RECORD=41|OwnerIndex=1|Name=Value|%UTF8%Text=10k|Text=10k|UniqueID=BBBB"};
    cfb::CompoundFile file;
    file.addStream("FileHeader", binaryRecords(records));
    file.addStream("Storage", binaryRecords({"|HEADER=Icon storage|WEIGHT=0"}));
    const QString path = folder.writeBytes("b.SchDoc", file.toBytes());
    load(path);
    ASSERT_TRUE(comp("R1"));
    comp("R1")->aValue("22 кОм");
    int nDoc = 0, nComps = 0, nAttrs = 0;
    WorkWithAD::AttributesToAD(prods, notes, nDoc, nComps, nAttrs);
    WorkWithAD::SaveChangedFiles();

    QString error;
    const std::optional<cfb::CompoundFile> written = cfb::CompoundFile::read(folder.bytes("b.SchDoc"), error);
    ASSERT_TRUE(written) << error.toStdString();
    EXPECT_EQ(written->stream("Storage"), file.stream("Storage"));
    QStringList expected = records;
    expected.last() = "|RECORD=41|OwnerIndex=1|Name=Value|Text=22 кОм|UniqueID=BBBB";
    EXPECT_EQ(written->stream("FileHeader"), binaryRecords(expected));
    Common::arrComponents = {nullptr};
    load(path);
    ASSERT_TRUE(comp("R1"));
    EXPECT_EQ(comp("R1")->aValue(), "22 кОм");
}

// A write-back that a binary sheet could not keep as it was is refused naming the sheet and why,
// and the file keeps its bytes: here a parameter to append where records the reader took from the
// further stream end the sheet.
TEST_F(BinarySheets, WhatABinarySheetCannotKeepIsRefusedNamingIt) {
    cfb::CompoundFile file;
    file.addStream("FileHeader", binaryRecords({BinaryHeader + "|WEIGHT=3", sheet(0), component("RES"),
                                                designator(2, "R1", 1, 1), param(2, "Title", "Резистор")}));
    file.addStream("Additional", binaryRecords({BinaryHeader, "|RECORD=215|OWNERINDEX=0"}));
    const QString path = folder.writeBytes("b.SchDoc", file.toBytes());
    const QByteArray before = folder.bytes("b.SchDoc");
    load(path);
    ASSERT_TRUE(comp("R1"));
    comp("R1")->aSupp("Завод");
    int nDoc = 0, nComps = 0, nAttrs = 0;
    WorkWithAD::AttributesToAD(prods, notes, nDoc, nComps, nAttrs);
    try {
        WorkWithAD::SaveChangedFiles();
        ADD_FAILURE() << "saved";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.description(), "Лист " + path +
                                       " сохранён в двоичном формате и не записан: новые параметры некуда добавить: "
                                       "записи листа не заканчивают поток FileHeader.");
    }
    EXPECT_EQ(folder.bytes("b.SchDoc"), before);
}

} // namespace
