// Designs made by a seeded generator, with tags and notes drawn at random, keep the same promises as
// the designs of the table. A failing design is named by its seed and printed whole, so that it can
// be loaded again by hand.
#include "DesignRoad.h"

#include "ui/Forms.h"

#include <random>

using namespace designs;

namespace {

struct Kit {
    const char* letter;
    const char* title;
    const char* type1;
    const char* docum;
    QStringList values;
};

const QList<Kit> kits = {
    {"R", "Резистор", "С2-33Н-0,25", "ОЖ0.467.093 ТУ", {"10 кОм", "12 кОм", "4,7 кОм", "100 Ом"}},
    {"C", "Конденсатор", "К10-17б-Н50", "ОЖ0.460.107 ТУ", {"0,1 мкФ", "1 мкФ", "22 пФ"}},
    {"VD", "Диод", "КД522Б", "дР3.362.029 ТУ", {}},
    {"DD", "Микросхема", "К1533ЛА3", "бК0.348.806 ТУ", {}},
};

// A design of a few components and two or three executions: titles fitted in some executions
// only or named otherwise in one, values that differ in one, notes tagged per execution, notes to
// the document with gaps, duplicate designators, and ten to thirty functional groups.
class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed), seed_(seed) {}

    Design next() {
        Design d;
        d.name = QStringLiteral("seed %1").arg(seed_);
        d.designation = QStringLiteral("АБВГ.468179.%1 ПЭ3").arg(pick(900) + 100);
        const int executions = 2 + pick(2);
        for (int i = 0; i < executions; ++i)
            d.executions.append({QStringLiteral("0%1").arg(i + 1),
                                 i == 0 ? designationBase(d.designation)
                                        : designationBase(d.designation) + QStringLiteral("-0%1").arg(i)});
        for (int i = 0, lines = pick(4); i < lines; ++i)
            d.notes << (chance(3) ? QString() : QStringLiteral("Примечание %1 к сборке.").arg(i + 1));
        QMap<QString, int> counts;
        // A channel sheet placed two or three times, some members fitted in some executions only.
        const int channels = chance(3) ? 2 + pick(2) : 0;
        if (channels > 0) d.channel = QStringLiteral("Repeat(A,1,%1)").arg(channels);
        for (int i = 0, parts = 2 + pick(4) + (channels > 0 ? 2 : 0); i < parts; ++i) {
            const Kit& kit = kits[pick(int(kits.size()))];
            Part p;
            p.refDes = QString::fromUtf8(kit.letter) + QString::number(++counts[QString::fromUtf8(kit.letter)]);
            p.type1 = QString::fromUtf8(kit.type1);
            p.docum = QString::fromUtf8(kit.docum);
            p.title = QString::fromUtf8(kit.title);
            if (!kit.values.isEmpty()) p.value = kit.values[pick(int(kit.values.size()))];
            switch (pick(5)) {
            case 0: // fitted by its title in some executions only
                p.title = tagged(d.executions, p.title);
                break;
            case 1: // fitted by its note in some executions only
                p.note = tagged(d.executions, QString(),
                                {QString(), QStringLiteral("Не устанавливается"), QStringLiteral("Проверить")});
                break;
            case 2: // a value of its own in one execution
                if (!kit.values.isEmpty())
                    p.value += segment(d.executions[pick(executions)].number, kit.values[pick(int(kit.values.size()))]);
                break;
            case 3: // a title of its own in one execution, fitted in every one
                if (chance(2)) p.title += segment(d.executions[pick(executions)].number, QStringLiteral("Перемычка"));
                break;
            default:
                break;
            }
            if (p.note.isEmpty() && chance(4)) p.note = QStringLiteral("Проверить");
            // A microcircuit of four parts, some of them on a second sheet.
            if (kit.values.isEmpty() && p.refDes.startsWith(u'D') && chance(2)) {
                p.partCount = 4;
                p.apart = 1 + pick(3);
            }
            if (channels > 0 && p.partCount == 1 && i >= parts - 2) {
                p.inChannel = true;
                p.instances = channels;
            }
            d.parts << p;
            // Now and then a second component of the same designator on the second sheet.
            if (p.partCount == 1 && !p.inChannel && chance(12)) {
                Part twin = p;
                twin.apart = 1;
                if (!kit.values.isEmpty()) twin.value = kit.values[pick(int(kit.values.size()))];
                d.parts << twin;
            }
        }
        // Functional groups, each on a sheet of its own, some fitted in some executions only; their
        // members share designators with the other groups'.
        if (chance(2)) {
            for (int g = 1, groups = 10 + pick(21); g <= groups; ++g) {
                Group group{QStringLiteral("A%1").arg(g + 10), QStringLiteral("Модуль %1").arg(g)};
                if (chance(4)) group.title = tagged(d.executions, group.title);
                if (chance(6)) group.note = tagged(d.executions, QString());
                d.groups << group;
                for (int m = 1, members = 1 + pick(2); m <= members; ++m) {
                    const Kit& kit = kits[pick(2)];
                    Part p{QString::fromUtf8(kit.letter) + QString::number(m + 20),
                           QString::fromUtf8(kit.title),
                           QString::fromUtf8(kit.type1),
                           kit.values[pick(int(kit.values.size()))],
                           QString::fromUtf8(kit.docum),
                           {}};
                    if (chance(5))
                        p.title += segment(d.executions[pick(executions)].number, QStringLiteral("Перемычка"));
                    p.group = group.refDes;
                    d.parts << p;
                }
            }
        }
        return d;
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool chance(int oneIn) { return pick(oneIn) == 0; }
    static QString segment(const QString& number, const QString& text) {
        return QLatin1Char('<') + number + QLatin1Char('>') + text + QStringLiteral("</") + number + QLatin1Char('>');
    }
    // Segments for a random, non-empty subset of the executions, each with `text` or one of `texts`.
    QString tagged(const QList<Execution>& executions, const QString& text, const QStringList& texts = {}) {
        QString out;
        while (out.isEmpty())
            for (const Execution& e : executions)
                if (chance(2)) out += segment(e.number, texts.isEmpty() ? text : texts[pick(int(texts.size()))]);
        return out;
    }

    std::mt19937 random_;
    unsigned seed_;
};

QString describe(const Design& d) {
    QStringList lines{d.name, d.designation};
    for (const Execution& e : d.executions)
        lines << e.number + QStringLiteral(" ") + e.cipher;
    for (int i = 0; i < d.notes.size(); ++i)
        lines << QStringLiteral("NOTES%1=%2").arg(i).arg(d.notes[i]);
    if (!d.channel.isEmpty()) lines << QStringLiteral("channels ") + d.channel;
    for (const Group& g : d.groups)
        lines << QStringList{g.refDes, g.title, g.note}.join(u'|');
    for (const Part& p : d.parts)
        lines << QStringList{p.refDes,
                             p.title,
                             p.type1,
                             p.value,
                             p.docum,
                             p.note,
                             QStringLiteral("parts %1, %2 apart").arg(p.partCount).arg(p.apart),
                             p.inChannel ? QStringLiteral("in the channels") : QString(),
                             p.group}
                     .join(u'|');
    return lines.join(u'\n');
}

class RandomDesigns : public DesignRoad {
protected:
    // The program closed and started again, as between two runs, the database kept.
    void restart() {
        for (QWidget* form : Forms::loaded())
            delete form;
        Start::mainFormReady = nullptr;
        Start::instanceLock.reset();
        Start::bReload = false;
        Spreadsheet::xlRunning.Quit();
    }
};

TEST_F(RandomDesigns, KeepThePromisesOfTheTable) {
    withDatabase();
    const unsigned designs = 60;
    for (unsigned seed = 1; seed <= designs && !HasFailure(); ++seed) {
        const Design design = Generator(seed).next();
        SCOPED_TRACE(describe(design).toStdString());
        altium::Folder files;
        boxes.shown.clear();
        frmMain* main = loadDesign(writeAltium(design, files), false);
        ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
        const QStringList told = duplicateFaults(design, boxes.prompts());
        EXPECT_TRUE(told.isEmpty()) << told.join("\n").toStdString();
        expectContentKept(main, design);
        restart();
    }
}

} // namespace
