// Several files written as one: every temporary whole and synced first; then, with every folder of
// the set locked, the caller's check, a journal of the renames, the renames, and the journal
// removed. A crash between two renames leaves the journal, and whoever next writes into its folder
// or loads the design completes the renames: the temporaries are whole, and a replaced file's old
// bytes are gone once its rename ran.
#include "platform/vb/SafeFile.h"

#include "platform/vb/SafeFolder.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {

namespace {

constexpr char kJournalHeader[] = "zelt journal 1";

struct Rename {
    QString temp;
    QString target;
};

QByteArray nativeName(const QString& path) {
    return QFile::encodeName(path);
}

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// One rename a line, both names relative to the journal's folder, so that a design moved or
// mounted elsewhere is still completed.
QByteArray journalText(const QString& folder, const std::vector<Rename>& renames) {
    const QDir dir(folder);
    QByteArray text = QByteArray(kJournalHeader) + '\n';
    for (const Rename& r : renames)
        text += QUrl::toPercentEncoding(dir.relativeFilePath(r.temp)) + '\t' +
                QUrl::toPercentEncoding(dir.relativeFilePath(r.target)) + '\n';
    return text;
}

[[noreturn]] void unreadableJournal(const QString& path, const QString& why) {
    throw Error(errPermissionDenied,
                QStringLiteral("Запись файлов в папку %1 была прервана, и её журнал %2 не "
                               "прочитан: %3")
                    .arg(QDir::toNativeSeparators(folderOf(path)), QFileInfo(path).fileName(), why));
}

std::vector<Rename> readJournal(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) unreadableJournal(path, file.errorString());
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.value(0) != kJournalHeader) unreadableJournal(path, QStringLiteral("это не журнал программы"));
    const QDir dir(folderOf(path));
    std::vector<Rename> renames;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) continue;
        const QList<QByteArray> names = lines[i].split('\t');
        if (names.size() != 2) unreadableJournal(path, QStringLiteral("строка %1 не читается").arg(i + 1));
        const auto absolute = [&](const QByteArray& name) {
            return QDir::cleanPath(dir.absoluteFilePath(QString::fromUtf8(QByteArray::fromPercentEncoding(name))));
        };
        renames.push_back({absolute(names[0]), absolute(names[1])});
    }
    return renames;
}

void syncFolders(const QStringList& folders) {
    for (const QString& folder : folders)
        if (const int error = safe::syncFolder(folder)) safe::failWriting(folder, error);
}

// The renames of an interrupted set that did not run; the folder's lock is the caller's.
void rollForward(const QString& journal) {
    const std::vector<Rename> renames = readJournal(journal);
    QStringList folders{folderOf(journal)};
    for (const Rename& r : renames) {
        struct stat st {};
        if (::lstat(nativeName(r.temp).constData(), &st) == 0 &&
            ::rename(nativeName(r.temp).constData(), nativeName(r.target).constData()) != 0)
            safe::failWriting(r.target, errno);
        folders << folderOf(r.target);
    }
    folders.removeDuplicates();
    syncFolders(folders);
    // The old files the writer kept for putting back, beside their targets in the locked folder.
    for (const Rename& r : renames)
        if (folderOf(r.target) == folders.first())
            safe::removeStaleTemporaries(folders.first(), QFileInfo(r.target).fileName());
    if (::unlink(nativeName(journal).constData()) != 0) safe::failWriting(journal, errno);
    syncFolders({folders.first()});
}

} // namespace

struct FileSetWriter {
    static void write(const FileSet& set);
};

void FileSetWriter::write(const FileSet& set) {
    if (set.files.isEmpty()) return;
    std::vector<SafeFile> temps;
    temps.reserve(size_t(set.files.size()));
    for (const FileBytes& f : set.files) {
        temps.emplace_back(f.path);
        temps.back().write(f.bytes);
        temps.back().finish();
    }
    const QString home = set.home.isEmpty() ? folderOf(temps.front().target()) : QFileInfo(set.home).absoluteFilePath();
    QStringList folders{home};
    for (const SafeFile& temp : temps)
        folders << folderOf(temp.target());
    folders.removeDuplicates();
    // In one order in every process, so that two writers of overlapping sets never hold one
    // folder each while waiting for the other's.
    folders.sort();
    std::vector<std::unique_ptr<safe::FolderLock>> locks;
    for (const QString& folder : folders) {
        locks.push_back(std::make_unique<safe::FolderLock>(folder, safe::FolderLock::Mode::Exclusive));
        if (!locks.back()->held()) {
            const auto inFolder = std::find_if(temps.begin(), temps.end(),
                                               [&](const SafeFile& t) { return folderOf(t.target()) == folder; });
            safe::failLocking(inFolder == temps.end() ? folder : inFolder->target(), *locks.back());
        }
    }
    for (const QString& folder : folders)
        completeInterruptedWrites(folder);
    if (set.check) set.check();
    std::vector<Rename> renames;
    for (const SafeFile& temp : temps) {
        safe::removeStaleTemporaries(folderOf(temp.target()), QFileInfo(temp.target()).fileName());
        renames.push_back({temp.temporaryPath(), temp.target()});
    }
    QString journal;
    if (temps.size() > 1) {
        journal = safe::journalPath(home, QFileInfo(temps.front().target()).fileName());
        writeFile(journal, journalText(home, renames));
    }

    // A replaced file stays under a second name (a hard link, or the file itself moved aside)
    // until every new one is in place, for a failed rename to put it back.
    struct Replaced {
        QByteArray target;
        QByteArray kept;
    };
    std::vector<Replaced> replaced;
    try {
        for (SafeFile& temp : temps) {
            Replaced r{nativeName(temp.target()), {}};
            bool moved = false;
            struct stat old {};
            if (::stat(r.target.constData(), &old) == 0 && S_ISREG(old.st_mode)) {
                r.kept = nativeName(safe::temporaryPath(folderOf(temp.target()), QFileInfo(temp.target()).fileName()));
                if (::link(r.target.constData(), r.kept.constData()) != 0) {
                    if (::rename(r.target.constData(), r.kept.constData()) != 0)
                        safe::failWriting(temp.target(), errno);
                    moved = true;
                }
            }
            try {
                temp.replace();
            } catch (...) {
                if (moved)
                    ::rename(r.kept.constData(), r.target.constData());
                else if (!r.kept.isEmpty())
                    ::unlink(r.kept.constData());
                throw;
            }
            replaced.push_back(std::move(r));
        }
    } catch (...) {
        // No journal first: a crash while the old files go back must not complete the set.
        if (!journal.isEmpty()) ::unlink(nativeName(journal).constData());
        for (auto r = replaced.rbegin(); r != replaced.rend(); ++r) {
            if (r->kept.isEmpty())
                ::unlink(r->target.constData());
            else
                ::rename(r->kept.constData(), r->target.constData());
        }
        for (const QString& folder : folders)
            safe::syncFolder(folder);
        throw;
    }
    syncFolders(folders);
    if (!journal.isEmpty()) {
        if (::unlink(nativeName(journal).constData()) != 0) safe::failWriting(journal, errno);
        syncFolders({home});
    }
    for (const Replaced& r : replaced)
        if (!r.kept.isEmpty()) ::unlink(r.kept.constData());
}

void writeFiles(const FileSet& set) {
    FileSetWriter::write(set);
}

void completeInterruptedWrites(const QString& folder) {
    if (safe::journalsIn(folder).isEmpty()) return;
    const safe::FolderLock lock(folder, safe::FolderLock::Mode::Exclusive);
    if (!lock.held()) safe::failLocking(folder, lock);
    for (const QString& journal : safe::journalsIn(folder))
        rollForward(journal);
}

} // namespace vb
