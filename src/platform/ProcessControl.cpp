#include "platform/ProcessControl.h"

#include <spawn.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace platform {

namespace {

std::atomic<bool> bCloseSignalled{false};

void onCloseSignal(int)
{
    bCloseSignalled.store(true);
}

}  // namespace

void installCloseSignals()
{
    struct sigaction action = {};
    action.sa_handler = onCloseSignal;
    sigemptyset(&action.sa_mask);
    // Sleeps and waits resume; the pump sees the request at its next turn.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool takeCloseSignal()
{
    return bCloseSignalled.exchange(false);
}

bool changeDirectory(const std::string& path)
{
    return chdir(path.c_str()) == 0;
}

void openWebPage(const std::string& address)
{
    // The address is one argument of its own, never parsed by a shell.
    std::string program = "xdg-open";
    std::string argument = address;
    char* const arguments[] = {program.data(), argument.data(), nullptr};
    // Not waited for: the browser may outlive the program.
    pid_t child = 0;
    posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ);
}

}  // namespace platform
