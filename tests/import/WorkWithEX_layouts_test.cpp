// Bills of materials in the layouts CAD programs and distributors export, and a typed list with
// its headings in their short forms: each holds a fitted part with its alternate, a part known by
// its part number alone, a part named by its kind word alone and a block of parts marked not
// fitted, and each reads to the components the bill means.
#include "BillsTestSupport.h"

#include "db/DbCreate.h"
#include "db/clsPCADMSEDB.h"

#include <QTemporaryDir>

using namespace excellist;

namespace {

struct Layout {
    const char* what;
    Saved saved;
    Rows rows;
    // Designator, title, type, rest of the name, document, note, subtype, maker, supplier's code.
    QStringList records;
};

const QString kNot = FixedNotes::kNotMounted;

const Layout layouts[] = {
    {"KiCad",
     Saved::Utf8Csv,
     {{"Reference", "Value", "Datasheet", "Footprint", "Qty", "DNP", "Manufacturer", "MPN"},
      {"R1,R2", "10k", "~", "R_0603", "2", "", "Yageo", "RC0603FR-0710KL"},
      {"", "", "", "", "", "", "Vishay", "CRCW060310K0FKEA"},
      {"DA1", "", "~", "SOIC-8", "1", "", "TI", "LM358DR"},
      {"C5", "Конденсатор", "~", "C_0603", "1", "", "", ""},
      {"DO NOT INSTALL COMPONENTS BELOW."},
      {"R9"},
      {"R10", "1M", "~", "R_0603", "1", "", "", ""}},
     {"R1|Резистор||10k RC0603FR-0710KL||Допускается замена на CRCW060310K0FKEA (Vishay)||Yageo|",
      "R2|Резистор||10k RC0603FR-0710KL||Допускается замена на CRCW060310K0FKEA (Vishay)||Yageo|",
      "DA1|Микросхема||LM358DR||||TI|", "C5|Конденсатор|||||||", "R9|||||" + kNot + "|||",
      "R10|Резистор||1M||" + kNot + "|||"}},
    {"Altium",
     Saved::Workbook,
     {{"Comment", "Description", "Designator", "Footprint", "Quantity", "Manufacturer", "Manufacturer Part Number"},
      {"10k", "Resistor", "R1, R2", "0603", "2", "Yageo", "RC0603FR-0710KL"},
      {"", "", "", "", "", "Vishay", "CRCW060310K0FKEA"},
      {"", "", "DA1", "SO8", "1", "TI", "LM358DR"},
      {"Конденсатор", "", "C5", "0603", "1", "", ""},
      {"", "", "DNP"},
      {"", "", "R9"},
      {"1M", "Resistor", "R10", "0603", "1", "", ""}},
     {"R1|Резистор||10k RC0603FR-0710KL||Допускается замена на CRCW060310K0FKEA (Vishay)||Yageo|",
      "R2|Резистор||10k RC0603FR-0710KL||Допускается замена на CRCW060310K0FKEA (Vishay)||Yageo|",
      "DA1|Микросхема||LM358DR||||TI|", "C5|Конденсатор|||||||", "R9|||||" + kNot + "|||",
      "R10|Резистор||1M||" + kNot + "|||"}},
    {"JLC/LCSC assembly, no quantity",
     Saved::Utf8Csv,
     {{"Comment", "Designator", "Footprint", "LCSC Part #"},
      {"10k", "R1,R2", "0603", "C25804"},
      {"LM358DR", "DA1", "SOIC-8", "C7950"},
      {"Конденсатор", "C5", "0603", ""},
      {"", "Do not install"},
      {"", "R9"},
      {"1M", "R10", "0603", "C22935"}},
     {"R1|Резистор||10k|||||C25804", "R2|Резистор||10k|||||C25804", "DA1|Микросхема||LM358DR|||||C7950",
      "C5|Конденсатор|||||||", "R9|||||" + kNot + "|||", "R10|Резистор||1M||" + kNot + "|||C22935"}},
    {"KiBoM",
     Saved::Utf8Csv,
     {{"Component", "Description", "References", "Value", "Footprint", "Quantity Per PCB", "Manufacturer", "MPN"},
      {"1", "Resistor", "R1 R2", "10k", "R_0603", "2", "Yageo", "RC0603FR-0710KL"},
      {"", "", "", "", "", "", "Vishay", "CRCW060310K0FKEA"},
      {"2", "", "DA1", "", "SOIC-8", "1", "TI", "LM358DR"},
      {"3", "", "C5", "Конденсатор", "C_0603", "1", "", ""},
      {"", "", "DNI", "", "", "", "", ""},
      {"", "", "R9", "", "", "", "", ""},
      {"4", "Resistor", "R10", "1M", "R_0603", "1", "", ""}},
     {"R1|Резистор||10k RC0603FR-0710KL||Допускается замена на CRCW060310K0FKEA (Vishay)||Yageo|",
      "R2|Резистор||10k RC0603FR-0710KL||Допускается замена на CRCW060310K0FKEA (Vishay)||Yageo|",
      "DA1|Микросхема||LM358DR||||TI|", "C5|Конденсатор|||||||", "R9|||||" + kNot + "|||",
      "R10|Резистор||1M||" + kNot + "|||"}},
    {"Eagle: \"Part\" holds the designators",
     Saved::Workbook,
     {{"Part", "Value", "Device", "Package", "Description", "MPN"},
      {"R1", "10k", "R-EU_R0603", "R0603", "RESISTOR", ""},
      {"R2", "10k", "R-EU_R0603", "R0603", "RESISTOR", ""},
      {"DA1", "", "LM358D", "SO08", "", "LM358DR"},
      {"C5", "Конденсатор", "C-EU", "C0603", "", ""},
      {"DO NOT POPULATE"},
      {"R9"},
      {"R10", "1M", "R-EU_R0603", "R0603", "RESISTOR", ""}},
     {"R1|Резистор||10k|||||", "R2|Резистор||10k|||||", "DA1|Микросхема||LM358DR|||||", "C5|Конденсатор|||||||",
      "R9|||||" + kNot + "|||", "R10|Резистор||1M||" + kNot + "|||"}},
    {"DipTrace",
     Saved::Utf8Csv,
     {{"Name", "Quantity", "RefDes", "Value", "Manufacturer", "Part Number"},
      {"", "2", "R1, R2", "10k", "Yageo", "RC0603FR-0710KL"},
      {"", "", "", "", "Vishay", "CRCW060310K0FKEA"},
      {"", "1", "DA1", "", "TI", "LM358DR"},
      {"Конденсатор", "1", "C5", "", "", ""},
      {"", "", "DNP", "", "", ""},
      {"", "", "R9", "", "", ""},
      {"", "1", "R10", "1M", "", ""}},
     {"R1|Резистор||RC0603FR-0710KL 10k||Допускается замена на CRCW060310K0FKEA (Vishay)||Yageo|",
      "R2|Резистор||RC0603FR-0710KL 10k||Допускается замена на CRCW060310K0FKEA (Vishay)||Yageo|",
      "DA1|Микросхема||LM358DR||||TI|", "C5|Конденсатор|||||||", "R9|||||" + kNot + "|||",
      "R10|Резистор||1M||" + kNot + "|||"}},
    {"EasyEDA",
     Saved::Utf8Csv,
     {{"ID", "Name", "Designator", "Footprint", "Quantity", "Manufacturer Part", "Manufacturer", "Supplier",
       "Supplier Part"},
      {"1", "10k", "R1,R2", "0603", "2", "RC0603FR-0710KL", "Yageo", "LCSC", "C25804"},
      {"", "", "", "", "", "CRCW060310K0FKEA", "Vishay", "", ""},
      {"2", "", "DA1", "SOIC-8", "1", "LM358DR", "TI", "LCSC", "C7950"},
      {"3", "Конденсатор", "C5", "0603", "1", "", "", "", ""},
      {"", "", "DNP", "", "", "", "", "", ""},
      {"", "", "R9", "", "", "", "", "", ""},
      {"4", "1M", "R10", "0603", "1", "", "", "", ""}},
     {"R1|Резистор||10k RC0603FR-0710KL||Допускается замена на CRCW060310K0FKEA (Vishay)||Yageo|C25804",
      "R2|Резистор||10k RC0603FR-0710KL||Допускается замена на CRCW060310K0FKEA (Vishay)||Yageo|C25804",
      "DA1|Микросхема||LM358DR||||TI|C7950", "C5|Конденсатор|||||||", "R9|||||" + kNot + "|||",
      "R10|Резистор||1M||" + kNot + "|||"}},
    {"a distributor's bill: designators under \"Customer Reference\"",
     Saved::Utf8Csv,
     {{"Index", "Quantity", "Part Number", "Manufacturer Part Number", "Description", "Customer Reference"},
      {"1", "2", "311-10.0KHRCT-ND", "RC0603FR-0710KL", "RES 10K OHM 1% 1/10W 0603", "R1, R2"},
      {"2", "1", "296-1395-1-ND", "LM358DR", "", "DA1"},
      {"3", "1", "", "", "Конденсатор", "C5"},
      {"", "", "", "", "", "DNP"},
      {"", "", "", "", "", "R9"},
      {"4", "1", "", "", "RES 1M OHM 0603", "R10"}},
     {"R1|Резистор||RC0603FR-0710KL|||||", "R2|Резистор||RC0603FR-0710KL|||||", "DA1|Микросхема||LM358DR|||||",
      "C5|Конденсатор|||||||", "R9|||||" + kNot + "|||", "R10|Резистор||RES 1M OHM 0603||" + kNot + "|||"}},
    {"a typed list under short headings",
     Saved::Workbook,
     {{"Поз.обозн.", "Наименование", "Кол-во", "Примечания"},
      {"R1, R2", "Резистор С2-33Н-0,125-1 кОм±5% ОЖО.467.093 ТУ", "2", ""},
      {"R3", "Резистор С2-33Н-0,125-10 кОм±5% ОЖО.467.093 ТУ", "1", "Не устанавливается"},
      {"C1", "Конденсатор К10-17б-Н90-0,1 мкФ", "1", "Подбирают при регулировании"},
      {"C5", "Конденсатор", "1", ""},
      {"Не устанавливать"},
      {"R9"},
      {"R10", "Резистор С2-33Н-0,125-1 МОм±5% ОЖО.467.093 ТУ", "1", ""}},
     {"R1|Резистор||С2-33Н-0,125-1 кОм±5%|ОЖ0.467.093 ТУ||||", "R2|Резистор||С2-33Н-0,125-1 кОм±5%|ОЖ0.467.093 ТУ||||",
      "R3|Резистор||С2-33Н-0,125-10 кОм±5%|ОЖ0.467.093 ТУ|" + kNot + "|||",
      "C1|Конденсатор||К10-17б-Н90-0,1 мкФ||Подбирают при регулировании|||", "C5|Конденсатор|||||||",
      "R9|||||" + kNot + "|||", "R10|Резистор||С2-33Н-0,125-1 МОм±5%|ОЖ0.467.093 ТУ|" + kNot + "|||"}},
};

class Layouts : public ExcelListTest {
protected:
    Layouts() {
        db::createDatabase(dir.filePath(QStringLiteral("BAZA.db")), QStringLiteral(ZELT_SOURCE_DIR "/data"));
        Start::oPCADMSEDB = std::make_unique<clsPCADMSEDB>();
        Start::oPCADMSEDB->ThisAppPath(dir.path());
    }
    ~Layouts() override { Start::oPCADMSEDB.reset(); }

    static QStringList withPurchase() {
        QStringList lines;
        for (const auto& c : Common::arrComponents)
            if (c)
                lines << QStringList{c->RefDes,  c->aTitle(), c->aType1(), c->aAddit(), c->aDocum(),
                                     c->aNote(), c->aSType(), c->aSupp(),  c->aCode()}
                             .join('|');
        return lines;
    }

    QTemporaryDir dir;
};

TEST_F(Layouts, EachLayoutReadsToTheComponentsItMeans) {
    int n = 0;
    for (const Layout& layout : layouts) {
        const Bill bill{layout.what, layout.saved, u',', layout.rows, {}};
        const QString path = saveBill(bill, dir.filePath(QStringLiteral("layout%1").arg(++n)));
        Spreadsheet::xlRunning.Quit();
        Common::arrComponents.clear();
        boxes.shown.clear();
        Spreadsheet::xlRunning.Workbooks().Open(path, true);
        read();
        EXPECT_EQ(withPurchase().join('\n').toStdString(), layout.records.join('\n').toStdString()) << layout.what;
        EXPECT_TRUE(boxes.prompts().isEmpty()) << layout.what << "\n" << boxes.prompts().join('\n').toStdString();
    }
}

} // namespace

namespace {

// Rows that are no entry of their own: a text where designators stand, designators without a name
// below it, a continuation whose designators cannot be read, numbers that lost their letters.
TEST_F(Layouts, RowsThatAreNoEntryEndTheEntryAboveOrAreNamed) {
    const QStringList head = {"Designator", "Comment", "Quantity"};
    struct Case {
        const char* what;
        Rows rows;
        QStringList records;
        QStringList box; // texts the box holds; none: no box
    } cases[] = {
        {"designators under a not-fitted text are not fitted, not the entry above's",
         {head, {"Y1", "Oscillator, 24.576MHZ", "1"}, {"DO NOT INSTALL COMPONENTS BELOW."}, {"C1, C2"}, {"R7"}},
         {"Y1|Резонатор кварцевый Oscillator, 24.576MHZ|||||", "C1|||||" + kNot + "|", "C2|||||" + kNot + "|",
          "R7|||||" + kNot + "|"},
         {}},
        {"designators under another text are named by their row",
         {head, {"Y1", "Oscillator", "1"}, {"ASSEMBLY NOTES"}, {"P2, C24"}},
         {"Y1|Резонатор кварцевый Oscillator|||||"},
         {"строка 4: P2, C24 — нет наименования"}},
        {"more designators than the quantity are told after a continuation that cannot be read",
         {head, {"R1, R2, R3", "Резистор", "2"}, {"_4"}},
         {"R1|Резистор|||||", "R2|Резистор|||||", "R3|Резистор|||||"},
         {"строка 3: _4", "количество 2, а позиционных обозначений 3"}},
        {"numbers that lost their letters are named",
         {head, {"_4, _3, _2", "Резистор", "3"}, {"R1", "Резистор", "1"}},
         {"R1|Резистор|||||"},
         {"строка 2: _4, _3, _2"}},
    };
    for (const Case& c : cases) {
        Spreadsheet::xlRunning.Quit();
        Common::arrComponents.clear();
        boxes.shown.clear();
        book(c.rows);
        EXPECT_EQ(read().join('\n').toStdString(), c.records.join('\n').toStdString()) << c.what;
        const QString box = boxes.prompts().join('\n');
        EXPECT_EQ(box.isEmpty(), c.box.isEmpty()) << c.what << "\n" << box.toStdString();
        for (const QString& text : c.box)
            EXPECT_TRUE(box.contains(text)) << c.what << ": " << text.toStdString() << "\n" << box.toStdString();
    }
}

// A long list of rows not read: the box's last line says which rows the rest stand in.
TEST_F(Layouts, TheRestBeyondTheBoxsLinesIsNamedByRows) {
    Rows rows{{"Designator", "Comment", "Quantity"}};
    for (int i = 0; i < 25; ++i)
        rows << QStringList{QStringLiteral("_%1").arg(i), "Резистор", "1"};
    book(rows);
    read();
    const QString box = boxes.prompts().join('\n');
    EXPECT_TRUE(box.contains(QStringLiteral("и ещё 5, в строках 22–26"))) << box.toStdString();
}

// A list typed over several sheets, and a specification beside it: the following sheet under the
// same headings goes on with the list; a sheet of other headings whose designators are read
// already is passed over, one with designators not read is named; a sheet chosen is read alone.
TEST_F(Layouts, ASheetThatContinuesTheListIsReadAndAnotherIsNamed) {
    xl::Workbook& wb = Spreadsheet::xlRunning.Workbooks().Add();
    xl::Worksheet& first = *wb.ActiveSheet();
    first.setName(QStringLiteral("ПЭ3"));
    fill(first, {PeHead, {"R1, R2", "Резистор 1 кОм", "2", ""}});
    const auto add = [&](const char* name, const Rows& rows) {
        xl::Worksheet& sheet = wb.Sheets().Add(nullptr, wb.sheets().back().get());
        sheet.setName(QString::fromUtf8(name));
        fill(sheet, rows);
    };
    add("ПЭ3 (2)", {PeHead, {"R3", "Резистор 2 кОм", "1", ""}});
    add("СП",
        {SpHead, {"", "", "", "", "Резистор 1 кОм", "2", "R1, R2"}, {"", "", "", "", "Резистор 2 кОм", "1", "R3"}});
    add("Прочее", {{"Поз. обозначение", "Наименование", "Кол."}, {"VD1", "Диод КД522Б", "1"}});
    wb.setActiveSheet(&first);
    QStringList designators;
    for (const QString& record : read())
        designators << record.section('|', 0, 0);
    EXPECT_EQ(designators.join(',').toStdString(), "R1,R2,R3");
    const QString box = boxes.prompts().join('\n');
    EXPECT_TRUE(box.contains(QStringLiteral("лист «Прочее»")) && box.contains(QStringLiteral("VD1")))
        << box.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("«СП»"))) << box.toStdString();
    EXPECT_EQ(WorkWithEX::nColOboz, 0) << "the columns stand for the sheet read first";

    Common::arrComponents.clear();
    boxes.shown.clear();
    QString bookName, sheetName = QStringLiteral("ПЭ3");
    WorkWithEX::AttributesFromEX_2(Names, Documents, {}, bookName, sheetName, noted);
    EXPECT_EQ(records().size(), 2) << "the sheet chosen is read alone";
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('\n').toStdString();
}

} // namespace
