#pragma once
// The command line's head (app/CommandHead.h) in the program's own texts: the arguments and the
// answers as QString.
#include "app/CommandHead.h"
#include "app/CommandLine.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <optional>
#include <string>

namespace CommandLine {

// As the head's print; a folder the program reads by a path of its own (ArgumentOf) is printed
// as the bytes that named it.
bool print(FILE* stream, const QString& text);
// An argument as the program reads it: its text, or, where its bytes are no UTF-8 text but name a
// folder or a name in one, a path through a descriptor open on that folder, so that the files are
// read and written where the bytes say.
QString ArgumentOf(const std::string& bytes);
bool printOut(const QString& text);

bool IsQtOption(const QString& arg);
const OptionWord* OptionNamed(const QString& name, Command command);

// As the head's ParseHead, into the options.
bool ParseHead(const QStringList& args, Options& options, QString& error);

std::optional<int> HelpOrVersion(const Options& options, const Texts& texts);
int UsageError(const QString& error, const Texts& texts);

QString ExecutableFolderPath();

} // namespace CommandLine
