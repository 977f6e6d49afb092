/*
 * Runs blocking HTTP exchanges through libcurl on the caller's thread and keeps count of the
 * threads that do so. performHttpTransfer() sets up one handle, lets the callbacks collect the
 * reply and watch for cancellation, and writes the result back into the transfer. Worker threads
 * hold a lease meanwhile; stopHttpWorkers() raises a shared stop flag, which the progress callback
 * sees, and waits for the last lease.
 */
#include "platform/HttpTransfer.h"

#include <curl/curl.h>

#include <condition_variable>
#include <mutex>

namespace platform {

namespace {

// Frees the handle and the header list on every way out of the transfer, including the early
// return.
struct CurlHandles {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;

    ~CurlHandles()
    {
        curl_slist_free_all(headers);
        if (easy)
            curl_easy_cleanup(easy);
    }
};

// The mutex guards the lease count; the stop flag is atomic because callbacks read it without the
// lock.
struct Workers {
    std::mutex mutex;
    std::condition_variable idle;
    int leased = 0;
    std::atomic<bool> bStopping{false};
};

// Never destroyed: a worker may still give its lease back while the program
// ends.
Workers& workers()
{
    static Workers* const all = new Workers;
    return *all;
}

void initialiseLibraryOnce()
{
    // Workers may arrive here together; the later ones wait until the first has finished the
    // initialisation.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t appendReply(char* data, size_t size, size_t count, void* user)
{
    auto& reply = *static_cast<std::vector<uint8_t>*>(user);
    reply.insert(reply.end(), reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + size * count);
    // Any other number would make the library abort the transfer with a write error.
    return size * count;
}

int checkCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A nonzero result aborts the transfer. Either the caller's own flag or the shared stop flag
    // is enough.
    return static_cast<const std::atomic<bool>*>(user)->load() || workers().bStopping.load() ? 1 : 0;
}

std::string urlOf(const HttpTransfer& transfer)
{
    const bool bHasScheme = transfer.host.find("://") != std::string::npos;
    return (bHasScheme ? "" : "http://") + transfer.host + transfer.path;
}

HttpTransfer::Outcome outcomeOf(CURLcode code, const std::atomic<bool>& cancel)
{
    switch (code) {
    case CURLE_OK:
        // A 404 also counts as complete: the server's status is reported separately and does not
        // make the exchange fail.
        return HttpTransfer::Outcome::COMPLETE;
    case CURLE_ABORTED_BY_CALLBACK:
        return cancel || workers().bStopping ? HttpTransfer::Outcome::CANCELLED
                                             : HttpTransfer::Outcome::TRANSFER_FAILED;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return HttpTransfer::Outcome::NO_CONNECTION;
    case CURLE_OPERATION_TIMEDOUT:
    default:
        return HttpTransfer::Outcome::TRANSFER_FAILED;
    }
}

}  // namespace

void performHttpTransfer(HttpTransfer& transfer, const std::atomic<bool>& cancel)
{
    initialiseLibraryOnce();
    CurlHandles handles;
    handles.easy = curl_easy_init();
    if (!handles.easy) {
        transfer.outcome = HttpTransfer::Outcome::NO_SESSION;
        transfer.errorText = "no session";
        return;
    }
    CURL* easy = handles.easy;
    // The library writes here during the transfer, so the buffer must live as long as the handle
    // is in use.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const std::string url = urlOf(transfer);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, transfer.userAgent.c_str());
    // The worker must never be ended by a signal of the library's resolver.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, transfer.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, transfer.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, checkCancel);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &cancel);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendReply);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer.reply);
    // The upload services take no redirects; a reply is read as it stands.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    for (const std::string& header : transfer.headers)
        handles.headers = curl_slist_append(handles.headers, header.c_str());
    // The library would otherwise ask the server to confirm large bodies first.
    handles.headers = curl_slist_append(handles.headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, handles.headers);
    if (!transfer.body.empty()) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The library keeps only the pointer, so the body must not change until the transfer ends.
        // The explicit size lets it contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(transfer.body.size()));
    }

    const CURLcode code = curl_easy_perform(easy);
    transfer.outcome = outcomeOf(code, cancel);
    transfer.errorCode = int(code);
    // The buffer stays empty when the library has no details; the general text for the code then
    // stands in.
    transfer.errorText = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &transfer.status);
}

std::shared_ptr<void> leaseHttpWorker()
{
    Workers& all = workers();
    const std::lock_guard lock(all.mutex);
    ++all.leased;
    // Copies of the pointer share one lease, which is given back when the last copy goes. The
    // pointer owns no memory; its deleter only lowers the count.
    return std::shared_ptr<void>(&all, [](void* leased) {
        Workers& owner = *static_cast<Workers*>(leased);
        const std::lock_guard giveBack(owner.mutex);
        --owner.leased;
        owner.idle.notify_all();
    });
}

void stopHttpWorkers()
{
    Workers& all = workers();
    // Set before the wait, so that running transfers break off instead of using up their timeouts.
    // Nothing clears it again.
    all.bStopping = true;
    std::unique_lock lock(all.mutex);
    // A caller holding a lease of its own would wait here forever.
    all.idle.wait(lock, [&all] { return all.leased == 0; });
}

}  // namespace platform
