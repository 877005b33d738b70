#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/framework/HTTPSocket.h"

using namespace framework;
using namespace std::chrono_literals;

namespace {

// The requests go straight to the loopback servers, whatever proxy the machine names.
[[maybe_unused]] const bool directRequests = [] {
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        unsetenv(name);
    return true;
}();

// A TCP socket on a free loopback port; listening only when asked, so that connections are refused.
class LoopbackSocket {
public:
    explicit LoopbackSocket(bool listening) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            (listening && listen(fd_, 8) != 0))
            ADD_FAILURE() << "no loopback socket";
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackSocket() { close(fd_); }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    int fd() const { return fd_; }
    std::string url(const std::string& path = "/corvaneversion.txt") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int fd_;
    int port_ = 0;
};

bool sendAll(int fd, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// An HTTP server on its own thread: reads each request's head, keeps the first, and lets the
// responder answer on the connection.
class LoopbackServer {
public:
    using Responder = std::function<void(int connection, const std::atomic<bool>& stopping)>;

    explicit LoopbackServer(Responder responder) : responder_(std::move(responder)), thread_([this] { serve(); }) {}
    ~LoopbackServer() {
        stopping_ = true;
        thread_.join();
    }

    std::string url(const std::string& path = "/corvaneversion.txt") const { return socket_.url(path); }
    std::string firstRequest() const {
        std::lock_guard lock(mutex_);
        return firstRequest_;
    }

    static Responder answering(std::string status, std::string body) {
        return [status, body](int connection, const std::atomic<bool>&) {
            sendAll(connection, "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                                    "\r\nConnection: close\r\n\r\n" + body);
        };
    }

private:
    void serve() {
        while (!stopping_) {
            pollfd waiting{socket_.fd(), POLLIN, 0};
            if (poll(&waiting, 1, 50) <= 0) continue;
            int connection = accept(socket_.fd(), nullptr, nullptr);
            if (connection < 0) continue;
            std::string head = readHead(connection);
            {
                std::lock_guard lock(mutex_);
                if (firstRequest_.empty()) firstRequest_ = head;
            }
            responder_(connection, stopping_);
            close(connection);
        }
    }

    static std::string readHead(int connection) {
        std::string head;
        char buffer[1024];
        while (head.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            head.append(buffer, static_cast<std::size_t>(n));
        }
        return head;
    }

    LoopbackSocket socket_{true};
    Responder responder_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::string firstRequest_;
    std::thread thread_;
};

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
        EXPECT_EQ(server.firstRequest().rfind("GET /corvaneversion.txt HTTP/1.1\r\n", 0), 0u) << server.firstRequest();
    }
}

TEST(HTTPSocket, KeepsTheFirst64KiBOfALongerAnswer) {
    std::string body;
    for (int i = 0; body.size() < 200 * 1024; ++i) body += std::to_string(i) + ",";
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
