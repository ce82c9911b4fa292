#pragma once
// A piece of work run in a child process whose address space may grow by no more than `room` bytes
// and whose processor time is at most `cpuSeconds`, however loaded the machine; an alarm at ten
// times that guards a hang. The child's answer, "out of memory" when it ran out, or "killed" when
// it did not end by itself.

#include <QByteArray>
#include <QString>

#include <fstream>
#include <functional>
#include <new>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

inline QString inBoundedChild(rlim_t room, rlim_t cpuSeconds, const std::function<QByteArray()>& work) {
    int ends[2];
    if (::pipe(ends) != 0) return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        std::ifstream statm("/proc/self/statm");
        rlim_t pages = 0;
        statm >> pages;
        const rlimit memory{pages * rlim_t(::sysconf(_SC_PAGESIZE)) + room, RLIM_INFINITY};
        const rlimit processor{cpuSeconds, cpuSeconds};
        ::alarm(unsigned(cpuSeconds * 10));
        QByteArray answer;
        if (::setrlimit(RLIMIT_AS, &memory) != 0 || ::setrlimit(RLIMIT_CPU, &processor) != 0) {
            answer = "no limit";
        } else {
            try {
                answer = work();
            } catch (const std::bad_alloc&) {
                answer = "out of memory";
            }
        }
        const bool written = ::write(ends[1], answer.constData(), size_t(answer.size())) == answer.size();
        ::_exit(written ? 0 : 1);
    }
    ::close(ends[1]);
    QByteArray answer;
    char buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, n);
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? QString::fromUtf8(answer) : QStringLiteral("killed");
}

} // namespace test
