#pragma once
// Rights as a user meets them: a step run in a child process that, when the tests run as root,
// first becomes an unprivileged user, so that the system refuses it what it refuses a user. Its
// answer comes back as text.
#include "common/ChildTemporaryFolder.h"

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

// The user the child becomes: "nobody".
inline constexpr uid_t kUnprivileged = 65534;

inline bool runningAsRoot() {
    return ::geteuid() == 0;
}

// Gives a folder and everything in it to the user the child becomes.
inline void giveToChild(const QString& folder) {
    if (!runningAsRoot()) return;
    const auto give = [](const QString& path) {
        if (::lchown(QFile::encodeName(path).constData(), kUnprivileged, kUnprivileged) != 0) std::abort();
    };
    give(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        give(it.next());
}

// Runs `step` in a child process, unprivileged; the text it gives back, or "child failed" when it
// could not become the user or did not finish.
inline QString inChild(const std::function<QString()>& step) {
    const ChildTemporaryFolder scratch(kUnprivileged);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return QStringLiteral("child failed");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (!scratch.enter() || (runningAsRoot() && (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivileged) != 0 ||
                                                     ::setuid(kUnprivileged) != 0)))
            ::_exit(2);
        QByteArray answer;
        try {
            answer = step().toUtf8();
        } catch (...) {
            ::_exit(4);
        }
        for (qsizetype done = 0; done < answer.size();) {
            const ssize_t n = ::write(pipeEnds[1], answer.constData() + done, size_t(answer.size() - done));
            if (n <= 0) ::_exit(3);
            done += n;
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    QByteArray answer;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, n);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return QStringLiteral("child failed");
    return QString::fromUtf8(answer);
}

} // namespace testing_support
