/*
 * Converts between framework dates, counted here from 1970, and CF dates, counted from 2001. Both
 * directions pass through seconds since 1904, using a fixed constant for the 1970 side and a
 * platform data symbol for the 2001 side. Comparison and subtraction work on the CF references
 * directly and need no conversion.
 */
#include "wrappers/corefoundation/CFDate.h"

#include <optional>

#include "platform/corefoundation/CFDate.h"
#include "platform/framework/FrameworkExceptions.h"
#include "wrappers/corefoundation/CFBundle.h"
#include "wrappers/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {
// 66 years with 17 leap days make 24107 days, and 24107 * 86400 = 2082844800.
constexpr double kSeconds1904To1970 = 2082844800.0;
}

CFDate::CFDate() : CFDate(CurrentAbsoluteTime()) {}

CFDate::CFDate(double absoluteTime) { Constructor(CFDateCreate(nullptr, absoluteTime), true); }

CFDate::CFDate(const framework::Ref<framework::Date>& date) {
    // Seconds since 1904 at offset 0, taken without touching the caller's date.
    double since1904 = (date ? date->SecondsFrom1970() : framework::Date().SecondsFrom1970()) + kSeconds1904To1970;
    // For 2001-01-01 00:00:00 GMT, 978307200 seconds from 1970 plus 2082844800 is 3061152000;
    // taking away the 1904 to 2001 interval, also 3061152000, leaves absolute time 0.
    Constructor(CFDateCreate(nullptr, since1904 - AbsoluteTimeIntervalSince1904()), true);
}

framework::Ref<CFDate> CFDate::FromDate(const framework::Ref<framework::Date>& date) {
    // The nil test is needed because the date constructor would read nil as now; the empty
    // reference gives a null date instead.
    return date ? framework::New<CFDate>(date) : framework::New<CFDate>(CFTypeRef{}, true);
}

framework::Ref<framework::Date> CFDate::DateValue() const {
    if (!Reference()) return nullptr;
    double since1904 = AbsoluteTime() + AbsoluteTimeIntervalSince1904();
    // Reverses the constructor's sum. The fresh Date is made just to supply the current local
    // offset, which affects how the moment is shown and not which moment it is.
    return framework::New<framework::Date>(since1904 - kSeconds1904To1970, framework::Date().GMTOffset());
}

double CFDate::AbsoluteTime() const {
    return Reference() ? CFDateGetAbsoluteTime(static_cast<CFDateRef>(Reference())) : 0;
}

int32_t CFDate::Operator_Compare(const CFDate* other) const {
    // CFDateCompare needs two real dates, so if either side is missing the base class's comparison
    // decides.
    if (!Reference() || !other || !other->Reference()) return CFType::Operator_Compare(other);
    return static_cast<int32_t>(
        CFDateCompare(static_cast<CFDateRef>(Reference()), static_cast<CFDateRef>(other->Reference()), nullptr));
}

double CFDate::Operator_Subtract(const CFDate* other) const {
    if (!other || !other->Reference() || !Reference()) throw framework::NilObjectException("No date to subtract");
    // Positive when this date is the later one: absolute times 100 and 40 give 60.
    return CFDateGetTimeIntervalSinceDate(static_cast<CFDateRef>(Reference()), static_cast<CFDateRef>(other->Reference()));
}

CFTypeID CFDate::ClassID() {
    static const CFTypeID id = CFDateGetTypeID();
    return id;
}

double CFDate::CurrentAbsoluteTime() { return CFAbsoluteTimeGetCurrent(); }

framework::Variant CFDate::Event_VariantValue() const { return framework::Variant(DateValue()); }

double CFDate::AbsoluteTimeIntervalSince1904() {
    // The optional keeps "not read yet" apart from any number, so no value has to serve as a
    // marker.
    static std::optional<double> interval;
    if (!interval) {
        // A missing bundle or symbol raises and nothing is kept, so the next read tries again.
        auto symbol = static_cast<const double*>(DataSymbol(CarbonBundle(), "kCFAbsoluteTimeIntervalSince1904"));
        // The number itself is copied out, so later calls do not look up the symbol again.
        interval = *symbol;
    }
    return *interval;
}

framework::Ref<CFDate> CFDate::CreateFromPListFile(const framework::Ref<framework::FolderItem>& file) {
    return PropertyListAs<CFDate>(CFType::CreateFromPListFile(file, 0));
}

framework::Ref<CFDate> CFDate::CreateFromPListString(const framework::String& text) {
    return PropertyListAs<CFDate>(CFType::CreateFromPListString(text, 0));
}

}  // namespace CoreFoundation
