#pragma once
#include "platform/framework/Object.h"
#include "platform/framework/String.h"

namespace framework {

// A moment in time with the GMT offset it is shown in.
class Date : public Object {
public:
    Date();                                              // now, in the local offset
    explicit Date(double secondsFrom1970, double gmtOffsetHours = 0);

    double SecondsFrom1970() const { return secondsFrom1970_; }
    // Seconds since 1904-01-01 00:00 in the date's own offset, as the framework counts them.
    double TotalSeconds() const;
    void SetTotalSeconds(double seconds);
    double GMTOffset() const { return gmtOffsetHours_; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    String SQLDateTime() const;                          // "YYYY-MM-DD HH:MM:SS"

    String ClassName() const override { return "Date"; }

private:
    struct Parts;
    Parts parts() const;

    double secondsFrom1970_;
    double gmtOffsetHours_;
};

}  // namespace framework
