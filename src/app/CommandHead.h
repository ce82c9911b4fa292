#pragma once
// What the command line tells apart before it knows any document or design: whether the windows or
// the command line answer, help (a command's own too), the version and the usage errors of the
// command's name. It needs no Qt, so that the small program that starts first answers these itself
// and becomes the command line's program without loading a library of its own.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CommandLine {

enum class Command { Generate, Compare, Help, Version };

// An argument's bytes as the programs read them: UTF-8, each byte of a malformed sequence replaced
// by U+FFFD and a leading byte order mark dropped, as Qt reads the arguments.
std::string ArgumentText(std::string_view bytes);

// True when the command line, not the windows, answers these arguments.
bool IsCommand(int argc, char** argv);

// -h or --help.
bool IsHelp(std::string_view arg);
// One of Qt's own options, which the windows take ("-style" and "--style" alike, "-style=fusion" too).
bool IsQtOption(std::string_view arg);
// generate or compare; none for another word.
std::optional<Command> CommandNamed(std::string_view name);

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
const OptionWord* OptionNamed(std::string_view name, Command command);

// What the arguments' head asks for.
struct Head {
    Command command = Command::Help;
    // Help: the command whose help is asked; none, the program's.
    std::optional<Command> helpOf;
    // Why the head is wrong, in Russian; empty when it is not.
    std::string error;
};

// The arguments (texts as ArgumentText makes them) read as far as the command's name, and for -h
// or --help among the command's options. True when that answers them: `head` asks for help or the
// version, or its error says why they are wrong. False for a command whose options and files are
// still to read; `head.command` is that command.
bool ParseHead(const std::vector<std::string>& args, Head& head);

// The texts those answers print, in UTF-8; the launcher holds them as the build took them from the
// program.
struct Texts {
    std::string (*usage)();
    std::string (*help)(std::optional<Command> command);
    std::string (*version)();
};

// Why the windows do not open for no argument at all.
inline constexpr char kNoDisplay[] =
    "Окнам программы нужен экран, а его здесь нет. Команды, которые работают без окон, перечисляет zelt help";
// What standard error says when standard output could not take what the program wrote there.
inline constexpr char kOutputLost[] = "Не удалось записать в стандартный вывод: вывод программы потерян.";

// Standard input, output and error that the program was started without stand open on /dev/null,
// so that no file the program opens takes their numbers; what is written to them counts as lost.
void HoldStandardStreams();

// Written out and flushed at once, so that the program's messages keep their order between
// streams; false when the stream did not take it all.
bool print(FILE* stream, const std::string& text);
// Written to standard output; false, said on standard error, when it did not take it all.
bool printOut(const std::string& text);

// Help or the version printed, when the head asks for either: the exit status; none otherwise.
std::optional<int> HelpOrVersion(Command command, std::optional<Command> helpOf, const Texts& texts);
// A usage error said with the usage: the exit status.
int UsageError(const std::string& error, const Texts& texts);

// The folder of the running executable, its links followed; empty where the system does not say.
std::string ExecutableFolder();

} // namespace CommandLine
