// The generated benchmark designs measure every component they claim: each designator is one that
// the reader takes in ESKD mode, and none repeats.
#include "../../bench/gen_altium.h"
#include "model/clsRefDes.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(BenchProject, DesignatorsStayValidAndDistinctPastTenThousandOfAKind) {
    const clsRefDes rules;
    QSet<QString> seen;
    for (int kind = 0; kind < 5; ++kind) {
        for (int n = 0; n < 25000; ++n) {
            const QString refDes = gen::designator(kind, n);
            ASSERT_TRUE(rules.IsRefDes(refDes)) << refDes.toStdString();
            ASSERT_FALSE(seen.contains(refDes)) << refDes.toStdString();
            seen.insert(refDes);
        }
    }
    EXPECT_EQ(gen::designator(0, 9998), "R9999");
    EXPECT_EQ(gen::designator(0, 9999), "RK1");
}

} // namespace
