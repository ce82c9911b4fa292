// Entry of the windows' test under a real X server: it starts Xvfb at 1280x1024 (or the screen
// ZELT_X_SCREEN names, as "1024x600x24") with the openbox window manager, runs the tests on them
// through the xcb platform once the manager has taken the screen, and stops both. Without Xvfb it
// reports itself skipped (exit 77); without the window manager it fails.
#include "common/RunTests.h"
#include "platform/dialogs/Dialogs.h"

#include <QApplication>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

// A window mapped before the manager redirects the screen's windows to itself is never framed, so
// the tests wait for the manager's mark on the root window, which it sets once it has. The bound
// only guards a manager that never comes up.
bool managerHoldsTheScreen(const std::string& display) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display.c_str(), &screenNumber);
    bool held = false;
    if (!xcb_connection_has_error(connection)) {
        xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&screen);
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        const std::time_t giveUp = std::time(nullptr) + 60;
        while (atom && !held && std::time(nullptr) < giveUp) {
            xcb_get_property_reply_t* mark = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, screen.data->root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
                nullptr);
            held = mark && xcb_get_property_value_length(mark) > 0;
            std::free(mark);
            if (!held) usleep(20000);
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return held;
}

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
    if (!manager.started() || !managerHoldsTheScreen(":" + display)) {
        std::puts("openbox did not start (scripts/install-deps.sh --test installs it)");
        return 1;
    }

    // The program's own dialogs, as its windows' start installs them.
    sys::installDialogs();
    return runTests<QApplication>(argc, argv, "xcb");
}
