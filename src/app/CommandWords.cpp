#include "app/CommandWords.h"

#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace CommandLine {

namespace {

// The folders named by bytes that are no UTF-8 text: the path the program reads them by, through
// a descriptor open on each, and the bytes that name them.
std::vector<std::pair<std::string, std::string>>& folderAliases() {
    static std::vector<std::pair<std::string, std::string>> aliases;
    return aliases;
}

// The text with each folder the program reads through a descriptor named by its own bytes.
std::string withFolderBytes(std::string text) {
    for (const auto& [alias, bytes] : folderAliases())
        for (size_t at = text.find(alias); at != std::string::npos; at = text.find(alias, at + bytes.size()))
            text.replace(at, alias.size(), bytes);
    return text;
}

} // namespace

bool print(FILE* stream, const QString& text) {
    return print(stream, withFolderBytes(text.toStdString()));
}

QString ArgumentOf(const std::string& bytes) {
    const QString text = QString::fromLocal8Bit(bytes.c_str());
    if (ArgumentText(bytes) == bytes) return text;
    if (const size_t eq = bytes.find('='); bytes.starts_with("--") && eq != std::string::npos)
        return QString::fromStdString(bytes.substr(0, eq + 1)) + ArgumentOf(bytes.substr(eq + 1));
    // A folder is read through a descriptor whole; a file through its folder's, by its own name.
    std::string folder = bytes;
    std::string name;
    struct stat st {};
    if (::stat(bytes.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        const size_t slash = bytes.rfind('/');
        folder = slash == std::string::npos ? "." : bytes.substr(0, std::max<size_t>(slash, 1));
        name = bytes.substr(slash == std::string::npos ? 0 : slash + 1);
    }
    if (ArgumentText(name) != name) return text;
    const int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return text;
    std::string absolute = folder;
    if (!folder.starts_with('/'))
        if (char* here = ::getcwd(nullptr, 0)) {
            absolute = std::string(here) + (folder == "." ? "" : '/' + folder);
            std::free(here);
        }
    const std::string alias = "/proc/self/fd/" + std::to_string(fd);
    folderAliases().emplace_back(alias, absolute);
    return QString::fromStdString(alias + (name.empty() ? "" : '/' + name));
}

bool printOut(const QString& text) {
    return printOut(withFolderBytes(text.toStdString()));
}

bool IsQtOption(const QString& arg) {
    return IsQtOption(std::string_view(arg.toStdString()));
}

const OptionWord* OptionNamed(const QString& name, Command command) {
    return OptionNamed(std::string_view(name.toStdString()), command);
}

bool ParseHead(const QStringList& args, Options& options, QString& error) {
    std::vector<std::string> texts;
    texts.reserve(args.size());
    for (const QString& arg : args)
        texts.push_back(arg.toStdString());
    Head head;
    const bool answered = ParseHead(texts, head);
    options.command = head.command;
    options.helpOf = head.helpOf;
    error = QString::fromStdString(head.error);
    return answered;
}

std::optional<int> HelpOrVersion(const Options& options, const Texts& texts) {
    return HelpOrVersion(options.command, options.helpOf, texts);
}

int UsageError(const QString& error, const Texts& texts) {
    return UsageError(error.toStdString(), texts);
}

QString ExecutableFolderPath() {
    return QFile::decodeName(QByteArray::fromStdString(ExecutableFolder()));
}

} // namespace CommandLine
