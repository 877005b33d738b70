/*
 * Checks how a socket signature is built from a path, from a native structure or from separate
 * parts, and what it answers when parts are absent. expectedAddress lays out the system's own
 * address structure, and bytesOf reads the wrapper's bytes so that the two can be compared
 * exactly; one test also lets the kernel bind to the result. The limits tested come from the size
 * of sun_path and are counted in bytes, not characters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/framework/FrameworkExceptions.h"
#include "wrappers/corefoundation/CFData.h"
#include "wrappers/corefoundation/CFSocketSignature.h"

using namespace CoreFoundation;
using framework::New;
using framework::String;
// The wrapper; the platform's structure of the same name is ::CFSocketSignature.
using Signature = CoreFoundation::CFSocketSignature;

namespace {

std::string bytesOf(const framework::Ref<CFData>& data) {
    auto block = data->Data();
    // The size is passed explicitly because the address contains zero bytes, at which a plain C
    // string would end.
    return std::string(reinterpret_cast<const char*>(block->Data()), block->Size());
}

// The Linux address of the path as the system's own structure lays it out, sized to the path.
std::string expectedAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy writes no terminator; the zeroed structure supplies it. The length is the offset of
    // sun_path plus the path plus that one zero byte: on Linux, /tmp/given.sock gives 2 + 15 + 1 =
    // 18. The path must leave room for the terminator.
    path.copy(address.sun_path, path.size());
    return std::string(reinterpret_cast<const char*>(&address), offsetof(sockaddr_un, sun_path) + path.size() + 1);
}

TEST(CFSocketSignature, APathGivesALocalStreamSocketThatBindsThere) {
    std::string path = std::string(std::getenv("HOME")) + "/corvane.sock";
    Signature signature{String(path)};
    EXPECT_EQ(signature.protocolFamily(), PF_LOCAL);
    // A path settles only the family and the address; type and protocol stay 0.
    EXPECT_EQ(signature.socketType(), 0);
    EXPECT_EQ(signature.protocol(), 0);
    EXPECT_EQ(bytesOf(signature.address()), expectedAddress(path));
    // The accessor must wrap the very data object that the structure points to, not a copy of it.
    EXPECT_EQ(signature.Reference()->address, signature.address()->Reference());

    // The kernel takes the address as it stands.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Serves as a scope guard: a failing ASSERT returns from the test at once, and the deleter
    // still closes the descriptor.
    std::unique_ptr<int, void (*)(int*)> closing(&fd, [](int* f) { close(*f); });
    auto address = signature.address()->Data();
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(address->Data()), static_cast<socklen_t>(address->Size())), 0);
    sockaddr_un bound{};
    socklen_t length = sizeof bound;
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length), 0);
    EXPECT_EQ(std::string(bound.sun_path), path);
    // Binding leaves a file behind, and a later bind to the same path would fail while it exists.
    unlink(path.c_str());
}

TEST(CFSocketSignature, PathLengthsUpToWhatSunPathHoldsAreTakenLongerOnesRefused) {
    // One byte of sun_path is kept for the terminator. On Linux it holds 108, so 107 is the
    // longest path, and its address fills the whole structure.
    constexpr std::size_t longest = sizeof(sockaddr_un::sun_path) - 1;
    EXPECT_EQ(bytesOf(LocalSocketAddress("")), expectedAddress(""));
    EXPECT_EQ(LocalSocketAddress(std::string(longest, 'p'))->Length(), static_cast<int32_t>(sizeof(sockaddr_un)));
    EXPECT_EQ(bytesOf(LocalSocketAddress(std::string(longest, 'p'))), expectedAddress(std::string(longest, 'p')));
    for (std::size_t tooLong : {longest + 1, std::size_t{253}, std::size_t{5000}}) {
        try {
            Signature signature{String(std::string(tooLong, 'p'))};
            FAIL() << tooLong;
        } catch (const framework::InvalidArgumentException& e) {
            // The message must state the length that was refused, such as 108 bytes for the first
            // case.
            EXPECT_NE(e.Message.ToUTF8().find(std::to_string(tooLong) + " bytes"), std::string::npos) << e.Message.ToUTF8();
        }
    }
    // A path that is short in characters but long in UTF-8 bytes counts its bytes.
    std::string accents;
    // Each é takes two bytes in UTF-8. With a limit of 107 the loop adds 54 of them, which is 108
    // bytes and one too many, though far fewer characters than the limit.
    for (std::size_t i = 0; i < longest / 2 + 1; ++i) accents += "é";
    EXPECT_THROW(LocalSocketAddress(accents), framework::InvalidArgumentException);
}

TEST(CFSocketSignature, PathTextIsUTF8AndRawBytesStandAsTheyAre) {
    // The byte 8E is é in MacRoman, so it is converted to the two bytes of UTF-8. Without an
    // encoding, as in the next check, the byte is kept unchanged.
    EXPECT_EQ(bytesOf(LocalSocketAddress(String::FromBytes("/tmp/caf\x8E", framework::Encodings::MacRoman()))),
              expectedAddress("/tmp/café"));
    EXPECT_EQ(bytesOf(LocalSocketAddress(String::FromBytes("/tmp/caf\x8E", nullptr))), expectedAddress("/tmp/caf\x8E"));
}

TEST(CFSocketSignature, ACopiedNativeSignatureKeepsItsAddressAlive) {
    auto data = LocalSocketAddress("/tmp/copied.sock");
    auto source = std::make_unique<::CFSocketSignature>(::CFSocketSignature{1, 1, 0, static_cast<CFDataRef>(data->Reference())});
    Signature copy(source.get());
    // Kept only to compare addresses later; it holds no count of its own.
    const void* reference = data->Reference();
    // The structure is freed before the copy is read, so the numbers must have been copied out of
    // it, not reached through its pointer.
    source.reset();
    data.reset();  // the copy's own count is all that keeps the address now
    EXPECT_EQ(copy.protocolFamily(), 1);
    EXPECT_EQ(copy.socketType(), 1);
    EXPECT_EQ(copy.protocol(), 0);
    EXPECT_EQ(copy.address()->Reference(), reference);
    EXPECT_EQ(bytesOf(copy.address()), expectedAddress("/tmp/copied.sock"));

    ::CFSocketSignature withoutAddress{1, 1, 0, nullptr};
    // Copying from a native structure demands an address, whereas building from parts, as in the
    // next test, accepts none and raises only when the address is asked for.
    EXPECT_THROW(Signature{&withoutAddress}, framework::NilObjectException);
    EXPECT_THROW(Signature{static_cast<const ::CFSocketSignature*>(nullptr)}, framework::NilObjectException);
}

TEST(CFSocketSignature, EmptyAndAddresslessSignaturesRaiseOnlyWhereTheyLack) {
    // A default signature has no structure behind it, so even its plain numbers raise.
    Signature empty;
    EXPECT_THROW(empty.Reference(), framework::NilObjectException);
    EXPECT_THROW(empty.protocolFamily(), framework::NilObjectException);
    EXPECT_THROW(empty.socketType(), framework::NilObjectException);
    EXPECT_THROW(empty.protocol(), framework::NilObjectException);
    EXPECT_THROW(empty.address(), framework::NilObjectException);

    // A null reference and a data wrapper around nothing must be treated alike: the structure gets
    // a null address and the other fields stay readable.
    for (auto address : {framework::Ref<CFData>(), New<CFData>(CoreFoundation::CFTypeRef{}, true)}) {
        Signature addressless(2, 1, 6, address);
        EXPECT_EQ(addressless.Reference()->address, nullptr);
        EXPECT_EQ(addressless.protocol(), 6);
        EXPECT_THROW(addressless.address(), framework::NilObjectException);
    }
    auto given = LocalSocketAddress("/tmp/given.sock");
    Signature withAddress(1, 0, 0, given);
    // The wrapper that was passed in comes back itself, not a new one around the same data.
    EXPECT_EQ(withAddress.address(), given);
}

}  // namespace
