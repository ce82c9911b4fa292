#include "model/VariantList.h"

#include "platform/vb/VbString.h"

namespace ProductVariants {

namespace {

// The spare number after the last one; a number with a point counts by its part before it.
int numberAfter(const QString& number) {
    return number.section(u'.', 0, 0).toInt() + 1;
}

} // namespace

VariantList Initial() {
    VariantList variants;
    for (const char* number : {"00", "01"})
        variants.append({.number = QString::fromLatin1(number), .listed = QStringLiteral(",")});
    return variants;
}

QList<int> Check(VariantList& variants, const QString& sProducts) {
    QList<int> positions;
    if (vb::InStr(sProducts, QStringLiteral("</")) == 0 || sProducts.startsWith(QStringLiteral("</"))) return positions;
    for (const Segment& segment : Read(sProducts)) {
        int position = PositionOf(variants, segment.number) - 1;
        if (position < 0) {
            variants.append({.number = segment.number});
            position = int(variants.size()) - 1;
        }
        Variant& variant = variants[position];
        variant.checked = variant.bold = true;
        variant.cipher = segment.cipher;
        variant.literal = segment.literal;
        variant.listed = segment.cipher + u',' + segment.literal;
        positions.append(position);
    }
    return positions;
}

void LastNumberAddOrDel(VariantList& variants) {
    if (variants.isEmpty()) return;
    if (variants.last().checked) {
        // The string carries two-digit numbers only: a variant past 99 would not come back.
        const int next = numberAfter(variants.last().number);
        if (next <= 99) variants.append({.number = QStringLiteral("%1").arg(next, 2, 10, QLatin1Char('0'))});
        return;
    }
    while (variants.size() >= 3 && !variants[variants.size() - 2].checked)
        variants.removeLast();
}

VariantList FromDesign(const QString& sProducts) {
    VariantList variants = Initial();
    Check(variants, sProducts);
    LastNumberAddOrDel(variants);
    return variants;
}

ProductTable InUse(const VariantList& variants, QString* sProdVarNums, QString* sXmlProds) {
    ProductTable arrProds;
    QString numbers;
    QString xml;
    for (const Variant& variant : variants) {
        if (!variant.inUse()) continue;
        arrProds.append({variant.number, vb::Trim(variant.cipher), vb::Trim(variant.literal)});
        if (!numbers.isEmpty()) numbers += QStringLiteral(", ");
        numbers += variant.number;
        xml += SegmentText(variant.number, variant.cipher, variant.literal);
    }
    if (arrProds.isEmpty()) arrProds.append(std::array<QString, 3>{});
    if (sProdVarNums) *sProdVarNums = numbers;
    if (sXmlProds) *sXmlProds = xml;
    return arrProds;
}

QString LastNumber(const VariantList& variants, int& iVN) {
    for (int p = int(variants.size()) - 2; p >= 0; --p) {
        if (!variants[p].inUse()) continue;
        iVN = p + 1;
        return variants[p].number;
    }
    return {};
}

int PositionOf(const VariantList& variants, const QString& number) {
    for (int p = 0; p < variants.size(); ++p)
        if (variants[p].number == number) return p + 1;
    return 0;
}

} // namespace ProductVariants
