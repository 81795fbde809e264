#include "platform/posix/fault_signals.h"
#include "platform/posix/temp_files_posix.h"

#include <csignal>
#include <cstddef>

namespace {

constexpr int fault_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// A fault may be a stack overflow: its handler runs on a stack of its own.
constexpr size_t fault_stack_size = 64 * 1024;

struct FaultSignals {
    bool caught = false;
    // The action each fault signal had before, which it gets back when it comes.
    struct sigaction before[NSIG] = {};
    alignas(16) char stack[fault_stack_size] = {};
};
FaultSignals faults;

// Only async-signal-safe calls. A signal sent (kill, abort) is delivered again once
// this returns; a real fault repeats at the same instruction. Either way the action
// found at start-up (the default, or a sanitizer's report) takes it.
void on_fault_signal(int number)
{
    remove_temp_files_now();
    sigaction(number, &faults.before[number], nullptr);
    raise(number);
}

void use_fault_stack()
{
    stack_t current{};
    // A sanitizer may have given the thread one already.
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
    stack_t own{};
    own.ss_sp = faults.stack;
    own.ss_size = sizeof faults.stack;
    sigaltstack(&own, nullptr);
}

} // namespace

void catch_fault_signals()
{
    if (faults.caught) return;
    faults.caught = true;
    use_fault_stack();
    struct sigaction action {};
    action.sa_handler = on_fault_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    for (int number : fault_signals) {
        struct sigaction& before = faults.before[number];
        if (sigaction(number, nullptr, &before) != 0) continue;
        // Ignored by whoever started us: stays so.
        if (before.sa_handler == SIG_IGN) continue;
        sigaction(number, &action, nullptr);
    }
}

void default_fault_signals()
{
    if (!faults.caught) return;
    for (int number : fault_signals) sigaction(number, &faults.before[number], nullptr);
}
