// The check after the reading judges each entry by the records loaded for it: its name, where
// entries typed alike share a verdict only where their records print alike and carry the same
// note, and its designators, named where the list writes them twice.
#include "ExcelListTestSupport.h"

using namespace excellist;

namespace {

// The check's lines for entries read from the sheet, with the records loaded for them.
std::string checked(const xl::Worksheet& sheet, const WorkWithEX::ListEntries& entries,
                    const std::vector<WorkWithEX::ExecutionBlock>& blocks = {}) {
    EXPECT_TRUE(WorkWithPC::ListHeaderColumns(&sheet, WorkWithEX::nColRefDes, WorkWithEX::nColName, WorkWithEX::nColQty,
                                              WorkWithEX::nColOboz, WorkWithEX::nColNote));
    const WorkWithEX::CellTable table(sheet);
    // Each entry judged as the reading judges it, right after it is read.
    WorkWithEX::LoadedEntriesCheck check;
    WorkWithEX::ListEntries read;
    read.reserve(entries.size());
    for (const WorkWithEX::ListEntry& entry : entries) {
        read.push_back(entry);
        check.Add(read);
    }
    return check.Lines(table, read, blocks).join('\n').toStdString();
}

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
        EXPECT_EQ(checked(book(rows), entries), c.lines.join('\n').toStdString()) << c.what;
    }
}

// A designator written twice is named on every entry that writes it, once however often, unless
// each writing stands in a functional group or an execution's block of its own; what else is said
// of an entry follows in the same line.
TEST_F(ExcelListTest, DesignatorsWrittenTwiceAreNamedOnEachEntry) {
    struct Typed {
        QString refDes;
        double qty;
        QString group;
    };
    const struct {
        const char* what;
        std::vector<Typed> typed;
        std::vector<WorkWithEX::ExecutionBlock> blocks;
        QStringList lines;
    } cases[] = {
        {"in two entries, the second short of its quantity as well",
         {{"R1,R2", 2, ""}, {"R2,R3", 3, ""}},
         {},
         {"строка 2: R1,R2 — записаны в списке не один раз: R2",
          "строка 3: R2,R3 — записаны в списке не один раз: R2; количество 3, а позиционных обозначений 2"}},
        {"three times, twice in one entry",
         {{"R1,R1", 2, ""}, {"R1", 1, ""}},
         {},
         {"строка 2: R1,R1 — записаны в списке не один раз: R1", "строка 3: R1 — записаны в списке не один раз: R1"}},
        {"once in each functional group", {{"R1", 1, "A1"}, {"R1", 1, "A2"}}, {}, {}},
        {"once in each execution's block",
         {{"R1", 1, ""}, {"R1", 1, ""}},
         {{2, {"01"}, {}, {}}, {3, {"02"}, {}, {}}},
         {}},
    };
    const QString resistor = QStringLiteral("Резистор");
    for (const auto& c : cases) {
        Rows rows = {PeHead};
        WorkWithEX::ListEntries entries;
        Common::arrComponents.clear();
        for (const Typed& typed : c.typed) {
            rows.append({typed.refDes, resistor, QString::number(typed.qty), ""});
            WorkWithEX::ListEntry& entry = entries.emplace_back();
            entry.nFirstRow = entry.nLastRow = int(rows.size());
            entry.sRefDes = typed.refDes;
            entry.sName = entry.sTyped = resistor;
            entry.nQty = typed.qty;
            entry.sFuncGroup = typed.group;
            entry.nRecord = Common::arrComponents.size();
            for (const QString& one : typed.refDes.split(',')) {
                auto record = std::make_shared<clsComponentSCH>();
                record->RefDes = one;
                record->aTitle(resistor);
                Common::arrComponents.push_back(std::move(record));
            }
        }
        EXPECT_EQ(checked(book(rows), entries, c.blocks), c.lines.join('\n').toStdString()) << c.what;
    }
}

} // namespace
