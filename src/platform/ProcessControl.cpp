#include "platform/ProcessControl.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

namespace platform {

namespace {

std::atomic<bool> bCloseSignalled{false};

// A signal that finds the last one's request still untaken meets a program
// that no longer pumps its events: it ends the program as it would have
// without the handler.
void onCloseSignal(int signal)
{
    if (!bCloseSignalled.exchange(true))
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    std::raise(signal);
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

namespace {

// The opener's process id, or 0 when it could not start.
pid_t spawnOpener(const std::string& address)
{
    // The address is one argument of its own, never parsed by a shell.
    std::string program = "xdg-open";
    std::string argument = address;
    char* const arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    return posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) == 0 ? child : 0;
}

}  // namespace

void openWebPage(const std::string& address)
{
    WebPageOpener opener(address);
}

WebPageOpener::WebPageOpener(const std::string& address) : pid(spawnOpener(address))
{
    bEnded = pid == 0;
    bFailed = pid == 0;
}

// The browser may outlive the program, so the program never waits for the
// opener; a thread of its own does, so that the ended opener is reaped and
// leaves no zombie process behind.
WebPageOpener::~WebPageOpener()
{
    if (bEnded || waitpid(pid, nullptr, WNOHANG) != 0)
        return;
    std::thread([child = pid] { waitpid(child, nullptr, 0); }).detach();
}

bool WebPageOpener::hasEnded()
{
    hasFailed();
    return bEnded;
}

bool WebPageOpener::hasFailed()
{
    if (bEnded)
        return bFailed;
    int status = 0;
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == 0)
        return false;
    // Once reaped, the number may go to another process: it is not asked
    // about again. An opener that cannot be asked about is not known to
    // have failed.
    bEnded = true;
    bFailed = ended > 0 && (!WIFEXITED(status) || WEXITSTATUS(status) != 0);
    return bFailed;
}

}  // namespace platform
