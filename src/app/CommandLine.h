#pragma once
// The command line: the documents of a design and its comparison with a component list, without a
// window and without a display. Any other command line starts the windows.
#include <QString>
#include <QStringList>
#include <optional>

namespace CommandLine {

// True when the first argument is one of the command line's commands.
bool IsCommand(int argc, char** argv);
// Runs the command; the process's exit status: 0 done whole, 1 a design, list or document not
// (wholly) read or written, 2 a usage error.
int Run(int argc, char** argv);

enum class Command { Generate, Compare, Help, Version };

// What the arguments ask for.
struct Options {
    Command command = Command::Help;
    QStringList docs;                // pe3, sp, vp, krr, windchill, in the order first given
    std::optional<QString> layout;   // print, view or edit
    QStringList formats;             // xlsx, pdf; xlsx when none is given
    std::optional<QStringList> exec; // execution numbers
    QString out;
    QString sheet;
    QString design;
    QString list; // compare's component list
};

// The arguments (without the program's name) read; a usage error comes back in `error`, in
// Russian, and nothing else is read then.
Options Parse(const QStringList& args, QString& error);

// The short usage text and the full help.
QString Usage();
QString Help();

} // namespace CommandLine
