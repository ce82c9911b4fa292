// The variants list as a load leaves it and as the generation reads it, without a window.
#include "model/VariantList.h"

#include <gtest/gtest.h>

using namespace ProductVariants;

namespace {

QStringList numbers(const VariantList& variants) {
    QStringList out;
    for (const Variant& v : variants)
        out << v.number + (v.inUse() ? QStringLiteral("*") : QString());
    return out;
}

QStringList rows(const ProductTable& table) {
    QStringList out;
    for (const auto& row : table)
        out << row[0] + u'|' + row[1] + u'|' + row[2];
    return out;
}

TEST(VariantList, ALoadKeepsOneSpareVariantAfterTheLastInUse) {
    const struct {
        const char* products;
        QStringList list;
        QStringList inUse;
    } cases[] = {
        {"", {"00", "01"}, {"||"}},
        {"no tags", {"00", "01"}, {"||"}},
        {"</01>", {"00", "01"}, {"||"}},
        {"<00>АБВГ.1 , О1</00>", {"00*", "01"}, {"00|АБВГ.1|О1"}},
        {"<01>А,</01><02>Б,Э</02>", {"00", "01*", "02*", "03"}, {"01|А|", "02|Б|Э"}},
        {"<05>Е,</05>", {"00", "01", "05*", "06"}, {"05|Е|"}},
        {"<99>Я,</99>", {"00", "01", "99*"}, {"99|Я|"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.products);
        const VariantList variants = FromDesign(QString::fromUtf8(c.products));
        EXPECT_EQ(numbers(variants), c.list);
        QString joined;
        EXPECT_EQ(rows(InUse(variants, &joined)), c.inUse);
    }
}

TEST(VariantList, UntickedVariantsAtTheEndGoDownToOneSpare) {
    VariantList variants = FromDesign(QStringLiteral("<00>А,</00><01>Б,</01><02>В,</02>"));
    ASSERT_EQ(numbers(variants), QStringList({"00*", "01*", "02*", "03"}));
    variants[2].checked = false;
    variants[1].checked = false;
    LastNumberAddOrDel(variants);
    EXPECT_EQ(numbers(variants), QStringList({"00*", "01"}));
    LastNumberAddOrDel(variants);
    EXPECT_EQ(numbers(variants), QStringList({"00*", "01"}));
}

TEST(VariantList, TheLastInUseAndPositionsAreThoseOfTheList) {
    const VariantList variants = FromDesign(QStringLiteral("<00>А,</00><02>В,</02>"));
    int iVN = 0;
    EXPECT_EQ(LastNumber(variants, iVN), QStringLiteral("02"));
    EXPECT_EQ(iVN, 3);
    EXPECT_EQ(PositionOf(variants, QStringLiteral("02")), 3);
    EXPECT_EQ(PositionOf(variants, QStringLiteral("07")), 0);
    QString numbersText, xml;
    InUse(variants, &numbersText, &xml);
    EXPECT_EQ(numbersText, QStringLiteral("00, 02"));
    EXPECT_EQ(xml, QStringLiteral("<00>А,</00><02>В,</02>"));
}

} // namespace
