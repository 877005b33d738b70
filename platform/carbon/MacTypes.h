#pragma once
// The Carbon layer's basic types and result codes, as its callers use them.
#include <cstdint>

extern "C" {

typedef uint8_t UInt8;
typedef int16_t SInt16;
typedef uint16_t UInt16;
typedef int32_t SInt32;
typedef uint32_t UInt32;
typedef int64_t SInt64;
typedef uint64_t UInt64;
typedef unsigned char Boolean;
typedef int16_t OSErr;
typedef int32_t OSStatus;
typedef uint16_t UniChar;
typedef unsigned long ItemCount;
typedef unsigned long UniCharCount;
typedef UInt32 OptionBits;
typedef UInt32 TextEncoding;
typedef unsigned char Str63[64];
typedef const unsigned char* ConstStr255Param;
// The CoreFoundation layer's own reference types, so that both layers can be used side by side.
typedef const struct __CFString* CFStringRef;
typedef const struct __CFDictionary* CFDictionaryRef;

enum {
    noErr = 0,
    paramErr = -50,
    dskFulErr = -34,
    nsvErr = -35,
    ioErr = -36,
    bdNamErr = -37,
    fnfErr = -43,
    wPrErr = -44,
    fBsyErr = -47,
    dupFNErr = -48,
    permErr = -54,
    memFullErr = -108,
    dirNFErr = -120,
    userCanceledErr = -128,
    procNotFound = -600,
    errFSBadFSRef = -1401,
    errFSBadBuffer = -1404,
    errFSNotAFolder = -1407,
    afpAccessDenied = -5000,
};

}  // extern "C"
