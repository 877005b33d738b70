#pragma once
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

// Paths a reader is handed in place of a file that name no regular file: a FIFO with no writer (an open
// that waits blocks for ever), a folder, a socket, a device that never ends, a dangling link and a link loop.
// Each bears the extension given, as a user's file of that kind would.
namespace testfiles {

struct SpecialFile {
    const char* kind;
    std::string path;
};

inline std::vector<SpecialFile> makeSpecialFiles(const std::string& folder, const std::string& extension) {
    const std::string fifo = folder + "/fifo" + extension, dir = folder + "/folder" + extension,
                      socketPath = folder + "/socket" + extension, dangling = folder + "/dangling" + extension,
                      loop = folder + "/loop" + extension;
    if (mkfifo(fifo.c_str(), 0600) != 0 || mkdir(dir.c_str(), 0700) != 0 ||
        symlink((folder + "/nowhere").c_str(), dangling.c_str()) != 0 || symlink(loop.c_str(), loop.c_str()) != 0)
        throw std::runtime_error("cannot make the special files in " + folder);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    const bool bound = bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(listener);  // the socket's file stays
    if (!bound) throw std::runtime_error("cannot make " + socketPath);
    return {{"FIFO", fifo},     {"folder", dir},    {"socket", socketPath},
            {"device", "/dev/zero"}, {"dangling link", dangling}, {"link loop", loop}};
}

// Ends the process with SIGALRM after the time given unless disarmed: a read that blocks fails its test
// instead of stalling the run.
class HangAlarm {
public:
    explicit HangAlarm(unsigned seconds) { alarm(seconds); }
    ~HangAlarm() { alarm(0); }
    HangAlarm(const HangAlarm&) = delete;
    HangAlarm& operator=(const HangAlarm&) = delete;
};

}  // namespace testfiles
