#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

// The maker's web services on a loopback port, for the tests: each request
// is recorded (a multipart body as its parts read back, in the one layout
// the services take) and checked as the services check it (the headers, the
// closed multipart body, the four standard fields); a request that fails
// the check gets 400. A service answers 200 with its own reply unless a test
// gives it another answer: a status, a body, or none at all (the request
// hangs until the server goes or the test lets it answer).
class HttpTestServer {
public:
    struct Received {
        std::string method;
        std::string path;
        std::map<std::string, std::string> headers;
        std::string body;
    };
    struct Answer {
        int status = 200;
        std::string body;
        bool bHang = false;
        // The reply promises more bytes than it sends, then the connection
        // breaks off.
        bool bBreakOff = false;
    };

    HttpTestServer();
    ~HttpTestServer();

    // "127.0.0.1:port"
    std::u16string host() const;
    void setAnswer(const std::string& path, Answer answer);
    // The requests that hang now get their answer's status and body; when
    // none hangs yet, the first to come is waited for (for a while).
    void releaseHung();
    std::vector<Received> received() const;
    // A loopback address on which nothing listens.
    static std::u16string refusingHost();

    // The content of the named part of a posted body, or "<none>".
    static std::string partOf(const std::string& body, const std::string& name);

    static constexpr const char* BOUNDARY = "---------------------------7d33992b80330";

private:
    void handle(const std::string& body, const void* request, void* response);
    bool passesServiceCheck(const std::string& body, const void* request) const;

    std::unique_ptr<httplib::Server> server;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable released;
    std::condition_variable hangingChanged;
    int hanging = 0;
    bool bClosing = false;
    int releases = 0;
    std::map<std::string, Answer> answers;
    std::vector<Received> requests;
};
