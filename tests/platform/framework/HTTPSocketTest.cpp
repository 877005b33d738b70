/*
 * Runs HTTPSocket::Get against servers on the loopback interface and checks the error code
 * together with the returned text. Each case uses a fresh socket, so no error code carries over
 * from an earlier request. The servers answer normally, send more than the limit, stall, or break
 * off. Taken together, the cases require a success to keep the body whatever the HTTP status, and
 * a failure to return empty text even if part of a body arrived.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/framework/HTTPSocket.h"
#include "tests/harness/LoopbackServer.h"

using namespace framework;
using namespace std::chrono_literals;
using testing_support::LoopbackServer;
using testing_support::LoopbackSocket;
using testing_support::sendAll;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(HTTPSocket, AnswersTheBodyOfAPlainHTTPGet) {
    for (const char* status : {"200 OK", "404 Not Found"}) {  // the status is the caller's business
        LoopbackServer server(LoopbackServer::answering(status, "v=1.7.0\n"));
        HTTPSocket socket;
        String answer = socket.Get(server.url(), 5);
        EXPECT_EQ(socket.ErrorCode(), HTTPSocket::NoError) << status;
        EXPECT_EQ(answer.ToUTF8(), "v=1.7.0\n") << status;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test on the request line.
        EXPECT_EQ(server.firstRequest().rfind("GET /corvaneversion.txt HTTP/1.1\r\n", 0), 0u) << server.firstRequest();
    }
}

TEST(HTTPSocket, KeepsTheFirst64KiBOfALongerAnswer) {
    std::string body;
    // Counting numbers keep the body from being one short repeating pattern, so a block lost or
    // repeated inside the kept part would show in the comparison.
    for (int i = 0; body.size() < 200 * 1024; ++i) body += std::to_string(i) + ",";
    // The first pass sends exactly the limit and the second a body of at least 200 KiB; both must
    // yield the same leading bytes without an error.
    for (std::size_t size : {HTTPSocket::MaximumAnswerSize, body.size()}) {
        LoopbackServer server(LoopbackServer::answering("200 OK", body.substr(0, size)));
        HTTPSocket socket;
        String answer = socket.Get(server.url(), 5);
        EXPECT_EQ(socket.ErrorCode(), HTTPSocket::NoError);
        EXPECT_EQ(answer.Bytes(), body.substr(0, HTTPSocket::MaximumAnswerSize));
    }
}

TEST(HTTPSocket, TheTimeOutCoversTheWholeRequest) {
    // One server never answers; the other answers a byte at a time and never ends.
    LoopbackSocket silent(true);
    // A byte every 100 ms keeps the connection active, so a limit that restarted at each read
    // would not expire. The promised 1000000 bytes would take more than a day.
    LoopbackServer trickling([](int connection, const std::atomic<bool>& stopping) {
        sendAll(connection, "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n");
        while (!stopping && sendAll(connection, "v")) std::this_thread::sleep_for(100ms);
    });
    for (const std::string& url : {silent.url(), trickling.url()}) {
        HTTPSocket socket;
        auto start = std::chrono::steady_clock::now();
        String answer = socket.Get(url, 1);
        double waited = secondsSince(start);
        EXPECT_EQ(socket.ErrorCode(), HTTPSocket::TimedOut) << url;
        EXPECT_TRUE(answer.IsEmpty()) << url;
        EXPECT_GE(waited, 0.9) << url;
        EXPECT_LT(waited, 4.0) << url;
    }
}

TEST(HTTPSocket, FailuresLeaveANonZeroErrorCodeAndNoText) {
    LoopbackSocket closedPort(false);
    LoopbackServer hangingUp([](int, const std::atomic<bool>&) {});
    // Four of the 100 promised bytes arrive, and the fragment must not be returned as an answer.
    LoopbackServer cutShort([](int connection, const std::atomic<bool>&) {
        sendAll(connection, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nv=1.");
    });
    struct Case { std::string url; int32_t code; };
    for (const Case& c : {Case{closedPort.url(), HTTPSocket::LostConnection},
                          Case{hangingUp.url(), HTTPSocket::LostConnection},
                          Case{cutShort.url(), HTTPSocket::LostConnection},
                          Case{"file:///etc/hostname", HTTPSocket::OpenDriverError},
                          Case{"not an address", HTTPSocket::OpenDriverError}}) {
        HTTPSocket socket;
        String answer = socket.Get(c.url, 5);
        EXPECT_EQ(socket.ErrorCode(), c.code) << c.url;
        EXPECT_TRUE(answer.IsEmpty()) << c.url;
    }
}

}  // namespace
