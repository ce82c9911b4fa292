#pragma once
// Public projects as their authors saved them, kept outside the repository: the folder named by
// ZELT_REAL_DESIGNS (CI sets it where such a folder stands beside the checkout). A clone without
// it skips these tests with a message, never fails them.
#include <QDir>
#include <QString>
#include <QtGlobal>

namespace realdesigns {

// The folder of real designs, or empty when this machine has none.
inline QString folder() {
    const QString dir = qEnvironmentVariable("ZELT_REAL_DESIGNS");
    return !dir.isEmpty() && QDir(dir).exists() ? QDir(dir).absolutePath() : QString();
}

} // namespace realdesigns

// Skips the running test when the real designs are not on this machine.
#define ZELT_NEED_REAL_DESIGNS()                                                                                 \
    if (realdesigns::folder().isEmpty())                                                                         \
    GTEST_SKIP() << "no real designs on this machine: set ZELT_REAL_DESIGNS to their folder"
