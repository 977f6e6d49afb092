/*
 * Writes a last report when a fatal signal strikes. Installation prepares the path, the callback
 * and a separate stack in advance, because the handler itself may only use calls that work in a
 * broken process. The handler then writes the report and hands the signal back to its default
 * action.
 */
#include "platform/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Kept outside the handler: it must not allocate.
std::vector<char> reportPathBuffer;
CrashCallback afterReportCallback = nullptr;

void writeText(int fd, const char* text)
{
    const ssize_t ignored = write(fd, text, std::strlen(text));
    (void)ignored;
}

const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (abort)";
    default: return "unknown signal";
    }
}

void onFatalSignal(int signal)
{
    // An earlier report is overwritten. If the file cannot be opened, both the report and the
    // callback are skipped.
    const int fd = open(reportPathBuffer.data(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        writeText(fd, "Fatal signal: ");
        writeText(fd, signalName(signal));
        writeText(fd, "\nBacktrace:\n");
        void* frames[64];
        // This variant writes straight to the descriptor, where backtrace_symbols() would allocate
        // memory.
        backtrace_symbols_fd(frames, backtrace(frames, 64), fd);
        close(fd);
        if (afterReportCallback)
            afterReportCallback();
    }
    // With the default action back in place, the raised signal ends the process with its usual
    // status.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

}  // namespace

void installCrashHandler(const std::string& reportPath, CrashCallback afterReport)
{
    reportPathBuffer.assign(reportPath.begin(), reportPath.end());
    // open() needs a terminated string, and the vector adds no terminator itself.
    reportPathBuffer.push_back('\0');
    afterReportCallback = afterReport;

    // backtrace() loads its unwinder on first use; do that now, not in the handler.
    void* frame;
    backtrace(&frame, 1);

    // A stack overflow leaves no stack to run the handler on.
    static std::vector<char> alternateStack(1 << 16);
    stack_t stack{};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    // The reset makes a second fault of the same kind inside the handler end the process instead
    // of looping.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : fatalSignals)
        sigaction(signal, &action, nullptr);
}

}  // namespace platform
