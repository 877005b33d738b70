#include "platform/framework/DesktopLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace framework {

bool OpenWithDesktopApplication(const std::string& target) {
    std::string program = "xdg-open";
    char* arguments[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, arguments, environ) != 0) return false;
    // The opener may run as long as the application it starts; reap it on the side, never waiting here.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

void ShowURL(const String& url) { OpenWithDesktopApplication(url.ToUTF8()); }

}  // namespace framework
