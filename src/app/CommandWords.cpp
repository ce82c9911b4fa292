#include "app/CommandWords.h"

#include <QFile>
#include <QFileInfo>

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

// -h or --help before "--", never an option's value.
bool asksHelp(const QStringList& args, Command command) {
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == u"--") return false;
        if (IsHelp(arg)) return true;
        const OptionWord* option = OptionNamed(arg, command);
        if (option && option->takesValue) ++i;
    }
    return false;
}

// Where the windows could be shown.
bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(name)) return true;
    return false;
}

} // namespace

void print(FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

bool IsHelp(const QString& arg) {
    return arg == u"-h" || arg == u"--help";
}

bool IsQtOption(QString arg) {
    static const QStringList options =
        QStringLiteral("platform platformpluginpath platformtheme plugin qwindowgeometry qwindowicon qwindowtitle "
                       "reverse session style stylesheet widgetcount display geometry title name icon nograb dograb "
                       "sync visual qmljsdebugger testability fn font bg background fg foreground btn button im "
                       "inputstyle")
            .split(u' ');
    if (!arg.startsWith(u'-')) return false;
    arg.remove(0, arg.startsWith(QStringLiteral("--")) ? 2 : 1);
    return options.contains(arg.section(u'=', 0, 0));
}

std::optional<Command> CommandNamed(const QString& name) {
    if (name == u"generate") return Command::Generate;
    if (name == u"compare") return Command::Compare;
    return std::nullopt;
}

const OptionWord* OptionNamed(const QString& name, Command command) {
    const int bit = command == Command::Generate ? InGenerate : command == Command::Compare ? InCompare : 0;
    for (const OptionWord& option : kOptionWords)
        if (name == QLatin1String(option.name) && (option.commands & bit)) return &option;
    return nullptr;
}

bool IsCommand(int argc, char** argv) {
    if (argc < 2) return !hasDisplay();
    const QString first = QString::fromLocal8Bit(argv[1]);
    for (const char* windows : {"/Install", "/Uninstall"})
        if (first.compare(QLatin1String(windows), Qt::CaseInsensitive) == 0) return false;
    return !IsQtOption(first);
}

bool ParseHead(const QStringList& args, Options& options, QString& error) {
    if (args.isEmpty()) {
        error = QStringLiteral("Не задана команда");
        return true;
    }
    const QString& first = args.first();
    if (first == u"help") {
        if (args.size() > 2) error = QStringLiteral("Лишний аргумент: ") + args.at(2);
        if (args.size() > 1 && !(options.helpOf = CommandNamed(args.at(1))))
            error = QStringLiteral("Неизвестная команда: ") + args.at(1);
        return true;
    }
    if (IsHelp(first)) return true;
    if (first == u"-V" || first == u"--version") {
        options.command = Command::Version;
        return true;
    }
    const std::optional<Command> command = CommandNamed(first);
    if (!command) {
        error = (first.startsWith(u'-') ? QStringLiteral("Неизвестный параметр: ")
                                        : QStringLiteral("Неизвестная команда: ")) +
                first;
        return true;
    }
    if (asksHelp(args, *command)) {
        options.command = Command::Help;
        options.helpOf = command;
        return true;
    }
    options.command = *command;
    return false;
}

std::optional<int> HelpOrVersion(const Options& options, const Texts& texts) {
    if (options.command == Command::Help) {
        print(stdout, texts.help(options.helpOf));
        return 0;
    }
    if (options.command == Command::Version) {
        print(stdout, texts.version());
        return 0;
    }
    return std::nullopt;
}

int UsageError(const QString& error, const Texts& texts) {
    print(stderr, error + QStringLiteral("\n\n") + texts.usage());
    return 2;
}

QString ExecutableFolder() {
    const QString executable = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return executable.isEmpty() ? QString() : QFileInfo(executable).absolutePath();
}

} // namespace CommandLine
