#pragma once

#include <string>

namespace platform {

// Called after the crash report was written, on the crashing thread.
using CrashCallback = void (*)();

// Installs a handler for the fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT). It writes a text report (the signal and a backtrace) to
// `reportPath`, calls `afterReport` when the report was written, and then lets
// the signal end the process as it would have without the handler.
void installCrashHandler(const std::string& reportPath, CrashCallback afterReport);

}  // namespace platform
