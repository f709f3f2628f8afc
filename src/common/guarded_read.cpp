/*
 * Installs a bus-error handler once for the process. The handler jumps out of the guarded step on
 * the thread that faulted and hands any other bus error to the handler that was there before.
 */
#include "common/guarded_read.h"

#include <csetjmp>
#include <csignal>
#include <mutex>

namespace lumetra {
namespace {

// Per thread, so a bus error jumps only into the guardedRead running on the thread that took it.
thread_local sigjmp_buf* t_jump = nullptr;
struct sigaction g_previous {};

void onBusError(int signal, siginfo_t* info, void* context) {
    if (sigjmp_buf* jump = t_jump) {
        // Cleared before jumping, so a later fault on this thread outside a guard does not jump
        // into a frame that has returned.
        t_jump = nullptr;
        siglongjmp(*jump, 1);
    }
    if ((g_previous.sa_flags & SA_SIGINFO) != 0 && g_previous.sa_sigaction != nullptr) {
        g_previous.sa_sigaction(signal, info, context);
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
    } else {
        // The read is made again on return, and ends the program as it would
        // have without the guard.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigaction(SIGBUS, &fallback, nullptr);
    }
}

void install() {
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &g_previous);
}

} // namespace

bool guardedRead(void (*step)(void*), void* context) {
    static std::once_flag installed;
    std::call_once(installed, install);
    sigjmp_buf jump;
    // savemask 1 restores the signal mask on the jump, unblocking the SIGBUS that entering the
    // handler blocked.
    if (sigsetjmp(jump, 1) != 0)
        return false;
    t_jump = &jump;
    step(context);
    t_jump = nullptr;
    return true;
}

} // namespace lumetra
