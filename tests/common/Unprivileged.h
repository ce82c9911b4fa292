#pragma once
// Rights on files mean nothing to root: a check that needs them runs in a forked child that drops
// to the unprivileged user "nobody" (uid and gid 65534) when the tests run as root.
#include "common/ChildTemporaryFolder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

inline constexpr uid_t kNobody = 65534;

// What `check` found wrong, run in the child: empty when nothing was, otherwise its report (or why
// the child could not run it).
inline QString runUnprivileged(const std::function<QString()>& check) {
    const testing_support::ChildTemporaryFolder scratch(kNobody);
    int fds[2];
    if (::pipe(fds) != 0) return QStringLiteral("no pipe for the child");
    const pid_t child = ::fork();
    if (child < 0) return QStringLiteral("no child process");
    if (child == 0) {
        ::close(fds[0]);
        QByteArray report;
        if (!scratch.enter() ||
            (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))) {
            report = "the child could not become nobody";
        } else {
            try {
                report = check().toUtf8();
            } catch (const std::exception& error) {
                report = QByteArray("the check threw: ") + error.what();
            }
        }
        for (qsizetype at = 0; at < report.size();) {
            const ssize_t n = ::write(fds[1], report.constData() + at, size_t(report.size() - at));
            if (n <= 0) break;
            at += n;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) report += "\nthe child ended by signal " + QByteArray::number(WTERMSIG(status));
    return QString::fromUtf8(report);
}

// A check of the program's whole road, which a forked copy of a process that has run windows
// cannot make safely: as root, the current test runs again in a fresh process as nobody, and this
// returns true once it ended (its failures are the parent's); false where the test is to run its
// own body (not root, or in that process).
inline bool rerunUnprivileged() {
    if (::geteuid() != 0) return false;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    QByteArray filter = QByteArray("--gtest_filter=") + test->test_suite_name() + '.' + test->name();
    char* argv[] = {self.data(), filter.data(), nullptr};
    const testing_support::ChildTemporaryFolder scratch(kNobody);
    if (!scratch.valid()) {
        ADD_FAILURE() << "no temporary folder for the test run as nobody";
        return true;
    }
    // A checkout in a folder only its owner may enter (a home folder, a private temporary one):
    // nobody cannot run the test program from there.
    constexpr int kOutOfReach = 77;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (scratch.enter() && ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) {
            if (::access(argv[0], X_OK) != 0) ::_exit(kOutOfReach);
            ::execv(argv[0], argv);
        }
        ::_exit(127);
    }
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    if (child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == kOutOfReach) {
        [&self] { GTEST_SKIP() << "nobody cannot reach the test program " << self.constData(); }();
        return true;
    }
    EXPECT_TRUE(child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the test run as nobody failed; its output is above";
    return true;
}

} // namespace test
