#pragma once
// What every generated document of a design must show, checked on the page as printed: each
// component in exactly the blocks of the executions it is fitted in, with that execution's texts
// and quantities that add up; each note once; the stamp's designation with one document code.
#include "DesignModel.h"
#include "PrintedDocument.h"

#include <QMap>
#include <QSet>

#include <algorithm>

namespace designs {

enum class Kind { List, Specification, Purchased };

inline const char* kindName(Kind kind) {
    return kind == Kind::List ? "ПЭ3" : kind == Kind::Specification ? "СП" : "ВП";
}

// A design without executions prints one block, read through the texts common to all.
inline QList<Execution> executionsOf(const Design& design) {
    return design.executions.isEmpty() ? QList<Execution>{Execution{}} : design.executions;
}

inline QStringList fittedFor(const Part& part, const Design& design, Kind kind) {
    QStringList fitted;
    for (const QString& number : fittedIn(part, design.groups, executionsOf(design)))
        if (kind == Kind::List || !notPurchased(textFor(part.note, number))) fitted << number;
    return fitted;
}

// Whether the component reads the same in every execution, so that the rows common to all may
// list it.
inline bool sameEverywhere(const Part& part, const Design& design) {
    const QList<Execution> all = executionsOf(design);
    for (const Execution& e : all)
        for (const QString* text : {&part.title, &part.value, &part.docum, &part.note})
            if (textFor(*text, e.number) != textFor(*text, all.first().number)) return false;
    return fittedIn(part, design.groups, all).size() == all.size();
}

// `fragment` in `text` as a whole number or word: "1 кОм" is not found in "11 кОм".
inline bool holds(const QString& text, const QString& fragment) {
    for (qsizetype at = text.indexOf(fragment); at >= 0; at = text.indexOf(fragment, at + 1)) {
        const bool startsClean = at == 0 || !(text[at - 1].isLetterOrNumber() || text[at - 1] == u',');
        const qsizetype end = at + fragment.size();
        const bool endsClean = end >= text.size() || !text[end].isLetterOrNumber();
        if (startsClean && endsClean) return true;
    }
    return false;
}

inline QString squeezed(QString text) {
    return text.remove(u' ');
}

// The title as a group heading may print it: "Резистор" under "Резисторы", "Микросхема" under
// "Микросхемы".
inline QString titleStem(const QString& title) {
    const QString t = title.trimmed();
    return t.endsWith(u'а') || t.endsWith(u'я') || t.endsWith(u'ь') ? t.chopped(1) : t;
}

// Whether an entry's name prints the component's texts of execution `number`.
inline QStringList textFaults(const Part& part, const QString& number, const Entry& entry) {
    QStringList faults;
    const QString value = valueFor(part, number);
    const QString title = textFor(part.title, number).trimmed();
    if (!value.isEmpty() && !holds(entry.name, value))
        faults << QStringLiteral("value \"%1\" missing from \"%2\"").arg(value, entry.name);
    if (!part.type1.isEmpty() && !squeezed(entry.name).contains(squeezed(part.type1)))
        faults << QStringLiteral("type \"%1\" missing from \"%2\"").arg(part.type1, entry.name);
    if (!title.isEmpty() && !entry.name.contains(titleStem(title), Qt::CaseInsensitive))
        faults << QStringLiteral("title \"%1\" missing from \"%2\"").arg(title, entry.name);
    return faults;
}

inline QString listOf(const QList<int>& blocks) {
    QStringList texts;
    for (int b : blocks)
        texts << QString::number(b);
    return QLatin1Char('[') + texts.join(u',') + QLatin1Char(']');
}

// Faults of the blocks' headings: one per execution, naming the design's designation.
inline QStringList headingFaults(const Design& design, const PrintedDocument& doc) {
    QStringList faults;
    // Without a designation the project's name stands in.
    const QString base = design.designation.isEmpty() ? design.project : designationBase(design.designation);
    // A document whose rows are all common to the executions needs no execution's heading; once
    // one execution has a heading, every one has, "Отсутствуют" under it when it has no rows.
    if (std::all_of(doc.blocks.cbegin(), doc.blocks.cend(), [](const Block& b) { return b.heading.isEmpty(); }))
        return faults;
    for (int b = 1; b < doc.blocks.size(); ++b) {
        const QString expected = base + u'-' + design.executions[b - 1].number;
        if (doc.blocks[b].heading.isEmpty())
            faults << QStringLiteral("no heading for execution %1").arg(design.executions[b - 1].number);
        else if (doc.blocks[b].heading != expected)
            faults << QStringLiteral("execution heading \"%1\", not \"%2\"").arg(doc.blocks[b].heading, expected);
    }
    return faults;
}

// The groups a component stands in: its functional group, or the channels of the channel sheet.
inline QStringList placeOf(const Part& part, const Design& design) {
    if (!part.group.isEmpty()) return {part.group};
    return part.inChannel ? channelDesignators(design.channel) : QStringList();
}

// The groups an entry of plain designators stands in: those of the last group's or channels' row
// above it in its block, which heads its members.
inline QStringList placeOf(const Entry& entry, const Block& block, const Design& design) {
    QList<QStringList> heads{channelDesignators(design.channel)};
    for (const Group& g : design.groups)
        heads << QStringList{g.refDes};
    for (qsizetype i = &entry - block.entries.constData() - 1; i >= 0; --i)
        if (heads.contains(block.entries[i].refDes)) return block.entries[i].refDes;
    return {};
}

// Whether the part's designator stands in the entry, in the part's own place: "A1-R5" where
// designators name their groups (a row may list designators of several places), else "R5" under
// its group's row.
inline bool printedIn(const Part& part, const Entry& entry, const Block& block, const Design& design) {
    const QStringList place = placeOf(part, design);
    return std::any_of(entry.refDes.cbegin(), entry.refDes.cend(), [&](const QString& r) {
        // A design read from its files knows no places: any group's designator will do.
        const bool placesKnown = !design.groups.isEmpty() || !design.channel.isEmpty();
        if (r.contains(u'-'))
            return r.endsWith(u'-' + part.refDes) && (!placesKnown || place.contains(r.section(u'-', 0, -2)));
        return r == part.refDes && placeOf(entry, block, design) == place;
    });
}

// Faults of the designators: each component in exactly the blocks of its executions, once in
// each, with that execution's texts and in its group; each entry's quantity the count of its
// designators.
inline QStringList placementFaults(const Design& design, const PrintedDocument& doc, Kind kind) {
    QStringList faults;
    const QList<Execution> all = executionsOf(design);
    for (const Part& part : design.parts) {
        // Two components of one designator in one place are checked by the box that names them.
        if (std::count_if(design.parts.cbegin(), design.parts.cend(), [&](const Part& p) {
                return p.refDes == part.refDes && placeOf(p, design) == placeOf(part, design);
            }) > 1)
            continue;
        QList<int> found;
        QList<const Entry*> entries;
        for (int b = 0; b < doc.blocks.size(); ++b)
            for (const Entry& e : doc.blocks[b].entries)
                if (printedIn(part, e, doc.blocks[b], design)) {
                    found << b;
                    entries << &e;
                }
        // The rows of an adjustable component's alternative values name it again.
        if (part.refDes.endsWith(u'*')) {
            for (int i = int(found.size()) - 1; i > 0; --i)
                if (found[i] == found[i - 1]) {
                    found.removeAt(i);
                    entries.removeAt(i);
                }
        }
        const QStringList fitted = fittedFor(part, design, kind);
        QList<int> expected;
        for (int i = 0; i < all.size(); ++i)
            if (fitted.contains(all[i].number)) expected << (design.executions.isEmpty() ? 0 : i + 1);
        const bool common = found == QList<int>{0} && sameEverywhere(part, design) && fitted.size() == all.size();
        if (found != expected && !common) {
            faults << QStringLiteral("%1 printed in blocks %2, fitted in blocks %3")
                          .arg(part.refDes, listOf(found), listOf(expected));
            continue;
        }
        for (int i = 0; i < found.size(); ++i) {
            const QString number = found[i] == 0 ? all.first().number : all[found[i] - 1].number;
            // A row right under a row of the same title leaves the title out, the row above naming it.
            const QList<Entry>& block = doc.blocks[found[i]].entries;
            const qsizetype at = entries[i] - block.constData();
            const QString title = textFor(part.title, number).trimmed();
            Entry entry = *entries[i];
            if (at > 0 && !title.isEmpty() && block[at - 1].name.contains(titleStem(title), Qt::CaseInsensitive))
                entry.name = title + u' ' + entry.name;
            for (const QString& f : textFaults(part, number, entry))
                faults << part.refDes + QStringLiteral(" in block ") + QString::number(found[i]) +
                              QStringLiteral(": ") + f;
        }
    }
    // The rows of adjustable components count their alternatives (adjustmentFaults).
    const auto starred = [](const Entry& e) {
        return std::all_of(e.refDes.cbegin(), e.refDes.cend(), [](const QString& r) { return r.endsWith(u'*'); });
    };
    for (int b = 0; b < doc.blocks.size(); ++b)
        for (const Entry& e : doc.blocks[b].entries)
            if (!e.refDes.isEmpty() && !starred(e) && e.quantity != e.refDes.size())
                faults << QStringLiteral("row %1 \"%2\" (%3): quantity %4 for %5 designators")
                              .arg(e.row)
                              .arg(e.name, e.refDes.join(u','))
                              .arg(e.quantity)
                              .arg(e.refDes.size());
    return faults;
}

// Faults of the designators: none twice in one block unless the design has two components of
// it (an adjustable component's alternatives name it again).
inline QStringList repeatFaults(const Design& design, const PrintedDocument& doc) {
    QStringList faults;
    for (int b = 0; b < doc.blocks.size(); ++b) {
        QMap<QString, int> printed;
        for (const Entry& e : doc.blocks[b].entries)
            for (const QString& r : e.refDes)
                if (!r.endsWith(u'*')) ++printed[r];
        for (auto it = printed.cbegin(); it != printed.cend(); ++it) {
            const auto components = std::count_if(design.parts.cbegin(), design.parts.cend(),
                                                  [&](const Part& p) { return p.refDes == it.key(); });
            if (it.value() > std::max<qsizetype>(1, components))
                faults << QStringLiteral("%1 printed %2 times in block %3").arg(it.key()).arg(it.value()).arg(b);
        }
    }
    return faults;
}

// Faults of the functional groups in the specification and the list of purchased items: a group is
// no part to buy; its members are listed, never the group itself.
inline QStringList groupRowFaults(const Design& design, const PrintedDocument& doc) {
    QStringList faults;
    for (const Group& g : design.groups)
        for (const Execution& e : executionsOf(design)) {
            const QString title = textFor(g.title, e.number).trimmed();
            for (const Block& block : doc.blocks)
                for (const Entry& entry : block.entries)
                    if (!title.isEmpty() && (entry.name.contains(title) || entry.refDes == QStringList{g.refDes}))
                        faults << QStringLiteral("group %1 listed as \"%2\"").arg(g.refDes, entry.name);
        }
    faults.removeDuplicates();
    return faults;
}

// The designators two components use in one place and one execution where both are fitted: the
// load's box must name each of them.
inline QStringList duplicatesOf(const Design& design) {
    QStringList twice;
    const QList<Execution> all = executionsOf(design);
    for (qsizetype i = 0; i < design.parts.size(); ++i)
        for (qsizetype j = i + 1; j < design.parts.size(); ++j) {
            const Part &a = design.parts[i], &b = design.parts[j];
            if (a.refDes != b.refDes || placeOf(a, design) != placeOf(b, design)) continue;
            const QStringList inA = fittedIn(a, design.groups, all), inB = fittedIn(b, design.groups, all);
            if (std::any_of(inA.cbegin(), inA.cend(), [&](const QString& n) { return inB.contains(n); }))
                twice << a.refDes;
        }
    twice.removeDuplicates();
    return twice;
}

// Faults of the load's boxes: every duplicate designator named, and no box naming duplicates in a
// design that has none.
inline QStringList duplicateFaults(const Design& design, const QStringList& prompts) {
    QStringList faults;
    const QStringList twice = duplicatesOf(design);
    const QString told = prompts.join(u'\n');
    for (const QString& r : twice) {
        const qsizetype at = told.indexOf(QStringLiteral("повторяются"));
        if (at < 0 || !holds(told.mid(at), r)) faults << QStringLiteral("%1 used twice, not named in a box").arg(r);
    }
    if (twice.isEmpty() && told.contains(QStringLiteral("повторяются")))
        faults << QStringLiteral("duplicates named in a design without any: ") + told;
    return faults;
}

// Faults of the channels in a list of elements: in every block that lists a member of the
// channel sheet, the channels' row (their designators and their quantity) stands above it; that
// row names the channels' title once and no sheet file.
inline QStringList channelFaults(const Design& design, const PrintedDocument& doc) {
    QStringList faults;
    const QStringList channels = channelDesignators(design.channel);
    const QString file = design.channelFile.section(u'.', 0, 0);
    for (const Block& block : doc.blocks)
        for (const Entry& e : block.entries)
            if (e.refDes == channels &&
                (e.name.count(design.channelTitle) != 1 || (file != design.channelTitle && e.name.contains(file))))
                faults << QStringLiteral("the channels' row \"%1\"").arg(e.name);
    for (const Part& part : design.parts) {
        if (!part.inChannel) continue;
        for (int b = 0; b < doc.blocks.size(); ++b) {
            const QList<Entry>& entries = doc.blocks[b].entries;
            bool underChannels = false;
            for (const Entry& e : entries) {
                if (e.refDes == channels && e.quantity == channels.size()) underChannels = true;
                if (e.refDes.contains(part.refDes) && !underChannels)
                    faults << QStringLiteral("%1 in block %2 not under the channels %3")
                                  .arg(part.refDes)
                                  .arg(b)
                                  .arg(channels.join(u','));
            }
        }
    }
    return faults;
}

// Faults of the adjustable components: in each execution, every alternative value with its count,
// added up over the components that list it, in the rows of adjustable components (a row of a
// component's own value counts once for it).
inline QStringList adjustmentFaults(const Design& design, const PrintedDocument& doc, Kind kind) {
    QStringList faults;
    const QList<Execution> all = executionsOf(design);
    for (int i = 0; i < all.size(); ++i) {
        const int own = design.executions.isEmpty() ? 0 : i + 1;
        QMap<QString, int> wanted;
        for (const Part& part : design.parts) {
            if (!part.refDes.endsWith(u'*') || !fittedFor(part, design, kind).contains(all[i].number)) continue;
            // The list of purchased items counts only the alternatives for adjustment.
            const QString value = textFor(part.value, all[i].number).trimmed();
            if (kind == Kind::Specification) wanted[value] += part.instances;
            for (const auto& [alternative, count] : alternativesOf(textFor(part.note, all[i].number)))
                if (squeezed(alternative) != squeezed(value)) wanted[alternative] += count * part.instances;
        }
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
            int printed = 0;
            for (int b : {0, own}) {
                if (b >= doc.blocks.size()) continue;
                for (const Entry& e : doc.blocks[b].entries) {
                    if (!holds(e.name, it.key())) continue;
                    if (kind == Kind::Purchased)
                        printed += e.adjustment;
                    else if (!e.refDes.isEmpty() && std::all_of(e.refDes.cbegin(), e.refDes.cend(),
                                                                [](const QString& r) { return r.endsWith(u'*'); }))
                        printed += e.quantity;
                    else // an adjustable component's own value beside ordinary components of it
                        printed += int(std::count_if(e.refDes.cbegin(), e.refDes.cend(),
                                                     [](const QString& r) { return r.endsWith(u'*'); }));
                }
                if (own == 0) break;
            }
            if (printed != it.value())
                faults << QStringLiteral("execution %1: %2 printed for adjustment %3 times, listed %4 times")
                              .arg(all[i].number, it.key())
                              .arg(printed)
                              .arg(it.value());
        }
    }
    return faults;
}

// Faults of the quantities of a document without designators: in each execution, the rows common
// to all and the execution's own rows of one name add up to the components of that name fitted.
inline QStringList quantityFaults(const Design& design, const PrintedDocument& doc, Kind kind) {
    QStringList faults;
    const QList<Execution> all = executionsOf(design);
    for (int i = 0; i < all.size(); ++i) {
        const int own = design.executions.isEmpty() ? 0 : i + 1;
        QMap<QString, int> wanted;
        QMap<QString, const Part*> sample;
        for (const Part& part : design.parts)
            if (fittedFor(part, design, kind).contains(all[i].number)) {
                const QString key =
                    textFor(part.title, all[i].number) + u'|' + part.type1 + u'|' + valueFor(part, all[i].number);
                wanted[key] += part.instances;
                sample.insert(key, &part);
            }
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
            int printed = 0;
            for (int b : {0, own}) {
                if (b >= doc.blocks.size()) continue;
                for (const Entry& e : doc.blocks[b].entries)
                    if (textFaults(*sample[it.key()], all[i].number, e).isEmpty()) printed += e.quantity;
                if (own == 0) break;
            }
            if (printed != it.value())
                faults << QStringLiteral("execution %1: %2 printed %3 times, fitted %4 times")
                              .arg(all[i].number, it.key())
                              .arg(printed)
                              .arg(it.value());
        }
    }
    return faults;
}

// Faults of the notes: each non-empty note of the design once, no note of another design, and no
// component's note taken for a name.
inline QStringList noteFaults(const Design& design, const PrintedDocument& doc, Kind kind,
                              const QStringList& foreignNotes) {
    QStringList faults;
    const QString text = squeezed(doc.allText);
    if (kind != Kind::Purchased) {
        for (const QString& note : design.notes)
            if (!note.isEmpty() && text.count(squeezed(note)) != 1)
                faults << QStringLiteral("note \"%1\" printed %2 times").arg(note).arg(text.count(squeezed(note)));
        for (const QString& note : foreignNotes)
            if (!note.isEmpty() && text.contains(squeezed(note)))
                faults << QStringLiteral("another design's note \"%1\" printed").arg(note);
    }
    for (const Part& part : design.parts) {
        const QString words = baseOf(part.note).section(u':', 0, 0).trimmed();
        if (words.isEmpty() || words.front().isDigit() || kind == Kind::List) continue;
        for (const Block& block : doc.blocks)
            for (const Entry& e : block.entries)
                if (e.name.contains(words))
                    faults << QStringLiteral("the note \"%1\" of %2 printed as the name \"%3\"")
                                  .arg(words, part.refDes, e.name);
    }
    return faults;
}

// Faults of the document's own texts: the sheet named by the designation or the project, no
// blank before its code; no section heading in the common part with nothing under it.
inline QStringList sheetFaults(const Design& design, const PrintedDocument& doc, Kind kind) {
    QStringList faults;
    const QString base = design.designation.isEmpty() ? design.project : designationBase(design.designation);
    if (doc.sheetName.startsWith(u' ') || !doc.sheetName.startsWith(base))
        faults << QStringLiteral("sheet named \"%1\"").arg(doc.sheetName);
    if (kind == Kind::Specification && doc.blocks.value(0).entries.isEmpty() &&
        doc.blocks.value(0).loose.contains(QStringLiteral("Прочие изделия")))
        faults << QStringLiteral("\"Прочие изделия\" heads nothing in the common part");
    return faults;
}

// Faults of the stamp: the designation with exactly one code, the right one for the document.
inline QStringList stampFaults(const Design& design, const QString& stamp, Kind kind) {
    QStringList faults;
    static const QRegularExpression listCode(QStringLiteral("ПЭ\\d"));
    const qsizetype codes = stamp.count(listCode) + stamp.count(QStringLiteral("ВП"));
    const bool rightEnd = kind == Kind::List        ? stamp.contains(QRegularExpression(QStringLiteral("ПЭ\\d$")))
                          : kind == Kind::Purchased ? stamp.endsWith(QStringLiteral(" ВП"))
                                                    : true;
    // Without a designation there may be nothing to print, but never a code twice.
    const bool bare = design.designation.isEmpty() && stamp.trimmed().isEmpty();
    if (!bare && (codes != (kind == Kind::Specification ? 0 : 1) || !rightEnd))
        faults << QStringLiteral("stamp \"%1\"").arg(stamp);
    const QString base = designationBase(design.designation);
    if (!stamp.trimmed().startsWith(base))
        faults << QStringLiteral("stamp \"%1\" does not begin with the designation \"%2\"").arg(stamp, base);
    return faults;
}

} // namespace designs
