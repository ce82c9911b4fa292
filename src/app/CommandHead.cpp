#include "app/CommandHead.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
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

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Whether a socket of the address family takes a connection at the address.
bool answers(const sockaddr* address, socklen_t length) {
    const int fd = ::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool connected = ::connect(fd, address, length) == 0;
    ::close(fd);
    return connected;
}

bool localSocketAnswers(const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t at = abstract ? 1 : 0;
    if (path.empty() || path.size() + at >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path + at, path.data(), path.size());
    return answers(reinterpret_cast<const sockaddr*>(&address),
                   socklen_t(offsetof(sockaddr_un, sun_path) + at + path.size() + (abstract ? 0 : 1)));
}

// The X server DISPLAY names ("[host]:number[.screen]") takes a connection: its local socket, or
// for a host its port.
bool xServerAnswers() {
    const std::string display = environment("DISPLAY");
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos) return false;
    const std::string host = display.substr(0, colon);
    const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
    if (number.empty() || number.size() > 4 || number.find_first_not_of("0123456789") != std::string::npos)
        return false;
    if (host.empty() || host == "unix") {
        const std::string socket = "/tmp/.X11-unix/X" + number;
        return localSocketAnswers(socket, true) || localSocketAnswers(socket, false);
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(6000 + std::stoi(number)).c_str(), &hints, &found) != 0)
        return false;
    bool reached = false;
    for (const addrinfo* a = found; a && !reached; a = a->ai_next)
        reached = answers(a->ai_addr, a->ai_addrlen);
    ::freeaddrinfo(found);
    return reached;
}

// The Wayland compositor WAYLAND_DISPLAY names takes a connection.
bool waylandAnswers() {
    std::string socket = environment("WAYLAND_DISPLAY");
    if (socket.empty()) return false;
    if (socket.front() != '/') {
        const std::string runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.empty()) return false;
        socket = runtime + '/' + socket;
    }
    return localSocketAnswers(socket, false);
}

// Where the windows could be shown: a display that answers, or a platform of Qt's that needs
// none named. A platform that draws nowhere (offscreen, minimal) shows no window to the user.
bool windowsShown() {
    const std::string platform = environment("QT_QPA_PLATFORM");
    const std::string name = platform.substr(0, platform.find(':'));
    if (name == "offscreen" || name == "minimal") return false;
    if (name == "xcb") return xServerAnswers();
    if (name == "wayland") return waylandAnswers();
    return !name.empty() || waylandAnswers() || xServerAnswers();
}

// Whether the stream's descriptor was closed when the program started.
bool closedAtStart[3] = {false, false, false};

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
    if (argc < 2) return !windowsShown();
    const std::string first = ArgumentText(argv[1]);
    for (const char* windows : {"/Install", "/Uninstall"})
        if (sameWordAnyCase(first, windows)) return false;
    return !IsQtOption(first);
}

bool ParseHead(const std::vector<std::string>& args, Head& head) {
    if (args.empty()) {
        head.error = kNoDisplay;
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
        // Qt's own options among them are the windows' program's, which answers the version alike.
        if (args.size() > 1 &&
            std::none_of(args.cbegin() + 1, args.cend(), [](const std::string& arg) { return IsQtOption(arg); }))
            head.error = "Лишний аргумент: " + args[1];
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

void HoldStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        closedAtStart[fd] = true;
        const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

bool print(FILE* stream, const std::string& text) {
    const int fd = ::fileno(stream);
    if (fd >= 0 && fd <= 2 && closedAtStart[fd]) return false;
    const bool written = std::fputs(text.c_str(), stream) >= 0;
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}

bool printOut(const std::string& text) {
    if (print(stdout, text)) return true;
    std::string lost = kOutputLost;
    lost += '\n';
    print(stderr, lost);
    return false;
}

std::optional<int> HelpOrVersion(Command command, std::optional<Command> helpOf, const Texts& texts) {
    if (command == Command::Help) return printOut(texts.help(helpOf)) ? 0 : 1;
    if (command == Command::Version) return printOut(texts.version()) ? 0 : 1;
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
