#pragma once
// The columns of DOCUS that hold a document's attribute set, written once for the store and the
// load. The table runs in the order the load sets the fields; SQL takes the column names in any
// letter case, and the load asks for a few of them in mixed case.
#include "model/clsAttDoc.h"

#include <QString>
#include <vector>

namespace docus {

enum class Use {
    Both,        // stored and loaded as the field's text
    Designation, // loaded; the store places OBOZ itself (first on insert, last and only when set on update)
    Letters,     // stored as the composed letter field, loaded into its three letters
    StoreOnly,   // the extra signature rows 7 to 9: written, never read back
};

struct Column {
    QString name;
    clsAttDoc::Field field;
    Use use;
};

const std::vector<Column>& columns();

} // namespace docus
