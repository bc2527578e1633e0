/*
 * Records the last caught signal in one variable that the program polls, so the handler does no
 * work that is forbidden inside a signal handler.
 */
#include "platform/quit_signals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace drift {

namespace {

// A signal handler may write this type; volatile makes quitSignal read it afresh each time.
volatile std::sig_atomic_t received = 0;

extern "C" void takeQuitSignal(int signal) {
    received = signal;
}

}  // namespace

void catchQuitSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction caught {};
        caught.sa_handler = takeQuitSignal;
        sigemptyset(&caught.sa_mask);
        caught.sa_flags = SA_RESTART;  // a disk write under way is not cut short
        ::sigaction(signal, &caught, nullptr);
    }
}

int quitSignal() {
    return received;
}

}  // namespace drift
