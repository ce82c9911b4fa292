// Sheets saved binary read as the same sheets saved as text: the same records, components, boxes
// and account; a damaged or foreign compound file told once by its own reason.
#include "AltiumTestSupport.h"
#include "common/BinarySheetRecords.h"
#include "common/OleFile.h"
#include "common/RealDesigns.h"
#include "import/CommonASCII.h"
#include "import/LoadAccount.h"
#include "import/SchSheetFile.h"
#include "import/WriteBack.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtEndian>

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

// A sheet as its CAD program saves it: every component's records end with its implementation list
// (44 and what it owns), a sheet parameter names no owner, and "Additional" holds a harness whose
// entries name their owner by its index within that stream.
const QStringList SavedRecords{BinaryHeader + "|Weight=14",
                               "|RECORD=31|SheetStyle=0",
                               "|RECORD=41|OwnerPartId=-1|Name=SheetNumber|Text=1",
                               "|RECORD=1|LibReference=RES|CurrentPartId=1|Location.X=10|Location.Y=20",
                               "|RECORD=2|OwnerIndex=2|OwnerPartId=1|Name=1",
                               "|RECORD=34|OwnerIndex=2|Location.X=1|Location.Y=1|Text=R1|Name=Designator",
                               "|RECORD=41|OwnerIndex=2|IndexInSheet=-1|Name=Comment|Text=10k",
                               "|RECORD=44|OwnerIndex=2",
                               "|RECORD=45|OwnerIndex=6|ModelName=R0805",
                               "|RECORD=46|OwnerIndex=7",
                               "|RECORD=1|LibReference=CAP|CurrentPartId=1",
                               "|RECORD=34|OwnerIndex=9|Location.X=2|Location.Y=2|Text=C1|Name=Designator",
                               "|RECORD=41|OwnerIndex=9|Name=TitAD|Text=Конденсатор",
                               "|RECORD=44|OwnerIndex=9",
                               "|RECORD=27|LineWidth=1|LocationCount=2|X1=0|Y1=0|X2=5|Y2=0"};
const QStringList Harness{BinaryHeader + "|Weight=3", "|RECORD=215|IndexInSheet=5|Location.X=1",
                          "|RECORD=216|OwnerIndexAdditionalList=T|Name=A",
                          "|RECORD=217|OwnerIndex=0|OwnerIndexAdditionalList=T|Text=H"};

class BinaryWriteBack : public BinarySheets {
protected:
    BinaryWriteBack() { Start::arrAttrNames[0][1] = QStringLiteral("TitAD"); }
    // The sheet saved with the records of "FileHeader" given; its path.
    QString save(const QByteArray& fileHeader) {
        cfb::CompoundFile file;
        file.addStream("FileHeader", fileHeader);
        file.addStream("Storage", binaryRecords({"|HEADER=Icon storage|WEIGHT=0"}));
        file.addStream("Additional", binaryRecords(Harness));
        saved = file;
        return folder.writeBytes("b.SchDoc", file.toBytes());
    }
    void writeBack() {
        int nDoc = 0, nComps = 0, nAttrs = 0;
        WorkWithAD::AttributesToAD(prods, notes, nDoc, nComps, nAttrs);
        WorkWithAD::SaveChangedFiles();
    }
    cfb::CompoundFile written() {
        QString error;
        std::optional<cfb::CompoundFile> file = cfb::CompoundFile::read(folder.bytes("b.SchDoc"), error);
        EXPECT_TRUE(file) << error.toStdString();
        return file ? *file : cfb::CompoundFile();
    }

    // The texts of a stream's records, checked as bytes too.
    static void expectRecords(const QByteArray& stream, const QStringList& expected) {
        QStringList texts;
        for (qsizetype at = 0; at + 4 <= stream.size();) {
            const qsizetype size = qFromLittleEndian<quint32>(stream.constData() + at) & 0x00FFFFFF;
            texts << vb::decode(stream.mid(at + 4, size).chopped(1), vb::Encoding::Windows1251);
            at += 4 + size;
        }
        EXPECT_EQ(texts.join("\n").toStdString(), expected.join("\n").toStdString());
        EXPECT_EQ(stream, binaryRecords(expected));
    }

    cfb::CompoundFile saved;
};

// A title and a type added to a component go among its records, before its implementation list,
// as the CAD program saves a parameter added last; every owner index after them is renumbered, the
// header counts two records more, and the further streams keep their bytes. A second write-back of
// the same load, the file's indices no longer the lines', finds every record again.
TEST_F(BinaryWriteBack, NewParametersGoAmongTheirOwnersRecords) {
    const QString path = save(binaryRecords(SavedRecords));
    load(path);
    ASSERT_TRUE(comp("R1") && comp("C1")) << boxes.prompts().join("\n").toStdString();
    comp("R1")->aTitle("Резистор");
    comp("R1")->aType1("Р1-12");
    writeBack();

    const QString added = "|RECORD=41|OwnerIndex=2|OWNERPARTID=-1|LOCATION.X=10|LOCATION.Y=20|ISHIDDEN=T|";
    QStringList expected = SavedRecords;
    expected[0] = BinaryHeader + "|Weight=16";
    expected.insert(7, added + "Name=TitAD|Text=Резистор");
    expected.insert(8, added + "Name=Type1|Text=Р1-12");
    expected[10] = "|RECORD=45|OwnerIndex=8|ModelName=R0805";
    expected[11] = "|RECORD=46|OwnerIndex=9";
    expected[13] = "|RECORD=34|OwnerIndex=11|Location.X=2|Location.Y=2|Text=C1|Name=Designator";
    expected[14] = "|RECORD=41|OwnerIndex=11|Name=TitAD|Text=Конденсатор";
    expected[15] = "|RECORD=44|OwnerIndex=11";
    cfb::CompoundFile file = written();
    expectRecords(file.stream("FileHeader"), expected);
    for (const QString stream : {"Storage", "Additional"})
        EXPECT_EQ(file.stream(stream), saved.stream(stream)) << stream.toStdString();

    // Without a new load: the title edited in place, a type added to C1 after R1's new records.
    comp("R1")->aTitle("Резистор С2-33");
    comp("C1")->aType1("К10-17");
    writeBack();
    expected[0] = BinaryHeader + "|Weight=17";
    expected[7] = added + "Name=TitAD|Text=Резистор С2-33";
    expected.insert(15, "|RECORD=41|OwnerIndex=11|OWNERPARTID=-1|LOCATION.X=|LOCATION.Y=|ISHIDDEN=T|Name=Type1|"
                        "Text=К10-17");
    file = written();
    expectRecords(file.stream("FileHeader"), expected);
    EXPECT_EQ(file.stream("Additional"), saved.stream("Additional"));

    test::resetLoad();
    Start::bFromAD = true;
    Start::arrAttrNames[0][1] = QStringLiteral("TitAD");
    Common::arrComponents = {nullptr};
    load(path);
    ASSERT_TRUE(comp("R1") && comp("C1"));
    EXPECT_EQ(comp("R1")->aTitle(), "Резистор С2-33");
    EXPECT_EQ(comp("R1")->aType1(), "Р1-12");
    EXPECT_EQ(comp("C1")->aTitle(), "Конденсатор");
    EXPECT_EQ(comp("C1")->aType1(), "К10-17");
}

// A write-back the binary sheet could not keep as it was is refused naming the sheet and why, and
// the file keeps its bytes: a record flagged binary stands after the place of a new parameter, and
// its owner index is no text to renumber.
TEST_F(BinaryWriteBack, WhatABinarySheetCannotKeepIsRefusedNamingIt) {
    QByteArray flagged(4, '\0');
    qToLittleEndian<quint32>(0x01000000 | 6, flagged.data());
    flagged += QByteArray("\x02\x00\x00\x00\x09\x00", 6);
    QStringList records = SavedRecords;
    records[0] = BinaryHeader + "|Weight=15";
    const QString path = save(binaryRecords(records) + flagged);
    const QByteArray before = folder.bytes("b.SchDoc");
    load(path);
    ASSERT_TRUE(comp("C1"));
    comp("C1")->aSupp("Завод");
    try {
        writeBack();
        ADD_FAILURE() << "saved";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.description(), "Лист " + path +
                                       " сохранён в двоичном формате и не записан: новые параметры некуда добавить: "
                                       "запись 15 после места вставки не текстовая, ссылку на владельца в ней не "
                                       "перенумеровать.");
    }
    EXPECT_EQ(folder.bytes("b.SchDoc"), before);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The binary sheets of the real designs whose further stream holds records, each chosen alone in
// a copy of its folder: one component without a title given a title and a type (its type read
// from the library reference, no parameter of its own). The program reads them
// back; an independent reader of compound files finds every stream but "FileHeader" as it was,
// and there the new records among the component's own; no other file changes.
TEST_F(BinaryWriteBack, RealSheetsWithFurtherRecordsTakeNewParameters) {
    ZELT_NEED_REAL_DESIGNS();
    if (olefile::python().isEmpty())
        GTEST_SKIP() << "python3-olefile, the independent reader of compound files, is not installed "
                        "(scripts/install-deps.sh --test)";
    QStringList sheets;
    QDirIterator it(realdesigns::folder() + "/altium", {"*.SchDoc"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const SchSheetFile::Sheet sheet = SchSheetFile::Read(path);
        if (sheet.binary && std::any_of(sheet.binary->places.cbegin(), sheet.binary->places.cend(),
                                        [](const auto& place) { return place.stream == "Additional"; }))
            sheets << path;
    }
    sheets.sort();
    ASSERT_FALSE(sheets.isEmpty()) << "no binary sheet with further records";
    const QString title = "Резистор тестовый";
    const QString type = "Р1-12-0,25";
    for (const QString& source : sheets) {
        SCOPED_TRACE(source.toStdString());
        Folder copy;
        const QDir from = QFileInfo(source).dir();
        for (const QString& name : from.entryList({"*.SchDoc"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(from.filePath(name), copy.path(name)));
        const QString path = copy.path(QFileInfo(source).fileName());
        test::resetLoad();
        Start::bFromAD = true;
        Start::arrAttrNames[0][1] = "TitAD";
        Common::arrComponents = {nullptr};
        load(path);
        WriteBack::loadedDocument = {Start::oAttDoc, prods, notes};
        std::shared_ptr<clsComponentSCH> part;
        for (const auto& c : comps())
            if (c->SheetIndex == 0 && !c->ThisFuncGroup && c->aTitle().isEmpty()) {
                part = c;
                break;
            }
        // A sheet of harnesses and wires alone holds no part to name.
        if (!part) {
            EXPECT_TRUE(std::none_of(comps().cbegin(), comps().cend(), [](const auto& c) {
                return c->SheetIndex == 0;
            })) << "no component without a title";
            continue;
        }
        const QString refDes = part->RefDes;
        part->aTitle(title);
        part->aType1(type);
        try {
            writeBack();
        } catch (const vb::Error& e) {
            ADD_FAILURE() << e.description().toStdString();
            continue;
        }

        const std::optional<olefile::Reading> before = olefile::read(fileBytes(source));
        const std::optional<olefile::Reading> after = olefile::read(copy.bytes(QFileInfo(source).fileName()));
        ASSERT_TRUE(before && before->ok && after && after->ok) << (after ? after->error.toStdString() : "");
        EXPECT_EQ(after->streams.keys(), before->streams.keys());
        for (const QString& name : before->streams.keys()) {
            if (name != "FileHeader") {
                EXPECT_EQ(after->streams.value(name), before->streams.value(name)) << name.toStdString();
            }
        }
        const binaryrecords::Change change = binaryrecords::compare(
            binaryrecords::texts(before->streams.value("FileHeader")),
            binaryrecords::texts(after->streams.value("FileHeader")), [&](const QString& record) {
                const QString text = binaryrecords::decoded(record);
                return binaryrecords::field(text, "RECORD") == "41" &&
                       binaryrecords::field(text, "Text").value_or("") ==
                           (binaryrecords::field(text, "Name") == "TitAD" ? title : type);
            });
        EXPECT_EQ(change.edited, QStringList());
        const qsizetype added = change.added.size();
        EXPECT_GE(added, 2);
        for (const QString& name : from.entryList({"*.SchDoc"}, QDir::Files)) {
            if (name != QFileInfo(source).fileName()) {
                EXPECT_EQ(copy.bytes(name), fileBytes(from.filePath(name))) << name.toStdString();
            }
        }

        test::resetLoad();
        Start::bFromAD = true;
        Start::arrAttrNames[0][1] = "TitAD";
        Common::arrComponents = {nullptr};
        load(path);
        ASSERT_TRUE(comp(refDes)) << refDes.toStdString();
        EXPECT_EQ(comp(refDes)->aTitle(), title);
        EXPECT_EQ(comp(refDes)->aType1(), type);
    }
}

} // namespace
