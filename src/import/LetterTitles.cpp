#include "import/LetterTitles.h"

#include "core/Start.h"
#include "model/clsComponentSCH.h"
#include "model/clsRefDes.h"

#include <QHash>
#include <QRegularExpression>

namespace LetterTitles {

namespace {

// What a part's texts tell of its kind: words of descriptions and library names, part numbers'
// beginnings, footprints. The first rule that matches and whose kind the letter code gives decides;
// where none does and the code is one of the CAD libraries' own (a MOSFET drawn as T1, a button as
// K1), the first rule that matches at all, unless it may only choose among the code's kinds.
struct TextRule {
    const char* kind;
    const char* eskd; // the standard's codes of the kind; empty: no element of a circuit
    const char* pattern;
    bool amongKindsOnly; // too loose a hint to give a kind the code does not
};

constexpr TextRule kTextRules[] = {
    {"Отверстие крепежное", "", R"(mount(ing)?[ _-]?hole|крепежн)", false},
    {"Знак реперный", "", R"(fiducial|\bfid\b|реперн)", false},
    {"Логотип", "", R"(\blogo)", false},
    {"Микросхема", "DA, DD",
     R"(микросхем|\bIC\b|\bMCU|microcontroller|regulator|\bLDO|amplifier|op[ -]?amp|comparator|driver|converter|)"
     R"(transceiver|controller|EEPROM|\bflash\b|memory|\bUART|\bADC|\bDAC|\bFPGA|\bCPLD|\bPMIC|buffer|\blogic\b|)"
     R"(\b74[A-Z]{0,4}\d|\bSTM32|\bATmega|\bESP32|\bNE555|\btimer\b|\bSOIC|\bTSSOP|\bQFN|\bQFP|\bBGA\b)",
     false},
    {"Светодиод", "HL", R"(\bLED|светодиод)", false},
    {"Стабилитрон", "VD", R"(zener|стабилитрон|\bBZX|\bMMSZ)", false},
    {"Диод", "VD",
     R"((?m)^D(_\w*)?$|\bdiode|\bдиод|schottky|\bTVS\b|\b1N\d{4}|\bBA[TVS]\d|\bSS\d\d\b|\bSM[AB]J|\bESD\d|rectifier)",
     false},
    {"Транзистор", "VT",
     R"(MOSFET|transistor|транзистор|[NP]MOS|Q_[NP]PN|\bBSS\d|\b2N\d{3,4}|\bBC[58]\d\d|\bIRF|\bNPN\b|\bPNP\b|\bFET\b|\bDM[NP]\d|)"
     R"(\bAO\d{4}|\bSi\d{4})",
     false},
    {"Резонатор кварцевый", "ZQ", R"(XTAL|crystal|кварц|resonator|резонатор)", false},
    {"Резонатор кварцевый", "ZQ", R"(\d\s*(MHz|kHz|МГц|кГц))", true},
    {"Кнопка", "SB", R"(\btact|button|кнопк|push[ _-]?switch|SW_Push|SW-PB|\bSKQ|\bPTS\d|\bEVQ)", false},
    {"Выключатель", "SA", R"(switch|выключател|переключател|(\b|_)DIP\b)", true},
    {"Перемычка", "X", R"(jumper|перемычк|solder[ _-]?(bridge|jumper))", false},
    {"Контрольная точка", "XT", R"(test[ _-]?point|контрольн\w* точк)", false},
    {"Соединитель", "X",
     R"(connector|receptacle|\bconn\b|conn_|header|socket|\bjack\b|\bJST|molex|разъ[её]м|соединител|)"
     R"(terminal[ _-]?block)",
     false},
    {"Предохранитель", "FU", R"(fuse|предохранител|polyswitch)", false},
    {"Фильтр помехоподавляющий", "L", R"(ferrite|\bbead|\bBLM\d|помехоподавл)", false},
    {"Дроссель", "L", R"(inductor|choke|дроссел)", false},
    {"Трансформатор", "T", R"(transformer|трансформатор)", false},
    {"Реле", "K", R"(relay|\bреле\b)", false},
    {"Батарея", "GB", R"(battery|coin[ _-]?cell|\bCR\d{4}\b|батаре|аккумулятор)", false},
    {"Терморезистор", "RK", R"(thermistor|\bNTC|термистор|терморезистор)", false},
    {"Резистор переменный", "RP",
     R"(potentiometer|trimmer|trim[ _-]?pot|variable resistor|rheostat|потенциометр|подстроечн|переменн)", false},
    {"Сборка резисторная", "R", R"(resistor[ _-]?(array|network|pack)|\bR_(Pack|Network)|сборк\w* резистор)", false},
    {"Двигатель", "M", R"(motor|двигател|\bfan\b|вентилятор)", false},
    {"Индикатор", "HG", R"(display|indicator|\bLCD|\bOLED|\d[ _-]?seg|индикатор)", false},
    // A chip's part number as its value or symbol ("AMS1117-3.3"): among a code's kinds only.
    {"Микросхема", "DA, DD", R"((?m)^[A-Z]{2,}\d{2,}[A-Z0-9.-]*$)", true},
};

const QList<QRegularExpression>& ruleExpressions() {
    static const QList<QRegularExpression> expressions = [] {
        QList<QRegularExpression> made;
        for (const TextRule& rule : kTextRules)
            made << QRegularExpression(QString::fromUtf8(rule.pattern),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::UseUnicodePropertiesOption);
        return made;
    }();
    return expressions;
}

// A kind the code may stand for, with the standard's codes where it comes from the other table.
struct Candidate {
    QString kind{};
    bool foreign = false;
    QString eskd{};
};

// The kinds of the code in the order the mode prefers them, each kind once: the user's titles
// alone where the user wrote them.
QList<Candidate> candidates(const clsPCADMSEDB::LetterKinds& kinds, bool eskd) {
    QList<Candidate> own, other;
    for (const QString& kind : kinds.eskd)
        own << Candidate{kind};
    if (kinds.byUser) return own;
    for (qsizetype i = 0; i < kinds.foreign.size(); ++i)
        other << Candidate{kinds.foreign[i], true, kinds.foreignEskd.value(i)};
    QList<Candidate> ordered = eskd ? own + other : other + own;
    QList<Candidate> once;
    for (const Candidate& c : ordered)
        if (std::none_of(once.cbegin(), once.cend(), [&](const Candidate& o) { return o.kind == c.kind; })) once << c;
    return once;
}

// The standard's codes of a kind as the table lists them, parted by commas.
QStringList codesOf(const QString& eskd) {
    QStringList codes;
    for (const QString& code : eskd.split(u','))
        if (!code.trimmed().isEmpty()) codes << code.trimmed();
    return codes;
}

// The letters a designator's kind is read from: of its last part where it joins a group's.
QString lettersOf(const QString& designator) {
    const QString last = designator.section(u'-', -1);
    return Start::oRefDes.Char(last.isEmpty() ? designator : last);
}

LoadAccount::LetterKind taken(const Candidate& c, const QString& designator, bool guess) {
    LoadAccount::LetterKind kind{.kind = c.kind, .guess = guess};
    kind.nonElement = c.foreign && c.eskd.isEmpty();
    // A code of another standard is told with the standard's own, unless it is that one.
    if (c.foreign && !kind.nonElement) {
        if (!codesOf(c.eskd).contains(lettersOf(designator))) kind.proposal = EskdDesignator(designator, c.eskd);
    }
    return kind;
}

} // namespace

QString EskdDesignator(const QString& designator, const QString& eskdCodes) {
    QStringView left, chr, right;
    const QString plain = Start::oRefDes.WithoutAsterics(designator);
    const bool numbered = clsRefDes::SplitPlain(plain, left, chr, right) && left.isEmpty() && right.size() <= 4;
    QStringList written;
    for (const QString& code : codesOf(eskdCodes))
        written << (numbered ? code + right.toString() : code);
    return written.join(QStringLiteral(" или "));
}

LoadAccount::LetterKind Decide(const clsPCADMSEDB::LetterKinds& kinds, const QStringList& texts, bool eskd,
                               const QString& designator) {
    const QList<Candidate> possible = candidates(kinds, eskd);
    if (possible.isEmpty()) return {};
    const QString text = texts.join(u'\n');
    const QList<QRegularExpression>& expressions = ruleExpressions();
    for (qsizetype r = 0; r < expressions.size(); ++r) {
        const QString kind = QString::fromUtf8(kTextRules[r].kind);
        const auto c =
            std::find_if(possible.cbegin(), possible.cend(), [&](const Candidate& o) { return o.kind == kind; });
        if (c != possible.cend() && expressions[r].match(text).hasMatch()) return taken(*c, designator, false);
    }
    // A CAD library's code says little of what its designer drew: a part's texts give any kind.
    if (!kinds.foreign.isEmpty() && !kinds.byUser)
        for (qsizetype r = 0; r < expressions.size(); ++r)
            if (!kTextRules[r].amongKindsOnly && expressions[r].match(text).hasMatch())
                return taken({QString::fromUtf8(kTextRules[r].kind), true, QString::fromUtf8(kTextRules[r].eskd)},
                             designator, false);
    return taken(possible.front(), designator, possible.size() > 1);
}

namespace {

// A part that shows nothing but its designator gives a name nobody could buy by; a reader's
// stand-in for a missing type is no text of the part either.
bool holdsText(const clsComponentSCH& comp) {
    // The library symbol counts: the printed type no longer repeats it, yet it says what was placed.
    const auto real = [](const QString& t) { return t == u"NoType" ? QString() : t; };
    for (const QString& text :
         {real(comp.aType1()), real(comp.aType()), comp.aSType(), comp.aValue(), comp.aAddit(), comp.aDocum()})
        if (!text.trimmed().isEmpty()) return true;
    return false;
}

// The texts a part's kind is read from: its library symbol, type, description, value, part number.
QStringList textsOf(const clsComponentSCH& comp) {
    return {comp.aType(),  comp.aType1(), comp.aSType(), comp.aValue(),
            comp.aAddit(), comp.aDocum(), comp.aNote(),  comp.aCode()};
}

// The standard's designator for each designator the readers named as not by the standard, from its
// code alone; one whose code is no element of a circuit is left out instead.
void proposeForNotDesignators(LoadAccount::Account& account, QHash<QString, clsPCADMSEDB::LetterKinds>& tables) {
    for (LoadAccount::Item& item : account.items) {
        if (item.outcome != LoadAccount::Outcome::Named || item.reason != LoadAccount::Reason::NotDesignator ||
            item.what.isEmpty())
            continue;
        const QString letters = lettersOf(item.what);
        auto found = tables.constFind(letters);
        if (found == tables.cend()) found = tables.insert(letters, Start::oPCADMSEDB->KindsByChar(letters));
        const LoadAccount::LetterKind kind = Decide(*found, {}, true, item.what);
        if (kind.nonElement) {
            item.outcome = LoadAccount::Outcome::Excluded;
            item.reason = LoadAccount::Reason::NonElement;
            item.detail = kind.kind;
        } else if (!kind.kind.isEmpty()) {
            item.detail = kind.proposal.isEmpty() ? EskdDesignator(item.what, letters) : kind.proposal;
        }
    }
}

} // namespace

void Give(const std::vector<std::shared_ptr<clsComponentSCH>>& components, LoadAccount::Account& account) {
    if (!Start::oPCADMSEDB) return;
    // One question to the library for each letter code the design uses.
    QHash<QString, clsPCADMSEDB::LetterKinds> tables;
    proposeForNotDesignators(account, tables);
    if (!Start::UntitledByLetter) return;
    for (const auto& comp : components) {
        if (!comp || !comp->aTitle().isEmpty()) continue;
        const QString letters = lettersOf(comp->RefDes);
        auto found = tables.constFind(letters);
        if (found == tables.cend()) found = tables.insert(letters, Start::oPCADMSEDB->KindsByChar(letters));
        const LoadAccount::LetterKind kind = Decide(*found, textsOf(*comp), Start::bRefDesByGOST, comp->RefDes);
        // A mounting hole is no element whatever it holds; a part that holds nothing but its
        // designator gets no name.
        if (kind.kind.isEmpty() || (!kind.nonElement && !holdsText(*comp))) continue;
        account.kinds.insert(comp.get(), kind);
        if (kind.nonElement) continue;
        comp->aTitle(kind.kind);
        comp->TitleMade = true;
    }
}

} // namespace LetterTitles
