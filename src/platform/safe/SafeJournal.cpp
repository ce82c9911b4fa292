#include "platform/safe/SafeJournal.h"

#include "platform/safe/FileAccess.h"
#include "platform/safe/KeptFile.h"
#include "platform/safe/SafeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vb::safe {

namespace {

constexpr char kHeaderPrefix[] = "zelt journal ";
// Version 1 recorded no target's state: what it would replace cannot be told from the user's edit
// since, so it is never acted on. Version 3 adds each old file's second name and whether the
// target is rewritten in place. Version 4 records each target by its size and a hash of its bytes
// instead of its inode and time, which a remount of a stick or a network folder changes.
constexpr int kVersion = 4;
// A journal names a few dozen files: anything larger is not one.
constexpr qint64 kJournalLimit = 1 << 20;
// The new bytes of a file rewritten in place are read whole to tell a cut rewrite: a design's
// sheet, never near this.
constexpr qint64 kRewriteLimit = qint64(1) << 30;

QByteArray nativeName(const QString& path) {
    return QFile::encodeName(path);
}

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

QString fileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

qint64 nanoseconds(const timespec& t) {
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A target as the journal records it: absent, or its size and a hash of its bytes; a journal of
// version 3 has its inode and modification time instead of the hash.
struct State {
    bool present = false;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0;
    QByteArray hash;
    bool byContent() const { return !hash.isEmpty(); }
    bool operator==(const State&) const = default;
};

State stateOf(const QString& path) {
    struct stat st {};
    if (::lstat(nativeName(path).constData(), &st) != 0) return {};
    return {true, quint64(st.st_ino), qint64(st.st_size), nanoseconds(st.st_mtim), {}};
}

// The target by what it holds. One that is there but cannot be read matches no recorded state.
State contentStateOf(const QString& path) {
    int error = 0;
    const int fd = openForReading(path, error);
    if (fd < 0) return error == ENOENT ? State{} : State{true, 0, -1, 0, "?"};
    const QByteArray bytes = readOpened(fd, kRewriteLimit, error);
    ::close(fd);
    if (error != 0) return {true, 0, -1, 0, "?"};
    return {true, 0, bytes.size(), 0, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()};
}

// The target now, told as the journal told it.
State stateNow(const QString& path, const State& recorded) {
    return recorded.byContent() ? contentStateOf(path) : stateOf(path);
}

struct Entry {
    QString temp;
    QString target;
    // Absent from a journal of version 1.
    std::optional<State> state;
    QString kept;
    bool inPlace = false;
    // The temporary still there: its rename did not run.
    bool pending = false;
};

struct Journal {
    QString path;
    QString owner;
    bool othersOwn = false;
    std::vector<Entry> entries;
    // Why it is not acted on; empty when it may be.
    QString refusal;
    // Its entries were read and their names hold: what state its files are in can be told.
    bool read = false;
    // Only its name is a journal's: a link, a folder, a pipe or device, an empty file, another
    // user's file without the journal's first line. Nothing to complete; it is said once in a run
    // (`planted` says what it is and `seen` which file it was), and a write takes a journal name
    // of its own.
    bool nameOnly = false;
    QString planted;
    QString seen;
};

void refuse(Journal& journal, const QString& why) {
    if (journal.refusal.isEmpty()) journal.refusal = why;
}

bool isBareName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/');
}

// The files of the design being loaded by every name they go by.
QSet<QString> designNames(const QStringList& designFiles) {
    QSet<QString> names;
    for (const QString& file : designFiles) {
        const QFileInfo info(file);
        names << QDir::cleanPath(info.absoluteFilePath());
        if (const QString real = info.canonicalFilePath(); !real.isEmpty()) names << real;
    }
    return names;
}

QString shown(const QString& folder, const QString& path) {
    return folderOf(path) == folder ? fileNameOf(path) : QDir::toNativeSeparators(path);
}

// Why a temporary the journal names is not one the program may rename; empty when it may, and
// `pending` says whether it is still there.
QString temporaryRefusal(const QString& folder, const QString& temp, bool& pending) {
    struct stat st {};
    pending = false;
    const QString name = shown(folder, temp);
    if (::lstat(nativeName(temp).constData(), &st) != 0)
        return errno == ENOENT ? QString()
                               : QStringLiteral("временный файл %1 не проверен: %2").arg(name, fileErrorText(errno));
    pending = true;
    if (S_ISLNK(st.st_mode)) return QStringLiteral("временный файл %1 — символьная ссылка").arg(name);
    if (!S_ISREG(st.st_mode)) return QStringLiteral("временный файл %1 — не обычный файл").arg(name);
    if (st.st_uid != ::geteuid()) return QStringLiteral("временный файл %1 записал другой пользователь").arg(name);
    if (st.st_nlink != 1) return QStringLiteral("у временного файла %1 несколько имён").arg(name);
    return {};
}

// The journal's bytes, read without following a link or waiting on a device; empty with the
// journal refused when it is not a file the program could have written.
QByteArray journalBytes(Journal& journal) {
    const QByteArray path = nativeName(journal.path);
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) {
        refuse(journal, fileErrorText(errno));
        return {};
    }
    journal.owner = userName(st.st_uid);
    journal.seen = QStringLiteral("%1:%2:%3").arg(st.st_dev).arg(st.st_ino).arg(nanoseconds(st.st_ctim));
    const auto plantedName = [&](const QString& what) {
        journal.nameOnly = true;
        journal.planted = what;
        refuse(journal, QStringLiteral("это не журнал программы"));
        return QByteArray();
    };
    if (S_ISLNK(st.st_mode)) return plantedName(QStringLiteral("символьная ссылка"));
    if (S_ISDIR(st.st_mode)) return plantedName(QStringLiteral("папка"));
    if (!S_ISREG(st.st_mode)) return plantedName(QStringLiteral("не обычный файл"));
    if (st.st_size == 0) return plantedName(QStringLiteral("пустой файл"));
    const QString othersFile = QStringLiteral("файл другого пользователя");
    // The program never gives a journal a second name.
    if (st.st_nlink != 1) {
        if (st.st_uid != ::geteuid()) return plantedName(othersFile);
        refuse(journal, QStringLiteral("у файла несколько имён"));
        return {};
    }
    if (st.st_uid != ::geteuid()) {
        journal.othersOwn = true;
        refuse(journal, QStringLiteral("его записал другой пользователь"));
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        refuse(journal, fileErrorText(errno));
        return {};
    }
    struct stat opened {};
    QByteArray bytes;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_ino != st.st_ino) {
        refuse(journal, QStringLiteral("это не обычный файл"));
    } else if (opened.st_size > kJournalLimit) {
        refuse(journal, QStringLiteral("файл слишком велик для журнала"));
    } else {
        bytes.resize(qsizetype(opened.st_size) + 1);
        qsizetype size = 0;
        for (ssize_t n;
             size < bytes.size() && (n = ::read(fd, bytes.data() + size, size_t(bytes.size() - size))) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                refuse(journal, fileErrorText(errno));
                break;
            }
            size += n;
        }
        bytes.truncate(size);
        if (size > kJournalLimit) refuse(journal, QStringLiteral("файл слишком велик для журнала"));
    }
    ::close(fd);
    if (journal.othersOwn && !bytes.startsWith(kHeaderPrefix)) return plantedName(othersFile);
    return journal.refusal.isEmpty() || journal.othersOwn ? bytes : QByteArray();
}

// The name at `path` read as far as telling whether only the name is a journal's.
Journal byName(const QString& path) {
    Journal journal;
    journal.path = path;
    journalBytes(journal);
    return journal;
}

// The names that only look like journals the user has been told of in this run, by the file each
// held then: another user may plant them where the user cannot remove them, and a load need not
// say so again.
struct ToldNames {
    QMutex mutex;
    QSet<QString> told;
};

ToldNames& toldNames() {
    static ToldNames names;
    return names;
}

// What the user is to be told of a name that only looks like a journal: the first time in the run.
QString plantedNotice(const Journal& journal) {
    ToldNames& names = toldNames();
    const QMutexLocker lock(&names.mutex);
    if (names.told.contains(journal.path + u'\n' + journal.seen)) return {};
    names.told.insert(journal.path + u'\n' + journal.seen);
    return QStringLiteral("Под именем журнала записи файлов лежит не журнал программы: %1 (%2, владелец %3). Он "
                          "оставлен как есть, запись файлов берёт журнал под другим именем.")
        .arg(QDir::toNativeSeparators(journal.path), journal.planted, journal.owner);
}

std::optional<State> parseState(const QList<QByteArray>& fields, int version) {
    if (version > 3) {
        if (fields[2] == "-" && fields[3] == "-") return State{};
        State state;
        state.present = true;
        bool ok = false;
        state.size = fields[2].toLongLong(&ok);
        state.hash = fields[3];
        if (!ok || state.hash.size() != 64) return std::nullopt;
        return state;
    }
    if (fields[2] == "-" && fields[3] == "-" && fields[4] == "-") return State{};
    State state;
    state.present = true;
    bool ok[3] = {};
    state.inode = fields[2].toULongLong(&ok[0]);
    state.size = fields[3].toLongLong(&ok[1]);
    state.modified = fields[4].toLongLong(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2]) return std::nullopt;
    return state;
}

// The journal at `path` in `folder` read and checked; its targets in other folders count only when
// they are among `design`, and none does without it.
Journal inspect(const QString& folder, const QString& path, const QSet<QString>* design) {
    Journal journal;
    journal.path = path;
    const QByteArray bytes = journalBytes(journal);
    if (bytes.isEmpty() && !journal.refusal.isEmpty()) return journal;
    const QList<QByteArray> lines = bytes.split('\n');
    int version = 0;
    if (lines[0].startsWith(kHeaderPrefix)) version = lines[0].mid(int(sizeof kHeaderPrefix) - 1).toInt();
    if (version == 0) {
        refuse(journal, QStringLiteral("это не журнал программы"));
        return journal;
    }
    if (version > kVersion) {
        refuse(journal, QStringLiteral("это журнал другой версии программы"));
        return journal;
    }
    const QDir dir(folder);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) continue;
        const QList<QByteArray> fields = lines[i].split('\t');
        const QString temp = QString::fromUtf8(QByteArray::fromPercentEncoding(fields[0]));
        const QString target = QString::fromUtf8(QByteArray::fromPercentEncoding(fields.value(1)));
        Entry entry;
        const qsizetype fieldCount = version > 3 ? 6 : version > 2 ? 7 : version > 1 ? 5 : 2;
        // Each target's old file's second name and how it is written close the line.
        const QByteArray keptField = version > 2 ? fields.value(fieldCount - 2) : QByteArray("-");
        const QByteArray mode = version > 2 ? fields.value(fieldCount - 1) : QByteArray("rename");
        if (version > 1 && fields.size() == fieldCount) entry.state = parseState(fields, version);
        const QString kept = fields.size() == fieldCount && keptField != "-"
                                 ? QString::fromUtf8(QByteArray::fromPercentEncoding(keptField))
                                 : QString();
        entry.inPlace = fields.size() == fieldCount && mode == "rewrite";
        if (fields.size() != fieldCount || (version > 1 && !entry.state) || temp.isEmpty() || target.isEmpty() ||
            temp.contains(QChar(0)) || target.contains(QChar(0)) || kept.contains(QChar(0)) ||
            (mode != "rewrite" && mode != "rename")) {
            refuse(journal, QStringLiteral("строка %1 не читается").arg(i + 1));
            return journal;
        }
        entry.target = QDir::cleanPath(dir.absoluteFilePath(target));
        entry.temp = QDir::cleanPath(dir.absoluteFilePath(temp));
        if (!kept.isEmpty()) entry.kept = QDir::cleanPath(dir.absoluteFilePath(kept));
        QString why;
        if (!isBareName(target) && !design)
            why = QStringLiteral("файл %1 лежит вне папки журнала").arg(target);
        else if (!isBareName(target) && !design->contains(entry.target) &&
                 !design->contains(QFileInfo(entry.target).canonicalFilePath()))
            why = QStringLiteral("файл %1 лежит вне папки журнала и не входит в проект").arg(target);
        else if (folderOf(entry.temp) != folderOf(entry.target) ||
                 !isTemporaryName(folderOf(entry.target), fileNameOf(entry.target), fileNameOf(entry.temp)))
            why = QStringLiteral("%1 не временный файл файла %2").arg(temp, target);
        else if (!entry.kept.isEmpty() &&
                 (folderOf(entry.kept) != folderOf(entry.target) ||
                  !isTemporaryName(folderOf(entry.target), fileNameOf(entry.target), fileNameOf(entry.kept))))
            why = QStringLiteral("%1 не временный файл файла %2").arg(kept, target);
        if (!why.isEmpty()) {
            refuse(journal, why);
            return journal;
        }
        // Another user's temporaries are theirs: only whether they are still there is told.
        why = temporaryRefusal(folder, entry.temp, entry.pending);
        if (!why.isEmpty() && !journal.othersOwn) {
            refuse(journal, why);
            return journal;
        }
        journal.entries.push_back(std::move(entry));
    }
    journal.read = true;
    if (version < 2)
        refuse(journal, QStringLiteral("это журнал прежней версии программы, в нём не записано, какими были файлы"));
    return journal;
}

bool unchanged(const Entry& entry) {
    return entry.state && stateNow(entry.target, *entry.state) == *entry.state;
}

// A rewrite in place that a crash cut off: the target is still its own inode and holds the start
// of the new bytes, as a rewrite leaves it and no edit of the user's would.
bool rewriteCut(const Entry& entry) {
    if (!entry.inPlace || !entry.state || !entry.state->present) return false;
    int error = 0;
    const int tempFd = openForReading(entry.temp, error);
    if (tempFd < 0) return false;
    const QByteArray written = readOpened(tempFd, kRewriteLimit, error);
    ::close(tempFd);
    const int targetFd = error == 0 ? openForReading(entry.target, error) : -1;
    if (targetFd < 0) return false;
    struct stat st {};
    // A remount gives the file another inode: a journal that records bytes does not ask it.
    const bool same = ::fstat(targetFd, &st) == 0 &&
                      (entry.state->byContent() || quint64(st.st_ino) == entry.state->inode) &&
                      qint64(st.st_size) <= written.size();
    const QByteArray now = same ? readOpened(targetFd, written.size(), error) : QByteArray();
    ::close(targetFd);
    return same && error == 0 && written.startsWith(now);
}

bool completable(const Entry& entry) {
    return unchanged(entry) || rewriteCut(entry);
}

// The temporary's bytes into the target's own inode, then the temporary gone; 0, or the system's
// error number.
int rewriteInPlace(const Entry& entry) {
    const int from = ::open(nativeName(entry.temp).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (from < 0) return errno;
    const int to = ::open(nativeName(entry.target).constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    bool whole = to >= 0 && ::fstat(to, &st) == 0;
    if (whole && !entry.state->byContent() && quint64(st.st_ino) != entry.state->inode) {
        errno = EEXIST;
        whole = false;
    }
    whole = whole && rewriteFrom(from, to);
    const int error = whole ? 0 : errno;
    ::close(from);
    if (to >= 0) ::close(to);
    if (whole) ::unlink(nativeName(entry.temp).constData());
    return error;
}

struct Outcome {
    QStringList written;
    // Renamed by this completion, not before the crash.
    bool renamed = false;
    QStringList kept;
    // Where the old bytes of a file whose rewrite in place was cut off stay.
    QStringList old;
    // Where the new bytes meant for a file changed since stay.
    QStringList unwritten;
    QString failure;
};

// A file of the writer's own under a name the user keeps beside the target, marked with `mark`.
// The name, or empty where it could not be kept.
QString keepBeside(const QString& file, const QString& target, const QString& mark) {
    struct stat st {};
    if (file.isEmpty() || ::lstat(nativeName(file).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid())
        return {};
    for (int n = 1; n < 100; ++n) {
        const QString kept = markedPath(target, mark, n);
        if (::lstat(nativeName(kept).constData(), &st) == 0) continue;
        return ::rename(nativeName(file).constData(), nativeName(kept).constData()) == 0 ? kept : QString();
    }
    return {};
}

// The renames of the journal that did not run, of the targets still as the journal found them; a
// changed target keeps its bytes and loses the temporary. The journal goes once all are done.
Outcome rollForward(const QString& folder, const Journal& journal) {
    Outcome outcome;
    QStringList folders{folder};
    for (const Entry& entry : journal.entries) {
        folders << folderOf(entry.target);
        // Renamed before the crash.
        if (!entry.pending) {
            outcome.written << entry.target;
            continue;
        }
        if (!completable(entry)) {
            // The user's edit since stays, and so do the bytes that were to replace it.
            outcome.kept << entry.target;
            if (const QString unwritten = keepBeside(entry.temp, entry.target, QStringLiteral("новый"));
                !unwritten.isEmpty())
                outcome.unwritten << unwritten;
            else
                ::unlink(nativeName(entry.temp).constData());
            if (entry.inPlace)
                if (const QString old = keepBeside(entry.kept, entry.target, QStringLiteral("прежний")); !old.isEmpty())
                    outcome.old << old;
            continue;
        }
        const int error = entry.inPlace ? rewriteInPlace(entry)
                          : ::rename(nativeName(entry.temp).constData(), nativeName(entry.target).constData()) != 0
                              ? errno
                              : 0;
        if (error != 0) {
            outcome.failure =
                QStringLiteral("файл %1 не записан: %2").arg(shown(folder, entry.target), fileErrorText(error));
            break;
        }
        outcome.written << entry.target;
        outcome.renamed = true;
    }
    folders.removeDuplicates();
    for (const QString& f : folders)
        if (const int error = syncFolder(f); error != 0 && outcome.failure.isEmpty())
            outcome.failure = QStringLiteral("папка %1 не сохранена на диске: %2")
                                  .arg(QDir::toNativeSeparators(f), fileErrorText(error));
    if (!outcome.failure.isEmpty()) return outcome;
    if (::unlink(nativeName(journal.path).constData()) != 0)
        outcome.failure = QStringLiteral("журнал не удалён: %1").arg(fileErrorText(errno));
    syncFolder(folder);
    // The old files the writer kept for putting back, beside their targets: one listing a folder.
    QHash<QString, QStringList> targets;
    for (const Entry& entry : journal.entries)
        targets[folderOf(entry.target)] << fileNameOf(entry.target);
    for (auto it = targets.cbegin(); it != targets.cend(); ++it)
        removeStaleTemporaries(it.key(), it.value());
    return outcome;
}

QString names(const QString& folder, const QStringList& paths) {
    QStringList shownNames;
    for (const QString& path : paths)
        shownNames << shown(folder, path);
    return shownNames.join(QStringLiteral(", "));
}

QString notCompleted(const QString& folder, const Journal& journal, const QString& why) {
    QString text = QStringLiteral("Найдена прерванная запись файлов: журнал %1 (владелец %2) не выполнен: %3.")
                       .arg(QDir::toNativeSeparators(journal.path), journal.owner, why);
    if (journal.read) {
        QStringList waiting;
        for (const Entry& entry : journal.entries)
            if (entry.pending) waiting << entry.target;
        text += waiting.isEmpty() ? QStringLiteral(" Все её файлы уже записаны.")
                                  : QStringLiteral(" Остались прежними, их новое содержимое во временных файлах: %1.")
                                        .arg(names(folder, waiting));
    }
    return text;
}

// Another user's journal is theirs to complete, and its text may be anything they wrote: it is
// told as a notice and never acted on, so the load goes on as the files stand.
QString othersJournal(const QString& folder, const Journal& journal) {
    QStringList targets;
    for (const Entry& entry : journal.entries)
        targets << entry.target;
    return QStringLiteral("Найден журнал записи файлов другого пользователя: %1 (владелец %2)%3. По нему ничего не "
                          "сделано: завершить ту запись может только пользователь %2, загрузив проект. Если та запись "
                          "была, файлы проекта могут оказаться частью прежними, частью новыми.")
        .arg(QDir::toNativeSeparators(journal.path), journal.owner,
             targets.isEmpty() ? QString() : QStringLiteral(", в нём названы: %1").arg(names(folder, targets)));
}

QString completed(const QString& folder, const Journal& journal, const Outcome& outcome) {
    // A set completed now was left half written, whether by a crash or by a write refused
    // half-way: the user learns which files are new.
    if (outcome.failure.isEmpty() && outcome.kept.isEmpty() && !outcome.renamed) return {};
    QString text = outcome.failure.isEmpty() ? QStringLiteral("Прерванная запись файлов завершена (журнал %1).")
                                                   .arg(QDir::toNativeSeparators(journal.path))
                                             : QStringLiteral("Прерванная запись файлов (журнал %1) не завершена: %2.")
                                                   .arg(QDir::toNativeSeparators(journal.path), outcome.failure);
    if (!outcome.written.isEmpty()) text += QStringLiteral(" Записаны: %1.").arg(names(folder, outcome.written));
    if (!outcome.kept.isEmpty()) {
        text += QStringLiteral(" Оставлены как есть, так как изменены после прерванной записи: %1.")
                    .arg(names(folder, outcome.kept));
        if (!outcome.unwritten.isEmpty())
            text +=
                QStringLiteral(" Их новое содержимое сохранено в файлах: %1.").arg(names(folder, outcome.unwritten));
        if (!outcome.old.isEmpty())
            text += QStringLiteral(" Их прежнее содержимое сохранено в файлах: %1.").arg(names(folder, outcome.old));
        text += QStringLiteral(" Файлы проекта записаны не все.");
    }
    return text;
}

} // namespace

QByteArray journalText(const QString& folder, const std::vector<Rename>& renames) {
    const QDir dir(folder);
    QByteArray text = kHeaderPrefix + QByteArray::number(kVersion) + '\n';
    for (const Rename& r : renames) {
        const State state = contentStateOf(r.target);
        text += QUrl::toPercentEncoding(dir.relativeFilePath(r.temp)) + '\t' +
                QUrl::toPercentEncoding(dir.relativeFilePath(r.target)) + '\t' +
                (state.present ? QByteArray::number(state.size) + '\t' + state.hash : QByteArray("-\t-")) + '\t' +
                (r.kept.isEmpty() ? QByteArray("-") : QUrl::toPercentEncoding(dir.relativeFilePath(r.kept))) +
                (r.inPlace ? "\trewrite\n" : "\trename\n");
    }
    return text;
}

QString completeForLoad(const QString& folder, const std::function<QStringList()>& designFiles, WriteLocking& locking) {
    const QString home = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    int listing = 0;
    QStringList journals = journalsIn(home, listing);
    QStringList told;
    journals.removeIf([&](const QString& path) {
        const Journal journal = byName(path);
        if (journal.nameOnly)
            if (QString notice = plantedNotice(journal); !notice.isEmpty()) locking.notices << notice;
        return journal.nameOnly;
    });
    if (journals.isEmpty()) {
        // A folder that may be written but not listed hides the journals of interrupted writes.
        if (listing == 0 || listing == ENOENT || listing == ENOTDIR) return told.join(QStringLiteral("\r\n"));
        return QStringLiteral("Папку %1 не удалось просмотреть: %2. Прерванные записи файлов в ней не проверены; "
                              "файлы проекта прочитаны в том виде, в каком они лежат на диске.")
            .arg(QDir::toNativeSeparators(home),
                 listing == EACCES ? QStringLiteral("нет прав на просмотр") : fileErrorText(listing));
    }
    const QSet<QString> design = designNames(designFiles());
    // Every folder the journals' renames touch, locked in one order as every writer locks them.
    QStringList folders{home};
    for (const QString& path : journalsIn(home))
        for (const Entry& entry : inspect(home, path, &design).entries)
            folders << folderOf(entry.target);
    folders.removeDuplicates();
    folders.sort();
    std::vector<std::unique_ptr<FolderLock>> locks;
    QString lockRefusal;
    for (const QString& f : folders) {
        locks.push_back(std::make_unique<FolderLock>(f, FolderLock::Mode::Exclusive, locking));
        if (!locks.back()->held()) {
            lockRefusal = lockingText(*locks.back());
            locks.pop_back();
            if (f == home) break;
        }
    }
    const auto locked = [&](const QString& f) {
        return std::any_of(locks.begin(), locks.end(), [&](const auto& lock) { return lock->folder() == f; });
    };
    bool anyLeft = false;
    for (const QString& path : journalsIn(home)) {
        const Journal journal = inspect(home, path, &design);
        if (journal.nameOnly) continue;
        if (journal.othersOwn) {
            locking.notices << othersJournal(home, journal);
            continue;
        }
        QString why = journal.refusal;
        if (why.isEmpty() && !locked(home)) why = lockRefusal;
        for (const Entry& entry : journal.entries)
            if (why.isEmpty() && !locked(folderOf(entry.target))) why = lockRefusal;
        if (!why.isEmpty()) {
            told << notCompleted(home, journal, why);
            anyLeft = true;
            continue;
        }
        const Outcome outcome = rollForward(home, journal);
        anyLeft = anyLeft || !outcome.failure.isEmpty();
        if (QString text = completed(home, journal, outcome); !text.isEmpty()) told << text;
    }
    if (anyLeft) told << QStringLiteral("Файлы проекта прочитаны в том виде, в каком они лежат на диске.");
    return told.join(QStringLiteral("\r\n"));
}

void completeForWriter(const QString& folder) {
    const QString home = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (const QString& path : journalsIn(home)) {
        const Journal journal = inspect(home, path, nullptr);
        if (!journal.refusal.isEmpty()) continue;
        if (std::all_of(journal.entries.begin(), journal.entries.end(),
                        [&](const Entry& entry) { return !entry.pending || completable(entry); }))
            rollForward(home, journal);
    }
}

} // namespace vb::safe
