#pragma once
// The value texts of one document's records, made once per distinct value: a design repeats a few
// values over thousands of components, and reading a value with its units is costly.
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class clsComponentSCH;
struct ValueNotation;

namespace WorkWithEX {

// An alternative value read with its designator's units, and its sort key.
struct AlternativeTexts {
    QString normalised, sortKey;
};

// The texts Start::ValueTolerTexts gives for a component's variant, and the value read as an
// alternative once a record asks: a specification's first record of a component reads its own
// value so, and equal values would otherwise be looked up again for each component.
struct ValueTexts {
    QString value, toler, valueToler, sortKey;
    std::optional<AlternativeTexts> asAlternative;
};

// Lives for one document: every text in it was made under that document's settings and notation.
// A value reads its designator's letters only, so components of one letter and value share it.
// It holds a bounded number of values and starts again when full.
class ValueTextMemo {
public:
    ValueTexts& of(const ValueNotation& notation, const clsComponentSCH& comp, const QString& sVN);
    const AlternativeTexts& alternative(const QString& sRefDes, const QString& sAlt);
    // The value of `own` read as an alternative of the designator, kept with it.
    static const AlternativeTexts& asAlternative(ValueTexts& own, const QString& sRefDes);
    // The purchase group key of a section among the document's sections, which stay for its life.
    const QString& purchaseGroup(const QString& section, const QStringList& sections);

private:
    struct Key {
        QString letters, value, toler, addit;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& k, size_t seed) {
            return qHashMulti(seed, k.letters, k.value, k.toler, k.addit);
        }
    };
    QHash<Key, ValueTexts> values_;
    QHash<Key, AlternativeTexts> alternatives_;
    QHash<QString, QString> groups_;
};

} // namespace WorkWithEX
