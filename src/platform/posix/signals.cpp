#include "platform/posix/signals.h"

#include <signal.h>

namespace posix_signals {

namespace {

// Raised by the instruction that failed (or by abort): blocked, they would
// end the game anyway, or hang it.
bool is_fault(int sig) {
    switch (sig) {
    case SIGSEGV:
    case SIGBUS:
    case SIGFPE:
    case SIGILL:
    case SIGTRAP:
    case SIGSYS:
    case SIGABRT:
        return true;
    default:
        return false;
    }
}

int held_depth = 0;
sigset_t mask_before;

}  // namespace

bool ends_the_game(int sig) {
    switch (sig) {
    case SIGKILL:
    case SIGSTOP:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
    case SIGCONT:
    case SIGCHLD:
    case SIGURG:
    case SIGWINCH:
    case SIGXFSZ:
        return false;
    default:
        return true;
    }
}

void catch_ending(void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction before {};
        if (!ends_the_game(sig) || ::sigaction(sig, nullptr, &before) != 0 ||
            (before.sa_flags & SA_SIGINFO) != 0 || before.sa_handler != SIG_DFL)
            continue;
        ::sigaction(sig, &sa, nullptr);
    }
}

Hold::Hold() {
    if (held_depth++ > 0) return;
    sigset_t held;
    sigemptyset(&held);
    for (int sig = 1; sig < NSIG; ++sig)
        if ((ends_the_game(sig) && !is_fault(sig)) || sig == SIGTSTP) sigaddset(&held, sig);
    ::sigprocmask(SIG_BLOCK, &held, &mask_before);
}

Hold::~Hold() {
    if (--held_depth > 0) return;
    // A signal that came meanwhile is delivered here, as it would have been.
    ::sigprocmask(SIG_SETMASK, &mask_before, nullptr);
}

}  // namespace posix_signals
