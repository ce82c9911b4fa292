#include "app/CommandHead.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace CommandLine {

namespace {

enum CommandBit { InGenerate = 1, InCompare = 2 };

const OptionWord kOptionWords[] = {
    {"--doc", OptionKind::Doc, InGenerate, true},
    {"--layout", OptionKind::Layout, InGenerate, true},
    {"--format", OptionKind::Format, InGenerate, true},
    {"--exec", OptionKind::Exec, InGenerate, true},
    {"--out", OptionKind::Out, InGenerate, true},
    {"--overwrite", OptionKind::Overwrite, InGenerate, false},
    {"--sheet", OptionKind::Sheet, InGenerate | InCompare, true},
    {"--db", OptionKind::Db, InGenerate | InCompare, true},
};

// Qt's own options, without their dashes, each between blanks.
constexpr std::string_view kQtOptions =
    " platform platformpluginpath platformtheme plugin qwindowgeometry qwindowicon qwindowtitle reverse session style "
    "stylesheet widgetcount display geometry title name icon nograb dograb sync visual qmljsdebugger testability fn "
    "font bg background fg foreground btn button im inputstyle ";

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The length of the well-formed sequence that starts at `at`, 0 for a malformed one.
size_t sequenceLength(std::string_view bytes, size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    size_t length = 0;
    char32_t least = 0;
    char32_t code = 0;
    if (lead < 0xC2 || lead > 0xF4) return 0;
    if (lead < 0xE0) {
        length = 2, least = 0x80, code = lead & 0x1F;
    } else if (lead < 0xF0) {
        length = 3, least = 0x800, code = lead & 0x0F;
    } else {
        length = 4, least = 0x10000, code = lead & 0x07;
    }
    if (bytes.size() - at < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[at + i]);
        if (!isContinuation(b)) return 0;
        code = (code << 6) | (b & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < least || surrogate || code > 0x10FFFF ? 0 : length;
}

// The word compared as Qt compares without letter case: only the long s folds into these ASCII words.
bool sameWordAnyCase(std::string_view text, std::string_view word) {
    std::string folded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, 2) == "\xC5\xBF") {
            folded += 's';
            ++i;
        } else {
            const char c = text[i];
            folded += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        }
    }
    std::string lower(word);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return folded == lower;
}

// -h or --help before "--", never an option's value.
bool asksHelp(const std::vector<std::string>& args, Command command) {
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") return false;
        if (IsHelp(arg)) return true;
        const OptionWord* option = OptionNamed(arg, command);
        if (option && option->takesValue) ++i;
    }
    return false;
}

// Where the windows could be shown.
bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

} // namespace

std::string ArgumentText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    size_t at = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (at < bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            text += bytes[at++];
        } else if (const size_t length = sequenceLength(bytes, at)) {
            text += bytes.substr(at, length);
            at += length;
        } else {
            text += kReplacement;
            ++at;
        }
    }
    return text;
}

bool IsHelp(std::string_view arg) {
    return arg == "-h" || arg == "--help";
}

bool IsQtOption(std::string_view arg) {
    if (arg.empty() || arg.front() != '-') return false;
    arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
    const std::string_view name = arg.substr(0, arg.find('='));
    return name.find(' ') == std::string_view::npos &&
           kQtOptions.find(' ' + std::string(name) + ' ') != std::string_view::npos;
}

std::optional<Command> CommandNamed(std::string_view name) {
    if (name == "generate") return Command::Generate;
    if (name == "compare") return Command::Compare;
    return std::nullopt;
}

const OptionWord* OptionNamed(std::string_view name, Command command) {
    const int bit = command == Command::Generate ? InGenerate : command == Command::Compare ? InCompare : 0;
    for (const OptionWord& option : kOptionWords)
        if (name == option.name && (option.commands & bit)) return &option;
    return nullptr;
}

bool IsCommand(int argc, char** argv) {
    if (argc < 2) return !hasDisplay();
    const std::string first = ArgumentText(argv[1]);
    for (const char* windows : {"/Install", "/Uninstall"})
        if (sameWordAnyCase(first, windows)) return false;
    return !IsQtOption(first);
}

bool ParseHead(const std::vector<std::string>& args, Head& head) {
    if (args.empty()) {
        head.error = "Не задана команда";
        return true;
    }
    const std::string& first = args.front();
    if (first == "help") {
        if (args.size() > 2) head.error = "Лишний аргумент: " + args[2];
        if (args.size() > 1 && !(head.helpOf = CommandNamed(args[1]))) head.error = "Неизвестная команда: " + args[1];
        return true;
    }
    if (IsHelp(first)) return true;
    if (first == "-V" || first == "--version") {
        head.command = Command::Version;
        return true;
    }
    const std::optional<Command> command = CommandNamed(first);
    if (!command) {
        head.error = (first.starts_with('-') ? "Неизвестный параметр: " : "Неизвестная команда: ") + first;
        return true;
    }
    if (asksHelp(args, *command)) {
        head.command = Command::Help;
        head.helpOf = command;
        return true;
    }
    head.command = *command;
    return false;
}

void print(FILE* stream, const std::string& text) {
    std::fputs(text.c_str(), stream);
    std::fflush(stream);
}

std::optional<int> HelpOrVersion(Command command, std::optional<Command> helpOf, const Texts& texts) {
    if (command == Command::Help) {
        print(stdout, texts.help(helpOf));
        return 0;
    }
    if (command == Command::Version) {
        print(stdout, texts.version());
        return 0;
    }
    return std::nullopt;
}

int UsageError(const std::string& error, const Texts& texts) {
    print(stderr, error + "\n\n" + texts.usage());
    return 2;
}

std::string ExecutableFolder() {
    std::string executable(PATH_MAX, '\0');
    const ssize_t length = readlink("/proc/self/exe", executable.data(), executable.size());
    if (length <= 0 || size_t(length) >= executable.size()) return {};
    executable.resize(size_t(length));
    const size_t slash = executable.rfind('/');
    if (slash == std::string::npos) return {};
    return executable.substr(0, std::max<size_t>(slash, 1));
}

} // namespace CommandLine
