#pragma once
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

// Drops this (child) process to an ordinary user, nobody (65534), whom modes and access lists bind as they
// do not bind root. Run it only in a child that starts afresh (a death test of the "threadsafe" style).
namespace testing_support {

constexpr uid_t kAnotherUser = 65534;

inline bool becomeAnotherUser() {
    return setgroups(0, nullptr) == 0 && setresgid(kAnotherUser, kAnotherUser, kAnotherUser) == 0 &&
           setresuid(kAnotherUser, kAnotherUser, kAnotherUser) == 0;
}

// Lets that user pass through the folders above path inside the temporary folder (a test's home is open
// to its owner only); none is opened for listing.
inline void letAnotherUserReach(const std::filesystem::path& path) {
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    for (std::filesystem::path folder = path; folder.string().rfind(temporary.string() + "/", 0) == 0;
         folder = folder.parent_path()) {
        struct stat info {};
        if (stat(folder.c_str(), &info) == 0) chmod(folder.c_str(), (info.st_mode & 07777) | S_IXOTH);
    }
}

}  // namespace testing_support
