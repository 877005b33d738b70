#include "platform/coremedia/CMTime.h"

#include <limits>

extern "C" double CMTimeGetSeconds(CMTime time) {
    if (!(time.flags & kCMTimeFlags_Valid) || (time.flags & kCMTimeFlags_Indefinite))
        return std::numeric_limits<double>::quiet_NaN();
    if (time.flags & kCMTimeFlags_PositiveInfinity) return std::numeric_limits<double>::infinity();
    if (time.flags & kCMTimeFlags_NegativeInfinity) return -std::numeric_limits<double>::infinity();
    if (time.timescale == 0) return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(time.value) / static_cast<double>(time.timescale);
}
