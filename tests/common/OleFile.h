#pragma once
// An independent reader of compound files for the checks: Debian's python3-olefile run on a
// written file, answering with every stream's path and bytes. Without it the check is skipped.
#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace olefile {

// A Python that has the module; empty when none has.
inline QString python() {
    // The system's interpreter first: the package installs there, whatever else stands first on PATH.
    for (const QString& candidate :
         {QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")}),
          QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
        if (candidate.isEmpty()) continue;
        QProcess probe;
        probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import olefile")});
        if (probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return candidate;
    }
    return {};
}

struct Reading {
    bool ok = false;                   // olefile opened the file
    QString error;                     // its complaint when not
    QMap<QString, QByteArray> streams; // path ("Storage/Sub") to bytes
};

// The file as olefile reads it, or nothing when olefile is not installed.
inline std::optional<Reading> read(const QByteArray& file) {
    const QString interpreter = python();
    if (interpreter.isEmpty()) return std::nullopt;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.bin"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size()) return Reading{false, "cannot write", {}};
    out.close();
    const char* script = "import sys, olefile\n"
                         "ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)\n"
                         "for entry in ole.listdir(streams=True, storages=False):\n"
                         "    data = ole.openstream(entry).read()\n"
                         "    print('/'.join(entry) + '\\t' + data.hex())\n";
    QProcess run;
    run.start(interpreter, {QStringLiteral("-c"), QString::fromLatin1(script), path});
    Reading reading;
    if (!run.waitForFinished(120000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        reading.error = QString::fromUtf8(run.readAllStandardError());
        return reading;
    }
    reading.ok = true;
    for (const QByteArray& line : run.readAllStandardOutput().split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0) continue;
        reading.streams.insert(QString::fromUtf8(line.left(tab)), QByteArray::fromHex(line.mid(tab + 1)));
    }
    return reading;
}

} // namespace olefile
