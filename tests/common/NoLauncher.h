#pragma once
// A desktop with no program to open a document: the environment's launcher search finds nothing
// and documents are really handed to the desktop to open.
#include <QByteArray>
#include <QList>
#include <QString>

namespace testing_support {

class NoLauncher {
public:
    explicit NoLauncher(const QString& emptyFolder) {
        for (const char* name : kNames) {
            saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qunsetenv(name);
        }
        qputenv("PATH", emptyFolder.toLocal8Bit());
    }
    ~NoLauncher() {
        for (const Saved& s : saved_)
            s.set ? qputenv(s.name, s.value) : qunsetenv(s.name);
    }
    NoLauncher(const NoLauncher&) = delete;
    NoLauncher& operator=(const NoLauncher&) = delete;

private:
    // The switch that stops opening, the launcher's search path and what names the desktop.
    static constexpr const char* kNames[] = {"ZELT_NO_OPEN",
                                             "PATH",
                                             "XDG_CURRENT_DESKTOP",
                                             "DESKTOP_SESSION",
                                             "KDE_FULL_SESSION",
                                             "GNOME_DESKTOP_SESSION_ID",
                                             "BROWSER"};
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    QList<Saved> saved_;
};

} // namespace testing_support
