#include "model/VarTaggedText.h"
#include "model/clsComponentSCH.h"

#include "platform/vb/VbError.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

namespace {

constexpr int kProps = 31;
// Variant numbers have two or three digits; a larger row would only come from a broken text and
// must not make the tables grow without bound.
constexpr int kMaxRow = 1000;

void checkRow(int iVN) {
    if (iVN < 0 || iVN > kMaxRow)
        throw vb::Error(vb::errSubscript, QStringLiteral("Номер исполнения вне допустимых границ"));
}

QString rebuiltText(const std::vector<CardProps>& rows, int i) {
    QString text;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const QString& v = rows[r][i];
        if (v.isEmpty()) continue;
        if (r == 0) {
            text += v;
        } else {
            const QString vn = vb::Format(double(r - 1), QStringLiteral("00"));
            text +=
                QStringLiteral("<") + vn + QStringLiteral(">") + v + QStringLiteral("</") + vn + QStringLiteral(">");
        }
    }
    return text;
}

CardProps rebuiltTexts(const std::vector<CardProps>& rows, const CardProps& loaded, CardFlags& changed,
                       bool& bIfOnlyChanged) {
    CardProps texts;
    changed.fill(false);
    bIfOnlyChanged = false;
    for (int i = 1; i <= kProps; ++i) {
        texts[i] = rebuiltText(rows, i);
        changed[i] = texts[i] != loaded[i];
        bIfOnlyChanged = bIfOnlyChanged || changed[i];
    }
    return texts;
}

} // namespace

void clsComponentSCH::ReDimPreserveCardProps(int iVN) {
    checkRow(iVN);
    const std::size_t rows = std::size_t(iVN) + 1;
    if (mSch.current.size() >= rows) return;
    mSch.current.resize(rows);
    mSch.loaded.resize(rows);
    mPins.current.resize(rows);
    mPins.loaded.resize(rows);
    while (std::size_t(mSignatures.size()) < rows)
        mSignatures.append(QString());
}

void clsComponentSCH::rebuildSignature(std::size_t row) {
    QString signature;
    const QString blank = QStringLiteral(" ");
    for (int i = 1; i <= kProps; ++i)
        signature +=
            vb::Replace(mSch.current[row][i], blank, QString()) + vb::Replace(mPins.current[row][i], blank, QString());
    mSignatures[qsizetype(row)] = signature;
}

void clsComponentSCH::loadCardTexts(CardTable& table, CardProps& loadedTexts, const CardProps& texts) {
    ReDimPreserveCardProps(0);
    loadedTexts.fill(QString());
    std::vector<bool> written;
    auto put = [&](int row, int i, const QString& value) {
        ReDimPreserveCardProps(row);
        table.current[std::size_t(row)][i] = value;
        table.loaded[std::size_t(row)][i] = value;
        if (written.size() <= std::size_t(row)) written.resize(std::size_t(row) + 1);
        written[std::size_t(row)] = true;
    };
    for (int i = 1; i <= kProps; ++i) {
        const QString& t = texts[i];
        if (t.isEmpty()) continue;
        loadedTexts[i] = t;
        const QStringList nums = VarTaggedText::VarNumsOfText(t);
        if (nums.first().isEmpty()) {
            put(0, i, t);
            continue;
        }
        for (const QString& n : nums)
            put(vb::CLng(n) + 1, i, VarTaggedText::TextByVarNum(t, n));
    }
    for (std::size_t row = 0; row < written.size(); ++row)
        if (written[row]) rebuildSignature(row);
}

void clsComponentSCH::SetArrayAttrInSch(const CardProps& arrAttrInSch) {
    loadCardTexts(mSch, mSchFile, arrAttrInSch);
}
void clsComponentSCH::SetArrayAttrPins(const CardProps& arrAttrPins) {
    loadCardTexts(mPins, mPinsFile, arrAttrPins);
}

CardProps clsComponentSCH::GetArrayAttrInSch(CardFlags& bArrInSchIsChanged, bool& bIfOnlyChanged) const {
    return rebuiltTexts(mSch.current, mSchFile, bArrInSchIsChanged, bIfOnlyChanged);
}

CardProps clsComponentSCH::GetArrayAttrPins(CardFlags& bArrPinsIsChanged, bool& bIfOnlyChanged) const {
    return rebuiltTexts(mPins.current, mPinsFile, bArrPinsIsChanged, bIfOnlyChanged);
}

CardProps clsComponentSCH::propsOfRow(const CardTable& table, int iVN, CardFlags& changed) const {
    changed.fill(false);
    if (iVN < 0 || std::size_t(iVN) >= table.current.size()) return {};
    const CardProps& current = table.current[std::size_t(iVN)];
    const CardProps& loaded = table.loaded[std::size_t(iVN)];
    for (int i = 1; i <= kProps; ++i)
        changed[i] = current[i] != loaded[i];
    return current;
}

CardProps clsComponentSCH::GetSchPropsByIndexVN(int iVN, CardFlags& bArrPropIsChanged) const {
    return propsOfRow(mSch, iVN, bArrPropIsChanged);
}

CardProps clsComponentSCH::GetPinPropsByIndexVN(int iVN, CardFlags& bArrPropIsChanged) const {
    return propsOfRow(mPins, iVN, bArrPropIsChanged);
}

void clsComponentSCH::setPropsOfRow(CardTable& table, const CardProps& props, int iVN) {
    ReDimPreserveCardProps(iVN);
    CardProps& row = table.current[std::size_t(iVN)];
    for (int i = 1; i <= kProps; ++i)
        row[i] = props[i];
    rebuildSignature(std::size_t(iVN));
}

void clsComponentSCH::SetSchPropsByIndexVN(const CardProps& arrSchProps, int iVN) {
    setPropsOfRow(mSch, arrSchProps, iVN);
}

void clsComponentSCH::SetPinPropsByIndexVN(const CardProps& arrPinProps, int iVN) {
    setPropsOfRow(mPins, arrPinProps, iVN);
}

QString clsComponentSCH::GetStrPropsByIndexVN(int iVN) const {
    if (iVN < 0 || iVN >= mSignatures.size()) return {};
    return mSignatures.at(iVN);
}
