#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Corvane's CoreMedia: the time value and its conversion to seconds, in the platform's layout.
typedef int64_t CMTimeValue;
typedef int32_t CMTimeScale;
typedef int64_t CMTimeEpoch;
typedef uint32_t CMTimeFlags;
enum {
    kCMTimeFlags_Valid = 1u << 0,
    kCMTimeFlags_HasBeenRounded = 1u << 1,
    kCMTimeFlags_PositiveInfinity = 1u << 2,
    kCMTimeFlags_NegativeInfinity = 1u << 3,
    kCMTimeFlags_Indefinite = 1u << 4,
};

typedef struct {
    CMTimeValue value;
    CMTimeScale timescale;
    CMTimeFlags flags;
    CMTimeEpoch epoch;
} CMTime;

// value / timescale; NaN for an invalid or indefinite time or a timescale of 0, ±infinity for the infinities.
double CMTimeGetSeconds(CMTime time);

#ifdef __cplusplus
}
#endif
