#pragma once
// The command line: the documents of a design and its comparison with a component list, without a
// window and without a display. The windows start for no argument where there is a display, for
// "/Install" and "/Uninstall", and for Qt's own options.
#include "app/CommandHead.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace CommandLine {

// Runs the command; the process's exit status. generate: 0 every document asked for written and
// nothing of the design dropped (notices aside), 1 a failure, a design that cannot be read (KiCad
// 5), a partial read or items the load names. compare: 0 no difference, 1 differences, 2 a file
// that could not be read or a design or list read only in part. Both: 2 a usage error, a malformed
// SOURCE_DATE_EPOCH included.
int Run(int argc, char** argv);

// What the arguments ask for.
struct Options {
    Command command = Command::Help;
    // Help: the command whose help is asked; none, the program's.
    std::optional<Command> helpOf;
    QStringList docs;                // pe3, sp, vp, krr, windchill, in the order first given
    std::optional<QString> layout;   // print, view or edit
    QStringList formats;             // xlsx, pdf; xlsx when none is given
    std::optional<QStringList> exec; // execution numbers, each once
    QString out;
    QString sheet;
    QString db;
    bool overwrite = false;
    QString design;
    QString list; // compare's component list
    // Why the design, well named, cannot be read (a KiCad 5 file): said alone, and the command
    // fails as for a design it could not read.
    QString unreadable;
};

// The arguments (without the program's name) read; a usage error comes back in `error`, in
// Russian, and nothing else is read then.
Options Parse(const QStringList& args, QString& error);

// The short usage text, the full help, of one command or of the program, and the version's line.
QString Usage();
QString Help(std::optional<Command> command = std::nullopt);
QString Version();

} // namespace CommandLine
