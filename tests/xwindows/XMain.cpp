// Entry of the windows' test under a real X server: it starts Xvfb at 1280x1024 (or the screen
// ZELT_X_SCREEN names, as "1024x600x24") with the openbox window manager, runs the tests on them
// through the xcb platform and stops both. Without Xvfb it reports itself skipped (exit 77);
// without the window manager it fails.
#include "common/RunTests.h"
#include "platform/dialogs/Dialogs.h"

#include <QApplication>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// A program started in the background and stopped when this goes.
class Child {
public:
    // `closeFd` is closed in the child; every other descriptor is inherited.
    explicit Child(const std::vector<std::string>& args, int closeFd = -1) {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (closeFd >= 0) posix_spawn_file_actions_addclose(&actions, closeFd);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

} // namespace

int main(int argc, char** argv) {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
        std::puts("Xvfb is not installed (scripts/install-deps.sh --test): the windows' test is skipped");
        return 77;
    }
    // Xvfb picks a free display and writes its number to the pipe.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 1;
    const std::string fd = std::to_string(pipeFds[1]);
    const char* screen = std::getenv("ZELT_X_SCREEN");
    Child xvfb({"Xvfb", "-displayfd", fd, "-screen", "0", screen ? screen : "1280x1024x24", "-nolisten", "tcp"},
               pipeFds[0]);
    close(pipeFds[1]);
    std::string display;
    char c = 0;
    while (xvfb.started() && read(pipeFds[0], &c, 1) == 1 && c != '\n')
        display += c;
    close(pipeFds[0]);
    if (display.empty()) {
        std::puts("Xvfb did not start");
        return 1;
    }
    setenv("DISPLAY", (":" + display).c_str(), 1);
    Child manager({"openbox", "--sm-disable"});
    if (!manager.started()) {
        std::puts("openbox did not start (scripts/install-deps.sh --test installs it)");
        return 1;
    }

    // The program's own dialogs, as its windows' start installs them.
    sys::installDialogs();
    return runTests<QApplication>(argc, argv, "xcb");
}
