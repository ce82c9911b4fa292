#pragma once
// Stands in for the Win32 services the program uses: user and computer names, the
// previous-instance test, file tests, shell open and the clipboard. Window and process look-ups
// of other programs have nothing to find on Linux and are answered by their callers.
#include <QString>
#include <functional>
#include <memory>

class QLockFile;

namespace sys {

QString userName();
QString computerName();

// Holds a lock file in the runtime folder while the program runs. A lock that names no process
// (empty or unreadable) and is older than an instance needs to write its name is left over from a
// crash and is taken over; a lock naming a live process never is.
class SingleInstance {
public:
    enum class Outcome { Taken, HeldByAnother, CannotCreate };

    explicit SingleInstance(const QString& app);
    ~SingleInstance();
    Outcome acquire();
    // The lock file's full path.
    QString path() const;

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

// True for files, hidden ones included; false for folders and missing paths.
bool fileExists(const QString& path);
// Why `path` cannot be read as a file, in the user's words with the path: a folder, a channel, a
// device or a socket named as what it is; a folder on the way that cannot be entered said as
// such. Empty for a regular file and where nothing is there at all.
QString notAFile(const QString& path);
bool folderExists(const QString& path);
// True when anything lies at the name: a file, a folder, a link, a link to nothing too.
bool nameTaken(const QString& path);

// Finds a file as Windows would, letter case and composed or decomposed letters aside: the path
// itself when it exists, else the one entry whose name matches case-blind in its folder (each
// missing folder on the way found the same way), else the empty text, also when several match.
QString findFileCaseBlind(const QString& path);

// A text made fit to stand in a file name: every separator, character Windows forbids in a name
// (\\ / : * ? " < > |) and control character becomes "_", so no part of the text can lead out of
// the folder the name is placed in.
QString fileNamePart(QString text);

// Opens a document with the desktop's program for it; false when that failed. Nothing is opened
// while ZELT_NO_OPEN is set (tests, headless runs), which counts as success.
bool shellOpen(const QString& path);

// The program's wait pointer while a long step runs, shown (true) and taken back (false) in pairs.
// The windows install how theirs is shown; a program without them has none.
inline std::function<void(bool on)> waitPointerHandler;
void waitPointer(bool on);

// The text clipboard; without a GUI application nothing is put and the empty text is read.
void setClipboardText(const QString& text);
QString clipboardText();

} // namespace sys
