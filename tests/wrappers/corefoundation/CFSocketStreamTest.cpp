/*
 * Sends real data through stream pairs made from an existing socket, a signature or a host and
 * port, against peers held in the same process. Creating a pair does not connect it; the
 * connection is made, or fails, in Open, so a listener must be ready before that call. The
 * exchange helper opens both sides and sends one message each way. Sockets that the caller
 * supplied must still be open after the streams are gone, and Descriptor closes the test's own on
 * every return.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/framework/FrameworkExceptions.h"
#include "wrappers/corefoundation/CFData.h"
#include "wrappers/corefoundation/CFNumber.h"
#include "wrappers/corefoundation/CFReadStream.h"
#include "wrappers/corefoundation/CFSocketSignature.h"
#include "wrappers/corefoundation/CFString.h"
#include "wrappers/corefoundation/CFWriteStream.h"
#include "tests/harness/LoopbackServer.h"

using namespace CoreFoundation;
using framework::New;
using framework::Ref;
using framework::String;
// The platform's C names of the same two types are global; the wrapper library's are meant here.
using Handle = CoreFoundation::CFSocketNativeHandle;
using Signature = CoreFoundation::CFSocketSignature;

namespace {

// A descriptor the test owns, closed on every way out.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int value) : fd(value) {}
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
    // Closes early. Setting -1 keeps the destructor from closing the number again, which the
    // system may by then have given to another file.
    void Close() {
        close(fd);
        fd = -1;
    }
};

// Reading the descriptor's flags fails when the number is not open, and it changes nothing.
bool isOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

// Does a single read, which waits until data arrives or the peer closes. End of data and an error
// both give an empty string, so an empty result after a close means that nothing more came.
std::string receive(int fd) {
    char buffer[64];
    ssize_t count = read(fd, buffer, sizeof buffer);
    return count > 0 ? std::string(buffer, static_cast<std::size_t>(count)) : std::string();
}

String text(::CFStringRef key) { return CFString(key, false).StringValue(); }

// Sends one message each way through a connected pair whose far end is the descriptor peer.
void exchange(const Ref<CFReadStream>& reader, const Ref<CFWriteStream>& writer, int peer) {
    // May be called with a reader that is already open, as in the signature test, so a repeated
    // Open must still answer true. A failing ASSERT leaves only this helper; the calling test goes
    // on.
    ASSERT_TRUE(reader->Open());
    ASSERT_TRUE(writer->Open());
    EXPECT_TRUE(writer->IsReady());
    EXPECT_EQ(writer->Write("ping"), 4);
    EXPECT_EQ(receive(peer), "ping");
    ASSERT_EQ(write(peer, "pong", 4), 4);
    String data;
    // 16 is an upper limit: the read returns with the 4 bytes that are there and does not wait for
    // more.
    EXPECT_TRUE(reader->Read(16, data));
    EXPECT_EQ(data, "pong");
}

TEST(CFSocketStream, APairOverTheCallersSocketTalksToThePeerAndLeavesTheSocketOpen) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    Descriptor mine(fds[0]), peer(fds[1]);
    {
        // The reader starts out non-null to show that the call replaces what it is given. The
        // second reference keeps the old object alive, so the new one cannot happen to get the
        // same address and spoil the comparison.
        auto formerReader = New<CFReadStream>(New<framework::MemoryBlock>(1));
        Ref<CFReadStream> reader = formerReader;
        Ref<CFWriteStream> writer;
        CFStream::NewBoundPairFromNativeSocket({mine.fd}, reader, writer);
        ASSERT_TRUE(reader && writer);
        EXPECT_NE(reader, formerReader);
        exchange(reader, writer, peer.fd);
        EXPECT_FALSE(reader->HasDataAvailable());

        auto handle = reader->GetProperty(text(CFStream::kPropertySocketNativeHandle()));
        ASSERT_TRUE(handle);
        auto bytes = std::dynamic_pointer_cast<CFData>(handle);
        ASSERT_TRUE(bytes);
        int answered = -1;
        // The property arrives as raw bytes holding an int, so they are copied into one and not
        // read through a cast pointer.
        std::memcpy(&answered, bytes->Data()->Data(), sizeof answered);
        EXPECT_EQ(answered, mine.fd);
        EXPECT_FALSE(reader->GetProperty(text(CFStream::kPropertySocketRemoteHostName())));  // not an Internet peer

        peer.Close();
        // The old text shows that a read at the end of the data clears its target. That read still
        // returns true; the end shows in the empty text and in IsAtEnd.
        String data = "stale";
        EXPECT_TRUE(reader->Read(16, data));
        EXPECT_EQ(data, "");
        EXPECT_TRUE(reader->IsAtEnd());
        EXPECT_LT(writer->Write("lost"), 0);  // the peer is gone: an error, not SIGPIPE
        EXPECT_TRUE(writer->HadError());
    }
    // Both streams have been destroyed by now, and the caller's socket must have survived them.
    EXPECT_TRUE(isOpen(mine.fd));
}

TEST(CFSocketStream, TheSocketConstructorsReadAndWriteOneSideEach) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    Descriptor mine(fds[0]), peer(fds[1]);
    {
        // Two independent streams share one descriptor, so closing the reader must neither stop
        // the other side nor close the socket.
        auto reader = New<CFReadStream>(Handle{mine.fd});
        auto writer = New<CFWriteStream>(Handle{mine.fd});
        exchange(reader, writer, peer.fd);
        reader->Close();
        EXPECT_FALSE(reader->IsOpen());
    }
    EXPECT_TRUE(isOpen(mine.fd));
    // A bad descriptor is accepted by the constructor and shows only when the stream is opened.
    EXPECT_FALSE(New<CFReadStream>(Handle{-1})->Open());
}

TEST(CFSocketStream, ASignaturePairConnectsToALocalListenerWhenItOpens) {
    std::string path = std::string(std::getenv("HOME")) + "/listener";
    Descriptor listener(socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the field, and the zeroed structure supplies the
    // terminator.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener.fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Must come before the Open below. The system queues the connection for a listening socket, so
    // Open can finish in this single thread before accept is called.
    ASSERT_EQ(listen(listener.fd, 1), 0);

    Ref<CFReadStream> reader;
    Ref<CFWriteStream> writer;
    CFStream::NewBoundPairFromSocket(New<Signature>(String(path)), reader, writer);
    ASSERT_TRUE(reader->Open());
    Descriptor accepted(accept(listener.fd, nullptr, nullptr));
    exchange(reader, writer, accepted.fd);
    writer->Close();
    EXPECT_EQ(receive(accepted.fd), "");  // closing the layer's own socket for writing ends the peer's data

    // Nobody listens at this path, yet the pair is still made; both sides then fail to open. Only
    // a null signature raises at once.
    CFStream::NewBoundPairFromSocket(New<Signature>(String(path + "-nobody")), reader, writer);
    EXPECT_FALSE(reader->Open());
    EXPECT_TRUE(reader->HadError());
    EXPECT_FALSE(writer->Open());
    EXPECT_THROW(CFStream::NewBoundPairFromSocket(nullptr, reader, writer), framework::NilObjectException);
}

// Asks the system which port the socket is bound to. The field is in network byte order, hence
// ntohs.
int portOf(const testing_support::LoopbackSocket& socket) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(socket.fd(), reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

TEST(CFSocketStream, AHostPairConnectsWhenItOpensAndWaitsForTheReply) {
    testing_support::LoopbackSocket listener(true);
    Ref<CFReadStream> reader;
    Ref<CFWriteStream> writer;
    CFStream::NewBoundPairFromHostAddress("localhost", portOf(listener), reader, writer);
    ASSERT_TRUE(reader->Open());
    Descriptor accepted(accept(listener.fd(), nullptr, nullptr));
    ASSERT_GE(accepted.fd, 0);
    ASSERT_TRUE(writer->Open());
    EXPECT_EQ(writer->Write("ping"), 4);
    EXPECT_EQ(receive(accepted.fd), "ping");
    // The reply is sent 100 ms later from a second thread, so that the read begins while nothing
    // is there. No ASSERT may stand between here and the join: it would return early, and
    // destroying a thread that has not been joined ends the program.
    std::thread replyLater([&] {
        usleep(100000);
        EXPECT_EQ(write(accepted.fd, "pong", 4), 4);
    });
    String data;
    EXPECT_TRUE(reader->Read(16, data));  // a read waits for the data, as the platform's does
    replyLater.join();
    EXPECT_EQ(data, "pong");

    auto host = std::dynamic_pointer_cast<CFString>(reader->GetProperty(text(CFStream::kPropertySocketRemoteHostName())));
    ASSERT_TRUE(host);
    // The property gives the host as the caller wrote it, not the address it was resolved to.
    EXPECT_EQ(host->StringValue(), "localhost");
    auto port = std::dynamic_pointer_cast<CFNumber>(writer->GetProperty(text(CFStream::kPropertySocketRemotePortNumber())));
    ASSERT_TRUE(port);
    EXPECT_EQ(port->IntegerValue(), portOf(listener));
}

TEST(CFSocketStream, AHostThatDoesNotAnswerFailsOnlyTheOpen) {
    testing_support::LoopbackSocket closed(false);
    Ref<CFReadStream> reader;
    Ref<CFWriteStream> writer;
    // Creating the pair must not raise although the connection will be refused.
    EXPECT_NO_THROW(CFStream::NewBoundPairFromHostAddress("127.0.0.1", portOf(closed), reader, writer));
    EXPECT_FALSE(writer->Open());
    EXPECT_TRUE(writer->HadError());
    EXPECT_FALSE(reader->Open());
    // No connection was made, so there is no socket to report.
    EXPECT_FALSE(reader->GetProperty(text(CFStream::kPropertySocketNativeHandle())));
}

// The resolver keeps a number's low 16 bits: 65536 + N would reach the server listening on N.
TEST(CFSocketStream, APortBeyondTheLargestFailsTheOpenInsteadOfReachingAnother) {
    testing_support::LoopbackSocket listener(true);
    // The first two share their low 16 bits with the real port: for a listener on 5000 they are
    // 70536 and -60536, and both would be cut down to 5000. The range must therefore be checked
    // before the number is passed on.
    for (int32_t port : {65536 + portOf(listener), -65536 + portOf(listener), -1}) {
        Ref<CFReadStream> reader;
        Ref<CFWriteStream> writer;
        CFStream::NewBoundPairFromHostAddress("127.0.0.1", port, reader, writer);
        EXPECT_FALSE(reader->Open()) << port;
        EXPECT_TRUE(reader->HadError()) << port;
    }
    // With an empty queue a blocking accept would wait forever, so the listener is switched to
    // non-blocking, keeping its other flags. A negative result then means that no connection came
    // in.
    int flags = fcntl(listener.fd(), F_GETFL);
    ASSERT_EQ(fcntl(listener.fd(), F_SETFL, flags | O_NONBLOCK), 0);
    EXPECT_LT(accept(listener.fd(), nullptr, nullptr), 0);  // nothing reached the listener
}

TEST(CFSocketStream, PropertyKeysAreThePlatformsConstants) {
    // Repeated calls give the same constant.
    EXPECT_EQ(CFStream::kPropertySocketNativeHandle(), CFStream::kPropertySocketNativeHandle());
    EXPECT_EQ(text(CFStream::kPropertySocketNativeHandle()), "kCFStreamPropertySocketNativeHandle");
    EXPECT_EQ(text(CFStream::kPropertySocketRemoteHostName()), "kCFStreamPropertySocketRemoteHostName");
    EXPECT_EQ(text(CFStream::kPropertySocketRemotePortNumber()), "kCFStreamPropertySocketRemotePortNumber");
}

TEST(CFSocketStreamOwnership, WrappersLeaveTheRetainCountAsTheyFoundIt) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    Descriptor mine(fds[0]), peer(fds[1]);
    // Declared after the descriptors, so the streams are destroyed first, while their socket is
    // still open.
    CFReadStream reader(Handle{mine.fd});
    CFWriteStream writer(Handle{mine.fd});
    for (const void* ref : {reader.Reference(), writer.Reference()}) {
        CFIndex before = CFGetRetainCount(ref);
        // With false the temporary wrapper takes a count of its own and gives it back on reset.
        CFType::NewObject(ref, false, 0).reset();
        EXPECT_EQ(CFGetRetainCount(ref), before);
        EXPECT_EQ(before, 1);  // the constructor took the created stream over
    }
}

}  // namespace
