// Several files written as one: every temporary whole and synced first; then, with every folder of
// the set locked, the caller's check, a journal of the renames with each target's state, the
// renames, and the journal removed. A crash between two renames leaves the journal, and the next
// load of the design (or a write into its folder, where every target is still as it was) completes
// the renames of the targets nobody changed since: the temporaries are whole, and a replaced file's
// old bytes are gone once its rename ran.
#include "platform/safe/SafeFile.h"

#include "platform/error/VbError.h"
#include "platform/safe/SafeFolder.h"
#include "platform/safe/SafeJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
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

// The journal's name: after the first file of the set whose journal name no leftover holds.
QString freeJournalPath(const QString& home, const std::vector<SafeFile>& temps) {
    for (const SafeFile& temp : temps) {
        const QString path = safe::journalPath(home, QFileInfo(temp.target()).fileName());
        struct stat st {};
        if (::lstat(nativeName(path).constData(), &st) != 0 && errno == ENOENT) return path;
    }
    throw Error(errPermissionDenied,
                QStringLiteral("Не удалось записать файл %1: в папке %2 лежат журналы прерванных записей с именами "
                               "всех записываемых файлов")
                    .arg(QDir::toNativeSeparators(temps.front().target()), QDir::toNativeSeparators(home)));
}

// A replaced file stays under a second name (a hard link, or the file itself moved aside) until
// every new one is in place, for a failed rename to put it back.
struct Replaced {
    QByteArray target;
    QByteArray kept;
};

// The old file put back at `target` from its second name `kept` (none: the target was new, and
// goes). Empty when it is back; else what the user is to be told of the file: new, and where its
// old bytes stay, under a name no cleaner of temporaries takes.
QString putBackOld(const QByteArray& target, const QByteArray& kept) {
    const QString shown = QDir::toNativeSeparators(QFile::decodeName(target));
    if (kept.isEmpty())
        return ::unlink(target.constData()) == 0 || errno == ENOENT
                   ? QString()
                   : QStringLiteral("%1 записан, хотя его не было (%2)").arg(shown, fileErrorText(errno));
    if (::rename(kept.constData(), target.constData()) == 0) return {};
    const QString why = fileErrorText(errno);
    const QFileInfo info(QFile::decodeName(target));
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    for (int n = 1; n < 100; ++n) {
        const QString old = info.absolutePath() + u'/' + base +
                            (n == 1 ? QStringLiteral(" (прежний)") : QStringLiteral(" (прежний %1)").arg(n)) + suffix;
        if (::link(kept.constData(), nativeName(old).constData()) == 0) {
            ::unlink(kept.constData());
            return QStringLiteral("%1 записан новым (%2), его прежнее содержимое в файле %3")
                .arg(shown, why, QDir::toNativeSeparators(old));
        }
        if (errno != EEXIST) break;
    }
    return QStringLiteral("%1 записан новым (%2), его прежнее содержимое в файле %3")
        .arg(shown, why, QDir::toNativeSeparators(QFile::decodeName(kept)));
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
                if (!r.kept.isEmpty()) {
                    if (moved)
                        ::rename(r.kept.constData(), r.target.constData());
                    else
                        safe::putBack(r.kept, r.target);
                }
                throw;
            }
            replaced.push_back(std::move(r));
        }
    } catch (...) {
        // No journal first: a crash while the old files go back must not complete the set.
        if (!journal.isEmpty()) ::unlink(nativeName(journal).constData());
        QStringList notBack;
        for (auto r = replaced.rbegin(); r != replaced.rend(); ++r)
            if (const QString failed = putBackOld(r->target, r->kept); !failed.isEmpty()) notBack << failed;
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
