// Build step: makes the ready database beside the program from data/schema.sql and data/seed/.
// Usage: zelt_makedb <data folder> <database file> [script.sql ...]; the scripts run after the seed.
#include "db/DbCreate.h"
#include "platform/error/VbError.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: zelt_makedb <data folder> <database file> [script.sql ...]\n");
        return 2;
    }
    try {
        QStringList scripts;
        for (int i = 3; i < argc; ++i)
            scripts << QString::fromLocal8Bit(argv[i]);
        db::createDatabase(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[1]), scripts);
    } catch (const vb::Error& e) {
        std::fprintf(stderr, "zelt_makedb: %s\n", e.what());
        return 1;
    }
    return 0;
}
