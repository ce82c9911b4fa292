/*
 * Answers the program's questions to the system with Qt and POSIX calls: who the user is, whether
 * another instance runs, what lies at a path, and how to reach the desktop. Most functions stand
 * alone; the instance lock keeps state, and the beep and wait pointer go through handlers
 * installed elsewhere. Failures come back as empty texts, false or an outcome value.
 */
#include "platform/system/System.h"
#include "platform/system/Beep.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

QString userName() {
    // The effective user's account entry comes first; the environment serves where the account has
    // no entry or no name.
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    const QString fromEnvironment = qEnvironmentVariable("USER");
    return fromEnvironment.isEmpty() ? qEnvironmentVariable("LOGNAME") : fromEnvironment;
}

QString computerName() {
    return QSysInfo::machineHostName();
}

namespace {

// The runtime folder may be unset or not exist, for instance outside a login session; the
// temporary folder then takes the lock.
QString lockFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return !runtime.isEmpty() && QDir(runtime).exists() ? runtime : QDir::tempPath();
}

} // namespace

SingleInstance::SingleInstance(const QString& app)
    : path_(lockFolder() + u'/' + app + QStringLiteral(".lock")), lock_(std::make_unique<QLockFile>(path_)) {
    // Only a lock whose process has died is stale, however long the holder has been running.
    lock_->setStaleLockTime(0);
}

// Defined here because the header only forward-declares QLockFile, and unique_ptr needs the full
// type to delete it. Deleting the lock object also releases a lock it holds.
SingleInstance::~SingleInstance() = default;

QString SingleInstance::path() const {
    return path_;
}

SingleInstance::Outcome SingleInstance::acquire() {
    // Asking isLocked() first lets a second call on the same object answer Taken again. The zero
    // timeout makes tryLock return at once instead of waiting for the holder.
    if (lock_->isLocked() || lock_->tryLock(0)) return Outcome::Taken;
    const QFileInfo file(path_);
    // LockFailedError means that someone else has the lock; other errors, or something other than
    // a file at the path, mean that no lock can be made there.
    if (lock_->error() != QLockFile::LockFailedError || !file.isFile()) return Outcome::CannotCreate;
    // An instance writes its name into the lock as it creates it: a lock without one that has
    // lived longer than that is a crash's leftover. The removal fails while a live holder keeps
    // the file locked.
    constexpr qint64 kNamingSeconds = 5;
    qint64 pid = 0;
    QString host;
    QString app;
    // The order matters: removal is tried only for a lock that is both unreadable and old enough.
    // One changed 3 seconds ago may belong to an instance still starting and counts as held; from
    // 5 seconds on, it is removed and locked anew.
    if (!lock_->getLockInfo(&pid, &host, &app) &&
        file.lastModified().secsTo(QDateTime::currentDateTime()) >= kNamingSeconds && lock_->removeStaleLockFile() &&
        lock_->tryLock(0))
        return Outcome::Taken;
    return Outcome::HeldByAnother;
}

bool fileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString notAFile(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        if (S_ISREG(st.st_mode)) return {};
        if (S_ISDIR(st.st_mode)) return QStringLiteral("Это папка, а не файл: ") + shown;
        if (S_ISFIFO(st.st_mode)) return QStringLiteral("Это канал (FIFO), а не файл: ") + shown;
        if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return QStringLiteral("Это устройство, а не файл: ") + shown;
        if (S_ISSOCK(st.st_mode)) return QStringLiteral("Это сокет, а не файл: ") + shown;
        return QStringLiteral("Это не обычный файл: ") + shown;
    }
    // Only a refused search of a folder is explained further; a missing file, for example, gives
    // the empty text.
    if (errno != EACCES) return {};
    // The first folder on the way that may not be entered.
    const QStringList parts = QFileInfo(path).absolutePath().split(u'/', Qt::SkipEmptyParts);
    QString folder;
    for (const QString& part : parts) {
        // For /a/b/c.txt this tests /a, then /a/b. Going from the root down names the outermost
        // closed folder, since those below it cannot be reached either.
        folder += u'/' + part;
        if (::access(QFile::encodeName(folder).constData(), X_OK) != 0)
            return QStringLiteral("Нет доступа к папке %1 (в неё нельзя войти): файл %2 не прочитан")
                .arg(QDir::toNativeSeparators(folder), shown);
    }
    return {};
}

bool folderExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool nameTaken(const QString& path) {
    struct stat st {};
    // lstat looks at a link itself instead of following it, so a link whose target is gone still
    // counts.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

QString fileNamePart(QString text) {
    for (QChar& c : text)
        if (c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c)) c = u'_';
    return text;
}

// Works from the root end by recursion: for /data/Docs/A.TXT stored as /data/docs/a.txt, the inner
// call turns /data/Docs into /data/docs, and the outer one then finds a.txt there. An exact name
// wins at each level before the folder is listed.
QString findFileCaseBlind(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path)) return path;
    // Without a slash the index is -1, so the whole path is the name and the folder is empty. With
    // the slash at 0 the folder is the root, which needs no recursion.
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString name = path.mid(slash + 1);
    if (name.isEmpty() || name == u"." || name == u"..") return {};
    QString folder = path.left(slash + 1);
    if (slash > 0) {
        const QString found = findFileCaseBlind(path.left(slash));
        if (found.isEmpty()) return {};
        folder = found + u'/';
        if (QFileInfo::exists(folder + name)) return folder + name;
    }
    const QStringList entries = QDir(folder.isEmpty() ? QStringLiteral(".") : folder)
                                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // A name copied from a Mac keeps "й" and "ё" as a letter and its mark: the same name.
    const QString wanted = name.normalized(QString::NormalizationForm_C);
    QString match;
    for (const QString& entry : entries) {
        if (entry.normalized(QString::NormalizationForm_C).compare(wanted, Qt::CaseInsensitive) != 0) continue;
        // A second match makes the name ambiguous, so neither is picked.
        if (!match.isEmpty()) return {};
        match = entry;
    }
    return match.isEmpty() ? QString() : folder + match;
}

bool shellOpen(const QString& path) {
    // Tested before the path, so even a missing file counts as opened while the variable is set.
    if (qEnvironmentVariableIsSet("ZELT_NO_OPEN")) return true;
    if (!QFileInfo::exists(path)) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void beep() {
    // Calling an empty std::function would throw, hence the test.
    if (beepHandler) beepHandler();
}

void waitPointer(bool on) {
    if (waitPointerHandler) waitPointerHandler(on);
}

void setClipboardText(const QString& text) {
    // The cast also fails on a null instance, so the clipboard is not touched before a GUI
    // application exists.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::clipboard()->setText(text);
}

QString clipboardText() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    return QGuiApplication::clipboard()->text();
}

} // namespace sys
