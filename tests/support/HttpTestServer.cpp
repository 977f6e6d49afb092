/*
 * Runs an HTTP server on a thread of its own and answers the requests of the code under test. The
 * GET and POST handlers bring the body into one layout and pass it to handle(), which records the
 * request, picks the test's answer or the standard reply, waits if told to hang, then checks the
 * request and fills the response. Handlers run on the server's threads while the test calls in
 * from another, so the answers, the recorded requests and the hang counters are touched only under
 * the mutex. Two condition variables link the sides: one tells the test that a request hangs, the
 * other lets it go.
 */
#include "support/HttpTestServer.h"

#include <httplib.h>

#include <chrono>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

namespace {

// What each service answers when a test does not say otherwise.
const std::map<std::string, std::string> SERVICE_REPLIES = {
    {"/qz5/nettest.php", "OK"},
    {"/qz5/crashreport.php", "Report received.\r\nThank you!"},
    {"/qz5/highscoreupload.php", "Scores received."},
    {"/qz5/careerupload.php", "Career received."},
    {"/qz5/betacommentupload.php", "Comment received."},
};

// A POST must carry each of these parts with exactly this value to pass passesServiceCheck().
const std::map<std::string, std::string> STANDARD_FIELDS = {
    {"platform", "WIN"}, {"gameName", "Kestrov"}, {"gameVersion", "4.22"}, {"gamePatch", "n"}};

}  // namespace

HttpTestServer::HttpTestServer() : server(std::make_unique<httplib::Server>())
{
    server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        handle(request.body, &request, &response);
    });
    // The library reads a multipart body part by part and refuses one whose
    // framing does not hold; the body is laid out again from the parts, in
    // the one form the services take, for the tests to compare.
    server->Post(".*", [this](const httplib::Request& request, httplib::Response& response,
                              const httplib::ContentReader& reader) {
        std::string body;
        const auto append = [&body](const char* data, size_t length) {
            body.append(data, length);
            return true;
        };
        bool bRead = false;
        if (!request.is_multipart_form_data()) {
            bRead = reader(append);
        } else {
            bRead = reader(
                [&body](const httplib::MultipartFormData& part) {
                    // Each part opens with a line break before its boundary, the first one too, so
                    // that partOf() can find any part by the same head.
                    body += std::string("\r\n--") + BOUNDARY + "\r\nContent-Disposition: form-data; name=\"" +
                            part.name + "\"";
                    // Only a part with a file name gets a Content-Type line; a plain field goes
                    // straight to the blank line.
                    if (!part.filename.empty())
                        body += "; filename=\"" + part.filename + "\"\r\nContent-Type: " + part.content_type;
                    body += "\r\n\r\n";
                    return true;
                },
                append);
            body += std::string("\r\n--") + BOUNDARY + "--\r\n";
        }
        // A body that does not read is recorded empty and fails the check.
        if (!bRead)
            body.clear();
        handle(body, &request, &response);
    });
    // Binding comes before the thread starts, so that the port is known to host() as soon as the
    // constructor returns.
    port = server->bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server->listen_after_bind(); });
    // Waiting here lets a test connect at once, and means that stop() in the destructor meets a
    // running server.
    while (!server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpTestServer::~HttpTestServer()
{
    {
        // Hung handlers must be woken before the join: the listening thread ends only after its
        // workers do, and a worker still waiting on released would block it for good.
        std::lock_guard lock(mutex);
        bClosing = true;
    }
    released.notify_all();
    server->stop();
    thread.join();
}

void HttpTestServer::releaseHung()
{
    {
        std::unique_lock lock(mutex);
        // The wait gives up the lock, so a request can come in and count itself as hanging. After
        // 20 seconds without one the release is counted anyway, but it does not let a later
        // request through, since that one notes the new count before it waits.
        hangingChanged.wait_for(lock, std::chrono::seconds(20), [this] { return hanging > 0; });
        ++releases;
    }
    released.notify_all();
}

std::u16string HttpTestServer::host() const
{
    const std::string text = "127.0.0.1:" + std::to_string(port);
    return std::u16string(text.begin(), text.end());
}

void HttpTestServer::setAnswer(const std::string& path, Answer answer)
{
    // The answer holds for every later request to the path until it is replaced. A request that
    // already hangs keeps the copy it took.
    std::lock_guard lock(mutex);
    answers[path] = std::move(answer);
}

std::vector<HttpTestServer::Received> HttpTestServer::received() const
{
    std::lock_guard lock(mutex);
    return requests;
}

std::u16string HttpTestServer::refusingHost()
{
    // A port bound but never listened on refuses every connection.
    static const int descriptor = [] {
        // The socket is made once and stays open, so no other program can take the port while the
        // tests run. The zeroed sin_port lets the system choose a free port, which getsockname()
        // reports below.
        const int socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        return socketFd;
    }();
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&bound), &length);
    const std::string text = "127.0.0.1:" + std::to_string(ntohs(bound.sin_port));
    return std::u16string(text.begin(), text.end());
}

std::string HttpTestServer::partOf(const std::string& body, const std::string& name)
{
    // The head includes the quote after the name, so a search for "game" does not stop at
    // "gameName".
    const std::string head = "\r\n--" + std::string(BOUNDARY) + "\r\nContent-Disposition: form-data; name=\"" + name + "\"";
    const size_t at = body.find(head);
    if (at == std::string::npos)
        return "<none>";
    // Searching for the blank line skips a file name and Content-Type, if the part has them.
    const size_t start = body.find("\r\n\r\n", at + head.size());
    if (start == std::string::npos)
        return "<none>";
    // The search starts right at the content, so an empty part finds the next boundary at start +
    // 4 and gives a length of 0. Without a further boundary the rest of the body is returned.
    const size_t end = body.find("\r\n--" + std::string(BOUNDARY), start + 4);
    return body.substr(start + 4, end == std::string::npos ? std::string::npos : end - start - 4);
}

bool HttpTestServer::passesServiceCheck(const std::string& body, const void* opaque) const
{
    const auto& request = *static_cast<const httplib::Request*>(opaque);
    // The headers are compared before the method is looked at, so a GET must carry the multipart
    // Content-Type too, though its body must be empty.
    if (request.get_header_value("Content-Type") != std::string("multipart/form-data; boundary=") + BOUNDARY ||
        request.get_header_value("Accept") != "*/*" || request.get_header_value("Pragma") != "no-cache" ||
        request.get_header_value("User-Agent") != "Kestrov")
        return false;
    if (request.method == "GET")
        return body.empty();
    const std::string closing = "\r\n--" + std::string(BOUNDARY) + "--\r\n";
    // The length is compared first because the subtraction would wrap round for a body shorter
    // than the closing boundary.
    if (body.size() < closing.size() || body.compare(body.size() - closing.size(), closing.size(), closing) != 0)
        return false;
    for (const auto& [name, value] : STANDARD_FIELDS)
        if (partOf(body, name) != value)
            return false;
    return true;
}

void HttpTestServer::handle(const std::string& body, const void* opaque, void* opaqueResponse)
{
    const auto& request = *static_cast<const httplib::Request*>(opaque);
    auto& response = *static_cast<httplib::Response*>(opaqueResponse);
    Answer answer;
    {
        std::unique_lock lock(mutex);
        // The request is recorded before any hang or check, so received() shows hung and refused
        // requests as well.
        Received record{request.method, request.path, {}, body};
        for (const auto& [name, value] : request.headers)
            record.headers[name] = value;
        requests.push_back(std::move(record));
        const auto given = answers.find(request.path);
        if (given != answers.end()) {
            answer = given->second;
        } else {
            const auto reply = SERVICE_REPLIES.find(request.path);
            answer.status = reply == SERVICE_REPLIES.end() ? 404 : 200;
            answer.body = reply == SERVICE_REPLIES.end() ? "Not found" : reply->second;
        }
        if (answer.bHang) {
            // A count rather than a flag: with releases at 2 the request waits until it is 3, so
            // one release frees all that hang at that moment and the next request hangs again. The
            // wait gives up the mutex, so other requests and the test's calls go on meanwhile.
            const int seen = releases;
            ++hanging;
            hangingChanged.notify_all();
            released.wait(lock, [this, seen] { return bClosing || releases != seen; });
            --hanging;
            if (bClosing)
                return;
        }
    }
    // The check comes after the hang, so a request that fails it gets 400 only once it is
    // released.
    if (!passesServiceCheck(body, opaque)) {
        response.status = 400;
        response.set_content("Bad request", "text/plain");
        return;
    }
    response.status = answer.status;
    if (!answer.bBreakOff) {
        response.set_content(answer.body, "text/plain");
        return;
    }
    // A body of 5 bytes is announced as 1005. The first call, at offset 0, sends the 5; the next,
    // at offset 5, returns false, which makes the library drop the connection.
    response.set_content_provider(answer.body.size() + 1000, "text/plain",
                                  [body = answer.body](size_t offset, size_t, httplib::DataSink& sink) {
                                      if (offset > 0)
                                          return false;
                                      sink.write(body.data(), body.size());
                                      return true;
                                  });
}
