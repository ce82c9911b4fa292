// Build step: makes the ready database beside the program from data/schema.sql and data/seed/.
// Usage: zelt_makedb <data folder> <database file>
#include "db/DbCreate.h"
#include "platform/error/VbError.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zelt_makedb <data folder> <database file>\n");
        return 2;
    }
    try {
        db::createDatabase(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[1]));
    } catch (const vb::Error& e) {
        std::fprintf(stderr, "zelt_makedb: %s\n", e.what());
        return 1;
    }
    return 0;
}
