#pragma once
// Designs users bring, each as its author wrote it: the example and the example edited the ways a
// designer edits it, designations with and without the blank before the code, notes with gaps,
// adjustable components, three executions, and component lists typed by hand.
#include "DesignFiles.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace designs {

inline const QList<Execution> TwoExecutions = {{QStringLiteral("01"), QStringLiteral("АБВГ.468179.001")},
                                               {QStringLiteral("02"), QStringLiteral("АБВГ.468179.001-01")}};

inline Part resistor(const QString& refDes, const QString& value, const QString& note = {}) {
    return {refDes, QStringLiteral("Резистор"),       QStringLiteral("С2-33Н-0,25"),
            value,  QStringLiteral("ОЖ0.467.093 ТУ"), note};
}
inline Part capacitor(const QString& refDes, const QString& value, const QString& note = {}) {
    return {refDes, QStringLiteral("Конденсатор"),    QStringLiteral("К10-17б-Н50"),
            value,  QStringLiteral("ОЖ0.460.107 ТУ"), note};
}
inline Part chip(const QString& refDes, const QString& type, const QString& title = QStringLiteral("Микросхема")) {
    return {refDes, title, type, {}, QStringLiteral("бК0.348.806 ТУ"), {}};
}

// The example with every tag moved out of the notes: a title only for the executions that fit
// the component, a value and a document that differ in one execution.
inline Design exampleRetagged(Design design) {
    design.name = QStringLiteral("example, tags in titles, values and documents");
    for (Part& part : design.parts) {
        part.instances = 1; // written out on one sheet
        const QStringList numbers = segmentNumbers(part.note);
        if (!numbers.isEmpty()) {
            QString title;
            for (const QString& n : numbers)
                title +=
                    QLatin1Char('<') + n + QLatin1Char('>') + part.title + QStringLiteral("</") + n + QLatin1Char('>');
            part.title = title;
            part.note = textFor(part.note, numbers.first());
        }
        if (part.refDes == QStringLiteral("R1")) part.value += QStringLiteral("<02>12 кОм</02>");
        if (part.refDes == QStringLiteral("DA2")) part.docum = QStringLiteral("<01>бК0.347.098 ТУ</01>");
    }
    return design;
}

inline Design smallDesign(const QString& name, const QString& designation) {
    return {name,
            designation,
            TwoExecutions,
            {QStringLiteral("Исполнение -01 без VD1.")},
            {resistor(QStringLiteral("R1"), QStringLiteral("10 кОм")),
             resistor(QStringLiteral("R2"), QStringLiteral("10 кОм")),
             capacitor(QStringLiteral("C1"), QStringLiteral("0,1 мкФ")),
             {QStringLiteral("VD1"),
              QStringLiteral("<01>Диод</01>"),
              QStringLiteral("КД522Б"),
              {},
              QStringLiteral("дР3.362.029 ТУ"),
              {}},
             chip(QStringLiteral("DD1"), QStringLiteral("К1533ЛА3"))}};
}

inline Design notesWithGaps() {
    Design d = smallDesign(QStringLiteral("notes with gaps"), QStringLiteral("АБВГ.468179.002 ПЭ3"));
    d.notes = {QString(), QStringLiteral("Исполнение -01 без VD1."), QString(),
               QStringLiteral("Монтаж по ОСТ 4.010.030.")};
    return d;
}

inline Design adjustable(const QString& name, const QString& note) {
    Design d = smallDesign(name, QStringLiteral("АБВГ.468179.003 ПЭ3"));
    d.notes = {QStringLiteral("* Подбирают при регулировании.")};
    d.parts << resistor(QStringLiteral("R6*"), QStringLiteral("11 кОм"), note);
    return d;
}

inline Design adjustableValues() {
    return adjustable(QStringLiteral("adjustable, values"),
                      QStringLiteral("Подбирают при регулировании: 10 кОм, 12 кОм"));
}
inline Design adjustableWords() {
    return adjustable(QStringLiteral("adjustable, words"), QStringLiteral("Подбирают при регулировании"));
}

inline Design threeExecutions() {
    Design d{QStringLiteral("three executions"),
             QStringLiteral("АБВГ.468179.004 ПЭ3"),
             {{QStringLiteral("01"), QStringLiteral("АБВГ.468179.004")},
              {QStringLiteral("02"), QStringLiteral("АБВГ.468179.004-01")},
              {QStringLiteral("03"), QStringLiteral("АБВГ.468179.004-02")}},
             {QStringLiteral("Исполнения отличаются номиналом R1.")},
             {}};
    d.parts = {
        resistor(QStringLiteral("R1"), QStringLiteral("10 кОм<02>12 кОм</02><03>15 кОм</03>")),
        resistor(QStringLiteral("R2"), QStringLiteral("4,7 кОм")),
        capacitor(QStringLiteral("C1"), QStringLiteral("0,1 мкФ"),
                  QStringLiteral("<01></01><02></02><03>Не устанавливается</03>")),
        capacitor(QStringLiteral("C2"), QStringLiteral("1 мкФ<03>2,2 мкФ</03>")),
        {QStringLiteral("VD1"),
         QStringLiteral("<01>Диод</01><03>Диод</03>"),
         QStringLiteral("КД522Б"),
         {},
         QStringLiteral("дР3.362.029 ТУ"),
         {}},
        {QStringLiteral("VD2"),
         QStringLiteral("<02>Диод</02>"),
         QStringLiteral("КД522Б"),
         {},
         QStringLiteral("дР3.362.029 ТУ"),
         QStringLiteral("Проверить")},
        {QStringLiteral("R3"),
         QStringLiteral("Резистор<03>Перемычка</03>"),
         QStringLiteral("С2-33Н-0,25"),
         QStringLiteral("0 Ом"),
         QStringLiteral("ОЖ0.467.093 ТУ"),
         {}},
        chip(QStringLiteral("DD1"), QStringLiteral("К1533ЛА3")),
    };
    return d;
}

// A microcircuit of four parts, two of them on a second sheet.
inline Design splitOverSheets() {
    Design d = smallDesign(QStringLiteral("parts on two sheets"), QStringLiteral("АБВГ.468179.005 ПЭ3"));
    Part dd5 = chip(QStringLiteral("DD5"), QStringLiteral("К1533ЛА3"));
    dd5.partCount = 4;
    dd5.apart = 2;
    d.parts << dd5;
    return d;
}

// Alternatives with counts, one of them listed by two components.
inline Design adjustableWithCounts() {
    Design d = smallDesign(QStringLiteral("adjustable, counts"), QStringLiteral("АБВГ.468179.006 ПЭ3"));
    d.notes = {QStringLiteral("* Подбирают при регулировании.")};
    d.parts << resistor(QStringLiteral("R7*"), QStringLiteral("11 кОм"),
                        QStringLiteral("Подбирают при регулировании: 8,2 кОм=2, 10 кОм, 12 кОм=1"))
            << resistor(QStringLiteral("R8*"), QStringLiteral("9,1 кОм"), QStringLiteral("12 кОм=1, 8,2 кОм=2"));
    return d;
}

// A channel sheet placed three times, one member fitted in the third execution only, with its
// title, value and note written for it; the channels' sheet file named after their title.
inline Design channelMemberInOneExecution() {
    Design d = threeExecutions();
    d.name = QStringLiteral("channel member in one execution");
    d.designation = QStringLiteral("АБВГ.468179.007 ПЭ3");
    d.channel = QStringLiteral("Repeat(A,3,5)");
    d.channelFile = d.channelTitle + QStringLiteral(".SchDoc");
    Part r13 = resistor(QStringLiteral("R13"), QStringLiteral("<03>47 кОм</03>"), QStringLiteral("<03>Проверить</03>"));
    r13.title = QStringLiteral("<03>Резистор</03>");
    Part c15 = capacitor(QStringLiteral("C15"), QStringLiteral("1 мкФ"));
    for (Part* p : {&r13, &c15}) {
        p->inChannel = true;
        p->instances = 3;
        d.parts << *p;
    }
    return d;
}

// A value written per execution, with a further piece after it for all of them.
inline Design valueWithMore() {
    Design d = threeExecutions();
    d.name = QStringLiteral("value with a piece after its executions");
    Part c3 = capacitor(QStringLiteral("C3"), QStringLiteral("<01>0,22 мкФ</01><02>0,22 мкФ</02><03>0,47 мкФ</03>"),
                        QStringLiteral("<01></01><02></02><03></03>"));
    c3.value1 = QStringLiteral(" 50 В");
    d.parts << c3;
    return d;
}

// No designation: the project's name stands in; every component differs between the executions,
// so nothing is common to them.
inline Design noDesignationNothingCommon() {
    Design d = smallDesign(QStringLiteral("no designation, nothing common"), QString());
    d.project = QStringLiteral("Плата");
    d.parts = {
        resistor(QStringLiteral("R1"), QStringLiteral("10 кОм"), QStringLiteral("<01></01>")),
        resistor(QStringLiteral("R2"), QStringLiteral("12 кОм"), QStringLiteral("<02></02>")),
        capacitor(QStringLiteral("C1"), QStringLiteral("0,1 мкФ<02>1 мкФ</02>"), QStringLiteral("<01></01><02></02>"))};
    return d;
}

// Eleven functional groups, each a sheet of its own whose members share their designators with the
// other groups' and differ in their values: the groups print in their numbers' order, each with
// its members under it.
inline Design elevenGroups() {
    Design d{QStringLiteral("eleven functional groups"), QStringLiteral("АБВГ.468179.010 ПЭ3"), TwoExecutions, {}, {}};
    d.parts << resistor(QStringLiteral("R1"), QStringLiteral("1 кОм"));
    const QStringList capacities{"100 пФ", "150 пФ", "220 пФ",  "330 пФ",  "470 пФ", "560 пФ",
                                 "680 пФ", "820 пФ", "1000 пФ", "1500 пФ", "2200 пФ"};
    for (int g = 1; g <= 11; ++g) {
        const QString refDes = QStringLiteral("A%1").arg(g);
        d.groups << Group{refDes, QStringLiteral("Модуль усилителя %1").arg(g)};
        Part c1 = capacitor(QStringLiteral("C1"), capacities[g - 1]);
        Part r2 = resistor(QStringLiteral("R2"), QStringLiteral("%1 кОм").arg(g + 1));
        for (Part* p : {&c1, &r2}) {
            p->group = refDes;
            d.parts << *p;
        }
    }
    return d;
}

// A title with a text of its own and a text for one execution, no note: fitted in every
// execution, named by its segment in that one.
inline Design textForOneExecution() {
    Design d = threeExecutions();
    d.name = QStringLiteral("text for one execution");
    d.designation = QStringLiteral("АБВГ.468179.011 ПЭ3");
    d.parts << Part{QStringLiteral("L1"),
                    QStringLiteral("Дроссель<02>Перемычка</02>"),
                    QStringLiteral("ДМ-0,1"),
                    QStringLiteral("10 мкГн"),
                    QStringLiteral("ГИ0.477.005 ТУ"),
                    {}};
    return d;
}

// A functional group fitted in one execution by its title and note, its members untagged.
inline Design groupInOneExecution() {
    Design d = smallDesign(QStringLiteral("group in one execution"), QStringLiteral("АБВГ.468179.012 ПЭ3"));
    d.groups << Group{QStringLiteral("A1"), QStringLiteral("<02>Фильтр</02>"), QStringLiteral("<02></02>"),
                      QStringLiteral("АБВГ.468364.028")};
    Part r10 = resistor(QStringLiteral("R10"), QStringLiteral("22 кОм"));
    Part c10 = capacitor(QStringLiteral("C10"), QStringLiteral("1 мкФ"));
    for (Part* p : {&r10, &c10}) {
        p->group = QStringLiteral("A1");
        d.parts << *p;
    }
    return d;
}

// Designators two components share: two chips of one designator on two sheets, two resistors of
// other values, one chip drawn on two sheets; and members of two groups that share theirs, which
// are no duplicates.
inline Design duplicateDesignators() {
    Design d = smallDesign(QStringLiteral("duplicate designators"), QStringLiteral("АБВГ.468179.013 ПЭ3"));
    Part dd7 = chip(QStringLiteral("DD7"), QStringLiteral("К1533ЛА3"));
    Part dd7b = chip(QStringLiteral("DD7"), QStringLiteral("К1533ТМ2"));
    Part r5 = resistor(QStringLiteral("R5"), QStringLiteral("10 кОм"));
    Part r5b = resistor(QStringLiteral("R5"), QStringLiteral("22 кОм"));
    Part dd10 = chip(QStringLiteral("DD10"), QStringLiteral("К1533ИЕ7"));
    Part dd10b = dd10;
    for (Part* p : {&dd7b, &r5b, &dd10b})
        p->apart = 1; // on the second sheet
    d.parts << dd7 << dd7b << r5 << r5b << dd10 << dd10b;
    for (const char* g : {"A1", "A2"}) {
        d.groups << Group{QString::fromLatin1(g), QStringLiteral("Модуль")};
        Part c20 = capacitor(QStringLiteral("C20"), QStringLiteral("0,1 мкФ"));
        c20.group = QString::fromLatin1(g);
        d.parts << c20;
    }
    return d;
}

// A channel sheet that reaches a second sheet through a plain sheet symbol: the second sheet's
// components and the second half of an amplifier are the channels' too.
inline Design channelOverTwoSheets() {
    Design d = smallDesign(QStringLiteral("channel over two sheets"), QStringLiteral("АБВГ.468179.014 ПЭ3"));
    d.channel = QStringLiteral("Repeat(A,1,3)");
    d.channelSecond = QStringLiteral("Filtr");
    Part l1{QStringLiteral("L1"),      QStringLiteral("Дроссель"),       QStringLiteral("ДМ-0,1"),
            QStringLiteral("10 мкГн"), QStringLiteral("ГИ0.477.005 ТУ"), {}};
    Part c5 = capacitor(QStringLiteral("C5"), QStringLiteral("0,1 мкФ"));
    Part da1 = chip(QStringLiteral("DA1"), QStringLiteral("К140УД20"));
    da1.partCount = 2;
    for (Part* p : {&l1, &c5, &da1}) {
        p->inChannel = true;
        p->instances = 3;
        p->apart = 1; // the further sheet holds L1, C5 and the amplifier's second half
    }
    d.parts << l1 << c5 << da1;
    return d;
}

// Alternatives separated by a semicolon.
inline Design alternativesAfterSemicolon() {
    Design d = smallDesign(QStringLiteral("alternatives after a semicolon"), QStringLiteral("АБВГ.468179.015 ПЭ3"));
    d.notes = {QStringLiteral("* Подбирают при регулировании.")};
    d.parts << resistor(QStringLiteral("R4*"), QStringLiteral("100 Ом"), QStringLiteral("91 Ом=1;110 Ом=1"));
    return d;
}

// An adjustable resistor and an ordinary one of the same type and value.
inline Design adjustableBesideOrdinary() {
    Design d = smallDesign(QStringLiteral("adjustable beside an ordinary one"), QStringLiteral("АБВГ.468179.016 ПЭ3"));
    d.notes = {QStringLiteral("* Подбирают при регулировании.")};
    d.parts = {resistor(QStringLiteral("R1*"), QStringLiteral("12 кОм"), QStringLiteral("10 кОм, 15 кОм")),
               resistor(QStringLiteral("R2"), QStringLiteral("12 кОм")),
               capacitor(QStringLiteral("C1"), QStringLiteral("0,1 мкФ"))};
    for (Part& p : d.parts)
        if (p.refDes.startsWith(u'R')) p.type1 = QStringLiteral("С2-29В-0,125");
    return d;
}

// Values written with the unit letter for the decimal point, and without a unit.
inline Design valuesInShortNotation() {
    Design d = smallDesign(QStringLiteral("values in short notation"), QStringLiteral("АБВГ.468179.017 ПЭ3"));
    const std::pair<Part, const char*> written[] = {
        {resistor(QStringLiteral("R1"), QStringLiteral("4k7")), "4,7 кОм"},
        {resistor(QStringLiteral("R2"), QStringLiteral("2R2")), "2,2 Ом"},
        {resistor(QStringLiteral("R3"), QStringLiteral("1M5")), "1,5 МОм"},
        {resistor(QStringLiteral("R4"), QStringLiteral("100")), "100 Ом"},
        {capacitor(QStringLiteral("C1"), QStringLiteral("100nF")), "0,1 мкФ"},
        {capacitor(QStringLiteral("C2"), QStringLiteral("4n7")), "4700 пФ"},
    };
    d.parts.clear();
    for (const auto& [part, shown] : written) {
        Part p = part;
        p.shown = QString::fromUtf8(shown);
        d.parts << p;
    }
    return d;
}

// Values in the notations designers type: units in Latin letters, the micro sign, a capacitor's
// bare number (with decimals in microfarads, whole in picofarads); equal ones bought together.
inline Design valuesAsTyped() {
    Design d = smallDesign(QStringLiteral("values as typed"), QStringLiteral("АБВГ.468179.027 ПЭ3"));
    const std::pair<Part, const char*> written[] = {
        {resistor(QStringLiteral("R5"), QStringLiteral("4.7 kOhm")), "4,7 кОм"},
        {resistor(QStringLiteral("R6"), QStringLiteral("4,7 кОм")), "4,7 кОм"},
        {resistor(QStringLiteral("R7"), QStringLiteral("2.2 MOhm")), "2,2 МОм"},
        {resistor(QStringLiteral("R8"), QStringLiteral("470 Ohm")), "470 Ом"},
        {capacitor(QStringLiteral("C3"), QStringLiteral("0,01")), "0,01 мкФ"},
        {capacitor(QStringLiteral("C4"), QStringLiteral("0,015")), "0,015 мкФ"},
        {capacitor(QStringLiteral("C5"), QStringLiteral("470")), "470 пФ"},
        {capacitor(QStringLiteral("C6"), QString::fromUtf8("4.7\u00b5F")), "4,7 мкФ"},
        {capacitor(QStringLiteral("C7"), QStringLiteral("4,7 мкФ")), "4,7 мкФ"},
    };
    for (const auto& [part, shown] : written) {
        Part p = part;
        p.shown = QString::fromUtf8(shown);
        d.parts << p;
    }
    return d;
}

// Titles as real designs save them: a parameter's name with a blank after it ("TitAD "), blanks
// typed as tabs with one more after the title, and, in an Altium sheet, a line feed inside the
// record's text. Each title says more than its letter code's kind, so that one made from the
// letter instead is told from it.
inline Design titlesAsSaved(bool altium) {
    Design d = smallDesign(QStringLiteral("titles as saved"), QStringLiteral("АБВГ.468179.030 ПЭ3"));
    Part r3 = resistor(QStringLiteral("R3"), QStringLiteral("22 кОм"));
    r3.title = QStringLiteral("Резистор прецизионный");
    r3.saved = Part::Saved::NameBlank;
    Part c2 = capacitor(QStringLiteral("C2"), QStringLiteral("1 мкФ"));
    c2.title = QStringLiteral("Конденсатор оксидный");
    c2.type1 = QStringLiteral("К50-35");
    c2.saved = Part::Saved::Tabs;
    Part dd2 = chip(QStringLiteral("DD2"), QStringLiteral("К1533ТМ2"), QStringLiteral("Микросхема цифровая"));
    dd2.saved = altium ? Part::Saved::LineFeed : Part::Saved::Tabs;
    d.parts << r3 << c2 << dd2;
    return d;
}

// A DxDesigner functional group: a symbol with a schematic below it, named by its title and
// document.
inline Design dxGroup() {
    Design d = smallDesign(QStringLiteral("DxDesigner group"), QStringLiteral("АБВГ.468179.018 ПЭ3"));
    d.project = QStringLiteral("Фильтр");
    d.groups << Group{QStringLiteral("A1"), QStringLiteral("Фильтр"), {}, QStringLiteral("ЖКЛИ.468364.028")};
    Part r10 = resistor(QStringLiteral("R10"), QStringLiteral("22 кОм"));
    Part c10 = capacitor(QStringLiteral("C10"), QStringLiteral("1 мкФ"));
    for (Part* p : {&r10, &c10}) {
        p->group = QStringLiteral("A1");
        d.parts << *p;
    }
    return d;
}

// A board of 69 parts of eight kinds: its documents formed for print run over several sheets, and
// groups' headings fall at the foot of the first sheet and of the second with their entries on the
// next.
inline Design largeBoard() {
    Design d{QStringLiteral("large board"), QStringLiteral("АБВГ.468179.019 ПЭ3"), {}, {}, {}};
    const auto kind = [&d](const QString& letters, int count, const QString& title, const QString& type,
                           const QString& docum) {
        for (int n = 1; n <= count; ++n)
            d.parts << Part{letters + QString::number(n), title, type, {}, docum, {}};
    };
    const QStringList resistances{"100 Ом",  "150 Ом",  "220 Ом",  "330 Ом",  "470 Ом",  "680 Ом",  "1 кОм",
                                  "1,5 кОм", "2,2 кОм", "3,3 кОм", "4,7 кОм", "6,8 кОм", "10 кОм",  "22 кОм",
                                  "47 кОм",  "100 кОм", "2 кОм",   "3 кОм",   "5,1 кОм", "7,5 кОм", "9,1 кОм"};
    for (int i = 0; i < 29; ++i)
        d.parts << resistor(QStringLiteral("R%1").arg(i + 1), resistances[i % resistances.size()]);
    const QStringList capacities{"100 пФ", "1000 пФ", "0,01 мкФ", "0,1 мкФ"};
    for (int i = 0; i < 8; ++i)
        d.parts << capacitor(QStringLiteral("C%1").arg(i + 1), capacities[i % capacities.size()]);
    for (int i = 8; i < 12; ++i) {
        Part electrolytic =
            capacitor(QStringLiteral("C%1").arg(i + 1), i < 10 ? QStringLiteral("100 мкФ") : QStringLiteral("470 мкФ"));
        electrolytic.type1 = QStringLiteral("К50-35-25 В");
        electrolytic.docum = QStringLiteral("ОЖ0.464.214 ТУ");
        d.parts << electrolytic;
    }
    for (int i = 0; i < 8; ++i)
        d.parts << chip(QStringLiteral("DD%1").arg(i + 1),
                        i < 4 ? QStringLiteral("К1533ЛА3") : QStringLiteral("К1533ТМ2"));
    kind(QStringLiteral("VD"), 8, QStringLiteral("Диод"), QStringLiteral("КД522Б"), QStringLiteral("дР3.362.029 ТУ"));
    kind(QStringLiteral("VT"), 4, QStringLiteral("Транзистор"), QStringLiteral("КТ315Б"),
         QStringLiteral("ЖК3.365.200 ТУ"));
    kind(QStringLiteral("HL"), 5, QStringLiteral("Светодиод"), QStringLiteral("КИПД21А-К"),
         QStringLiteral("аА0.336.311 ТУ"));
    kind(QStringLiteral("XP"), 1, QStringLiteral("Вилка"), QStringLiteral("PLS-40"), {});
    kind(QStringLiteral("XS"), 2, QStringLiteral("Розетка"), QStringLiteral("PBS-40"),
         QStringLiteral("ГЕО0.364.126 ТУ"));
    d.parts.last().type1 = QStringLiteral("PBS-20");
    return d;
}

// Types, documents and notes longer than the printed fields that hold them.
// A catalogue the specification prints on a line of its own under the name.
inline Design catalogueName() {
    Design d = smallDesign(QStringLiteral("catalogue name"), QStringLiteral("АБВГ.468179.021 ПЭ3"));
    d.parts << Part{QStringLiteral("XP1"),
                    QStringLiteral("Вилка"),
                    QStringLiteral("PLD-10"),
                    {},
                    QStringLiteral("Каталог «Connfly»"),
                    {}};
    return d;
}

inline Design longNamesAndNotes() {
    Design d = smallDesign(QStringLiteral("long names and notes"), QStringLiteral("АБВГ.468179.020 ПЭ3"));
    const QString ceramic = QStringLiteral("К10-79-МП0-50 В"), ceramicDocum = QStringLiteral("АЖЯР.673511.006 ТУ");
    d.parts << Part{QStringLiteral("C5"),
                    QStringLiteral("Конденсатор"),
                    ceramic,
                    QStringLiteral("1000 пФ"),
                    ceramicDocum,
                    QStringLiteral("Допускается замена на конденсатор К10-17в-Н90 того же номинала")}
            << Part{QStringLiteral("C6"),
                    QStringLiteral("Конденсатор"),
                    ceramic,
                    QStringLiteral("2200 пФ"),
                    ceramicDocum,
                    {}}
            << Part{QStringLiteral("R11"),
                    QStringLiteral("Резистор"),
                    QStringLiteral("Р1-12-0,125"),
                    QStringLiteral("10 кОм"),
                    QStringLiteral("ШКАБ.434110.002 ТУ"),
                    QStringLiteral("Устанавливается при сборке второго канала усилителя мощности")}
            << Part{QStringLiteral("XS1"),
                    QStringLiteral("Розетка"),
                    QStringLiteral("СНП268-64ВП21-2-В"),
                    {},
                    QStringLiteral("АЖЯР.430420.011 ТУ"),
                    {}}
            << chip(QStringLiteral("DA1"), QStringLiteral("1554ЛА3"));
    return d;
}

// A note of 78 characters joined by hyphens, with no blank to break at: it shrinks only to readable
// capitals and breaks after its hyphens.
inline Design hyphenatedNote() {
    Design d = smallDesign(QStringLiteral("hyphenated note"), QStringLiteral("АБВГ.468179.021 ПЭ3"));
    d.parts << Part{QStringLiteral("C7"),
                    QStringLiteral("Конденсатор"),
                    QStringLiteral("К10-17в"),
                    QStringLiteral("0,1 мкФ"),
                    QStringLiteral("АЖЯР.673511.006 ТУ"),
                    QStringLiteral("Допускается-замена-на-конденсатор-К10-17в-Н90-того-же-номинала-по-согласованию")};
    return d;
}

// A component list typed by hand, and the components its author meant: the value part of each
// is a text the printed name must show.
struct TypedList {
    Design design;
    ListBook book;
};

inline const QStringList ListHead = {QStringLiteral("Поз. обозна-\nчение"), QStringLiteral("Наименование"),
                                     QStringLiteral("Кол."), QStringLiteral("Приме-\nчание")};

inline Part listed(const QString& refDes, const QString& title, const QString& shown) {
    return {refDes, title, {}, shown, {}, {}};
}

inline TypedList typedList(const QString& name, const QList<QStringList>& rows, const QList<Part>& parts) {
    TypedList list;
    list.design.name = name;
    list.design.project.clear();
    list.design.parts = parts;
    list.book.rows = QList<QStringList>{ListHead} + rows;
    return list;
}

inline QList<TypedList> typedLists() {
    const QString res = QStringLiteral("Резистор"), cap = QStringLiteral("Конденсатор"), diode = QStringLiteral("Диод"),
                  chip = QStringLiteral("Микросхема");
    QList<TypedList> lists;
    lists << typedList(
        QStringLiteral("list, ranges with ellipsis, dash and semicolon"),
        {{QStringLiteral("R1…R3"), QStringLiteral("Резистор С2-33Н-0,25-10 кОм±5% ОЖ0.467.093 ТУ"),
          QStringLiteral("3")},
         {QStringLiteral("C1–C2"), QStringLiteral("Конденсатор К10-17б-Н50-0,1 мкФ ОЖ0.460.107 ТУ"),
          QStringLiteral("2")},
         {QStringLiteral("VD1; VD2"), QStringLiteral("Диод КД522Б дР3.362.029 ТУ"), QStringLiteral("2")},
         {QStringLiteral("DD1"), QStringLiteral("Микросхема К1533ЛА3 бК0.348.806-01 ТУ"), QStringLiteral("1")}},
        {listed("R1", res, "10 кОм"), listed("R2", res, "10 кОм"), listed("R3", res, "10 кОм"),
         listed("C1", cap, "0,1 мкФ"), listed("C2", cap, "0,1 мкФ"), listed("VD1", diode, "КД522Б"),
         listed("VD2", diode, "КД522Б"), listed("DD1", chip, "К1533ЛА3")});
    lists << typedList(
        QStringLiteral("list, quantities with units"),
        {{QStringLiteral("C1"), QStringLiteral("Конденсатор К10-17б-Н50-0,1 мкФ ОЖ0.460.107 ТУ"), QStringLiteral("1")},
         {QStringLiteral("VD1, VD2"), QStringLiteral("Диод КД522Б дР3.362.029 ТУ"), QStringLiteral("2 шт.")},
         {QStringLiteral("R1"), QStringLiteral("Резистор С2-33Н-0,25-10 кОм±5% ОЖ0.467.093 ТУ"),
          QStringLiteral("1 шт")}},
        {listed("C1", cap, "0,1 мкФ"), listed("VD1", diode, "КД522Б"), listed("VD2", diode, "КД522Б"),
         listed("R1", res, "10 кОм")});
    lists << typedList(
        QStringLiteral("list, names over two rows"),
        {{QStringLiteral("DD1"), QStringLiteral("Микросхема К1533ЛА3"), QStringLiteral("1")},
         {QString(), QStringLiteral("бК0.348.806-01 ТУ")},
         {QStringLiteral("R1, R2"), QStringLiteral("Резистор С2-33Н-0,25-4,7 кОм±5%"), QStringLiteral("2")},
         {QString(), QStringLiteral("ОЖ0.467.093 ТУ")},
         {QStringLiteral("C1"), QStringLiteral("Конденсатор К10-17б-Н50-0,1 мкФ ОЖ0.460.107 ТУ"), QStringLiteral("1")}},
        {listed("DD1", chip, "К1533ЛА3"), listed("R1", res, "4,7 кОм"), listed("R2", res, "4,7 кОм"),
         listed("C1", cap, "0,1 мкФ")});
    lists << typedList(QStringLiteral("list, group headings over two rows"),
                       {{QString(), QStringLiteral("Резисторы С2-33Н-0,25")},
                        {QString(), QStringLiteral("ОЖ0.467.093 ТУ")},
                        {QStringLiteral("R1"), QStringLiteral("10 кОм±5%"), QStringLiteral("1")},
                        {QStringLiteral("R2, R3"), QStringLiteral("22 кОм±5%"), QStringLiteral("2")},
                        {},
                        {QString(), QStringLiteral("Конденсаторы К10-17б-Н50")},
                        {QString(), QStringLiteral("ОЖ0.460.107 ТУ")},
                        {QStringLiteral("C1"), QStringLiteral("0,1 мкФ"), QStringLiteral("1")},
                        {QStringLiteral("C2"), QStringLiteral("1 мкФ"), QStringLiteral("1")}},
                       {listed("R1", res, "10 кОм"), listed("R2", res, "22 кОм"), listed("R3", res, "22 кОм"),
                        listed("C1", cap, "0,1 мкФ"), listed("C2", cap, "1 мкФ")});
    // Cyrillic С, Н and Х typed for the Latin letters of the designators.
    lists << typedList(
        QStringLiteral("list, look-alike letters"),
        {{QStringLiteral("С1, С2"), QStringLiteral("Конденсатор К10-17б-Н50-0,1 мкФ ОЖ0.460.107 ТУ"),
          QStringLiteral("2")},
         {QStringLiteral("НL1"), QStringLiteral("Светодиод КИПД21А-К аА0.336.311 ТУ"), QStringLiteral("1")},
         {QStringLiteral("ХS1"), QStringLiteral("Гнездо DS-201"), QStringLiteral("1")}},
        {listed("C1", cap, "0,1 мкФ"), listed("C2", cap, "0,1 мкФ"),
         listed("HL1", QStringLiteral("Светодиод"), "КИПД21А-К"), listed("XS1", QStringLiteral("Гнездо"), "DS-201")});
    TypedList hidden = typedList(
        QStringLiteral("list on a sheet that is not the active one"),
        {{QStringLiteral("R1, R2"), QStringLiteral("Резистор С2-33Н-0,25-10 кОм±5% ОЖ0.467.093 ТУ"),
          QStringLiteral("2")},
         {QStringLiteral("DD1"), QStringLiteral("Микросхема К1533ЛА3 бК0.348.806-01 ТУ"), QStringLiteral("1")}},
        {listed("R1", res, "10 кОм"), listed("R2", res, "10 кОм"), listed("DD1", chip, "К1533ЛА3")});
    hidden.book.listSheet = 2;
    lists << hidden;
    lists << typedList(
        QStringLiteral("list, plain"),
        {{QStringLiteral("C1"), QStringLiteral("Конденсатор К10-17б-Н50-0,1 мкФ ОЖ0.460.107 ТУ"), QStringLiteral("1")},
         {QStringLiteral("R1, R2"), QStringLiteral("Резистор С2-33Н-0,25-10 кОм±5% ОЖ0.467.093 ТУ"),
          QStringLiteral("2")}},
        {listed("C1", cap, "0,1 мкФ"), listed("R1", res, "10 кОм"), listed("R2", res, "10 кОм")});
    // Names the library does not know, right below an entry and inside a group with a type;
    // headings right after an entry.
    const QString plug = QStringLiteral("Разъем"), coil = QStringLiteral("Индуктивность");
    lists << typedList(
        QStringLiteral("list, names the library does not know"),
        {{QStringLiteral("C1"), QStringLiteral("Конденсатор К10-17б-Н50-0,1 мкФ ОЖ0.460.107 ТУ"), QStringLiteral("1")},
         {QStringLiteral("XP1"), QStringLiteral("Разъем IDC-16"), QStringLiteral("1")},
         {QStringLiteral("L1, L2"), QStringLiteral("Индуктивность SDR0805-100"), QStringLiteral("2")},
         {},
         {QString(), QStringLiteral("Резисторы С2-33Н-0,25 ОЖ0.467.093 ТУ")},
         {QStringLiteral("R1"), QStringLiteral("10 кОм±5%"), QStringLiteral("1")},
         {},
         {QStringLiteral("XP2"), QStringLiteral("Разъем IDC-10"), QStringLiteral("1")},
         {QStringLiteral("R2"), QStringLiteral("22 кОм±5%"), QStringLiteral("1")},
         {QString(), QStringLiteral("Конденсаторы К10-17б-Н50 ОЖ0.460.107 ТУ")},
         {QStringLiteral("C2, C3"), QStringLiteral("1 мкФ"), QStringLiteral("2")}},
        {listed("C1", cap, "0,1 мкФ"), listed("XP1", plug, "IDC-16"), listed("L1", coil, "SDR0805-100"),
         listed("L2", coil, "SDR0805-100"), listed("R1", res, "10 кОм"), listed("XP2", plug, "IDC-10"),
         listed("R2", res, "22 кОм"), listed("C2", cap, "1 мкФ"), listed("C3", cap, "1 мкФ")});
    lists << typedList(
        QStringLiteral("list, quantities missing or on a later row, line breaks in cells"),
        {{QStringLiteral("R1, R2"), QStringLiteral("Резистор С2-33Н-0,25-1 кОм±5% ОЖ0.467.093 ТУ"),
          QStringLiteral("2")},
         {QStringLiteral("R3"), QStringLiteral("Резистор С2-33Н-0,25-3 кОм±5% ОЖ0.467.093 ТУ")},
         {QStringLiteral("VT1"), QStringLiteral("Транзистор КТ315Б"), QStringLiteral("1")},
         {QStringLiteral("DD1"), QStringLiteral("Микросхема К1533ЛА3")},
         {QString(), QStringLiteral("бК0.348.806-01 ТУ"), QStringLiteral("1")},
         {QStringLiteral("C1"), QStringLiteral("Конденсатор К10-17б-\nН50-0,1 мкФ"), QStringLiteral("1")},
         {QStringLiteral("VD1"), QStringLiteral("Диод\nКД522Б"), QStringLiteral("1")}},
        {listed("R1", res, "1 кОм"), listed("R2", res, "1 кОм"), listed("R3", res, "3 кОм"),
         listed("VT1", QStringLiteral("Транзистор"), "КТ315Б"), listed("DD1", chip, "К1533ЛА3"),
         listed("C1", cap, "0,1 мкФ"), listed("VD1", diode, "КД522Б")});
    lists << typedList(QStringLiteral("list, heading types without documents, a document the library lacks"),
                       {{QString(), QStringLiteral("Конденсаторы керамические")},
                        {QStringLiteral("C1"), QStringLiteral("К10-17б-Н50-0,1 мкФ"), QStringLiteral("1")},
                        {},
                        {QString(), QStringLiteral("Резисторы С2-33Н-0,25")},
                        {QStringLiteral("R1"), QStringLiteral("10 кОм±5%"), QStringLiteral("1")},
                        {},
                        {QString(), QStringLiteral("Конденсаторы К73-17 АБВГ.673511.006 ТУ")},
                        {QStringLiteral("C2"), QStringLiteral("К73-17-63 В-0,22 мкФ±10%"), QStringLiteral("1")}},
                       {listed("C1", cap, "0,1 мкФ"), listed("R1", res, "10 кОм"), listed("C2", cap, "0,22 мкФ")});
    // Headings of categories over entries named in full, an adjective before the noun, and the
    // list's note under its last entry.
    lists << typedList(
        QStringLiteral("list, category headings and the list's note"),
        {{QString(), QStringLiteral("Керамические конденсаторы К10-17б ОЖ0.460.107 ТУ")},
         {QStringLiteral("C1"), QStringLiteral("К10-17б-Н50-0,1 мкФ"), QStringLiteral("1")},
         {},
         {QString(), QStringLiteral("Соединители")},
         {QStringLiteral("XS1"), QStringLiteral("Гнездо DS-201"), QStringLiteral("1")},
         {},
         {QString(), QStringLiteral("Элементы индикации")},
         {QStringLiteral("HL1"), QStringLiteral("Светодиод КИПД21А-К аА0.336.311 ТУ"), QStringLiteral("1")},
         {QStringLiteral("R1*"), QStringLiteral("Резистор С2-33Н-0,25-10 кОм±5% ОЖ0.467.093 ТУ"), QStringLiteral("1")},
         {QString(), QStringLiteral("* Подбирают при регулировании.")}},
        {listed("C1", QStringLiteral("Конденсатор керамический"), "0,1 мкФ"),
         listed("XS1", QStringLiteral("Гнездо"), "DS-201"), listed("HL1", QStringLiteral("Светодиод"), "КИПД21А-К"),
         listed("R1*", res, "10 кОм")});
    return lists;
}

// One design of the table as the user brings it: an Altium or KiCad project, the example (neither
// given), or one of the typed lists, loaded at start-up or with File > Load after the example.
struct DesignRow {
    const char* name;
    std::function<Design()> altium; // a design written as an Altium project
    int list = -1;                  // or one of the typed lists
    bool listAfterExample = false;  // loaded with File > Load after the example
    std::function<Design()> dx{};   // or a design in DxDesigner
    bool kicad = false;             // the design written as a KiCad project instead of an Altium one
    std::function<Design()> pcad{}; // or a design in P-CAD
};

inline std::string designRowName(const testing::TestParamInfo<DesignRow>& info) {
    QString name = QString::fromUtf8(info.param.name);
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    return name.toStdString();
}

inline const QList<DesignRow>& designRows() {
    static const QList<DesignRow> rows = {
        {"the example", nullptr},
        {"the example with tags in titles values and documents",
         [] {
             return exampleRetagged(readAltium(QStringLiteral(ZELT_SOURCE_DIR "/examples/altium/Amplifier.PrjPcb")));
         }},
        {"designation with the blank before the code",
         [] { return smallDesign(QStringLiteral("with blank"), QStringLiteral("ЖКЛИ.468383.017 ПЭ3")); }},
        {"designation without the blank before the code",
         [] { return smallDesign(QStringLiteral("without blank"), QStringLiteral("ЖКЛИ.468383.017ПЭ3")); }},
        {"notes with gaps", notesWithGaps},
        {"adjustable with a list of values", adjustableValues},
        {"adjustable with words", adjustableWords},
        {"three executions", threeExecutions},
        {"multi-part microcircuit on two sheets", splitOverSheets},
        {"adjustable with counts", adjustableWithCounts},
        {"channel member fitted in one execution", channelMemberInOneExecution},
        {"value written per execution with a piece after it", valueWithMore},
        {"no designation and nothing common", noDesignationNothingCommon},
        {"eleven functional groups", elevenGroups},
        {"text for one execution", textForOneExecution},
        {"group in one execution", groupInOneExecution},
        {"duplicate designators", duplicateDesignators},
        {"channel over two sheets", channelOverTwoSheets},
        {"alternatives after a semicolon", alternativesAfterSemicolon},
        {"adjustable beside an ordinary one", adjustableBesideOrdinary},
        {"values in short notation", valuesInShortNotation},
        {"values as designers type them", valuesAsTyped},
        {"large board over several printed sheets", largeBoard},
        {"long names and notes", longNamesAndNotes},
        {"catalogue name on a line of its own", catalogueName},
        {"titles as saved", [] { return titlesAsSaved(true); }},
        {"hyphenated note", hyphenatedNote},
        {"KiCad three executions", threeExecutions, -1, false, nullptr, true},
        {"KiCad multi-part microcircuit on two sheets", splitOverSheets, -1, false, nullptr, true},
        {"KiCad channel member fitted in one execution", channelMemberInOneExecution, -1, false, nullptr, true},
        {"KiCad eleven functional groups", elevenGroups, -1, false, nullptr, true},
        {"KiCad group in one execution", groupInOneExecution, -1, false, nullptr, true},
        {"KiCad duplicate designators", duplicateDesignators, -1, false, nullptr, true},
        {"KiCad channel over two sheets", channelOverTwoSheets, -1, false, nullptr, true},
        {"KiCad values in short notation", valuesInShortNotation, -1, false, nullptr, true},
        {"KiCad values as designers type them", valuesAsTyped, -1, false, nullptr, true},
        {"KiCad titles as saved", [] { return titlesAsSaved(false); }, -1, false, nullptr, true},
        {"DxDesigner group", nullptr, -1, false, dxGroup},
        {"DxDesigner eleven groups", nullptr, -1, false, elevenGroups},
        {"DxDesigner values as designers type them", nullptr, -1, false, valuesAsTyped},
        {"list after the example", nullptr, 6, true},
        {"list ranges with ellipsis dash and semicolon", nullptr, 0},
        {"list quantities with units", nullptr, 1},
        {"list names over two rows", nullptr, 2},
        {"list group headings over two rows", nullptr, 3},
        {"list look alike letters", nullptr, 4},
        {"list on a sheet that is not the active one", nullptr, 5},
        {"list names the library does not know", nullptr, 7},
        {"list quantities missing or on a later row line breaks in cells", nullptr, 8},
        {"list heading types without documents", nullptr, 9},
        {"list category headings and the list note", nullptr, 10},
    };
    return rows;
}

// The designs of the table a P-CAD schematic can hold: one sheet, no functional group, no channel,
// every component a part of its own.
inline const QList<DesignRow>& pcadRows() {
    static const QList<DesignRow> rows = {
        {"P-CAD three executions", nullptr, -1, false, nullptr, false, threeExecutions},
        {"P-CAD adjustable with counts", nullptr, -1, false, nullptr, false, adjustableWithCounts},
        {"P-CAD values as designers type them", nullptr, -1, false, nullptr, false, valuesAsTyped},
        {"P-CAD large board over several printed sheets", nullptr, -1, false, nullptr, false, largeBoard},
    };
    return rows;
}

} // namespace designs
