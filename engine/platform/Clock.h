// The device's clock and calendar: the local date and time, and date text in the forms a device's
// culture writes ("12/25/2026 12:00:00 AM", "25.12.2026 00:00:00"). Tests set the time and the
// culture; both go back to the device's with every new Engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local calendar date with a time of day, no time zone.
struct DateTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    // Whether the fields name a real moment (month lengths and leap years checked).
    bool Valid() const;
    // The same day at midnight.
    DateTime Date() const { return {year, month, day, 0, 0, 0}; }
    // Days since 1970-01-01 of the date part (negative before).
    int64_t DayNumber() const;
    static DateTime FromDayNumber(int64_t days);
    // Seconds since 1970-01-01 00:00:00 of this local time.
    int64_t Seconds() const;
    DateTime AddDays(int64_t days) const;

    friend bool operator==(const DateTime&, const DateTime&) = default;
    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

// Whole days from a to b (negative when b is earlier), by calendar date.
int64_t DaysBetween(const DateTime& a, const DateTime& b);

// How one culture writes the general date-and-time form.
struct Culture {
    enum class Order { MonthDayYear, DayMonthYear, YearMonthDay };
    std::string_view name; // "" is the invariant culture
    Order order;
    char separator;
    bool padDayMonth; // "05.03.2026" rather than "5/3/2026"
    bool twelveHour;  // "12:00:00 AM"
    bool padHour;

    static const Culture& Invariant();
    // A known culture by name ("en-US", "de-DE", ...); the invariant culture for others.
    static const Culture& Find(std::string_view name);

    std::string Format(const DateTime& value) const;
    std::optional<DateTime> Parse(std::string_view text) const;
};

class Clock {
public:
    // The local date and time: the device's, or the one a test set.
    static DateTime Now();
    // Today at midnight.
    static DateTime Today() { return Now().Date(); }
    // Fixes the clock at a moment until the next SetNow or UseDeviceClock.
    static void SetNow(const DateTime& now);
    static void UseDeviceClock();

    // The device's culture (from the system locale on the desktop), or the one a test set.
    static const Culture& CurrentCulture();
    static void SetCurrentCulture(std::string_view name);

    // "2026-12-25": the text saves use, the same in every culture.
    static std::string FormatInvariantDate(const DateTime& value);
    // Reads the invariant form first, then the current culture's general form, then every
    // other known culture's: a save written before the culture changed is still understood.
    static std::optional<DateTime> ParseDate(std::string_view text);
};

} // namespace engine
