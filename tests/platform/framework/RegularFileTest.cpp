/*
 * Checks that RegularFile reads ordinary files whole, also through a symbolic link, and refuses
 * other kinds with a specific errno value. The tests create real files, links, a FIFO and a socket
 * under the test home and compare the bytes or the error.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/framework/RegularFile.h"
#include "tests/harness/TestFiles.h"

using framework::RegularFile;

namespace {

// The marker keeps a refused read distinct from an empty file, which gives "".
std::string bytesOf(const std::optional<std::vector<uint8_t>>& read) {
    return read ? std::string(read->begin(), read->end()) : "<none>";
}

TEST(RegularFile, ReadsARegularFileWholeAndThroughALink) {
    const std::string path = testfiles::home() + "/plain.bin", link = testfiles::home() + "/link.bin";
    // The explicit length is needed because the embedded zero byte would end the string after "a".
    const std::string bytes("a\0b\xff", 4);
    testfiles::write(path, bytes);
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    EXPECT_EQ(bytesOf(RegularFile::Read(path)), bytes);
    EXPECT_EQ(bytesOf(RegularFile::Read(link)), bytes);
    testfiles::write(testfiles::home() + "/empty", "");
    EXPECT_EQ(bytesOf(RegularFile::Read(testfiles::home() + "/empty")), "");
    // The file has four bytes, so a limit of three gives no result at all instead of the first
    // three bytes.
    EXPECT_FALSE(RegularFile::Read(path, 3)) << "a file over the limit is not read";
}

// Each kind is refused at once: a FIFO with no writer would otherwise block the open for ever.
TEST(RegularFile, RefusesEveryOtherKindOfFileAtOnce) {
    const std::string home = testfiles::home();
    ASSERT_EQ(mkfifo((home + "/fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((home + "/folder.pdf").c_str(), 0700), 0);
    ASSERT_EQ(symlink((home + "/nowhere").c_str(), (home + "/dangling").c_str()), 0);
    // The link points to itself, so resolving it ends in ELOOP.
    ASSERT_EQ(symlink((home + "/loop").c_str(), (home + "/loop").c_str()), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = home + "/socket";
    // The structure was zeroed, and copying at most one byte less than the array holds keeps the
    // path terminated.
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct Case { std::string path; int error; };
    // The dangling link reports its missing target with ENOENT, while the bound socket gives
    // ENXIO, the error open itself reports for a socket.
    for (const Case& c : {Case{home + "/fifo", EINVAL}, Case{home + "/folder.pdf", EISDIR},
                          Case{home + "/dangling", ENOENT}, Case{home + "/loop", ELOOP},
                          Case{socketPath, ENXIO}, Case{"/dev/zero", EINVAL}}) {
        RegularFile file(c.path);
        EXPECT_FALSE(file.IsOpen()) << c.path;
        EXPECT_EQ(file.Error(), c.error) << c.path;
        EXPECT_FALSE(file.ReadAll()) << c.path;
    }
    close(listener);
}

}  // namespace
