#pragma once
#include <gtest/gtest.h>
#include <net/if.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// A test case that needs a service-discovery daemon runs again in a process of its own inside private
// network, mount and process namespaces: loopback alone, a tmpfs on /run, its own system bus and Avahi on
// "lo" only, so that no announcement leaves the machine. Everything it starts dies with it.
class PrivateNetwork {
public:
    static constexpr const char* Marker = "CORVANE_PRIVATE_NETWORK";

    // Outside: runs the current case inside and answers false (the case ends there, its result taken
    // from the inner run); inside: starts the bus and the daemon and answers true.
    bool Enter() {
        if (!std::getenv(Marker)) {
            runInside();
            return false;
        }
        bringLoopbackUp();
        if (mount("tmpfs", "/run", "tmpfs", 0, "mode=0755") != 0) throw std::runtime_error("no tmpfs on /run");
        std::filesystem::create_directories("/run/dbus");
        std::filesystem::create_directories("/run/avahi-daemon");
        write("/run/corvane-bus.conf",
              "<busconfig><type>system</type><listen>unix:path=/run/dbus/system_bus_socket</listen>"
              "<auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/>"
              "<allow send_type=\"method_call\"/><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
              "</policy></busconfig>\n");
        write("/run/corvane-avahi.conf",
              "[server]\nallow-interfaces=lo\nuse-ipv6=no\n[wide-area]\nenable-wide-area=no\n"
              "[publish]\npublish-workstation=no\npublish-hinfo=no\n");
        bus_ = start({"dbus-daemon", "--config-file=/run/corvane-bus.conf", "--nofork", "--nopidfile"});
        waitFor("/run/dbus/system_bus_socket");
        setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/run/dbus/system_bus_socket", 1);
        daemon_ = start({"avahi-daemon", "--no-drop-root", "--no-chroot", "--no-rlimits", "-f", "/run/corvane-avahi.conf"});
        waitFor("/run/avahi-daemon/socket");
        return true;
    }

    ~PrivateNetwork() {
        for (pid_t pid : {daemon_, bus_}) {
            if (pid <= 0) continue;
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
        }
    }

private:
    static void write(const char* path, const char* text) { std::ofstream(path) << text; }

    static pid_t start(std::vector<std::string> arguments) {
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
        return pid;
    }

    static int finish(pid_t pid, std::chrono::seconds limit) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static void waitFor(const char* path) {
        for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }

    static void bringLoopbackUp() {
        int sock = socket(AF_INET, SOCK_DGRAM, 0);
        ifreq request{};
        std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
        ioctl(sock, SIOCGIFFLAGS, &request);
        request.ifr_flags |= IFF_UP;
        ioctl(sock, SIOCSIFFLAGS, &request);
        close(sock);
    }

    // The process namespace makes the inner run's end the end of everything it started.
    static void runInside() {
        if (geteuid() != 0) GTEST_SKIP() << "private network namespaces need root: the live service test is skipped";
        if (finish(start({"unshare", "-n", "-m", "-p", "-f", "--kill-child", "mount", "-t", "tmpfs", "tmpfs", "/run"}),
                   std::chrono::seconds(10)) != 0)
            GTEST_SKIP() << "unshare refuses private namespaces here: the live service test is skipped";
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string self = std::filesystem::read_symlink("/proc/self/exe");
        setenv(Marker, "1", 1);
        // GNUstep's Avahi client keeps a few blocks of its run-loop glue to the end of the process, where the
        // leak checker cannot follow them; leaks of the same code are checked by the tests without a daemon.
        std::string sanitizer = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
        setenv("ASAN_OPTIONS", (sanitizer + (sanitizer.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
        pid_t inner = start({"unshare", "-n", "-m", "-p", "-f", "--kill-child", "--", self,
                             std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()});
        unsetenv(Marker);
        setenv("ASAN_OPTIONS", sanitizer.c_str(), 1);
        EXPECT_EQ(finish(inner, std::chrono::seconds(90)), 0) << "the case failed inside its private network";
    }

    pid_t bus_ = 0, daemon_ = 0;
};
