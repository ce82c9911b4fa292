// Several files written as one: every temporary whole and synced first; then, with every folder of
// the set locked, the caller's check, a journal of the renames with each target's state, the
// renames, and the journal removed. A crash between two renames leaves the journal, and the next
// load of the design (or a write into its folder, where every target is still as it was) completes
// the renames of the targets nobody changed since: the temporaries are whole, and a replaced file's
// old bytes are gone once its rename ran.
#include "platform/safe/SafeFile.h"

#include "platform/error/VbError.h"
#include "platform/safe/FileAccess.h"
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

// A replaced file stays under a second name (a hard link, or the file itself moved aside where the
// file system has no hard links) until every new one is in place, for a failed rename to put it
// back; the file that name held when it was made stays open, so that its inode is not freed and
// given to another file, and only that file goes back.
struct Replaced {
    QByteArray target;
    QByteArray kept;
    std::shared_ptr<const int> held;
    FileIdentity identity;
};

// The file at `kept` held open without following a link; false with errno when it cannot be.
bool hold(Replaced& r) {
    const int fd = ::open(r.kept.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    r.held = std::shared_ptr<const int>(new int(fd), [](const int* held) {
        ::close(*held);
        delete held;
    });
    return identityOf(fd, r.identity);
}

bool isKept(const QByteArray& path, const Replaced& r) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && FileIdentity{quint64(st.st_dev), quint64(st.st_ino)} == r.identity;
}

// The old file put back at its target from its second name (none: the target was new, and goes),
// and only the file kept there. Empty when it is back; else what the user is to be told of the
// file: new, and where its old bytes stay, under a name no cleaner of temporaries takes.
QString putBackOld(const Replaced& r) {
    const QString shown = QDir::toNativeSeparators(QFile::decodeName(r.target));
    if (r.kept.isEmpty())
        return ::unlink(r.target.constData()) == 0 || errno == ENOENT
                   ? QString()
                   : QStringLiteral("%1 записан, хотя его не было (%2)").arg(shown, fileErrorText(errno));
    const QString keptShown = QDir::toNativeSeparators(QFile::decodeName(r.kept));
    if (!isKept(r.kept, r))
        return QStringLiteral("%1 не возвращён: имя %2, под которым лежало его прежнее содержимое, занято другим "
                              "файлом")
            .arg(shown, keptShown);
    // The rename of the new file never ran: the target is still the old file.
    if (isKept(r.target, r)) {
        ::unlink(r.kept.constData());
        return {};
    }
    if (::rename(r.kept.constData(), r.target.constData()) == 0) {
        if (isKept(r.target, r)) return {};
        return QStringLiteral("%1 не возвращён: на его место попал другой файл").arg(shown);
    }
    const QString why = fileErrorText(errno);
    const QFileInfo info(QFile::decodeName(r.target));
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    for (int n = 1; n < 100; ++n) {
        const QString old = info.absolutePath() + u'/' + base +
                            (n == 1 ? QStringLiteral(" (прежний)") : QStringLiteral(" (прежний %1)").arg(n)) + suffix;
        const QByteArray oldName = nativeName(old);
        // A hard link where the file system has them; else the kept file renamed, never over a file.
        bool placed = ::link(r.kept.constData(), oldName.constData()) == 0;
        if (placed) {
            ::unlink(r.kept.constData());
        } else if (errno != EEXIST) {
            struct stat st {};
            if (::lstat(oldName.constData(), &st) == 0) continue;
            placed = ::rename(r.kept.constData(), oldName.constData()) == 0 && isKept(oldName, r);
            if (!placed) break;
        }
        if (placed)
            return QStringLiteral("%1 записан новым (%2), его прежнее содержимое в файле %3")
                .arg(shown, why, QDir::toNativeSeparators(old));
    }
    return QStringLiteral("%1 записан новым (%2), его прежнее содержимое в файле %3").arg(shown, why, keptShown);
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

    std::vector<Replaced> replaced;
    QStringList notBack;
    try {
        for (SafeFile& temp : temps) {
            Replaced r{nativeName(temp.target()), {}, {}, {}};
            struct stat old {};
            if (::stat(r.target.constData(), &old) == 0 && S_ISREG(old.st_mode)) {
                r.kept = nativeName(safe::temporaryPath(folderOf(temp.target()), QFileInfo(temp.target()).fileName()));
                if (::link(r.target.constData(), r.kept.constData()) != 0 &&
                    ::rename(r.target.constData(), r.kept.constData()) != 0)
                    safe::failWriting(temp.target(), errno);
                if (!hold(r)) safe::failWriting(temp.target(), errno);
            }
            try {
                temp.replace();
            } catch (...) {
                if (!r.kept.isEmpty())
                    if (const QString failed = putBackOld(r); !failed.isEmpty()) notBack << failed;
                throw;
            }
            replaced.push_back(std::move(r));
        }
    } catch (...) {
        // No journal first: a crash while the old files go back must not complete the set.
        if (!journal.isEmpty()) ::unlink(nativeName(journal).constData());
        for (auto r = replaced.rbegin(); r != replaced.rend(); ++r)
            if (const QString failed = putBackOld(*r); !failed.isEmpty()) notBack << failed;
        for (const QString& folder : folders)
            safe::syncFolder(folder);
        if (notBack.isEmpty()) throw;
        QStringList old;
        for (const SafeFile& temp : temps)
            if (std::none_of(replaced.begin(), replaced.end(),
                             [&](const Replaced& r) { return r.target == nativeName(temp.target()); }))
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
    for (const Replaced& r : replaced)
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
