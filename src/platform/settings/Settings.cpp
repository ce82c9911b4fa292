#include "platform/settings/Settings.h"

#include "platform/error/VbError.h"
#include "platform/safe/FileAccess.h"
#include "platform/safe/SafeFile.h"
#include "platform/safe/SafeFolder.h"
#include "platform/settings/SettingsIni.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {

// The store is a plain INI text written here rather than through QSettings, which sorts keys
// and gives "General" a meaning of its own: keys keep the order they were first saved in.
namespace {

// One version of the file on disk. Two writes within a second that leave the size as it was still
// differ in the nanoseconds or in the inode (a safe write renames a new file in); the change time
// also tells a file whose rights were changed.
struct Stamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const Stamp& other) const {
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

Stamp stampOf(const struct stat& st) {
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// One change a save or a delete asks for: no value deletes, no key too deletes the section's keys.
struct Change {
    QString section;
    QString key;
    std::optional<QString> value;

    bool applyTo(ini::Ini& ini) const {
        return value ? ini::setValue(ini, section, key, *value) : ini::removeKey(ini, section, key);
    }
};

// The parsed file of one application as this process knows it.
struct Store {
    bool known = false; // `stamp` says which version of the file `disk` holds
    Stamp stamp;
    ini::Ini disk;
    QString unreadable; // why the file, which exists, cannot be read
    // The changes of an open batch, not yet written, and `disk` with them, which reads see.
    QList<Change> pending;
    ini::Ini seen;

    const ini::Ini& view() const { return pending.isEmpty() ? disk : seen; }
};

std::map<QString, Store>& stores() {
    static std::map<QString, Store> byPath;
    return byPath;
}

int batchDepth = 0;

QByteArray nativeName(const QString& path) {
    return QFile::encodeName(path);
}

QString readFailure(const QString& path, const QString& reason) {
    return QStringLiteral("не удалось прочитать файл %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

// Reads the file anew into the store's `disk`. A file that is not there reads as empty; one that
// is there but cannot be read, too, with the reason kept.
void readInto(const QString& path, Store& store) {
    store.known = false;
    store.stamp = {};
    store.disk = {};
    store.unreadable.clear();
    // Opened and checked first, so that the stamp is the file's that is read.
    int error = 0;
    const int fd = openForReading(path, error);
    if (fd < 0) {
        store.known = error == ENOENT || error == ENOTDIR;
        if (!store.known) store.unreadable = readFailure(path, readErrorText(error));
        return;
    }
    struct stat st {};
    error = ::fstat(fd, &st) == 0 ? 0 : errno;
    const QByteArray bytes = error == 0 ? readOpened(fd, fileLimit(FileKind::Settings), error) : QByteArray();
    ::close(fd);
    if (error != 0) {
        store.unreadable = readFailure(path, readErrorText(error));
        return;
    }
    QString notSettings;
    store.disk = ini::parse(bytes, notSettings);
    if (!notSettings.isEmpty()) {
        store.unreadable = readFailure(path, notSettings);
        return;
    }
    store.known = true;
    store.stamp = stampOf(st);
}

// Reads the file again when it changed on disk since it was last read or written.
void refresh(const QString& path, Store& store) {
    struct stat st {};
    Stamp now;
    bool stamped = ::stat(nativeName(path).constData(), &st) == 0;
    if (stamped)
        now = stampOf(st);
    else
        stamped = errno == ENOENT || errno == ENOTDIR;
    if (!stamped || !store.known || !(store.stamp == now)) readInto(path, store);
}

// The file as it is on disk now. Changes a batch holds stay until the batch ends.
Store& current(const QString& path) {
    Store& store = stores()[path];
    if (store.pending.isEmpty()) refresh(path, store);
    return store;
}

// Under the folder's lock, the file as it is now with `changes` applied, written when they change
// it: a change another process saved since this one read the file stays.
void write(const QString& path, Store& store, const QList<Change>& changes) {
    const QString folder = QFileInfo(path).path();
    try {
        if (!QDir().mkpath(folder))
            throw Error(errPathNotFound, QStringLiteral("Не удалось создать папку настроек: %1").arg(path));
        safe::WriteLocking locking;
        const auto told = qScopeGuard([&] { safe::tell(locking); });
        const safe::FolderLock lock(folder, safe::FolderLock::Mode::Exclusive, locking);
        if (!lock.held()) safe::failLocking(path, lock);
        store.pending.clear();
        store.seen = {};
        refresh(path, store);
        if (!store.unreadable.isEmpty()) throw Error(errPermissionDenied, store.unreadable);
        ini::Ini next = store.disk;
        bool changed = false;
        for (const Change& change : changes)
            changed = change.applyTo(next) || changed;
        if (!changed) return;
        // No sync to disk: a dialog saves a hundred values at once.
        writeFile(path, ini::format(next), SafeFile::Sync::No);
        store.disk = std::move(next);
        struct stat st {};
        store.known = ::stat(nativeName(path).constData(), &st) == 0;
        if (store.known) store.stamp = stampOf(st);
    } catch (...) {
        // What the file holds is read again.
        stores().erase(path);
        throw;
    }
}

// Applies `change` to the application's settings and writes it when it changes them.
void modify(const QString& app, const Change& change) {
    const QString path = settingsFilePath(app);
    Store& store = current(path);
    if (!store.unreadable.isEmpty()) throw Error(errPermissionDenied, store.unreadable);
    if (batchDepth == 0) {
        ini::Ini seen = store.disk;
        if (change.applyTo(seen)) write(path, store, {change});
        return;
    }
    if (store.pending.isEmpty()) store.seen = store.disk;
    if (change.applyTo(store.seen)) store.pending.append(change);
}

} // namespace

QString settingsFilePath(const QString& app) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/zelt/") + app +
           QStringLiteral(".ini");
}

QString SettingsUnreadable(const QString& app) {
    return current(settingsFilePath(app)).unreadable;
}

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue) {
    const ini::Section* found = ini::findSection(current(settingsFilePath(app)).view(), section);
    if (!found) return defaultValue;
    const qsizetype i = ini::findKey(*found, key);
    return i < 0 ? defaultValue : found->entries[i].value;
}

void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
    modify(app, {section, key, value});
}

void DeleteSetting(const QString& app, const QString& section, const QString& key) {
    modify(app, {section, key, std::nullopt});
}

QList<QPair<QString, QString>> GetAllSettings(const QString& app, const QString& section) {
    QList<QPair<QString, QString>> pairs;
    if (const ini::Section* found = ini::findSection(current(settingsFilePath(app)).view(), section))
        for (const ini::Entry& entry : found->entries)
            pairs.append({entry.key, entry.value});
    return pairs;
}

void BeginSettingsBatch() {
    ++batchDepth;
}

void EndSettingsBatch() {
    if (batchDepth == 0 || --batchDepth > 0) return;
    QStringList paths;
    for (const auto& [path, store] : stores())
        if (!store.pending.isEmpty()) paths << path;
    std::optional<Error> failure;
    for (const QString& path : paths) {
        try {
            Store& store = stores()[path];
            const QList<Change> changes = store.pending;
            write(path, store, changes);
        } catch (const Error& error) {
            if (!failure) failure = error;
        }
    }
    if (failure) throw *failure;
}

} // namespace vb
