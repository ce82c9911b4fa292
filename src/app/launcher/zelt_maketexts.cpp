// Writes the command line's texts, as the program makes them, into a source file for the launcher:
// usage: zelt_maketexts <source file>
#include "app/CommandLine.h"
#include "platform/error/VbError.h"
#include "platform/safe/SafeFile.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

constexpr const char* kDelimiter = "zelt";

// A raw literal of the text; false when the text holds the literal's end.
bool literal(const char* name, const QString& text, QByteArray& source) {
    const QByteArray bytes = text.toUtf8();
    if (bytes.contains(QByteArray(")") + kDelimiter + '"')) return false;
    source += QByteArray("const char ") + name + "[] = R\"" + kDelimiter + '(' + bytes + ')' + kDelimiter + "\";\n";
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zelt_maketexts <source file>\n");
        return 2;
    }
    using CommandLine::Command;
    QByteArray source = "// Made by zelt_maketexts from the program's own texts.\n"
                        "#include \"app/launcher/BuiltTexts.h\"\n\nnamespace BuiltTexts {\n\n";
    const bool whole = literal("kUsage", CommandLine::Usage(), source) &&
                       literal("kHelp", CommandLine::Help(), source) &&
                       literal("kGenerateHelp", CommandLine::Help(Command::Generate), source) &&
                       literal("kCompareHelp", CommandLine::Help(Command::Compare), source) &&
                       literal("kVersion", CommandLine::Version(), source);
    if (!whole) {
        std::fprintf(stderr, "zelt_maketexts: a text holds the end of its literal, )%s\"\n", kDelimiter);
        return 1;
    }
    source += "\n} // namespace BuiltTexts\n";
    try {
        vb::writeFile(QString::fromLocal8Bit(argv[1]), source, vb::SafeFile::Sync::No);
    } catch (const vb::Error& e) {
        std::fprintf(stderr, "zelt_maketexts: %s\n", e.what());
        return 1;
    }
    return 0;
}
