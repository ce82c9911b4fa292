// Several files written as one: every temporary whole and synced first; then, with every folder of
// the set locked, the caller's check, a journal of the renames with each target's state, the
// renames, and the journal removed. A crash between two renames leaves the journal, and the next
// load of the design (or a write into its folder, where every target is still as it was) completes
// the renames of the targets nobody changed since: the temporaries are whole, and a replaced file's
// old bytes are gone once its rename ran. No target ever lacks its name, whether or not the file
// system gives second names; a file with several names is rewritten in its own inode.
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
    for (const SafeFile& temp : temps)
        safe::removeStaleTemporaries(folderOf(temp.target()), QFileInfo(temp.target()).fileName());
    // Each old file under a second name until every new one is in place: a hard link, or a synced
    // copy where the file system has no hard links or the file has other names, which then see
    // the new bytes written into it. Named in the journal, as is the targets' state, under the
    // lock before the first rename.
    std::vector<safe::KeptFile> kept(temps.size());
    const auto dropKept = [&] {
        for (const safe::KeptFile& k : kept)
            safe::dropKept(k);
    };
    // The old files' second names go with the temporaries when a signal ends the run before a
    // journal names them.
    std::vector<safe::SignalRemoved> keptRemoved(temps.size());
    std::vector<Rename> renames;
    for (size_t i = 0; i < temps.size(); ++i) {
        const SafeFile& temp = temps[i];
        const safe::SignalsHeld held;
        if (!identityOf(temp.holdFd_, kept[i].written) || !safe::keepOld(kept[i], temp.target(), true)) {
            const int error = errno;
            dropKept();
            safe::failWriting(temp.target(), error);
        }
        if (!kept[i].kept.isEmpty()) keptRemoved[i] = safe::SignalRemoved(kept[i].kept);
        renames.push_back({temp.temporaryPath(), temp.target(), QFile::decodeName(kept[i].kept), kept[i].inPlace});
    }
    QString journal;
    if (temps.size() > 1 || std::any_of(kept.begin(), kept.end(), [](const auto& k) { return k.inPlace; })) {
        try {
            journal = freeJournalPath(home, temps);
            writeFile(journal, safe::journalText(home, renames));
            // What the journal names is the next load's to complete, whatever ends this run.
            for (size_t i = 0; i < temps.size(); ++i) {
                temps[i].removed_.release();
                keptRemoved[i].release();
            }
        } catch (...) {
            dropKept();
            throw;
        }
    }

    size_t placed = 0;
    try {
        for (; placed < temps.size(); ++placed) {
            if (kept[placed].inPlace)
                temps[placed].rewrite(kept[placed].old);
            else
                temps[placed].replace();
        }
    } catch (...) {
        // No journal first: a crash while the old files go back must not complete the set.
        if (!journal.isEmpty()) ::unlink(nativeName(journal).constData());
        QStringList notBack;
        for (size_t i = temps.size(); i-- > 0;) {
            // The file that failed goes back only where something of it was kept.
            if (i > placed || (i == placed && kept[i].kept.isEmpty())) {
                safe::dropKept(kept[i]);
                continue;
            }
            if (const QString failed = safe::putBackOld(kept[i]); !failed.isEmpty()) notBack << failed;
        }
        for (const QString& folder : folders)
            safe::syncFolder(folder);
        if (notBack.isEmpty()) throw;
        QStringList old;
        for (size_t i = placed; i < temps.size(); ++i)
            old << QDir::toNativeSeparators(temps[i].target());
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
    for (const safe::KeptFile& k : kept)
        if (!k.kept.isEmpty()) ::unlink(k.kept.constData());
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
