#pragma once
// The command line's head (app/CommandHead.h) in the program's own texts: the arguments and the
// answers as QString.
#include "app/CommandHead.h"
#include "app/CommandLine.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <optional>

namespace CommandLine {

void print(FILE* stream, const QString& text);

bool IsQtOption(const QString& arg);
const OptionWord* OptionNamed(const QString& name, Command command);

// As the head's ParseHead, into the options.
bool ParseHead(const QStringList& args, Options& options, QString& error);

std::optional<int> HelpOrVersion(const Options& options, const Texts& texts);
int UsageError(const QString& error, const Texts& texts);

QString ExecutableFolderPath();

} // namespace CommandLine
