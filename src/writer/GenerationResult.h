#pragma once
// What one generation did, as a value: the workbooks it wrote, what it was asked and could not do
// (or read only in part), and what the user should know although nothing asked is missing. The
// window shows it, the command line prints it and takes its exit status from it.
#include <QString>
#include <QStringList>
#include <functional>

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

// Where the steps of one generation put what failed and what the user should know: its result,
// each entry also told at once to whoever runs the generation, so that the window's boxes and the
// command line's lines keep their order among the questions asked on the way.
class GenerationReport {
public:
    struct Told {
        QString text;
        bool failure = false;
        // The box's own title; empty: the program's.
        QString title{};
    };
    using Listener = std::function<void(const Told&)>;

    explicit GenerationReport(Listener listener = {}) : listener_(std::move(listener)) {}

    void failure(const QString& text, const QString& title = {});
    void notice(const QString& text);

    GenerationResult result;

private:
    Listener listener_;
};
