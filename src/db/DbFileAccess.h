#pragma once
// What the user may do with the database file, settled before the engine is asked: a write the
// system would refuse is known before a statement tries it.
#include <QString>

namespace db {

// Whether the program may change the file: the file is marked writable for its owner (a file
// marked read-only stays unchanged even for a user the system would let write it), the user may
// write it, and its folder takes the journal the engine writes beside the file while it changes it.
bool databaseWritable(const QString& path);

} // namespace db
