/*
 * Runs real HTTP requests against a small local test server and checks what is sent, what comes
 * back and how each request ends. A request is built from a host and a path, may be given parts,
 * and does its work in the background after start(); the tests wait for its end before they read
 * the result or reply. The later cases deal with ownership: destroying a running request cancels
 * it, while letFinish() takes it over and reports the end through a callback.
 */
#include "game/records/HttpRequest.h"
#include "game/records/HttpWait.h"
#include "support/HttpTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <string_view>

namespace {

std::string replyText(const HttpRequest& request)
{
    // begin() and end() come from two separate calls, so getReply() has to refer to the same bytes
    // both times. Building the string from a range keeps zero bytes.
    return std::string(request.getReply().begin(), request.getReply().end());
}

std::string bodyText(const HttpRequest& request)
{
    return std::string(request.getBody().begin(), request.getBody().end());
}

class HttpRequestTest : public ::testing::Test {
protected:
    // A new server for each test, so received() lists only the requests of that test.
    HttpTestServer server;
};

TEST_F(HttpRequestTest, PostsTheMultipartBodyByteForByte)
{
    HttpRequest request(server.host(), u"/qz5/crashreport.php");
    request.addStandardFields();
    // The length is passed explicitly, so the terminating zero is not sent. An empty file name
    // makes a plain field: the expected body gives it neither a filename nor a Content-Type.
    request.addPart(u"id", u"", "0000002a", 8);
    // A zero, a line break and a byte above 127 would be cut off or altered if the content were
    // treated as text.
    const char binary[] = {'\0', '\r', '\n', '\xff'};
    request.addPart(u"crashLog", u"/tmp/crash.Kestrov.log", binary, sizeof binary);
    request.start();

    ASSERT_EQ(waitForEnd(request), HttpRequest::DONE) << std::string(request.getResultText().begin(),
                                                                    request.getResultText().end());
    // Multipart puts two dashes before the boundary named in the header, so this line has 29
    // dashes and the header 27. The last delimiter adds two more at its end.
    const std::string delimiter = "\r\n-----------------------------7d33992b80330\r\n";
    const std::string expected = delimiter + "Content-Disposition: form-data; name=\"platform\"\r\n\r\nWIN" +
                                 delimiter + "Content-Disposition: form-data; name=\"gameName\"\r\n\r\nKestrov" +
                                 delimiter + "Content-Disposition: form-data; name=\"gameVersion\"\r\n\r\n4.22" +
                                 delimiter + "Content-Disposition: form-data; name=\"gamePatch\"\r\n\r\nn" +
                                 delimiter + "Content-Disposition: form-data; name=\"id\"\r\n\r\n0000002a" + delimiter +
                                 "Content-Disposition: form-data; name=\"crashLog\"; filename=\"/tmp/crash.Kestrov.log\""
                                 "\r\nContent-Type: application/octet-stream\r\n\r\n" +
                                 std::string(binary, sizeof binary) +
                                 "\r\n-----------------------------7d33992b80330--\r\n";
    EXPECT_EQ(bodyText(request), expected);
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    // Compared apart from getBody(), as the bytes could be composed correctly and still be altered
    // or cut while being sent.
    EXPECT_EQ(received[0].body, expected);
    EXPECT_EQ(received[0].headers.at("Content-Type"),
              "multipart/form-data; boundary=---------------------------7d33992b80330");
    EXPECT_EQ(received[0].headers.at("Pragma"), "no-cache");
    EXPECT_EQ(replyText(request), "Report received.\r\nThank you!");
}

TEST_F(HttpRequestTest, WithoutPartsIsAGetWithoutBody)
{
    HttpRequest request(server.host(), u"/qz5/nettest.php");
    request.start();
    ASSERT_EQ(waitForEnd(request), HttpRequest::DONE);
    EXPECT_TRUE(request.getBody().empty());
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].method, "GET");
    EXPECT_EQ(replyText(request), "OK");
}

TEST_F(HttpRequestTest, JoinsALargeReplyInOrder)
{
    std::string large;
    // The numbers add up to 108,890 bytes, and no two are the same, so a piece lost, repeated or
    // out of order changes the text.
    for (int i = 0; i < 20000; ++i)
        large += std::to_string(i) + ",";
    server.setAnswer("/qz5/nettest.php", {200, large});
    HttpRequest request(server.host(), u"/qz5/nettest.php");
    request.start();
    ASSERT_EQ(waitForEnd(request), HttpRequest::DONE);
    EXPECT_EQ(replyText(request), large);
}

// Plain values only: the table needs no destructor.
struct FailureCase {
    const char* name;
    int status;
    const char* body;
    bool bHang;
    bool bBreakOff;
    bool bRefused;
    std::u16string_view expectedStart;

    // bRefused is left out because no server answers in that case; the test picks another host for
    // it instead.
    HttpTestServer::Answer answer() const { return {status, body, bHang, bBreakOff}; }
};

TEST_F(HttpRequestTest, EveryFailureEndsFailedWithItsTextAndNoReply)
{
    // Only the start of each text is compared, as the error number that follows is not fixed here.
    // The last row shows that status 200 is not enough: a reply that breaks off counts as failed
    // although its text names 200.
    const FailureCase cases[] = {
        {"not found", 404, "missing", false, false, false, u"Failed with HTTP status code 404"},
        {"server error", 500, "broken", false, false, false, u"Failed with HTTP status code 500"},
        {"refused", 200, "", false, false, true, u"Could not connect (error "},
        {"never answers", 200, "", true, false, false, u"Could not send request (error "},
        {"reply breaks off", 200, "partial", false, true, false, u"Failed with HTTP status code 200"},
    };
    for (const FailureCase& failure : cases) {
        SCOPED_TRACE(failure.name);
        server.setAnswer("/qz5/nettest.php", failure.answer());
        HttpRequest request(failure.bRefused ? HttpTestServer::refusingHost() : server.host(), u"/qz5/nettest.php");
        // Short, so that the server that never answers costs the test only half a second.
        request.totalTimeoutMs = 500;
        request.start();
        ASSERT_EQ(waitForEnd(request), HttpRequest::FAILED);
        EXPECT_EQ(request.getResultText().substr(0, failure.expectedStart.size()), failure.expectedStart);
        // Holds even where the server did send a body, such as "missing" or "partial": a failed
        // request hands out nothing.
        EXPECT_TRUE(request.getReply().empty());
    }
}

TEST_F(HttpRequestTest, DestroyingARunningRequestCancelsAndJoinsIt)
{
    // The server holds the request until it goes, and the request would wait
    // for an hour: only the cancellation lets the destructor return.
    server.setAnswer("/qz5/nettest.php", {200, "", true});
    HttpRequest request(server.host(), u"/qz5/nettest.php");
    request.totalTimeoutMs = 3600 * 1000;
    // The request is a local variable and is destroyed before the fixture's server, so the
    // server's own end cannot be what frees it.
    request.start();
    EXPECT_EQ(request.getState(), HttpRequest::RUNNING);
}

// An owner that goes lets its request run on: the reply still arrives, a
// time-out still ends it, and one that has ended is reported at once.
TEST_F(HttpRequestTest, ARequestLetGoRunsToItsEndAndTellsHowItEnded)
{
    struct Case {
        const char* name;
        bool bHang;
        long totalTimeoutMs;
        HttpRequest::State end;
    };
    const Case cases[] = {
        {"answered after it was let go", true, 3600 * 1000, HttpRequest::DONE},
        {"timed out after it was let go", true, 300, HttpRequest::FAILED},
        {"ended before it was let go", false, 3600 * 1000, HttpRequest::DONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpTestServer service;
        service.setAnswer("/qz5/nettest.php", {200, "OK", c.bHang});
        auto request = std::make_unique<HttpRequest>(service.host(), u"/qz5/nettest.php");
        request->totalTimeoutMs = c.totalTimeoutMs;
        request->start();
        // Without this wait the request might still be running when it is let go, and the third
        // case would not test one that has already ended.
        if (!c.bHang)
            waitForEnd(*request);
        std::promise<HttpRequest::State> ended;
        // The request is moved away, so from here on its end can be learned only through the
        // callback. That callback refers to the local promise, which is why the outcome is awaited
        // before the turn ends.
        HttpRequest::letFinish(std::move(request), [&ended](HttpRequest::State end) { ended.set_value(end); });
        std::future<HttpRequest::State> outcome = ended.get_future();
        if (c.bHang && c.end == HttpRequest::DONE) {
            // A time-out is the wanted result here: the callback must stay silent while the server
            // holds the reply. Only then is the server told to answer.
            EXPECT_EQ(outcome.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
                << "it waits for its reply";
            service.releaseHung();
        }
        // Far longer than the 300 ms case needs and far shorter than the one-hour limit, so a
        // request that is stuck fails the test instead of blocking it.
        ASSERT_EQ(outcome.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        EXPECT_EQ(outcome.get(), c.end);
    }
}

TEST_F(HttpRequestTest, AnUnstartedRequestIsIdleAndSendsNothing)
{
    {
        // The inner block ends the request's life before the server is asked, so a destructor that
        // sent the added parts would be caught too.
        HttpRequest request(server.host(), u"/qz5/nettest.php");
        request.addStandardFields();
        EXPECT_EQ(request.getState(), HttpRequest::IDLE);
    }
    EXPECT_TRUE(server.received().empty());
}

}  // namespace
