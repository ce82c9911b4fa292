#include "app/CommandWords.h"

#include <QFile>
#include <string>
#include <vector>

namespace CommandLine {

void print(FILE* stream, const QString& text) {
    print(stream, text.toStdString());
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
