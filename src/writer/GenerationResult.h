#pragma once
// What one generation did, as a value: the workbooks it wrote, what it was asked and could not do
// (or read only in part), and what the user should know although nothing asked is missing. The
// window shows it, the command line prints it and takes its exit status from it.
#include "platform/system/MsgBox.h"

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
    // Another generation's result after this one's.
    GenerationResult& operator+=(const GenerationResult& other);
};

// While it lives, every box the generation shows is kept in its result as it is shown: an
// information box as a notice, a warning or an error as a failure; a box that asks is its asker's
// alone. The handler underneath still shows each box, or answers it as no one were there.
class ResultBoxes : public vb::MsgBoxHandler {
public:
    explicit ResultBoxes(GenerationResult& result);
    ~ResultBoxes() override;
    ResultBoxes(const ResultBoxes&) = delete;
    ResultBoxes& operator=(const ResultBoxes&) = delete;

    int show(const QString& prompt, int buttons, const QString& title) override;

private:
    GenerationResult& result_;
    vb::MsgBoxHandler* previous_;
};
