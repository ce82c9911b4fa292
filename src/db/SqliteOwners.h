#pragma once
// Owners of the engine's raw handles, for the few places that reach the engine past the
// connection: a handle is closed on every way out.
#include <memory>
#include <sqlite3.h>

namespace db {

struct SqliteClose {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteClose>;

struct SqliteFinalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalize>;

} // namespace db
