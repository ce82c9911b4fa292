#include "model/VarTaggedText.h"
#include "model/clsComponentSCH.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <algorithm>

namespace {

constexpr int kProps = 31;
// Variant numbers have two or three digits; a larger row would only come from a broken text and
// must not make the tables grow without bound.
constexpr int kMaxRow = 1000;

void checkRow(int iVN) {
    if (iVN < 0 || iVN > kMaxRow)
        throw vb::Error(vb::errSubscript, QStringLiteral("Номер исполнения вне допустимых границ"));
}

} // namespace

void clsComponentSCH::ReDimPreserveCardProps(int iVN) {
    checkRow(iVN);
    if (rare().cardRows > iVN) return;
    Rare& part = rareForWrite();
    part.cardRows = iVN + 1;
    while (part.signatures.size() < part.cardRows)
        part.signatures.append(QString());
}

void clsComponentSCH::rebuildSignature(int row) {
    // Property by property, the schematic value before the pin value; both lists are ordered by
    // property.
    auto nextOfRow = [row](const std::vector<CardValue>& values, std::size_t k) {
        while (k < values.size() && values[k].row != row)
            ++k;
        return k;
    };
    Rare& part = rareForWrite();
    const std::vector<CardValue>& sch = part.sch.values;
    const std::vector<CardValue>& pins = part.pins.values;
    QString signature;
    std::size_t a = nextOfRow(sch, 0);
    std::size_t b = nextOfRow(pins, 0);
    while (a < sch.size() || b < pins.size()) {
        if (b == pins.size() || (a < sch.size() && sch[a].prop <= pins[b].prop)) {
            signature += withoutBlanks(sch[a].current);
            a = nextOfRow(sch, a + 1);
        } else {
            signature += withoutBlanks(pins[b].current);
            b = nextOfRow(pins, b + 1);
        }
    }
    part.signatures[row] = signature;
}

namespace {

// The entry of (prop, row), inserted in order when it is missing.
template <class Value>
Value& entryAt(std::vector<Value>& values, int row, int prop) {
    auto it =
        std::lower_bound(values.begin(), values.end(), std::pair(prop, row),
                         [](const Value& v, const std::pair<int, int>& key) { return std::pair(v.prop, v.row) < key; });
    if (it == values.end() || it->prop != prop || it->row != row)
        it = values.insert(it, Value{row, prop, QString(), QString()});
    return *it;
}

} // namespace

void clsComponentSCH::loadCardTexts(CardTable Rare::*table, const CardProps& texts) {
    std::vector<int> written;
    auto put = [&](int row, int prop, const QString& value) {
        ReDimPreserveCardProps(row);
        CardValue& v = entryAt((rareForWrite().*table).values, row, prop);
        v.current = value;
        v.loaded = value;
        if (std::find(written.begin(), written.end(), row) == written.end()) written.push_back(row);
    };
    for (int i = 1; i <= kProps; ++i) {
        const QString& t = texts[i];
        if (t.isEmpty()) continue;
        const QStringList nums = VarTaggedText::VarNumsOfText(t);
        if (nums.first().isEmpty()) {
            put(0, i, t);
            continue;
        }
        for (const QString& n : nums)
            put(vb::CLng(n) + 1, i, VarTaggedText::TextByVarNum(t, n));
    }
    for (int row : written)
        rebuildSignature(row);
}

void clsComponentSCH::SetArrayAttrInSch(const CardProps& arrAttrInSch) {
    loadCardTexts(&Rare::sch, arrAttrInSch);
}
void clsComponentSCH::SetArrayAttrPins(const CardProps& arrAttrPins) {
    loadCardTexts(&Rare::pins, arrAttrPins);
}

namespace {

// The variant-tagged texts of the current or of the loaded values, built in one normal form:
// the row-0 value, then the segments in variant order, empty values left out.
template <class Values, class Pick>
CardProps taggedTexts(const Values& values, Pick pick) {
    CardProps texts;
    // Values are ordered by property and row, so each text is built in row order.
    for (const auto& v : values) {
        const QString& value = pick(v);
        if (value.isEmpty()) continue;
        if (v.row == 0) {
            texts[v.prop] += value;
        } else {
            const QString vn = vb::Format(double(v.row - 1), QStringLiteral("00"));
            texts[v.prop] += QStringLiteral("<") + vn + QStringLiteral(">") + value + QStringLiteral("</") + vn +
                             QStringLiteral(">");
        }
    }
    return texts;
}

} // namespace

// The loaded side is rebuilt the same way, so a base text the table does not keep, or segments
// out of order, count as no change.
CardProps clsComponentSCH::rebuiltTexts(const CardTable& table, CardFlags& changed, bool& bIfOnlyChanged) const {
    const CardProps texts = taggedTexts(table.values, [](const CardValue& v) -> const QString& { return v.current; });
    const CardProps loaded = taggedTexts(table.values, [](const CardValue& v) -> const QString& { return v.loaded; });
    changed.fill(false);
    bIfOnlyChanged = false;
    for (int i = 1; i <= kProps; ++i) {
        changed[i] = texts[i] != loaded[i];
        bIfOnlyChanged = bIfOnlyChanged || changed[i];
    }
    return texts;
}

CardProps clsComponentSCH::GetArrayAttrInSch(CardFlags& bArrInSchIsChanged, bool& bIfOnlyChanged) const {
    return rebuiltTexts(rare().sch, bArrInSchIsChanged, bIfOnlyChanged);
}

CardProps clsComponentSCH::GetArrayAttrPins(CardFlags& bArrPinsIsChanged, bool& bIfOnlyChanged) const {
    return rebuiltTexts(rare().pins, bArrPinsIsChanged, bIfOnlyChanged);
}

void clsComponentSCH::CardPropsWritten() {
    if (!mRare.get()) return;
    Rare& part = rareForWrite();
    for (CardTable* table : {&part.sch, &part.pins})
        for (CardValue& v : table->values)
            v.loaded = v.current;
}

CardProps clsComponentSCH::propsOfRow(const CardTable& table, int iVN, CardFlags& changed) const {
    changed.fill(false);
    CardProps current;
    if (iVN < 0 || iVN >= rare().cardRows) return current;
    for (const CardValue& v : table.values) {
        if (v.row != iVN) continue;
        current[v.prop] = v.current;
        changed[v.prop] = v.current != v.loaded;
    }
    return current;
}

CardProps clsComponentSCH::GetSchPropsByIndexVN(int iVN, CardFlags& bArrPropIsChanged) const {
    return propsOfRow(rare().sch, iVN, bArrPropIsChanged);
}

CardProps clsComponentSCH::GetPinPropsByIndexVN(int iVN, CardFlags& bArrPropIsChanged) const {
    return propsOfRow(rare().pins, iVN, bArrPropIsChanged);
}

void clsComponentSCH::setPropsOfRow(CardTable& table, const CardProps& props, int iVN) {
    ReDimPreserveCardProps(iVN);
    for (int i = 1; i <= kProps; ++i) {
        const bool known = std::any_of(table.values.begin(), table.values.end(),
                                       [&](const CardValue& v) { return v.row == iVN && v.prop == i; });
        if (known || !props[i].isEmpty()) entryAt(table.values, iVN, i).current = props[i];
    }
    rebuildSignature(iVN);
}

void clsComponentSCH::SetSchPropsByIndexVN(const CardProps& arrSchProps, int iVN) {
    setPropsOfRow(rareForWrite().sch, arrSchProps, iVN);
}

void clsComponentSCH::SetPinPropsByIndexVN(const CardProps& arrPinProps, int iVN) {
    setPropsOfRow(rareForWrite().pins, arrPinProps, iVN);
}

QString clsComponentSCH::GetStrPropsByIndexVN(int iVN) const {
    const QStringList& signatures = rare().signatures;
    if (iVN < 0 || iVN >= signatures.size()) return {};
    return signatures.at(iVN);
}

void clsComponentSCH::appendFixedSignature() {
    const CardProps& sch = SchProps();
    const CardProps& pins = PinProps();
    QString& signature = rareForWrite().stringProps;
    for (int i = 1; i <= kProps; ++i)
        signature += withoutBlanks(sch[i]) + withoutBlanks(pins[i]);
}

const CardProps& clsComponentSCH::SchProps() const {
    static const CardProps none;
    const auto& fixed = rare().fixedSch;
    return fixed ? *fixed : none;
}

const CardProps& clsComponentSCH::PinProps() const {
    static const CardProps none;
    const auto& fixed = rare().fixedPins;
    return fixed ? *fixed : none;
}

void clsComponentSCH::SchProps(const CardProps& newSchProps) {
    rareForWrite().fixedSch = std::make_shared<const CardProps>(newSchProps);
    appendFixedSignature();
}

void clsComponentSCH::PinProps(const CardProps& newPinProps) {
    rareForWrite().fixedPins = std::make_shared<const CardProps>(newPinProps);
    appendFixedSignature();
}
