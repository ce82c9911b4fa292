// The kinds the letter tables give designs drawn with the standard's letter codes and with those
// of other standards and CAD libraries: each part's kind in both load modes, read from its texts
// where its code gives several, the guesses and the codes of other standards named, the parts that
// are no elements of a circuit left out with their line, the designators not by the standard told
// with the standard's one.
#include "KiCadTestSupport.h"
#include "db/DbCreate.h"
#include "import/DesignSources.h"
#include "import/LetterTitles.h"
#include "import/LoadAccount.h"
#include "model/clsRefDes.h"

#include <QTemporaryDir>

namespace {

// A part of a design: its designator, library symbol, value and part number; its kind while
// designators are read by the standard and while all are read (empty: left out as no element of a
// circuit); the standard's designator told for a code of another standard, in each mode; whether
// the kind is a guess in each mode.
struct Part {
    const char* refDes;
    const char* symbol;
    const char* value;
    const char* partNumber;
    const char* kindByStandard;
    const char* kindAll;
    const char* proposalByStandard = "";
    const char* proposalAll = "";
    bool guessByStandard = false;
    bool guessAll = false;
};

// ESKD codes, the other standards' codes of the table, and codes of both read by their texts.
const Part kParts[] = {
    {"R1", "R", "10k", "RC0603FR-0710KL", "Резистор", "Резистор"},
    {"C1", "C", "100n", "GRM188R71H104KA93D", "Конденсатор", "Конденсатор"},
    {"DA1", "LM358", "LM358", "LM358DR", "Микросхема", "Микросхема"},
    {"VT1", "Q_NMOS", "2N7002", "2N7002", "Транзистор", "Транзистор"},
    {"HL1", "LED", "red", "LTST-C190KRKT", "Светодиод", "Светодиод"},
    {"XS1", "Socket", "DB9", "", "Розетка", "Розетка"},
    {"BQ1", "Piezo", "PKM17", "", "Пьезоэлемент", "Пьезоэлемент"},
    {"G1", "Cell", "3V", "", "Элемент", "Элемент", "", "", true, true},
    {"HG1", "Display", "7 segment", "", "Индикатор", "Индикатор"},
    {"A1", "Module", "GPS", "", "Устройство", "Устройство", "", "", true, true},
    {"U1", "STM32F103C8Tx", "STM32F103C8T6", "STM32F103C8T6", "Микросхема", "Микросхема", "DA1 или DD1", "DA1 или DD1"},
    {"U2", "Module", "?", "", "Преобразователь", "Микросхема", "", "DA2 или DD2", true, true},
    {"IC1", "NE555", "NE555", "NE555P", "Микросхема", "Микросхема", "DA1 или DD1", "DA1 или DD1"},
    {"Q1", "Q_NMOS_GSD", "BSS138", "BSS138", "Транзистор", "Транзистор", "VT1", "VT1"},
    {"T1", "Q", "SI2302", "SI2302 MOSFET", "Транзистор", "Транзистор", "VT1", "VT1"},
    {"T2", "Transformer", "TV-1", "", "Трансформатор", "Трансформатор"},
    {"K1", "SW", "tact 6x6", "", "Кнопка", "Кнопка", "SB1", "SB1"},
    {"K2", "Relay", "G5V-1", "", "Реле", "Реле"},
    {"D1", "D", "1N4148", "1N4148W", "Диод", "Диод", "VD1", "VD1"},
    {"D2", "D_Zener", "5V1", "BZX84C5V1", "Стабилитрон", "Стабилитрон", "VD2", "VD2"},
    {"CR1", "Diode", "S1M", "", "Диод", "Диод", "VD1", "VD1"},
    {"J3", "Conn_01x04", "PWR", "", "Соединитель", "Соединитель", "X3", "X3"},
    {"P1", "Header", "2x5", "", "Соединитель", "Соединитель", "X1", "X1"},
    {"X1", "Conn_01x02", "2 pin", "", "Соединитель", "Соединитель"},
    {"Y1", "Y", "8 MHz", "", "Резонатор кварцевый", "Резонатор кварцевый", "ZQ1", "ZQ1"},
    {"SW1", "SW_Push", "RESET", "", "Кнопка", "Кнопка", "SB1", "SB1"},
    {"S1", "SW_DIP", "4 way", "", "Выключатель", "Выключатель", "", "SA1"},
    {"FB1", "Ferrite_Bead", "600R", "BLM18PG601SN1D", "Фильтр помехоподавляющий", "Фильтр помехоподавляющий", "L1",
     "L1"},
    {"F1", "Fuse", "1A", "", "Предохранитель", "Предохранитель", "", "FU1"},
    {"BT1", "Battery_Cell", "CR2032", "", "Батарея", "Батарея", "GB1", "GB1"},
    {"JP1", "Jumper", "open", "", "Перемычка", "Перемычка", "X1", "X1"},
    {"TP1", "TestPoint", "GND", "", "Контрольная точка", "Контрольная точка", "XT1", "XT1"},
    {"RN1", "R_Pack04", "4x10k", "", "Сборка резисторная", "Сборка резисторная", "R1", "R1"},
    {"RV1", "R_Potentiometer", "10k", "", "Резистор переменный", "Резистор переменный", "RP1", "RP1"},
    {"TH1", "Thermistor_NTC", "10k", "", "Терморезистор", "Терморезистор", "RK1", "RK1"},
    {"RT1", "Thermistor", "10k", "", "Терморезистор", "Терморезистор", "RK1", "RK1"},
    {"M1", "Motor_DC", "12V", "", "Двигатель", "Двигатель", "", ""},
    {"MH1", "MountingHole", "MountingHole", "", "", ""},
    {"H1", "MountingHole", "MountingHole_3.2mm", "", "", ""},
    {"H2", "H", "red", "", "Индикатор", "", "", "", true, true},
};

// Parts whose designators are no ESKD ones: in ESKD mode each is named with the standard's one.
struct Unlike {
    const char* refDes;
    const char* value;
    const char* told; // the standard's designator the box gives; empty: left out, no element
    const char* kindAll;
};
const Unlike kUnlike[] = {
    {"LED1", "green", "HL1", "Светодиод"},
    {"CON2", "USB", "X2", "Соединитель"},
    {"XTAL1", "32768", "ZQ1", "Резонатор кварцевый"},
    {"NTC1", "10k", "RK1", "Терморезистор"},
    {"C69F", "1u", "C", "Конденсатор"},
    {"C10001", "10u", "C", "Конденсатор"},
    {"R12A", "1k", "R", "Резистор"},
    {"C35_1", "1u", "C", "Конденсатор"},
    {"CH1-C32", "1u", "C", "Конденсатор"},
    {"FID1", "Fiducial", "", ""},
};

class LetterKinds : public kicad::LoadTest {
protected:
    LetterKinds() {
        db::createDatabase(base.filePath(QStringLiteral("BAZA.db")), QStringLiteral(ZELT_SOURCE_DIR "/data"));
        Start::oPCADMSEDB = std::make_unique<clsPCADMSEDB>();
        Start::oPCADMSEDB->ThisAppPath(base.path());
        Start::UntitledByLetter = true;
    }
    ~LetterKinds() override { Start::oPCADMSEDB.reset(); }

    // Loads the design as the program does in both modes; every part gets the kind of the table,
    // the notice and the box tell the rest.
    void loadInBothModes(const QString& design) {
        for (const bool eskd : {true, false}) {
            SCOPED_TRACE(eskd ? "by the standard" : "all");
            Start::bRefDesByGOST = eskd;
            LoadAccount::Account account;
            ASSERT_TRUE(DesignSources::Load(design, {}, &account)) << boxText().toStdString();
            const QString notice = account.Notice();
            const QString box = account.Text();
            QSet<QString> guessed, foreign, left;
            for (const LoadAccount::Item& item : std::as_const(account.items)) {
                if (item.reason == LoadAccount::Reason::GuessedKind) guessed << item.what;
                if (item.reason == LoadAccount::Reason::ForeignKind)
                    foreign << item.what + QStringLiteral(" → ") + item.detail;
                if (item.reason == LoadAccount::Reason::NonElement) left << item.what;
                EXPECT_NE(item.reason, LoadAccount::Reason::NoTitle) << item.what.toStdString();
            }
            for (const Part& part : kParts) {
                SCOPED_TRACE(part.refDes);
                const auto c = comp(QString::fromUtf8(part.refDes));
                ASSERT_TRUE(c);
                const QString kind = QString::fromUtf8(eskd ? part.kindByStandard : part.kindAll);
                const QString proposal = QString::fromUtf8(eskd ? part.proposalByStandard : part.proposalAll);
                if (kind.isEmpty()) {
                    EXPECT_TRUE(c->aTitle().isEmpty());
                    EXPECT_TRUE(left.contains(c->RefDes));
                    continue;
                }
                // A made name: weak ink, no change to save until it is confirmed.
                EXPECT_EQ(c->aTitle(), kind);
                EXPECT_TRUE(c->TitleMade);
                EXPECT_FALSE(c->TitleIsChanged());
                EXPECT_EQ(guessed.contains(c->RefDes), eskd ? part.guessByStandard : part.guessAll);
                if (!proposal.isEmpty()) {
                    EXPECT_TRUE(foreign.contains(c->RefDes + QStringLiteral(" → ") + proposal + QStringLiteral(" (") +
                                                 kind.toLower() + u')'))
                        << notice.toStdString();
                }
            }
            EXPECT_TRUE(notice.contains(QStringLiteral("Вид определён по буквенному коду не по ЕСКД")));
            EXPECT_TRUE(notice.contains(QStringLiteral("U1 → DA1 или DD1 (микросхема)"))) << notice.toStdString();
            EXPECT_TRUE(notice.contains(QStringLiteral("Вид предположен")));
            EXPECT_TRUE(notice.contains(QStringLiteral("Не элементы схемы")));
            for (const Unlike& part : kUnlike) {
                SCOPED_TRACE(part.refDes);
                const QString refDes = QString::fromUtf8(part.refDes);
                const QString told = QString::fromUtf8(part.told);
                if (QString::fromUtf8(part.kindAll).isEmpty()) {
                    // No element of a circuit: one line of the notice, never a fault.
                    EXPECT_TRUE(left.contains(refDes));
                    EXPECT_FALSE(box.contains(refDes)) << box.toStdString();
                } else if (eskd) {
                    EXPECT_FALSE(comp(refDes));
                    EXPECT_TRUE(box.contains(refDes + QStringLiteral(" → ") + told)) << box.toStdString();
                } else {
                    // All designators read: each printed whole under its kind.
                    ASSERT_TRUE(comp(refDes));
                    EXPECT_EQ(comp(refDes)->aTitle(), QString::fromUtf8(part.kindAll));
                }
            }
            if (eskd) {
                EXPECT_TRUE(box.contains(QStringLiteral("«Загружать компоненты: Все»"))) << box.toStdString();
            }
        }
    }

    QTemporaryDir base;
};

// Without a reader: the tables and the texts alone.
TEST_F(LetterKinds, EveryCodeGivesItsKindInBothModes) {
    for (const Part& part : kParts)
        for (const bool eskd : {true, false}) {
            SCOPED_TRACE(std::string(part.refDes) + (eskd ? " by the standard" : " all"));
            const QString refDes = QString::fromUtf8(part.refDes);
            const LoadAccount::LetterKind kind = LetterTitles::Decide(
                Start::oPCADMSEDB->KindsByChar(Start::oRefDes.Char(refDes)),
                {QString::fromUtf8(part.symbol), QString::fromUtf8(part.value), QString::fromUtf8(part.partNumber)},
                eskd, refDes);
            const QString expected = QString::fromUtf8(eskd ? part.kindByStandard : part.kindAll);
            if (expected.isEmpty()) {
                EXPECT_TRUE(kind.nonElement) << kind.kind.toStdString();
                continue;
            }
            EXPECT_FALSE(kind.nonElement);
            EXPECT_EQ(kind.kind, expected);
            EXPECT_EQ(kind.proposal, QString::fromUtf8(eskd ? part.proposalByStandard : part.proposalAll));
            EXPECT_EQ(kind.guess, eskd ? part.guessByStandard : part.guessAll);
        }
    // A title the user wrote for a code wins over both tables, the texts choosing among its lines.
    Start::oPCADMSEDB->AttrListUpdate(QStringLiteral("PCBCHARS"), QStringLiteral("U"), QStringLiteral("TIT"),
                                      QStringLiteral("Модуль\r\nМикросхема"), {}, {});
    for (const bool eskd : {true, false}) {
        const auto kinds = Start::oPCADMSEDB->KindsByChar(QStringLiteral("U"));
        EXPECT_EQ(LetterTitles::Decide(kinds, {QStringLiteral("GPS")}, eskd, QStringLiteral("U1")).kind,
                  QStringLiteral("Модуль"));
        EXPECT_EQ(LetterTitles::Decide(kinds, {QStringLiteral("STM32")}, eskd, QStringLiteral("U1")).kind,
                  QStringLiteral("Микросхема"));
    }
    EXPECT_TRUE(LetterTitles::Decide(Start::oPCADMSEDB->KindsByChar(QStringLiteral("ZZ")), {QStringLiteral("x")}, true,
                                     QStringLiteral("ZZ1"))
                    .kind.isEmpty());
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxText().toStdString();
}

TEST(EskdDesignator, TheStandardsCodesTakeTheLettersPlace) {
    EXPECT_EQ(LetterTitles::EskdDesignator(QStringLiteral("U12"), QStringLiteral("DA, DD")),
              QStringLiteral("DA12 или DD12"));
    EXPECT_EQ(LetterTitles::EskdDesignator(QStringLiteral("LED3*"), QStringLiteral("HL")), QStringLiteral("HL3"));
    // A suffix, or more digits than the standard's four: the code alone.
    EXPECT_EQ(LetterTitles::EskdDesignator(QStringLiteral("C69F"), QStringLiteral("C")), QStringLiteral("C"));
    EXPECT_EQ(LetterTitles::EskdDesignator(QStringLiteral("C10001"), QStringLiteral("C")), QStringLiteral("C"));
}

// One design of every part per source, each loaded in both modes as the program loads it.
TEST_F(LetterKinds, AKiCadDesignGivesEveryPartItsKindAndTellsTheRest) {
    QString text = kicad::header(20231120, QStringLiteral("30000000-0000-0000-0000-000000000001"));
    int x = 20;
    for (const Part& part : kParts)
        text += kicad::symbol(QStringLiteral("lib:") + QString::fromUtf8(part.symbol), 1, x += 10, 60,
                              QString::fromUtf8(part.refDes),
                              {{QStringLiteral("Value"), QString::fromUtf8(part.value)},
                               {QStringLiteral("MPN"), QString::fromUtf8(part.partNumber)}});
    for (const Unlike& part : kUnlike)
        text += kicad::symbol(QStringLiteral("lib:X"), 1, x += 10, 80, QString::fromUtf8(part.refDes),
                              {{QStringLiteral("Value"), QString::fromUtf8(part.value)}});
    loadInBothModes(writeFile(QStringLiteral("kinds.kicad_sch"), text + kicad::footer()));
}

TEST_F(LetterKinds, AnAltiumDesignGivesEveryPartItsKindAndTellsTheRest) {
    QStringList records{altium::sheet(0)};
    const auto place = [&](const char* refDes, const char* symbol, const char* value, const char* partNumber) {
        const int owner = int(records.size());
        records << altium::component(QString::fromUtf8(symbol))
                << altium::designator(owner, QString::fromUtf8(refDes), 100, 100)
                << altium::param(owner, QStringLiteral("Comment"), QString::fromUtf8(value));
        if (*partNumber)
            records << altium::param(owner, QStringLiteral("Manufacturer Part Number"), QString::fromUtf8(partNumber));
    };
    for (const Part& part : kParts)
        place(part.refDes, part.symbol, part.value, part.partNumber);
    for (const Unlike& part : kUnlike)
        place(part.refDes, "X", part.value, "");
    folder.writeSheet(QStringLiteral("kinds.SchDoc"), records);
    WorkWithKC::bFromKC = false;
    loadInBothModes(folder.writeProject(QStringLiteral("kinds.PrjPcb"), {QStringLiteral("kinds.SchDoc")}));
}

} // namespace
