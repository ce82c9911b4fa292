#pragma once
// What one generation did, as a value: the workbooks it wrote, what it was asked and could not do
// (or read only in part), and what the user should know although nothing asked is missing. The
// window shows it, the command line prints it and takes its exit status from it.
#include <QString>
#include <QStringList>

struct GenerationResult {
    // Full paths, in the order written.
    QStringList written;
    // A document asked for and not written, a design or list read only in part.
    QStringList failures;
    // Said to the user; nothing of the design is missing for it.
    QStringList notices;

    // Nothing asked for is missing.
    bool whole() const { return failures.isEmpty(); }
};
