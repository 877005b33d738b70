/*
 * Implements numbers and booleans as Foundation NSNumber objects. Creation picks the NSNumber
 * initialiser that matches the C type of the caller's bytes; reading goes the other way and also
 * reports whether the value survived the conversion. Both directions, and the type query, turn on
 * the type letter that the NSNumber reports for itself. The shared constants are built while the
 * library loads, before callers can use them.
 */
#include "platform/corefoundation/CFNumber.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/corefoundation/Guard.h"
#include "platform/corefoundation/Objects.h"
#include "platform/framework/Numbers.h"
#include "platform/objc/AutoreleasePool.h"

using namespace corefoundation;

namespace {

// Shared values live for the whole run: taken when the library loads, never released.
objc::Id booleanNumber(bool value) {
    objc::AutoreleasePool pool;
    // The result is not owned here and no retain is taken, so the constants depend on Foundation
    // keeping its two boolean objects alive after this pool drains.
    return objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithBool:", static_cast<objc::BOOL>(value));
}

objc::Id realNumber(double value) {
    objc::AutoreleasePool pool;  // Foundation autoreleases inside its initialiser; no pool exists at load
    return create("NSNumber", "initWithDouble:", value);
}

// The first letter of the Objective-C type encoding, such as 'i' for int or 'd' for double.
// Without an encoding the number is treated as a double.
char storedType(CFNumberRef number) {
    const char* type = objc::send<const char*>(toId(number), "objCType");
    return type ? type[0] : 'd';
}

bool isFloat(char type) { return type == 'f' || type == 'd'; }

// A real beyond the type's range stores the nearer end and reports the loss; NaN stores 0.
template <typename T>
Boolean storeInteger(CFNumberRef number, void* value) {
    T stored;
    bool exact;
    if (isFloat(storedType(number))) {
        double real = objc::send<double>(toId(number), "doubleValue");
        // Both tests are needed: 2.5 fits a signed char but is not whole, and 300.0 is whole but
        // does not fit. Either one makes the result false.
        exact = std::trunc(real) == real && framework::FitsInteger<T>(real);
        stored = framework::SaturatedInteger<T>(real);
    } else {
        long long whole = objc::send<long long>(toId(number), "longLongValue");
        // The range is tested on the wide value, before narrowing. For a signed char, 127 passes
        // and 128 fails.
        exact = whole >= std::numeric_limits<T>::min() && whole <= std::numeric_limits<T>::max();
        stored = static_cast<T>(whole);
    }
    // The caller's pointer is untyped and may be unaligned, so the bytes are copied rather than
    // assigned through a cast pointer.
    std::memcpy(value, &stored, sizeof stored);
    return exact;
}

// Exact means that the stored value, widened again, equals the original: 0.5 survives as a float,
// while 0.1 does not and gives false. The value is stored in either case.
template <typename T>
Boolean storeReal(CFNumberRef number, void* value) {
    bool real = isFloat(storedType(number));
    double exactValue = real ? objc::send<double>(toId(number), "doubleValue")
                             : static_cast<double>(objc::send<long long>(toId(number), "longLongValue"));
    T stored = static_cast<T>(exactValue);
    // NaN never equals itself, so it needs its own test to count as exact.
    bool exact = std::isnan(exactValue) || static_cast<double>(stored) == exactValue;
    // An integer near the 64-bit ends rounds to a real that no 64-bit integer holds: a loss as well.
    if (!real)
        exact = exact && framework::FitsInteger<long long>(stored) &&
                static_cast<long long>(stored) == objc::send<long long>(toId(number), "longLongValue");
    std::memcpy(value, &stored, sizeof stored);
    return exact;
}

// Returns a number the caller owns, or null for an unknown type. The type decides how many bytes
// are read from value, so it must match what the caller points to.
objc::Id newNumber(CFNumberType type, const void* value) {
    // The argument only names the type to read, its value being ignored; the copy makes unaligned
    // input acceptable.
    auto read = [value](auto sample) {
        decltype(sample) v;
        std::memcpy(&v, value, sizeof v);
        return v;
    };
    switch (type) {
        case kCFNumberSInt8Type:
        case kCFNumberCharType: return create("NSNumber", "initWithChar:", read(char{}));
        case kCFNumberSInt16Type:
        case kCFNumberShortType: return create("NSNumber", "initWithShort:", read(short{}));
        case kCFNumberSInt32Type:
        case kCFNumberIntType: return create("NSNumber", "initWithInt:", read(int{}));
        case kCFNumberSInt64Type:
        case kCFNumberLongLongType: return create("NSNumber", "initWithLongLong:", read(0LL));
        case kCFNumberLongType:
        case kCFNumberCFIndexType:
        case kCFNumberNSIntegerType: return create("NSNumber", "initWithLong:", read(0L));
        case kCFNumberFloat32Type:
        case kCFNumberFloatType: return create("NSNumber", "initWithFloat:", read(0.0f));
        case kCFNumberFloat64Type:
        case kCFNumberDoubleType:
        case kCFNumberCGFloatType: return create("NSNumber", "initWithDouble:", read(0.0));
        default: return nullptr;
    }
}

// The switch must keep the same grouping by width as newNumber, or a number could not be read back
// with the type it was made with.
Boolean storeValue(CFNumberRef number, CFNumberType type, void* value) {
    switch (type) {
        case kCFNumberSInt8Type:
        case kCFNumberCharType: return storeInteger<signed char>(number, value);
        case kCFNumberSInt16Type:
        case kCFNumberShortType: return storeInteger<short>(number, value);
        case kCFNumberSInt32Type:
        case kCFNumberIntType: return storeInteger<int>(number, value);
        case kCFNumberSInt64Type:
        case kCFNumberLongLongType:
        case kCFNumberLongType:
        case kCFNumberCFIndexType:
        // All five kinds write a whole long long, so the caller's variable must be that wide for
        // the long and index kinds too.
        case kCFNumberNSIntegerType: return storeInteger<long long>(number, value);
        case kCFNumberFloat32Type:
        case kCFNumberFloatType: return storeReal<float>(number, value);
        case kCFNumberFloat64Type:
        case kCFNumberDoubleType:
        case kCFNumberCGFloatType: return storeReal<double>(number, value);
        default: return 0;
    }
}

// Foundation keeps the smallest form that holds the value; unsigned forms get the next wider signed type.
CFNumberType typeOf(CFNumberRef number) {
    switch (storedType(number)) {
        case 'c': return kCFNumberSInt8Type;
        case 'C':
        case 's': return kCFNumberSInt16Type;
        case 'S':
        case 'i': return kCFNumberSInt32Type;
        case 'f': return kCFNumberFloat32Type;
        case 'd': return kCFNumberFloat64Type;
        // Unsigned int and the long forms all end here: an unsigned int needs more than 32 signed
        // bits.
        default: return kCFNumberSInt64Type;
    }
}

}  // namespace

extern "C" {

const CFBooleanRef kCFBooleanTrue = fromId<CFBooleanRef>(booleanNumber(true));
const CFBooleanRef kCFBooleanFalse = fromId<CFBooleanRef>(booleanNumber(false));
const CFNumberRef kCFNumberNaN = fromId<CFNumberRef>(realNumber(std::numeric_limits<double>::quiet_NaN()));
// These rely on realNumber creating an owned object, which is never released.
const CFNumberRef kCFNumberNegativeInfinity = fromId<CFNumberRef>(realNumber(-std::numeric_limits<double>::infinity()));
const CFNumberRef kCFNumberPositiveInfinity = fromId<CFNumberRef>(realNumber(std::numeric_limits<double>::infinity()));

CFTypeID CFBooleanGetTypeID(void) { return kTypeBoolean; }

Boolean CFBooleanGetValue(CFBooleanRef boolean) {
    static const objc::Sel boolValue = objc::selector("boolValue");
    return guarded(0, [&] { return yes(objc::send<objc::BOOL>(toId(boolean), boolValue)); });
}

CFTypeID CFNumberGetTypeID(void) { return kTypeNumber; }

CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType type, const void* value) {
    if (!value) return nullptr;
    return guarded(nullptr, [&] { return fromId<CFNumberRef>(newNumber(type, value)); });
}

CFNumberType CFNumberGetType(CFNumberRef number) {
    return guarded(kCFNumberSInt64Type, [&] { return typeOf(number); });
}

// A null number or destination gives false and writes nothing, as does an unknown type. After any
// other false result the destination may hold a converted value.
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value) {
    if (!number || !value) return 0;
    return guarded(0, [&] { return storeValue(number, type, value); });
}

Boolean CFNumberIsFloatType(CFNumberRef number) {
    return guarded(0, [&] { return Boolean(number && isFloat(storedType(number))); });
}

CFComparisonResult CFNumberCompare(CFNumberRef a, CFNumberRef b, void*) {
    return guarded(kCFCompareEqualTo, [&] {
        // Foundation's ordering values are -1, 0 and 1, the same as CFComparisonResult, so a cast
        // is enough.
        return static_cast<CFComparisonResult>(objc::send<objc::NSInteger>(toId(a), "compare:", toId(b)));
    });
}

}  // extern "C"
