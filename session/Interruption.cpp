/*
 * Turns SIGINT, SIGTERM and SIGHUP into a flag that running code polls, and keeps the signal's
 * number so that the process can later end by that same signal.
 */
#include "session/Interruption.h"

#include <csignal>

namespace {

std::atomic<bool> g_interrupted{false};
volatile std::sig_atomic_t g_signal = 0;

extern "C" void NoteInterruption(int signal) {
    // The handler does no more than two plain stores, since locking or allocating is not allowed
    // inside a signal handler.
    g_signal = signal;
    g_interrupted.store(true, std::memory_order_relaxed);
}

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

} // namespace

void CatchInterruptions() {
    struct sigaction action {};
    action.sa_handler = NoteInterruption;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) {
        // One the runner was started to ignore (nohup, a background job) stays ignored.
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) {
            ::sigaction(signal, &action, nullptr);
        }
    }
}

const std::atomic<bool>& InterruptedFlag() {
    return g_interrupted;
}

void EndByInterruption() {
    const int signal = g_signal;
    if (signal == 0) {
        return;
    }
    // The default action goes back first; otherwise raise would only run NoteInterruption again
    // and return.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    ::raise(signal);
}
