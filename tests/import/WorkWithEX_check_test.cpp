// The check after the reading judges each entry's name by the record loaded for it: entries typed
// alike share a verdict only where their records print alike and carry the same note.
#include "ExcelListTestSupport.h"

using namespace excellist;

namespace {

// One entry typed as `name` on its own row, designator R<row - 1>, and the record loaded for it.
struct Loaded {
    QString rest, note;
};

TEST_F(ExcelListTest, EntriesTypedAlikeAreJudgedEachByItsOwnRecord) {
    const QString resistor = QStringLiteral("Резистор С2-33Н-0,125-1 кОм");
    const QString picked = resistor + QStringLiteral(" Подбор");
    const struct {
        const char* what;
        QString name;
        std::vector<Loaded> loaded;
        QStringList lines;
    } cases[] = {
        {"the second loaded with another value in the middle of its rest",
         resistor,
         {{"С2-33Н-0,125-1 кОм", ""}, {"С2-33Н-0,25-1 кОм", ""}},
         {"строка 3: R2 — наименование «Резистор С2-33Н-0,125-1 кОм» загружено как «Резистор С2-33Н-0,25-1 кОм»"}},
        {"the first loaded so, the second as typed",
         resistor,
         {{"С2-33Н-0,25-1 кОм", ""}, {"С2-33Н-0,125-1 кОм", ""}},
         {"строка 2: R1 — наименование «Резистор С2-33Н-0,125-1 кОм» загружено как «Резистор С2-33Н-0,25-1 кОм»"}},
        {"a word typed in the name kept in the first one's note only",
         picked,
         {{"С2-33Н-0,125-1 кОм", "Подбор"}, {"С2-33Н-0,125-1 кОм", ""}},
         {"строка 3: R2 — наименование «Резистор С2-33Н-0,125-1 кОм Подбор» загружено как «Резистор "
          "С2-33Н-0,125-1 кОм»"}},
    };
    for (const auto& c : cases) {
        Rows rows = {PeHead};
        WorkWithEX::ListEntries entries;
        Common::arrComponents.clear();
        for (const Loaded& loaded : c.loaded) {
            const QString refDes = QStringLiteral("R%1").arg(rows.size());
            rows.append({refDes, c.name, "1", ""});
            WorkWithEX::ListEntry& entry = entries.emplace_back();
            entry.nFirstRow = entry.nLastRow = int(rows.size());
            entry.sRefDes = refDes;
            entry.sName = entry.sTyped = c.name;
            entry.nQty = 1;
            entry.nRecord = Common::arrComponents.size();
            auto record = std::make_shared<clsComponentSCH>();
            record->RefDes = refDes;
            record->aTitle(QStringLiteral("Резистор"));
            record->aAddit(loaded.rest);
            record->aNote(loaded.note);
            Common::arrComponents.push_back(std::move(record));
        }
        const xl::Worksheet& sheet = book(rows);
        ASSERT_TRUE(WorkWithPC::ListHeaderColumns(&sheet, WorkWithEX::nColRefDes, WorkWithEX::nColName,
                                                  WorkWithEX::nColQty, WorkWithEX::nColOboz, WorkWithEX::nColNote));
        const WorkWithEX::CellTable table(sheet);
        EXPECT_EQ(WorkWithEX::CheckLoadedEntries(table, entries, {}).join('\n').toStdString(),
                  c.lines.join('\n').toStdString())
            << c.what;
    }
}

} // namespace
