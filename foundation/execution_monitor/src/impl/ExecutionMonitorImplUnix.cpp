/*
 * Turns SIGSEGV, SIGILL, SIGFPE and SIGBUS into crash reports. The constructor installs the
 * handlers for the whole process, but the alternate stack it sets up serves the calling thread
 * alone, so each thread needs its own object to report a stack overflow. On a signal,
 * sigActionHandler() starts the watchdog, puts the signal and its cause into words and hands them
 * to onUnhandledException(), which does not return.
 */
#include "foundation/execution_monitor/src/impl/ExecutionMonitorImplUnix.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace execution_monitor_impl {

namespace {

// Room for building the report (strings, symbol lookup, demangling) after a stack overflow.
constexpr size_t AlternateStackSize = 256 * 1024;

// abort() may be called from a signal handler, so this works even while the interrupted code holds
// the heap's lock.
void watchdogHandler(int) { std::abort(); }

void armWatchdog()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = &watchdogHandler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    // Armed after the handler is in place, because the default action of SIGALRM would end the
    // process without an abort.
    alarm(ExecutionMonitorImplUnix::CrashHandlerWatchdogSeconds);
}

} // namespace

ExecutionMonitorImplUnix::ExecutionMonitorImplUnix()
{
    // backtrace() loads its unwinder on first use; do it now rather than inside a handler.
    void* probe[1];
    backtrace(probe, 1);

    stack_t current;
    // SS_DISABLE means that the thread has no alternate stack yet. One that is already there stays
    // in use, and m_alternateStack stays null, which tells the destructor that it has nothing to
    // release.
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        m_alternateStack = std::malloc(AlternateStackSize);
        if (m_alternateStack) {
            stack_t alternate;
            alternate.ss_sp = m_alternateStack;
            alternate.ss_size = AlternateStackSize;
            alternate.ss_flags = 0;
            if (sigaltstack(&alternate, nullptr) != 0) {
                std::free(m_alternateStack);
                m_alternateStack = nullptr;
            }
        }
    }

    for (int signalNumber : { SIGSEGV, SIGILL, SIGFPE, SIGBUS }) {
        struct sigaction action;
        std::memset(&action, 0, sizeof(action));
        action.sa_sigaction = &ExecutionMonitorImplUnix::sigActionHandler;
        // SA_ONSTACK runs the handler on the alternate stack, without which an overflowed stack
        // leaves it no room; SA_SIGINFO supplies the si_code that the cause is read from.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        // The mask adds no signals to the one being handled, so the watchdog's SIGALRM can still
        // interrupt a report that is stuck.
        sigemptyset(&action.sa_mask);
        sigaction(signalNumber, &action, nullptr);
    }
}

ExecutionMonitorImplUnix::~ExecutionMonitorImplUnix()
{
    if (!m_alternateStack)
        return;
    // Only a stack that is this thread's current alternate stack may be released here.
    stack_t current;
    // The alternate stack is a property of the thread, so a destructor run on another thread sees
    // a different ss_sp and leaves the memory allocated. Freeing it there would let a later signal
    // run on released memory.
    if (sigaltstack(nullptr, &current) != 0 || current.ss_sp != m_alternateStack
        || (current.ss_flags & SS_ONSTACK))
        return;
    stack_t disable;
    std::memset(&disable, 0, sizeof(disable));
    disable.ss_flags = SS_DISABLE;
    // The memory is freed only after the kernel has stopped using it for signals.
    if (sigaltstack(&disable, nullptr) == 0)
        std::free(m_alternateStack);
}

__attribute__((noinline)) void ExecutionMonitorImplUnix::sigActionHandler(
    int signalNumber, siginfo_t* info, void* /*context*/)
{
    // This comes first so that the time limit covers all that follows: building the strings
    // allocates, and can block on a lock the faulting code holds.
    armWatchdog();
    QString message
        = QStringLiteral("Signal ") + sigNum2String(signalNumber) + QStringLiteral(" emited. ");
    const int code = info ? info->si_code : 0;
    // The same number means different things for different signals: 1 is an illegal opcode for
    // SIGILL but an unmapped address for SIGSEGV. A signal sent by raise() carries a code found in
    // none of the tables, so its cause reads "undefined".
    switch (signalNumber) {
    case SIGILL:
        message += QStringLiteral("Cause: ") + sigILLCode2String(code);
        break;
    case SIGBUS:
        message += QStringLiteral("Cause: ") + sigBUSCode2String(code);
        break;
    case SIGFPE:
        message += QStringLiteral("Cause: ") + sigFPECode2String(code);
        break;
    case SIGSEGV:
        message += QStringLiteral("Cause: ") + sigSEGVCode2String(code);
        break;
    default:
        message += QStringLiteral("Cause undefined");
        break;
    }
    onUnhandledException(message, nullptr);
}

QString ExecutionMonitorImplUnix::sigNum2String(int signalNumber)
{
    switch (signalNumber) {
    case SIGILL:
        return QStringLiteral("SIGILL");
    case SIGBUS:
        return QStringLiteral("SIGBUS");
    case SIGFPE:
        return QStringLiteral("SIGFPE");
    case SIGSEGV:
        return QStringLiteral("SIGSEGV");
    default:
        return QStringLiteral("Undefined");
    }
}

QString ExecutionMonitorImplUnix::sigILLCode2String(int code)
{
    switch (code) {
    case ILL_ILLOPC:
        return QStringLiteral("illegal opcode");
    case ILL_ILLOPN:
        return QStringLiteral("illegal operand");
    case ILL_ILLADR:
        return QStringLiteral("illegal addressing mode");
    case ILL_ILLTRP:
        return QStringLiteral("illegal trap");
    case ILL_PRVOPC:
        return QStringLiteral("privileged opcode");
    case ILL_PRVREG:
        return QStringLiteral("privileged register");
    case ILL_COPROC:
        return QStringLiteral("co-processor error");
    case ILL_BADSTK:
        return QStringLiteral("internal stack error");
    default:
        return QStringLiteral("undefined");
    }
}

QString ExecutionMonitorImplUnix::sigFPECode2String(int code)
{
    switch (code) {
    case FPE_INTDIV:
        return QStringLiteral("integer divide by zero");
    case FPE_INTOVF:
        return QStringLiteral("integer overflow");
    case FPE_FLTDIV:
        return QStringLiteral("floating point divide by zero");
    case FPE_FLTOVF:
        return QStringLiteral("floating point overflow");
    case FPE_FLTUND:
        return QStringLiteral("floating point underflow");
    case FPE_FLTRES:
        return QStringLiteral("floating point inexact result");
    case FPE_FLTINV:
        return QStringLiteral("invalid floating point operation");
    case FPE_FLTSUB:
        return QStringLiteral("subscript out of range");
    default:
        return QStringLiteral("undefined");
    }
}

QString ExecutionMonitorImplUnix::sigBUSCode2String(int code)
{
    switch (code) {
    case BUS_ADRALN:
        return QStringLiteral("invalid address alignment");
    case BUS_ADRERR:
        return QStringLiteral("non-existent physical address");
    case BUS_OBJERR:
        return QStringLiteral("object specific hardware error");
    default:
        return QStringLiteral("undefined");
    }
}

// On the main thread a null read and a stack overflow both give SEGV_MAPERR; only the call stack
// tells them apart.
QString ExecutionMonitorImplUnix::sigSEGVCode2String(int code)
{
    switch (code) {
    case SEGV_MAPERR:
        return QStringLiteral("address not mapped to object");
    case SEGV_ACCERR:
        return QStringLiteral("invalid permissions for mapped object");
    default:
        return QStringLiteral("undefined");
    }
}

} // namespace execution_monitor_impl
