// KiCad projects as their authors saved them, which no one here wrote: the parts they mark not
// fitted by the value "DNP" are bought by no list, and what the authors' own bill buys is fitted; a
// sheet named after its chip ("RP2040") is no functional group.
#include "common/RealDesigns.h"
#include "import/KiCadTestSupport.h"

#include "model/FixedNotes.h"

#include <QRegularExpression>

namespace {

using namespace kicad;

class KiCadRealDesigns : public LoadTest {
protected:
    KiCadRealDesigns() { Start::bRefDesByGOST = false; }

    // The project loaded from a copy of its folder's design files.
    void loadCopy(const QString& project) {
        const QDir from(realdesigns::folder() + QStringLiteral("/kicad/") + QFileInfo(project).path());
        for (const QString& name : from.entryList({QStringLiteral("*.kicad_sch"), QStringLiteral("*.kicad_pro")}))
            ASSERT_TRUE(QFile::copy(from.filePath(name), folder.path(name))) << name.toStdString();
        load(folder.path(QFileInfo(project).fileName()));
    }
    // The designators of the components noted fitted and of those noted not fitted.
    std::pair<QSet<QString>, QSet<QString>> fittedAndNot() const {
        std::pair<QSet<QString>, QSet<QString>> split;
        for (const auto& c : comps())
            (c->aNote() == FixedNotes::kNotMounted ? split.second : split.first).insert(c->RefDes);
        return split;
    }
};

// Its parts valued "DNP" are kept out of the lists by their own mark as well.
TEST_F(KiCadRealDesigns, WhatTheAuthorsBillBuysIsFittedAndNoPartValuedDnp) {
    ZELT_NEED_REAL_DESIGNS();
    loadCopy(QStringLiteral("esp-rs+esp-rust-board/esp-rust-board.kicad_pro"));
    const auto [fitted, notFitted] = fittedAndNot();
    EXPECT_FALSE(fitted.intersects(QSet<QString>({"C12", "C13", "R12"})));

    QFile bill(realdesigns::folder() + QStringLiteral("/kicad/esp-rs+esp-rust-board/bom/esp-rust-board.csv"));
    ASSERT_TRUE(bill.open(QIODevice::ReadOnly));
    QSet<QString> billed;
    bill.readLine();
    static const QRegularExpression designator(QStringLiteral("[A-Z]+[0-9]+"));
    while (!bill.atEnd()) {
        const QString line = QString::fromUtf8(bill.readLine());
        const QString first = line.section(u'"', 1, 1);
        for (auto it = designator.globalMatch(first); it.hasNext();)
            billed.insert(it.next().captured());
    }
    ASSERT_FALSE(billed.isEmpty());
    // The bill is of an earlier revision, which lacked a few parts; what it buys is fitted.
    EXPECT_TRUE(fitted.contains(billed)) << (billed - fitted).values().join(' ').toStdString();
    EXPECT_FALSE(notFitted.intersects(billed));
}

TEST_F(KiCadRealDesigns, ASheetNamedAfterItsChipIsPlainHierarchy) {
    ZELT_NEED_REAL_DESIGNS();
    loadCopy(QStringLiteral("badgeteam+mch2022-badge-hardware/mch2022.kicad_pro"));
    ASSERT_FALSE(comps().empty()) << boxText().toStdString();
    const auto [fitted, notFitted] = fittedAndNot();
    EXPECT_EQ(notFitted, QSet<QString>({"D9", "SW9"})) << "valued DNP in the root's table of placements";
    for (const auto& c : comps()) {
        EXPECT_FALSE(c->ThisFuncGroup) << c->RefDes.toStdString();
        EXPECT_TRUE(c->ParentRefDes().isEmpty()) << c->RefDes.toStdString();
    }
}

} // namespace
