/*
 * Gives tests a loopback port that either refuses connections or is served by a responder the test
 * supplies. LoopbackSocket owns the descriptor and its port; LoopbackServer listens on one and
 * takes connections one at a time on its own thread, passing each through readHead and then the
 * responder. The stopping flag is atomic and the first request sits behind a mutex, since the
 * test's thread uses both while serve() runs.
 */
#pragma once
// Loopback HTTP servers for tests that fetch over HTTP without leaving the machine.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

// The requests go straight to the loopback servers, whatever proxy the machine names.
[[maybe_unused]] inline const bool directRequests = [] {
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        unsetenv(name);
    // The value only gives the variable an initializer, so the unsetting happens during static
    // initialization, before main runs the tests.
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
        // The port is left at 0, so the kernel picks a free one at bind and getsockname reads it
        // back.
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            (listening && listen(fd_, 8) != 0))
            ADD_FAILURE() << "no loopback socket";
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackSocket() { close(fd_); }
    // A copy would close the same descriptor a second time.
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

// One send may take only part of the bytes, so it loops from where the last one stopped.
// MSG_NOSIGNAL turns a peer that has hung up into a false result instead of a SIGPIPE that ends
// the test program.
inline bool sendAll(int fd, const std::string& bytes) {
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
        // The join waits for the responder in progress, so one that lingers must watch the
        // stopping flag it is given.
        stopping_ = true;
        thread_.join();
    }

    std::string url(const std::string& path = "/corvaneversion.txt") const { return socket_.url(path); }
    std::string firstRequest() const {
        std::lock_guard lock(mutex_);
        return firstRequest_;
    }

    static Responder answering(std::string status, std::string body) {
        // Captures copies, because the responder runs after this call has returned. A body of
        // "1.25" is sent with Content-Length: 4.
        return [status, body](int connection, const std::atomic<bool>&) {
            sendAll(connection, "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                                    "\r\nConnection: close\r\n\r\n" + body);
        };
    }

private:
    void serve() {
        while (!stopping_) {
            pollfd waiting{socket_.fd(), POLLIN, 0};
            // Waits at most 50 ms, so that the loop sees the stopping flag even when no client
            // connects.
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
        // Searches all that has arrived, so a blank line split between two reads is still found; a
        // peer that closes early yields a partial or empty head.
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
    // Declared last, so that the members serve() uses are constructed before the thread starts.
    std::thread thread_;
};

}  // namespace testing_support
