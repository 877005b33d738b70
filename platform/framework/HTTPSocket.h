#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/framework/Object.h"
#include "platform/framework/String.h"

namespace framework {

// A client of HTTP (and HTTPS) servers. Get waits for the whole answer, or for its time-out, and
// leaves the outcome in ErrorCode: 0 when an answer came, whatever its HTTP status.
class HTTPSocket : public Object {
public:
    // The socket error codes ErrorCode answers.
    static constexpr int32_t NoError = 0;
    static constexpr int32_t OpenDriverError = 100;      // any failure without a code of its own
    static constexpr int32_t LostConnection = 102;       // refused, reset, or closed before the whole answer
    static constexpr int32_t NameResolutionError = 103;
    static constexpr int32_t TimedOut = -1;

    // The most of an answer that Get keeps; it stops reading there.
    static constexpr std::size_t MaximumAnswerSize = 64 * 1024;

    // Fetches the address and answers the body, or empty text on a failure. The time-out, in seconds,
    // covers the whole request (connecting included); 0 waits as long as it takes.
    String Get(const String& url, int32_t timeoutSeconds);
    int32_t ErrorCode() const { return errorCode_; }

    String ClassName() const override { return "HTTPSocket"; }

private:
    int32_t errorCode_ = NoError;
};

}  // namespace framework
