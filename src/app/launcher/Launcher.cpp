// The program the user starts. Help (the program's and a command's own), the version and the
// usage errors of the command's name are answered here with no library but the C library loaded;
// for everything else this process becomes a program beside it, with the same arguments: the
// command line's for a command, which loads the documents' libraries alone, the windows' program
// otherwise.
#include "app/CommandHead.h"
#include "app/launcher/BuiltTexts.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

using CommandLine::Command;

const CommandLine::Texts kTexts{
    [] { return std::string(BuiltTexts::kUsage); },
    [](std::optional<Command> command) {
        if (command == Command::Generate) return std::string(BuiltTexts::kGenerateHelp);
        if (command == Command::Compare) return std::string(BuiltTexts::kCompareHelp);
        return std::string(BuiltTexts::kHelp);
    },
    [] { return std::string(BuiltTexts::kVersion); },
};

// Help, the version or a usage error that the arguments' head asks for: the exit status. None when
// the program must read on: a command to run, or a usage error that Qt's own options among the
// arguments may yet explain, once the program's application has taken them out.
std::optional<int> answerHead(const std::vector<std::string>& args) {
    CommandLine::Head head;
    if (!CommandLine::ParseHead(args, head)) return std::nullopt;
    if (head.error.empty()) return CommandLine::HelpOrVersion(head.command, head.helpOf, kTexts);
    if (std::any_of(args.cbegin(), args.cend(), [](const std::string& arg) { return CommandLine::IsQtOption(arg); }))
        return std::nullopt;
    return CommandLine::UsageError(head.error, kTexts);
}

} // namespace

int main(int argc, char** argv) {
    // The programs fix their hash seed themselves: one the caller set would only have Qt say, in
    // English, that it is not taken.
    ::unsetenv("QT_HASH_SEED");
    std::optional<Command> command;
    const bool commandLine = CommandLine::IsCommand(argc, argv);
    if (commandLine) {
        std::vector<std::string> given;
        for (int i = 1; i < argc; ++i)
            given.push_back(CommandLine::ArgumentText(argv[i]));
        if (const std::optional<int> status = answerHead(given)) return *status;
        command = CommandLine::CommandNamed(given.empty() ? std::string() : given.front());
    }
    // A command runs in the program built without the windows' libraries.
    const std::string program =
        CommandLine::ExecutableFolder() + (commandLine ? "/" ZELT_COMMAND_FILE : "/" ZELT_PROGRAM_FILE);
    execv(program.c_str(), argv);
    const int error = errno;
    CommandLine::print(stderr, "Не удалось запустить программу " + CommandLine::ArgumentText(program) + ": " +
                                   CommandLine::ArgumentText(std::strerror(error)) + "\n");
    // A comparison's 1 would say the files differ.
    return command == Command::Compare ? 2 : 1;
}
