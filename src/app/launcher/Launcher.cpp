// The program the user starts. Help (the program's and a command's own), the version and the
// usage errors of the command's name are answered here with Qt Core alone loaded; for everything
// else this process becomes a program beside it, with the same arguments: the command line's for a
// command, which loads the documents' libraries alone, the windows' program otherwise.
#include "app/CommandWords.h"
#include "app/launcher/BuiltTexts.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

using CommandLine::Command;

const CommandLine::Texts kTexts{
    [] { return QString::fromUtf8(BuiltTexts::kUsage); },
    [](std::optional<Command> command) {
        if (command == Command::Generate) return QString::fromUtf8(BuiltTexts::kGenerateHelp);
        if (command == Command::Compare) return QString::fromUtf8(BuiltTexts::kCompareHelp);
        return QString::fromUtf8(BuiltTexts::kHelp);
    },
    [] { return QString::fromUtf8(BuiltTexts::kVersion); },
};

// Help, the version or a usage error that the arguments' head asks for: the exit status. None when
// the program must read on: a command to run, or a usage error that Qt's own options among the
// arguments may yet explain, once the program's application has taken them out.
std::optional<int> answerHead(const QStringList& args) {
    CommandLine::Options options;
    QString error;
    if (!CommandLine::ParseHead(args, options, error)) return std::nullopt;
    if (error.isEmpty()) return CommandLine::HelpOrVersion(options, kTexts);
    if (std::any_of(args.cbegin(), args.cend(), CommandLine::IsQtOption)) return std::nullopt;
    return CommandLine::UsageError(error, kTexts);
}

} // namespace

int main(int argc, char** argv) {
    std::optional<Command> command;
    const bool commandLine = CommandLine::IsCommand(argc, argv);
    if (commandLine) {
        QStringList given;
        for (int i = 1; i < argc; ++i)
            given << QString::fromLocal8Bit(argv[i]);
        if (const std::optional<int> status = answerHead(given)) return *status;
        command = CommandLine::CommandNamed(given.value(0));
    }
    // A command runs in the program built without the windows' libraries.
    const QString program = CommandLine::ExecutableFolder() + (commandLine ? QStringLiteral("/" ZELT_COMMAND_FILE)
                                                                           : QStringLiteral("/" ZELT_PROGRAM_FILE));
    execv(QFile::encodeName(program).constData(), argv);
    const int error = errno;
    CommandLine::print(stderr, QStringLiteral("Не удалось запустить программу %1: %2\n")
                                   .arg(program, QString::fromLocal8Bit(std::strerror(error))));
    // A comparison's 1 would say the files differ.
    return command == Command::Compare ? 2 : 1;
}
