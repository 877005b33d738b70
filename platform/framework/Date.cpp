/*
 * Keeps a moment as seconds since 1970 in GMT beside an offset in hours, and works out the 1904
 * count and the calendar fields from the two on demand. Nothing derived is stored, so a new total
 * shows in every field at once.
 */
#include "platform/framework/Date.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/framework/Numbers.h"

namespace framework {

namespace {
// From 1904 to 1970 are 66 years with 17 leap days: 24107 days of 86400 seconds.
constexpr double kSeconds1904To1970 = 2082844800.0;

double localOffsetHours() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The offset in force now, daylight saving included; 19800 seconds give 5.5 hours.
    return static_cast<double>(local.tm_gmtoff) / 3600.0;
}
}  // namespace

struct Date::Parts {
    int year, month, day, hour, minute, second;
};

Date::Date()
    : secondsFrom1970_(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count()),
      gmtOffsetHours_(localOffsetHours()) {}

Date::Date(double secondsFrom1970, double gmtOffsetHours)
    : secondsFrom1970_(secondsFrom1970), gmtOffsetHours_(gmtOffsetHours) {}

double Date::TotalSeconds() const { return secondsFrom1970_ + kSeconds1904To1970 + gmtOffsetHours_ * 3600.0; }

void Date::SetTotalSeconds(double seconds) {
    // Exact reverse of the sum in TotalSeconds: the count is read in the date's own offset, which
    // stays as it was.
    secondsFrom1970_ = seconds - kSeconds1904To1970 - gmtOffsetHours_ * 3600.0;
}

Date::Parts Date::parts() const {
    // The offset is added first and the sum broken down as GMT, so the machine's time zone plays
    // no part. Rounding down puts -0.5 in the last second of 1969 rather than the first of 1970.
    std::time_t shown = SaturatedInteger<std::time_t>(std::floor(secondsFrom1970_ + gmtOffsetHours_ * 3600.0));
    std::tm t{};
    gmtime_r(&shown, &t);
    // The C library counts years from 1900 and months from 0.
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

int Date::Year() const { return parts().year; }
int Date::Month() const { return parts().month; }
int Date::Day() const { return parts().day; }
int Date::Hour() const { return parts().hour; }
int Date::Minute() const { return parts().minute; }
int Date::Second() const { return parts().second; }

String Date::SQLDateTime() const {
    Parts p = parts();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return text;
}

}  // namespace framework
