#pragma once
#include <cstdint>
#include <optional>

#include "platform/corefoundation/CFSocket.h"
#include "platform/framework/Object.h"
#include "platform/framework/String.h"

namespace CoreFoundation {

class CFData;

// The native signature of a socket to connect to, ready to hand to the platform, and the wrapper of its
// address data, which keeps that data alive for as long as the signature points to it.
class CFSocketSignature : public framework::Object {
public:
    CFSocketSignature() = default;  // empty: every member then raises NilObjectException
    // A nil or null address leaves the signature without one.
    CFSocketSignature(int32_t protocolFamily, int32_t socketType, int32_t protocol, const framework::Ref<CFData>& address);
    // A copy of a native signature; raises NilObjectException for nil or for a signature without address.
    explicit CFSocketSignature(const ::CFSocketSignature* signature);
    // A local stream socket at the path; raises InvalidArgumentException for a path too long for one.
    explicit CFSocketSignature(const framework::String& path);

    // The native signature, valid while this object lives.
    const ::CFSocketSignature* Reference() const { return &native(); }
    int32_t protocolFamily() const { return native().protocolFamily; }
    int32_t socketType() const { return native().socketType; }
    int32_t protocol() const { return native().protocol; }
    // The address data given or copied; raises NilObjectException when there is none.
    framework::Ref<CFData> address() const;

    framework::String ClassName() const override { return "CoreFoundation.CFSocketSignature"; }

private:
    const ::CFSocketSignature& native() const;

    std::optional<::CFSocketSignature> mData;
    framework::Ref<CFData> mAddress;
};

// The Linux local (AF_UNIX) socket address of a path, sized to the path: the family, the path's bytes
// (UTF-8, or as they stand for a String without encoding) and a terminating zero. Raises
// InvalidArgumentException for a path longer than the address can hold.
framework::Ref<CFData> LocalSocketAddress(const framework::String& path);

}  // namespace CoreFoundation
