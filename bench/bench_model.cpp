// The component model on generated designs: building the records of a design with two product
// variants from the attribute lists a reader delivers, and grouping a designator list into ranges.
#include "model/clsComponentSCH.h"
#include "model/clsRefDes.h"

#include <QStringList>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

// refDesAt divides by the six entries here, so adding or removing a prefix means changing both of
// its sixes as well.
const char* const kLetters[] = {"R", "C", "DA", "VD", "L", "XS"};

// The remainder picks the prefix and the quotient the number, so no two indexes share a
// designator: 0 gives R1, 5 gives XS1, 6 gives R2 and 13 gives C3.
QString refDesAt(int i) {
    return QString::fromLatin1(kLetters[i % 6]) + QString::number(i / 6 + 1);
}

// What a reader hands over for one component: its designator, every attribute as a text with the
// segments of variants "00" and "01", and the card texts.
struct AttributeLists {
    QString refdes;
    QString title, stype, value, toler, addit, docum, note;
    CardProps inSch, pins;
};

// The position in the list becomes the variant number. An empty entry still gets its opening and
// closing marks, so it is an empty segment and not a missing one.
QString tagged(const QStringList& perVariant) {
    QString text;
    // The marks take nine characters a segment, 18 for two variants; the longest text built here
    // comes to 46, so the buffer does not grow.
    text.reserve(64);
    for (int v = 0; v < perVariant.size(); ++v) {
        const QString vn = QString::number(v).rightJustified(2, QLatin1Char('0'));
        text.append(QLatin1Char('<')).append(vn).append(QLatin1Char('>')).append(perVariant.at(v));
        text.append(QLatin1String("</")).append(vn).append(QLatin1Char('>'));
    }
    return text;
}

std::vector<AttributeLists> design(int n) {
    std::vector<AttributeLists> lists(std::size_t(n), AttributeLists{});
    for (int i = 0; i < n; ++i) {
        AttributeLists& a = lists[std::size_t(i)];
        a.refdes = refDesAt(i);
        a.title = tagged({QStringLiteral("Резистор"), QStringLiteral("Резистор")});
        a.stype = tagged({QStringLiteral("-0,125"), QStringLiteral("-0,25")});
        // Variant 00 runs through 1 to 97 and starts again at index 97, while variant 01 stays at
        // 10. As 97 and 6 have no common factor, a prefix meets the same value again only after
        // 582 components.
        a.value = tagged({QString::number(i % 97 + 1) + QStringLiteral(" кОм"), QStringLiteral("10 кОм")});
        a.toler = tagged({QStringLiteral("±5 %"), QStringLiteral("±1 %")});
        a.addit = tagged({QStringLiteral("-А"), QStringLiteral("-А")});
        a.docum = tagged({QStringLiteral("ОЖО.467.093 ТУ"), QStringLiteral("ОЖО.467.093 ТУ")});
        a.note = tagged({QString(), QStringLiteral("Не устанавливается")});
        a.inSch[1] = tagged({QStringLiteral("5 В"), QStringLiteral("12 В")});
        // Plain text without segments, so the records also take in a property that is not split by
        // variant.
        a.inSch[2] = QStringLiteral("0,1 Вт");
        a.pins[1] = tagged({QStringLiteral("1"), QStringLiteral("2")});
    }
    return lists;
}

void BM_BuildComponents(benchmark::State& state) {
    const std::vector<AttributeLists> lists = design(int(state.range(0)));
    const clsRefDes& rd = Start::oRefDes;
    for (auto _ : state) {
        // Drops the records of the pass before, inside the clock, and leaves the one null entry
        // that heads the list. A component with index i therefore stands at position i + 1.
        Common::arrComponents.assign(1, nullptr);
        Common::arrComponents.reserve(lists.size());
        int index = 0;
        for (const AttributeLists& a : lists) {
            auto c = std::make_shared<clsComponentSCH>();
            // Index is set before the increment in the next line, so both numbers are the same and
            // start from zero.
            c->Index = index;
            c->CompID(index++);
            c->StringRefDes = a.refdes;
            c->RefDes = a.refdes;
            c->Char(rd.Char(a.refdes));
            c->RefDesForSort = rd.RefDesForSort(a.refdes);
            c->aTitleLoaded(a.title);
            c->aSTypeLoaded(a.stype);
            c->aValueLoaded(a.value);
            c->aToler(a.toler);
            c->aTolerFile(a.toler);
            c->aAdditLoaded(a.addit);
            c->aDocumLoaded(a.docum);
            c->aNoteLoaded(a.note);
            c->SetArrayAttrInSch(a.inSch);
            c->SetArrayAttrPins(a.pins);
            // Called before the record is appended: the list passed in holds the null head and the
            // earlier components, but not this one.
            benchmark::DoNotOptimize(c->arrVarNums(Common::arrComponents));
            Common::arrComponents.push_back(std::move(c));
        }
    }
    // The list is shared by the whole program, so it is emptied here to keep these records out of
    // the next run.
    Common::arrComponents.clear();
}
BENCHMARK(BM_BuildComponents)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SingleToGroup(benchmark::State& state) {
    const int n = int(state.range(0));
    QStringList items;
    // One index in eleven is left out, so the loop runs a tenth further: for n = 100 it passes 110
    // indexes, skips 10 and keeps 100. Each prefix loses one number in eleven, which leaves runs
    // of up to ten.
    for (int i = 0; i < n + n / 10; ++i)
        if (i % 11 != 5) // gaps, so that the list has many ranges
            items.append(refDesAt(i));
    items = items.mid(0, n);
    // The fixed seed gives repeated runs of one build the same shuffled order to group.
    std::shuffle(items.begin(), items.end(), std::mt19937(42));
    const QString list = items.join(QStringLiteral(", "));
    const clsRefDes& rd = Start::oRefDes;
    for (auto _ : state)
        benchmark::DoNotOptimize(rd.SingleToGroup(list, QStringLiteral("-"), QStringLiteral("•")));
}
BENCHMARK(BM_SingleToGroup)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
