// Names the load makes for parts without an ESKD title, read from real-looking Altium sheets and
// KiCad schematics: the printed name an engineer signs, the supplier, the order code.
#include "KiCadTestSupport.h"
#include "core/GenerationSettings.h"
#include "core/Start.h"
#include "import/MadeNames.h"
#include "model/clsRefDes.h"

using namespace altium;

namespace {

using Fields = QList<std::pair<QString, QString>>;

struct Case {
    const char* refDes;
    const char* library; // Altium's library reference, KiCad's lib_id
    Fields fields;
    const char* name; // as the documents print it, under the kind the letter code gives
    const char* supplier = "";
};

// The kinds the component library gives these letter codes, as the load's titling step sets them.
QString kindOf(const QString& letters) {
    if (letters == u"R") return QStringLiteral("Резистор");
    if (letters == u"C") return QStringLiteral("Конденсатор");
    if (letters == u"L") return QStringLiteral("Дроссель");
    return QStringLiteral("Микросхема");
}

// Both sources' roads: Altium's comment, "=Value" and library reference; KiCad's Value, lib_id
// and footprint.
const Case kAltium[] = {
    {"R1", "RES", {{"Comment", "10k"}}, "Резистор 10 кОм"},
    {"R2", "Res2", {{"Comment", "4k7"}}, "Резистор 4,7 кОм"},
    {"R3", "Res2", {{"Comment", "=Value"}, {"Value", "2k2"}}, "Резистор 2,2 кОм"},
    {"R4", "RES", {{"Comment", "0R15"}}, "Резистор 0,15 Ом"},
    {"R5", "RES", {{"Comment", "10kR"}, {"Tolerance", "1%"}}, "Резистор 10 кОм ± 1 %"},
    {"R6",
     "RES_0603",
     {{"Comment", "1M"}, {"MPN", "RC0603FR-071ML"}, {"Manufacturer", "Yageo"}},
     "Резистор RC0603FR-071ML 1 МОм",
     "Yageo"},
    {"R7", "R_0603", {{"Resistance", "4.7k"}}, "Резистор 4,7 кОм"},
    {"R8", "RES 0 OHM", {{"Comment", "RES 0 OHM 1/16W 0402"}, {"Value", "0R"}}, "Резистор 0 Ом"},
    {"R9",
     "Resistor",
     {{"Comment", "Resistor 100Kohm"}, {"Value", "100k"}, {"Power", "0.125W"}},
     "Резистор 100 кОм 0,125 Вт"},
    {"R10",
     "RES",
     {{"Value", "10k"}, {"Power", "1/16W"}, {"Mfr. No.", "ERJ-2RKF1002X"}, {"Mfr", "Panasonic"}},
     "Резистор ERJ-2RKF1002X 10 кОм 1/16 Вт",
     "Panasonic"},
    {"R11",
     "RES",
     {{"Comment", "1.3k"}, {"Supplier", "Чип и Дип"}, {"Manufacturer", "Yageo"}},
     "Резистор 1,3 кОм",
     "Чип и Дип"},
    {"C1", "CAP", {{"Comment", "u1"}}, "Конденсатор 0,1 мкФ"},
    {"C2", "CAP", {{"Comment", "4u7"}}, "Конденсатор 4,7 мкФ"},
    {"C3", "CAP", {{"Comment", "n47"}}, "Конденсатор 470 пФ"},
    {"C4", "CAP", {{"Comment", "100n"}}, "Конденсатор 0,1 мкФ"},
    {"C5", "CAP", {{"Comment", "0.1uF"}, {"Value", "0.1u"}}, "Конденсатор 0,1 мкФ"},
    {"C6", "CAP", {{"Comment", "10uF"}, {"Value", "0.1u"}}, "Конденсатор 0,1 мкФ"},
    {"C7", "CAP", {{"Comment", "0.1 uF"}}, "Конденсатор 0,1 мкФ"},
    {"C8", "CAP", {{"Comment", "100nF"}}, "Конденсатор 0,1 мкФ"},
    {"C9", "CAP", {{"Comment", "22pF NP0"}}, "Конденсатор 22 пФ NP0"},
    {"C10", "CAP", {{"Comment", "1.5pf"}}, "Конденсатор 1,5 пФ"},
    {"C11", "CAP", {{"Comment", "47 uF 50V"}}, "Конденсатор 47 мкФ 50 В"},
    {"C12", "CAP", {{"Comment", "10uF/25V"}}, "Конденсатор 10 мкФ 25 В"},
    {"C13", "CAP", {{"Comment", "100n 16V X7R"}}, "Конденсатор 0,1 мкФ 16 В X7R"},
    {"C14", "CAP", {{"Comment", "1n 50V C0G"}}, "Конденсатор 1000 пФ 50 В C0G"},
    {"C15", "Cap_0402", {{"Comment", "CAP 100nF 16V X7R 0402"}, {"Value", "100nF"}}, "Конденсатор 0,1 мкФ"},
    {"C16", "CAP", {{"Comment", "not mounted"}, {"Value", "100n"}}, "Конденсатор 0,1 мкФ"},
    {"C17", "CAP", {{"Comment", "5A1B2C3D4E5F60718293A4B5C6D7E8F9"}, {"Value", "1u"}}, "Конденсатор 1 мкФ"},
    {"C18",
     "CAPACITOR-NONPOL",
     {{"Value", "0.1u"},
      {"Voltage", "16V"},
      {"Dielectric", "X7R"},
      {"Tolerance", "10"},
      {"Manufacturer Part Number", "GRM188R71C104KA01D"},
      {"Manufacturer", "Murata"},
      {"LCSC", "C14663"}},
     "Конденсатор GRM188R71C104KA01D 0,1 мкФ ± 10 % 16 В X7R",
     "Murata"},
    {"C19", "CAP", {{"Comment", "100pF NPO"}}, "Конденсатор 100 пФ NPO"},
    {"C20", "CAP", {{"Comment", "2,2u*"}}, "Конденсатор 2,2 мкФ*"},
    {"L1", "IND", {{"Comment", "4u7"}}, "Дроссель 4,7 мкГн"},
    {"L2", "Inductor", {{"Inductance", "100nH"}, {"Part Number", "LQG15HS100N"}}, "Дроссель LQG15HS100N 100 нГн"},
    {"DA1", "OPAMP_DUAL", {{"Comment", "LM358"}}, "Микросхема LM358"},
    {"DA2", "OPAMP", {{"Comment", "DNP"}, {"MFR_PN", "OPA2134PA"}}, "Микросхема OPA2134PA"},
    {"DD1", "MCU", {{"Comment", "STM32F405RGT6"}, {"Mfg", "STM32F405RGT6"}}, "Микросхема STM32F405RGT6"},
};

const Case kKiCad[] = {
    {"C1",
     "Device:C_Small",
     {{"Value", "100n"},
      {"Footprint", "Capacitor_SMD:C_0402_1005Metric"},
      {"MPN", "CL05B104KO5NNNC"},
      {"Manufacturer", "Samsung"}},
     "Конденсатор CL05B104KO5NNNC 0,1 мкФ",
     "Samsung"},
    {"C2", "Device:C", {{"Value", "10uF"}, {"LCSC", "C15850"}}, "Конденсатор 10 мкФ"},
    {"C3", "Device:C_Small", {{"Value", "C_Small"}, {"Capacitance", "22pF"}}, "Конденсатор 22 пФ"},
    {"C4",
     "Device:C",
     {{"Value", "100nF"}, {"Tolerance", "10"}, {"Voltage", "50V"}},
     "Конденсатор 0,1 мкФ ± 10 % 50 В"},
    {"R1", "Device:R", {{"Value", "10k"}, {"Tolerance", "1"}}, "Резистор 10 кОм ± 1 %"},
    {"R2", "Device:R_Potentiometer_Trim", {{"Value", "40"}}, "Резистор 40 Ом"},
    {"R4", "Device:R_Small", {{"Value", "R_Small"}, {"Resistance", "4.7kΩ"}}, "Резистор 4,7 кОм"},
    {"R3",
     "Device:R",
     {{"Value", "4k7"}, {"Manufacturer_Part_Number", "RC0402FR-074K7L"}, {"VENDOR", "Yageo"}},
     "Резистор RC0402FR-074K7L 4,7 кОм",
     "Yageo"},
    {"L1", "Device:L", {{"Value", "4u7"}, {"Footprint", "Inductor_SMD:L_1210"}}, "Дроссель 4,7 мкГн"},
    {"U1", "Amplifier_Operational:LM358", {{"Value", "LM358"}}, "Микросхема LM358"},
    {"U2", "MCU_ST:STM32F405RGTx", {{"Value", "STM32F405RGTx"}, {"MPN", "STM32F405RGT6"}}, "Микросхема STM32F405RGT6"},
};

// The name settings as a user starts with them (values converted, tolerances spaced) while it
// lives; the other tests' settings back after.
struct UserNotation {
    UserNotation() {
        Start::ConvertValue = Start::SpaceBeforeValue = Start::SpaceBeforeProc = Start::SpaceBeforePlusMinus =
            Start::SpaceBeforeToler = Start::SpaceBeforeAddit = true;
    }
    ~UserNotation() {
        Start::ConvertValue = convert;
        Start::SpaceBeforeValue = beforeValue;
        Start::SpaceBeforeProc = beforeProc;
        Start::SpaceBeforePlusMinus = beforeSign;
        Start::SpaceBeforeToler = afterSign;
        Start::SpaceBeforeAddit = beforeAddit;
    }
    bool convert = Start::ConvertValue, beforeValue = Start::SpaceBeforeValue, beforeProc = Start::SpaceBeforeProc,
         beforeSign = Start::SpaceBeforePlusMinus, afterSign = Start::SpaceBeforeToler,
         beforeAddit = Start::SpaceBeforeAddit;
};

// The records read, titled by their kinds as the load's titling step titles them.
class MadeNamesLoad : public kicad::LoadTest {
protected:
    UserNotation notation;

    // The printed name of each case's part, or why none.
    void expectNames(std::span<const Case> cases) {
        const ValueNotation notation = ValueNotation::FromRecord();
        for (const Case& c : cases) {
            const auto part = comp(QString::fromUtf8(c.refDes));
            if (!part) {
                ADD_FAILURE() << c.refDes << " not read";
                continue;
            }
            part->aTitle(kindOf(part->Char()));
            part->TitleMade = true;
            QString withoutDocum;
            part->NaimForListView(QString(), withoutDocum, notation);
            EXPECT_EQ(withoutDocum.toStdString(), std::string(c.name)) << c.refDes;
            EXPECT_EQ(part->aSupp(), QString::fromUtf8(c.supplier)) << c.refDes;
            // The made texts are the design's as read: nothing to write back.
            EXPECT_FALSE(part->Type1IsChanged() || part->ValueIsChanged() || part->SuppIsChanged()) << c.refDes;
        }
    }
};

} // namespace

TEST_F(MadeNamesLoad, AltiumPartsWithoutTitleAreNamedFromTheirFields) {
    Start::bFromAD = true;
    WorkWithKC::bFromKC = false;
    QStringList records{sheet(0)};
    for (const Case& c : kAltium) {
        const int owner = int(records.size());
        records << component(QString::fromUtf8(c.library)) << designator(owner, QString::fromUtf8(c.refDes), 100, 100);
        for (const auto& [name, value] : c.fields)
            records << param(owner, name, value);
    }
    Start::ffnAD = folder.writeSheet("made.SchDoc", records);
    WorkWithAD::AttributesFromAD(
        prods, notes, [this](const QString& t) { all << t; }, [this](const QString& t) { excluded << t; }, noted);
    expectNames(kAltium);

    // The type candidate stays the library reference, the key of the library's types.
    EXPECT_EQ(comp("C18")->aType(), "CAPACITOR-NONPOL");
    EXPECT_EQ(comp("C18")->OrderCode(), "LCSC: C14663");
    EXPECT_EQ(MadeNames::TypeSource(*comp("C18")),
              "Предложено при загрузке: тип — из поля «Manufacturer Part Number»; код заказа LCSC: C14663");
    EXPECT_EQ(MadeNames::TypeSource(*comp("R1")), "Предложено при загрузке: тип не найден ни в одном поле компонента");
    // Comment and value that differ: the value is printed and the part named.
    EXPECT_TRUE(noted.Notice().contains("C6: в Comment 10uF, в Value 0.1u")) << noted.Notice().toStdString();
    EXPECT_FALSE(noted.Notice().contains("C5:"));
    EXPECT_FALSE(noted.NamesItems());
}

TEST_F(MadeNamesLoad, KiCadPartsWithoutTitleAreNamedFromTheirFields) {
    QString text = kicad::header(20231120, QStringLiteral("10000000-0000-0000-0000-000000000001"));
    double x = 20;
    for (const Case& c : kKiCad) {
        Fields fields{{"Value", ""}};
        fields = c.fields;
        text += kicad::symbol(QString::fromUtf8(c.library), 1, x += 10, 50, QString::fromUtf8(c.refDes), fields);
    }
    load(writeFile("made.kicad_sch", text + kicad::footer()));
    expectNames(kKiCad);
    EXPECT_EQ(comp("C2")->OrderCode(), "LCSC: C15850");
    EXPECT_EQ(comp("R1")->aType(), "R");
}

TEST_F(MadeNamesLoad, APartWithItsOwnTitleKeepsTheNameItsDesignGives) {
    const QString text = kicad::header(20231120, QStringLiteral("10000000-0000-0000-0000-000000000001")) +
                         kicad::symbol("Device:R", 1, 30, 50, "R1",
                                       {{"Value", "4k7"},
                                        {"Title", "Резистор"},
                                        {"Type1", "С2-33Н-0,125"},
                                        {"MPN", "RC0402FR-074K7L"},
                                        {"Manufacturer", "Yageo"}}) +
                         kicad::footer();
    load(writeFile("titled.kicad_sch", text));
    const auto r1 = comp("R1");
    ASSERT_TRUE(r1);
    QString withoutDocum;
    r1->NaimForListView(QString(), withoutDocum, ValueNotation::FromRecord());
    EXPECT_EQ(withoutDocum, "Резистор С2-33Н-0,125 4,7 кОм");
    EXPECT_EQ(r1->aSupp(), "");
    EXPECT_EQ(MadeNames::TypeSource(*r1), "");
}

// A bill's row: its name, value and description columns as the bills of several CAD programs fill them.
TEST(MadeNames, BillRowsNameTheirPartOnce) {
    const UserNotation notation;
    const struct {
        const char* refDes;
        QStringList columns;
        const char* name;
    } rows[] = {
        {"R1", {"10k", "", "Resistor"}, "10 кОм"},
        {"R2", {"Resistor 100Kohm", "100k", ""}, "100 кОм"},
        {"R3", {"RC0603FR-071KL", "1k", "RES 1K 1% 0603"}, "RC0603FR-071KL 1 кОм"},
        {"C1", {"u1", "", "Capacitor"}, "0,1 мкФ"},
        {"C2", {"0.1uF", "100n", "CAP"}, "0,1 мкФ"},
        {"C3", {"22pF NP0", "", ""}, "22 пФ NP0"},
        {"C4", {"1.5pf", "", "not mounted"}, "1,5 пФ"},
        {"DA1", {"LM358", "LM358", "Dual op amp"}, "LM358 Dual op amp"},
        {"VD1", {"BAT54", "", "Schottky diode"}, "BAT54 Schottky diode"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MadeNames::BillName(row.refDes, row.columns).toStdString(), std::string(row.name)) << row.refDes;
}

TEST(MadeNames, NamesNoPart) {
    for (const char* text :
         {"DNP", "dnp", "NC", "N/C", "not mounted", "Not Fitted", "Do not populate", "Не устанавливается",
          "5A1B2C3D4E5F60718293A4B5C6D7E8F9", "{5A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"})
        EXPECT_TRUE(MadeNames::NamesNoPart(QString::fromUtf8(text))) << text;
    for (const char* text : {"LM358", "NCP1117", "DNP-10", "5A1B2C3D4E5F6071"})
        EXPECT_FALSE(MadeNames::NamesNoPart(QString::fromUtf8(text))) << text;
}
