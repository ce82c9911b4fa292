#include "model/VariantSections.h"

#include "core/GenerationSettings.h"
#include "model/VariantList.h"
#include "platform/vb/VbString.h"

#include <QSet>
#include <algorithm>

namespace ProductVariants {

namespace {

// Whether the texts the name is made of carry a variant tag at all; an untagged name is the same
// in every variant and needs no making per variant.
bool NameCarriesTags(const clsComponentSCH& comp) {
    for (const QString& text :
         {comp.aTitle(), comp.aSType(), comp.aValue(), comp.aToler(), comp.aAddit(), comp.aDocum()})
        if (text.contains(u'<')) return true;
    return false;
}

// The names that occur in variable data, looked up without blanks and without regard to case.
class SectionNames {
public:
    bool contains(const QString& name) const { return names_.contains(key(name)); }
    bool isEmpty() const { return names_.isEmpty(); }
    void add(const QString& name) { names_.insert(key(name)); }

private:
    static QString key(const QString& name) {
        QString text = name;
        text.remove(u' ');
        return text.toCaseFolded();
    }
    QSet<QString> names_;
};

} // namespace

void ConstOrVariSections(const std::vector<std::shared_ptr<clsComponentSCH>>& list, const VariantList& variants) {
    QString numbers;
    const ProductTable prods = InUse(variants, &numbers);
    const qsizetype m = prods.size() - 1;
    SectionNames names;
    // The names as the window's lists show them.
    const ValueNotation notation = ValueNotation::FromRecord();
    // Each component's variant list and its names for those variants, worked out once per call:
    // both passes below read them.
    struct Listed {
        bool known = false;
        QStringList numbers;
        QStringList names;
    };
    std::vector<Listed> listed(list.size());
    const auto namesOf = [&](size_t i) -> const Listed& {
        Listed& entry = listed[i];
        if (entry.known) return entry;
        entry.known = true;
        const clsComponentSCH& comp = *list[i];
        const QString v = comp.StrVarNums(list);
        if (!v.isEmpty()) {
            entry.numbers = vb::Split(v, QStringLiteral(", "));
            for (const QString& number : entry.numbers)
                entry.names << comp.NaimForListView(number, notation);
            return entry;
        }
        // A component without variants of its own is in every variant in use; where its name
        // differs between them it is variable data there, with each variant's name.
        if (m == 0 || !NameCarriesTags(comp)) return entry;
        QStringList names;
        for (const auto& prod : prods)
            names << comp.NaimForListView(prod[0], notation);
        if (names.count(names.first()) == names.size()) return entry;
        entry.numbers = vb::Split(numbers, QStringLiteral(", "));
        entry.names = names;
        return entry;
    };
    {
        if (m > 0) {
            for (size_t i = 0; i < list.size(); ++i) {
                const auto& comp = list[i];
                if (!comp || !comp->IncludeByTitle()) continue;
                const Listed& entry = namesOf(i);
                if (entry.numbers.isEmpty()) continue;
                // A note that differs between the variants (a remark for one of them, or one that
                // leaves the component out of a document there) makes it variable data as a
                // variant list of its own does: the constant data prints one note for all.
                const QString note = comp->NoteForListView(entry.numbers.first());
                const bool notesDiffer =
                    std::any_of(entry.numbers.cbegin(), entry.numbers.cend(),
                                [&](const QString& n) { return comp->NoteForListView(n) != note; });
                if (notesDiffer || entry.numbers.join(QStringLiteral(", ")) != numbers) {
                    for (const QString& name : entry.names)
                        names.add(name);
                    continue;
                }
                // The variant list is the list in use, so the names stand in the order of the table.
                const QString& s0 = entry.names.first();
                bool stopped = false;
                const bool known = names.contains(s0);
                if (!known) {
                    for (qsizetype a = 1; a <= m && !stopped; ++a) {
                        const QString& name = entry.names.at(a);
                        stopped = names.contains(name) || name.compare(s0, Qt::CaseInsensitive) != 0;
                    }
                }
                if (known || stopped)
                    for (const QString& name : entry.names)
                        names.add(name);
            }
        }
    }

    for (size_t i = 0; i < list.size(); ++i) {
        const auto& comp = list[i];
        if (!comp || !comp->IncludeByTitle()) continue;
        const Listed& entry = namesOf(i);
        bool constant = false;
        bool variable = false;
        if (!entry.numbers.isEmpty()) {
            constant = true;
            for (const QString& name : entry.names)
                if (names.contains(name)) {
                    constant = false;
                    break;
                }
            variable = !constant;
        } else {
            // Without variable names (one variant in use) the name need not be made.
            constant = names.isEmpty() || !names.contains(comp->NaimForListView(QString(), notation));
            variable = numbers.isEmpty();
            if (!numbers.isEmpty()) constant = true;
        }
        comp->ConstantData = constant;
        comp->VariableData = variable;
    }
}

} // namespace ProductVariants
