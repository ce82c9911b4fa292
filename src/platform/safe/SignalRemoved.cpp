#include "platform/safe/SignalRemoved.h"

#include <QtGlobal>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

namespace vb::safe {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A registered name: written while `live` is false, read by the handler only while it is true.
struct Slot {
    std::atomic<bool> live{false};
    std::atomic<bool> taken{false};
    char path[PATH_MAX];
};

// More than any write holds at once: a write-back's files with their old bytes kept.
std::array<Slot, 256> slots;

void onSignal(int signal) {
    const int saved = errno;
    for (Slot& slot : slots)
        if (slot.live.load()) ::unlink(slot.path);
    errno = saved;
    // The handler was reset on entry: the signal, raised again, ends the process as it would have.
    ::raise(signal);
}

// For each signal that would end the process; one the user ignores (nohup) or another handler
// takes stays theirs.
void installOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int signal : kSignals) {
            struct sigaction old {};
            if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
            struct sigaction action {};
            action.sa_handler = onSignal;
            action.sa_flags = SA_RESETHAND;
            sigemptyset(&action.sa_mask);
            ::sigaction(signal, &action, nullptr);
        }
    });
}

} // namespace

SignalRemoved::SignalRemoved(const QByteArray& path) {
    if (path.size() >= PATH_MAX) return;
    installOnce();
    for (size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        if (slot.taken.exchange(true)) continue;
        std::memcpy(slot.path, path.constData(), size_t(path.size()) + 1);
        slot.live.store(true);
        slot_ = int(i);
        return;
    }
}

SignalRemoved& SignalRemoved::operator=(SignalRemoved&& other) noexcept {
    if (this != &other) {
        release();
        slot_ = other.slot_;
        other.slot_ = -1;
    }
    return *this;
}

void SignalRemoved::release() {
    if (slot_ < 0) return;
    Slot& slot = slots[size_t(slot_)];
    slot.live.store(false);
    slot.taken.store(false);
    slot_ = -1;
}

SignalsHeld::SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : kSignals)
        sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

SignalsHeld::~SignalsHeld() {
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void pauseForTest(const char* step) {
    static const QByteArray at = qgetenv("ZELT_TEST_PAUSE_WRITE");
    if (at.isEmpty() || at != step) return;
    for (;;)
        ::pause();
}

} // namespace vb::safe
