// kestrov-master: the reference master server for Internet games.
//
//     kestrov-master [--port N] [--max-registrations N] [--max-addresses N]
//                    [--rate N] [--interval SECONDS] [--expiry SECONDS]
//
// Logs one line per registration, match, leave and expiry to standard
// output, and stops on SIGINT or SIGTERM.

#include "MasterServer.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <thread>

namespace {

// The signal handler only sets this flag. The loop in main reads it between polls, so a poll under
// way always finishes before the program ends.
std::atomic<bool> bStopping{false};

void stop(int)
{
    bStopping = true;
}

// The steady clock has an arbitrary starting point but never jumps back, so correcting the
// system's time cannot upset the ages that poll works out from it.
double seconds()
{
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// The stamp is in UTC. Ending with std::endl flushes each line, so it shows at once even when the
// output goes to a pipe or a file.
void logLine(const std::string& line)
{
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::gmtime(&now));
    std::cout << stamp << ' ' << line << std::endl;
}

int usage()
{
    std::cerr << "usage: kestrov-master [--port N] [--max-registrations N] [--max-addresses N] [--rate N]"
                 " [--interval SECONDS] [--expiry SECONDS]\n";
    return 2;
}

// A positive number within the limit, else nothing.
bool parse(const char* text, double limit, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    // The whole argument must be a number: "20x" leaves end at the x and fails, and text without a
    // number leaves end at its start.
    return end != text && *end == '\0' && value > 0 && value <= limit;
}

bool parseOptions(int argc, char** argv, MasterServer::Options& options)
{
    // Options come in pairs of name and value, so a name left without a value fails. When an
    // option is repeated, the last value stands.
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        double value = 0;
        if (i + 1 >= argc)
            return false;
        const char* text = argv[i + 1];
        // A known name with a bad value matches no later branch either, and so ends in the same
        // refusal as an unknown name.
        if (name == "--port" && parse(text, 65535, value))
            options.port = uint16_t(value);
        else if (name == "--max-registrations" && parse(text, 1e6, value))
            options.maxRegistrations = int(value);
        else if (name == "--max-addresses" && parse(text, 1e6, value))
            options.maxTrackedAddresses = int(value);
        else if (name == "--rate" && parse(text, 1e6, value))
            options.maxDatagramsPerSecond = int(value);
        else if (name == "--interval" && parse(text, 86400, value))
            options.heartbeatInterval = value;
        else if (name == "--expiry" && parse(text, 86400, value))
            options.expirySeconds = value;
        else
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    MasterServer::Options options;
    if (!parseOptions(argc, argv, options))
        return usage();
    MasterServer server(options, logLine);
    if (!server.open())
        return 1;
    std::signal(SIGINT, stop);
    std::signal(SIGTERM, stop);
    while (!bStopping) {
        server.poll(seconds());
        // The pause keeps the loop from taking a whole processor while nothing arrives; datagrams
        // wait in the socket meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    logLine("stopped");
    return 0;
}
