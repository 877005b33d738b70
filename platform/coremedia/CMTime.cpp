/*
 * Converts a media time to seconds by settling the flagged special cases first, so value and
 * timescale are divided only for a plain numeric time.
 */
#include "platform/coremedia/CMTime.h"

#include <limits>

#include "platform/framework/Guarded.h"

extern "C" double CMTimeGetSeconds(CMTime time) {
    constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();
    return framework::guarded(kNotANumber, [&] {
        // Tested before the infinities: an infinity flag without the valid bit gives NaN.
        if (!(time.flags & kCMTimeFlags_Valid) || (time.flags & kCMTimeFlags_Indefinite)) return kNotANumber;
        if (time.flags & kCMTimeFlags_PositiveInfinity) return std::numeric_limits<double>::infinity();
        if (time.flags & kCMTimeFlags_NegativeInfinity) return -std::numeric_limits<double>::infinity();
        if (time.timescale == 0) return kNotANumber;
        // Converted before dividing, so 1 over 2 gives 0.5, not 0.
        return static_cast<double>(time.value) / static_cast<double>(time.timescale);
    });
}
