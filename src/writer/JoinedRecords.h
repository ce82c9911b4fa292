#pragma once
// The records of a specification or a list of purchased items that the summing would join into one
// line, joined before they reach the sheet: a design repeats each name over many components, and
// every pass before the summing would otherwise walk, sort and part each of them.
#include "writer/DocColumns.h"

#include <QString>
#include <optional>
#include <vector>

namespace WorkWithEX {

struct DocBuild;

// One row of the working table: its cells by column, empty where nothing is written, and the
// quantity summed over the records joined into it when any of them had one.
struct RecordRow {
    std::vector<QString> cells;
    std::optional<double> summed;
};

// The columns the sheet's passes order the records by before the summing: those every sort reads
// (`sorted`, or fewer), and of them those a blank row parts records at wherever they differ
// (`parted`, or fewer).
struct PassColumns {
    std::vector<int> sorted, parted;
};

// The columns the specification's and the purchased items' list's passes order their records by
// before they sum them.
PassColumns SP_VP_PassColumns(const DocBuild& build, bool several, bool bSP);

// Each set of records that would come together on the sheet and be summed into one line is made
// that line, in the place of its first record: its designators listed in the order the sort by
// designators gives them, its quantity summed. Only records that no other record could come
// between or beside are joined: those that every sort holds equal, that hold the same texts but
// for the designators and the quantity, and that no record of a name the passes read as theirs
// could join.
void JoinEqualRecords(const ColumnNumbers& cols, const PassColumns& passes, std::vector<RecordRow>& rows);

} // namespace WorkWithEX
