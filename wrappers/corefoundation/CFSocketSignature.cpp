/*
 * Builds the native signature that CFStream connects with, from its parts, from an existing native
 * structure or from a local path. The native structure holds only a bare pointer to the address
 * data, so mAddress refers to the same data and the two must be set together. Reads of the
 * signature go through native(), which raises for a default-constructed object.
 */
#include "wrappers/corefoundation/CFSocketSignature.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/MemoryBlock.h"
#include "wrappers/corefoundation/CFData.h"

namespace CoreFoundation {

namespace {
// Linux has a 108-byte sun_path, which leaves 107 bytes for the path.
constexpr std::size_t kLongestPath = sizeof(sockaddr_un::sun_path) - 1;  // room for the terminating zero
}

// mData is declared before mAddress and so is initialized first; it has to take the pointer from
// the parameter, since mAddress is not yet set.
CFSocketSignature::CFSocketSignature(int32_t protocolFamily, int32_t socketType, int32_t protocol,
                                     const framework::Ref<CFData>& address)
    : mData(::CFSocketSignature{protocolFamily, socketType, protocol,
                                address ? static_cast<CFDataRef>(address->Reference()) : nullptr}),
      mAddress(address) {}

CFSocketSignature::CFSocketSignature(const ::CFSocketSignature* signature) {
    if (!signature) throw framework::NilObjectException("No socket signature");
    if (!signature->address) throw framework::NilObjectException("The socket signature has no address");
    // Our own count of the address keeps it alive whatever becomes of the caller's structure.
    mAddress = framework::New<CFData>(signature->address, false);
    mData = *signature;
}

CFSocketSignature::CFSocketSignature(const framework::String& path)
    : CFSocketSignature(PF_LOCAL, 0, 0, LocalSocketAddress(path)) {}

framework::Ref<CFData> CFSocketSignature::address() const {
    // Called only for its check, so that an empty signature is reported as empty and not as
    // lacking an address.
    native();
    if (!mAddress || mAddress->IsNULL()) throw framework::NilObjectException("The socket signature has no address");
    return mAddress;
}

const ::CFSocketSignature& CFSocketSignature::native() const {
    if (!mData) throw framework::NilObjectException("The socket signature is empty");
    return *mData;
}

framework::Ref<CFData> LocalSocketAddress(const framework::String& path) {
    std::string bytes = path.Encoding() ? path.ToUTF8() : path.Bytes();
    // The limit counts bytes, not characters: 60 characters of two UTF-8 bytes each make 120 and
    // are refused.
    if (bytes.size() > kLongestPath)
        throw framework::InvalidArgumentException("The socket path is " + std::to_string(bytes.size()) +
                                                  " bytes long; a local socket address holds at most " +
                                                  std::to_string(kLongestPath));
    // Zeroing the structure also supplies the terminating zero, as the copy below writes only the
    // path's own bytes.
    sockaddr_un address{};
    address.sun_family = AF_LOCAL;
    std::memcpy(address.sun_path, bytes.data(), bytes.size());
    // For "/tmp/s" on Linux this is 2 bytes of family, 6 of path and 1 zero, 9 in all. The longest
    // path gives 110, the size of the whole structure, so the copy stays inside it.
    std::size_t length = offsetof(sockaddr_un, sun_path) + bytes.size() + 1;
    auto block = framework::New<framework::MemoryBlock>(length);
    std::memcpy(block->Data(), &address, length);
    return framework::New<CFData>(block);
}

}  // namespace CoreFoundation
