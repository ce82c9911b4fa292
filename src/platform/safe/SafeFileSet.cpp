// Several files written as one: every temporary whole and synced first; then, with every folder of
// the set locked, the caller's check, a journal of the renames with each target's state, the
// renames, and the journal removed. A crash between two renames leaves the journal, and the next
// load of the design (or a write into its folder, where every target is still as it was) completes
// the renames of the targets nobody changed since: the temporaries are whole, and a replaced file's
// old bytes are gone once its rename ran.
#include "platform/safe/SafeFile.h"

#include "platform/error/VbError.h"
#include "platform/safe/FileAccess.h"
#include "platform/safe/KeptFile.h"
#include "platform/safe/SafeFolder.h"
#include "platform/safe/SafeJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {

namespace {

using safe::Rename;

QByteArray nativeName(const QString& path) {
    return QFile::encodeName(path);
}

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// The journal's name: after the first file of the set whose journal name nothing holds; where
// every one is held (another user's files in a shared folder, which the user cannot remove), a
// name of its own. The temporaries a killed writer left of these journals go first.
QString freeJournalPath(const QString& home, const std::vector<SafeFile>& temps) {
    QStringList paths;
    QStringList names;
    for (const SafeFile& temp : temps) {
        paths << safe::journalPath(home, QFileInfo(temp.target()).fileName());
        names << QFileInfo(paths.back()).fileName();
    }
    safe::removeStaleTemporaries(home, names);
    for (const QString& path : std::as_const(paths)) {
        struct stat st {};
        if (::lstat(nativeName(path).constData(), &st) != 0 && errno == ENOENT) return path;
    }
    return safe::uniqueJournalPath(home, QFileInfo(temps.front().target()).fileName());
}

} // namespace

struct FileSetWriter {
    static void write(const FileSet& set);
};

void FileSetWriter::write(const FileSet& set) {
    if (set.files.isEmpty()) return;
    const auto locking = std::make_shared<safe::WriteLocking>();
    // Told once every lock is let go.
    const auto told = qScopeGuard([&] { safe::tell(*locking); });
    std::vector<SafeFile> temps;
    temps.reserve(size_t(set.files.size()));
    for (const FileBytes& f : set.files) {
        temps.push_back(SafeFile(f.path, SafeFile::Sync::Yes, locking));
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
        locks.push_back(std::make_unique<safe::FolderLock>(folder, safe::FolderLock::Mode::Exclusive, *locking));
        if (!locks.back()->held()) {
            const auto inFolder = std::find_if(temps.begin(), temps.end(),
                                               [&](const SafeFile& t) { return folderOf(t.target()) == folder; });
            safe::failLocking(inFolder == temps.end() ? folder : inFolder->target(), *locks.back());
        }
    }
    for (const QString& folder : folders)
        safe::completeForWriter(folder);
    if (set.check) set.check();
    std::vector<Rename> renames;
    for (const SafeFile& temp : temps) {
        safe::removeStaleTemporaries(folderOf(temp.target()), QFileInfo(temp.target()).fileName());
        renames.push_back({temp.temporaryPath(), temp.target()});
    }
    // The targets' state goes into the journal here, under the lock, before the first rename.
    QString journal;
    if (temps.size() > 1) {
        journal = freeJournalPath(home, temps);
        writeFile(journal, safe::journalText(home, renames));
    }

    std::vector<safe::KeptFile> replaced;
    QStringList notBack;
    try {
        for (SafeFile& temp : temps) {
            // The old file under a second name (moved aside where the file system has no hard
            // links) until every new one is in place.
            safe::KeptFile r;
            if (!identityOf(temp.holdFd_, r.written) || !safe::keepOld(r, temp.target(), true))
                safe::failWriting(temp.target(), errno);
            try {
                temp.replace();
            } catch (...) {
                if (!r.kept.isEmpty())
                    if (const QString failed = safe::putBackOld(r); !failed.isEmpty()) notBack << failed;
                throw;
            }
            replaced.push_back(std::move(r));
        }
    } catch (...) {
        // No journal first: a crash while the old files go back must not complete the set.
        if (!journal.isEmpty()) ::unlink(nativeName(journal).constData());
        for (auto r = replaced.rbegin(); r != replaced.rend(); ++r)
            if (const QString failed = safe::putBackOld(*r); !failed.isEmpty()) notBack << failed;
        for (const QString& folder : folders)
            safe::syncFolder(folder);
        if (notBack.isEmpty()) throw;
        QStringList old;
        for (const SafeFile& temp : temps)
            if (std::none_of(replaced.begin(), replaced.end(),
                             [&](const safe::KeptFile& r) { return r.target == nativeName(temp.target()); }))
                old << QDir::toNativeSeparators(temp.target());
        long number = errPermissionDenied;
        QString why;
        try {
            throw;
        } catch (const Error& e) {
            number = e.number();
            why = e.description();
        } catch (const std::exception& e) {
            why = QString::fromLocal8Bit(e.what());
        }
        throw Error(number, why + QStringLiteral(". Вернуть прежнее содержимое удалось не всем файлам: ") +
                                notBack.join(QStringLiteral("; ")) +
                                (old.isEmpty()
                                     ? QString()
                                     : QStringLiteral(". Остались прежними: %1").arg(old.join(QStringLiteral(", ")))) +
                                u'.');
    }
    for (const safe::KeptFile& r : replaced)
        if (!r.kept.isEmpty()) ::unlink(r.kept.constData());
    // Every file is new from here: a failing sync says so.
    QStringList written;
    for (const SafeFile& temp : temps)
        written << QDir::toNativeSeparators(temp.target());
    const QString writtenText = QStringLiteral("Файлы %1 записаны").arg(written.join(QStringLiteral(", ")));
    int syncError = 0;
    QString unsynced;
    for (const QString& folder : folders)
        if (const int error = safe::syncFolder(folder); error != 0 && syncError == 0) {
            syncError = error;
            unsynced = folder;
        }
    // A journal that stays names only temporaries that are gone, and the next completion removes it.
    if (!journal.isEmpty() && ::unlink(nativeName(journal).constData()) == 0) safe::syncFolder(home);
    if (syncError != 0) safe::failSynced(writtenText, unsynced, syncError);
}

void writeFiles(const FileSet& set) {
    FileSetWriter::write(set);
}

} // namespace vb
