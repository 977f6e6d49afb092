#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One HTTP exchange, run to its end on the calling thread. The caller's
// worker thread owns everything here; only `cancel` is shared.
struct HttpTransfer {
    enum class Outcome {
        // A reply arrived whole, whatever its status.
        COMPLETE,
        // No session could be set up.
        NO_SESSION,
        // The server could not be reached or named.
        NO_CONNECTION,
        // Connected, but the request or the reply broke off or ran out of time.
        TRANSFER_FAILED,
        CANCELLED,
    };

    // "http://host[:port]" or "https://host[:port]"; a bare host means http.
    std::string host;
    std::string path;
    std::string userAgent;
    // One "Name: value" per line, without line ends.
    std::vector<std::string> headers;
    // POST when not empty, else GET.
    std::vector<uint8_t> body;
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 60000;

    Outcome outcome = Outcome::NO_SESSION;
    long status = 0;
    // The library's error code of a failed exchange.
    int errorCode = 0;
    std::string errorText;
    std::vector<uint8_t> reply;
};

// Performs the exchange; a set `cancel` ends it within a fraction of a
// second.
void performHttpTransfer(HttpTransfer& transfer, const std::atomic<bool>& cancel);

// Held by a worker thread for as long as it may use the library, from before
// the thread starts until its last step.
std::shared_ptr<void> leaseHttpWorker();
// At the program's end: cancels every transfer still running and waits until
// every worker has given its lease back, so that none outlives the libraries
// it uses.
void stopHttpWorkers();

}  // namespace platform
