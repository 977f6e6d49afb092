/*
 * Builds a multipart form body in memory, sends it on a worker thread and publishes the outcome
 * through an atomic state. Parts are added first; start() then closes the body and launches run(),
 * which ends by storing DONE or FAILED after the reply or the error text. A request ends in one of
 * two ways: its owner destroys it, which cancels and joins, or letFinish() gives it up and the two
 * bits in handover settle which thread frees it.
 */
#include "game/records/HttpRequest.h"

#include "engine/base/EngineCore.h"
#include "engine/base/FixedString.h"
#include "engine/base/FormatString.h"
#include "engine/base/GameServices.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/base/StringUtil.h"
#include "platform/HttpTransfer.h"

#include <system_error>

namespace {

constexpr std::string_view CRLF = "\r\n";
constexpr const char16_t* SECTION = u"WebServices";
constexpr const char16_t* DEFAULT_HOST = u"https://services.tessamo.example";
constexpr const char16_t* DEFAULT_PREFIX = u"/qz5/";
constexpr int DEFAULT_CONNECT_TIMEOUT_MS = 10000;
constexpr int DEFAULT_TOTAL_TIMEOUT_MS = 60000;

void appendText(std::vector<uint8_t>& body, std::string_view text)
{
    body.insert(body.end(), text.begin(), text.end());
}

// The value goes through an N-sized fixed string first, so the part carries the text as that field
// gives it back, in UTF-8.
template <size_t N>
void addFixedField(HttpRequest& request, std::u16string_view name, std::u16string_view value)
{
    const FixedString<N> field(value);
    const std::u16string stored = field.retrieve();
    const std::string bytes = wideToUtf8(stored);
    request.addPart(name, u"", bytes.data(), bytes.size());
}

// Without an engine core or user settings the fallback is used, so a request can be made before
// either exists.
std::u16string readSetting(const char16_t* key, const char16_t* fallback)
{
    if (!OXA_CORE || !OXA_CORE->userSettings)
        return fallback;
    return OXA_CORE->userSettings->readString(SECTION, key, fallback);
}

int readSetting(const char16_t* key, int fallback)
{
    if (!OXA_CORE || !OXA_CORE->userSettings)
        return fallback;
    return OXA_CORE->userSettings->readInt(SECTION, key, fallback);
}

}  // namespace

HttpRequest::HttpRequest(std::u16string host, std::u16string path)
    : connectTimeoutMs(DEFAULT_CONNECT_TIMEOUT_MS),
      totalTimeoutMs(DEFAULT_TOTAL_TIMEOUT_MS),
      host(std::move(host)),
      path(std::move(path))
{
}

// Cancelling first keeps the join from waiting for a whole transfer. A request freed by its own
// worker has detached it already, so nothing is joined then.
HttpRequest::~HttpRequest()
{
    cancel();
    if (worker.joinable())
        worker.join();
}

// The line break before the boundary belongs to the delimiter, not to the previous part's data;
// the empty line after the headers starts the content.
void HttpRequest::addPart(std::u16string_view name, std::u16string_view fileName, const void* data, size_t size)
{
    appendText(body, CRLF);
    appendText(body, "--");
    appendText(body, BOUNDARY);
    appendText(body, CRLF);
    appendText(body, "Content-Disposition: form-data; name=\"");
    appendText(body, wideToUtf8(name));
    appendText(body, "\"");
    if (!fileName.empty()) {
        appendText(body, "; filename=\"");
        appendText(body, wideToUtf8(fileName));
        appendText(body, "\"");
        appendText(body, CRLF);
        appendText(body, "Content-Type: application/octet-stream");
    }
    appendText(body, CRLF);
    appendText(body, CRLF);
    appendBody(data, size);
}

void HttpRequest::addStandardFields()
{
    addFixedField<256>(*this, u"platform", u"WIN");
    addFixedField<32>(*this, u"gameName", getGameID());
    addFixedField<16>(*this, u"gameVersion", GAME_VERSION);
    addFixedField<256>(*this, u"gamePatch", u"n");
}

void HttpRequest::appendBody(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    // With size 0 the pointer is not used, so an empty part may pass null.
    if (size)
        body.insert(body.end(), bytes, bytes + size);
}

// Works once: after the first call the state is no longer IDLE, even when no thread could be made.
void HttpRequest::start()
{
    if (getState() != IDLE || worker.joinable())
        return;
    // The closing delimiter ends in two extra dashes; parts added after it would lie outside the
    // form. An empty body stays empty.
    if (!body.empty()) {
        appendText(body, CRLF);
        appendText(body, "--");
        appendText(body, BOUNDARY);
        appendText(body, "--");
        appendText(body, CRLF);
    }
    // Stored before the thread exists, or it could overwrite the worker's DONE or FAILED.
    state.store(RUNNING, std::memory_order_release);
    try {
        // The lease lives in the thread's callable, not in the request, so it outlasts
        // endWorker(), which may delete the request.
        worker = std::thread([this, lease = platform::leaseHttpWorker()] {
            run();
            endWorker();
        });
    } catch (const std::system_error& error) {
        fail(formatString(u"Thread creation failed (error %08x)", uint32_t(error.code().value())));
    }
}

// Only raises the flag that the transfer was given; it does not wait, and the state changes when
// the worker ends.
void HttpRequest::cancel()
{
    bCancel.store(true);
}

void HttpRequest::letFinish(std::unique_ptr<HttpRequest> request, std::function<void(State)> onEnd)
{
    if (!request)
        return;
    request->onEnd = std::move(onEnd);
    // fetch_or returns the old bits, so just one side finds the other's bit set. If the worker is
    // not done, it now owns the request, which must not be touched here again; onEnd is therefore
    // set beforehand. Otherwise the callback runs on this thread.
    if (request->worker.joinable() && !(request->handover.fetch_or(LET_GO) & WORKER_DONE)) {
        static_cast<void>(request.release());
        return;
    }
    if (request->onEnd)
        request->onEnd(request->getState());
}

// The worker's last step: a request let go is freed here, by its own thread.
void HttpRequest::endWorker()
{
    if (!(handover.fetch_or(WORKER_DONE) & LET_GO))
        return;
    // The destructor would otherwise join the thread it is running on.
    worker.detach();
    if (onEnd)
        onEnd(getState());
    delete this;
}

void HttpRequest::fail(std::u16string text)
{
    resultText = std::move(text);
    reply.clear();
    state.store(FAILED, std::memory_order_release);
}

// Everything the worker writes is published by the state, stored last.
void HttpRequest::run()
{
    platform::HttpTransfer transfer;
    transfer.host = wideToUtf8(host);
    transfer.path = wideToUtf8(path);
    transfer.userAgent = wideToUtf8(getGameID());
    transfer.headers = {"Accept: */*",
                        "Content-Type: multipart/form-data; boundary=" + std::string(BOUNDARY),
                        "Pragma: no-cache"};
    transfer.body = body;
    transfer.connectTimeoutMs = connectTimeoutMs;
    transfer.totalTimeoutMs = totalTimeoutMs;
    platform::performHttpTransfer(transfer, bCancel);

    const uint32_t code = uint32_t(transfer.errorCode);
    using Outcome = platform::HttpTransfer::Outcome;
    switch (transfer.outcome) {
    case Outcome::NO_SESSION:
        return fail(formatString(u"Could not open internet session (error %08x)", code));
    case Outcome::NO_CONNECTION:
        return fail(formatString(u"Could not connect (error %08x)", code));
    case Outcome::CANCELLED:
        return fail(u"Cancelled.");
    case Outcome::TRANSFER_FAILED:
        // A reply that breaks off is a failure even when its status said 200;
        // the text names the status that was received.
        if (transfer.status == 0)
            return fail(formatString(u"Could not send request (error %08x)", code));
        return fail(formatString(u"Failed with HTTP status code %d", int(transfer.status)));
    case Outcome::COMPLETE:
        break;
    }
    // A completed transfer can still carry an error status: 204 passes, 404 fails and its reply is
    // dropped.
    if (transfer.status < 200 || transfer.status > 299)
        return fail(formatString(u"Failed with HTTP status code %d", int(transfer.status)));
    reply = std::move(transfer.reply);
    state.store(DONE, std::memory_order_release);
}

std::u16string getWebServiceHost()
{
    return readSetting(u"host", DEFAULT_HOST);
}

std::u16string getWebServicePath(std::u16string_view service)
{
    // Nothing is inserted between prefix and service, so a configured prefix must bring its own
    // slashes.
    return readSetting(u"pathPrefix", DEFAULT_PREFIX) + std::u16string(service);
}

std::u16string getWebPageAddress(std::u16string_view page)
{
    return getWebServiceHost() + getWebServicePath(page);
}

std::u16string getWebSiteAddress(std::u16string_view query)
{
    return getWebServiceHost() + u"/" + std::u16string(query);
}

// The settings are read anew for each request, which is returned idle for the caller to fill and
// start.
std::unique_ptr<HttpRequest> makeWebServiceRequest(std::u16string_view service)
{
    auto request = std::make_unique<HttpRequest>(getWebServiceHost(), getWebServicePath(service));
    request->connectTimeoutMs = readSetting(u"connectTimeoutMs", DEFAULT_CONNECT_TIMEOUT_MS);
    request->totalTimeoutMs = readSetting(u"totalTimeoutMs", DEFAULT_TOTAL_TIMEOUT_MS);
    return request;
}
