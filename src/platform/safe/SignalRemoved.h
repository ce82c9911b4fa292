#pragma once
// The files of this run that a terminating signal (SIGTERM, SIGINT, SIGHUP) removes before the
// process ends: a temporary the user never asked for is no file to find later. A file is the
// run's own only until it takes its target's place or a journal names it; then it is let go. The
// handler only unlinks names written here beforehand, as a signal handler may.
#include <QByteArray>

#include <csignal>

namespace vb::safe {

class SignalRemoved {
public:
    SignalRemoved() = default;
    // The file at `path` (its name as the system takes it) removed by a terminating signal until
    // released; the handler is installed for each of those signals that would end the process.
    explicit SignalRemoved(const QByteArray& path);
    ~SignalRemoved() { release(); }
    SignalRemoved(SignalRemoved&& other) noexcept : slot_(other.slot_) { other.slot_ = -1; }
    SignalRemoved& operator=(SignalRemoved&& other) noexcept;
    SignalRemoved(const SignalRemoved&) = delete;
    SignalRemoved& operator=(const SignalRemoved&) = delete;

    // The file stays whatever ends the process.
    void release();

private:
    int slot_ = -1;
};

// The terminating signals held back while a file is made and registered, so that none ends the
// process between the two.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// A test's pause at a step of a write ("created", "written", "placing"), where the environment's
// ZELT_TEST_PAUSE_WRITE names it: the process waits there for a signal.
void pauseForTest(const char* step);

} // namespace vb::safe
