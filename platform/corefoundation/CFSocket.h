#pragma once
#include "platform/corefoundation/CFBase.h"

#ifdef __cplusplus
extern "C" {
#endif

// A socket descriptor.
typedef int CFSocketNativeHandle;

// The four values that name a socket to connect to. The address is the socket address structure of the
// family as data (for a local socket, a Linux sockaddr_un); the signature holds no count of it.
typedef struct {
    int32_t protocolFamily;
    int32_t socketType;
    int32_t protocol;
    CFDataRef address;
} CFSocketSignature;

#ifdef __cplusplus
}
#endif
