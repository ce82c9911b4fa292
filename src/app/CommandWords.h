#pragma once
// What the command line tells apart before it knows any document or design: whether the windows or
// the command line answer, help (a command's own too), the version and the usage errors of the
// command's name. It needs Qt Core alone, so that the small program that starts first answers these
// itself.
#include "app/CommandLine.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <optional>

namespace CommandLine {

// The texts those answers print; the launcher holds them as the build took them from the program.
struct Texts {
    QString (*usage)();
    QString (*help)(std::optional<Command> command);
    QString (*version)();
};

// Written out and flushed at once, so that the program's messages keep their order between streams.
void print(FILE* stream, const QString& text);

// -h or --help.
bool IsHelp(const QString& arg);
// One of Qt's own options, which the windows take ("-style" and "--style" alike, "-style=fusion" too).
bool IsQtOption(QString arg);
// generate or compare; none for another word.
std::optional<Command> CommandNamed(const QString& name);

// What an option sets.
enum class OptionKind { Doc, Layout, Format, Exec, Out, Overwrite, Sheet, Db };
// An option as written: the commands that take it (the bits of generate and compare) and whether a
// value follows it.
struct OptionWord {
    const char* name;
    OptionKind kind;
    int commands;
    bool takesValue;
};
// The option of that name that the command takes; none for another.
const OptionWord* OptionNamed(const QString& name, Command command);

// The arguments read as far as the command's name, and for -h or --help among the command's options.
// True when that answers them: `options` asks for help or the version, or `error` says why they are
// wrong. False for a command whose options and files are still to read; `options.command` is that
// command.
bool ParseHead(const QStringList& args, Options& options, QString& error);

// Help or the version printed, when the options ask for either: the exit status; none otherwise.
std::optional<int> HelpOrVersion(const Options& options, const Texts& texts);
// A usage error said with the usage: the exit status.
int UsageError(const QString& error, const Texts& texts);

// The folder of the running executable, its links followed; empty where the system does not say.
QString ExecutableFolder();

} // namespace CommandLine
