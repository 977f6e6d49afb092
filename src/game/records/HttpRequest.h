#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// One request to one of the maker's web services, run on a worker thread of
// its own so that the screen that asked for it keeps running. The caller
// builds a multipart/form-data body part by part, starts the request and
// polls its state every frame; the reply or the failure text may be read
// once the state is FAILED or DONE. An owner that goes while the request
// runs lets it finish (letFinish); destroying a running request cancels it
// and waits for its thread.
class HttpRequest {
public:
    enum State { IDLE = 0, RUNNING = 1, FAILED = 2, DONE = 3 };

    static constexpr std::string_view BOUNDARY = "---------------------------7d33992b80330";

    // The host may carry its scheme ("https://...") and port; without a
    // scheme it is reached over plain HTTP.
    HttpRequest(std::u16string host, std::u16string path);
    virtual ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // An empty file name gives a plain field.
    void addPart(std::u16string_view name, std::u16string_view fileName, const void* data, size_t size);
    // platform, gameName, gameVersion and gamePatch.
    void addStandardFields();
    void appendBody(const void* data, size_t size);
    // Closes the body (a request without parts is a GET) and starts the
    // worker; runs once.
    void start();
    // Asks a running request to stop; it ends FAILED soon after.
    void cancel();
    // Lets the request run on to its end, which its time-outs bound, and
    // frees it then. onEnd learns how it ended: at once when it has, else on
    // the request's own thread as it ends.
    static void letFinish(std::unique_ptr<HttpRequest> request, std::function<void(State)> onEnd = {});

    State getState() const { return State(state.load(std::memory_order_acquire)); }
    // Meaningful in FAILED.
    const std::u16string& getResultText() const { return resultText; }
    // Meaningful in DONE.
    const std::vector<uint8_t>& getReply() const { return reply; }
    const std::vector<uint8_t>& getBody() const { return body; }
    const std::u16string& getHost() const { return host; }
    const std::u16string& getPath() const { return path; }

    long connectTimeoutMs;
    long totalTimeoutMs;

private:
    // What the worker and letFinish tell each other, so that exactly one of
    // them frees a request let go.
    enum Handover : uint8_t { WORKER_DONE = 1, LET_GO = 2 };

    void run();
    void endWorker();
    void fail(std::u16string text);

    std::u16string resultText;
    std::vector<uint8_t> reply;
    std::atomic<int> state{IDLE};
    std::u16string host;
    std::u16string path;
    std::vector<uint8_t> body;
    std::atomic<bool> bCancel{false};
    std::atomic<uint8_t> handover{0};
    std::function<void(State)> onEnd;
    std::thread worker;
};

// Where the maker's web services live: the host (with its scheme) and the
// path prefix of every service, from the [WebServices] section of the user
// settings, written there with their defaults on first use.
std::u16string getWebServiceHost();
std::u16string getWebServicePath(std::u16string_view service);
// The address of a page of the maker's web site on the same host: a page
// under the path prefix ("highscoretable.php"), or the start page with a
// query ("/?src=...").
std::u16string getWebPageAddress(std::u16string_view page);
std::u16string getWebSiteAddress(std::u16string_view query);
// A request to a service under the prefix, with the time-outs of the
// settings.
std::unique_ptr<HttpRequest> makeWebServiceRequest(std::u16string_view service);
