/*
 * Turns calendar dates into day numbers and back, writes and reads date text in a fixed table of
 * cultures, and supplies the current time. Date arithmetic goes through the day number, which
 * makes month ends and leap years come out right without special cases. Parsing is built from two
 * small readers that advance a shared position, and a result is returned only after the whole text
 * is consumed and DateTime::Valid agrees. A fixed time and the chosen culture live in one
 * per-engine state; while either is unset, the device is asked.
 */
#include "engine/platform/Clock.h"

#include "engine/core/EngineLocal.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace engine {

namespace {

// Century years are leap only when divisible by 400: 2000 is, 1900 is not.
bool LeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// m must be 1..12, since it indexes the table directly.
int DaysInMonth(int y, int m) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && LeapYear(y) ? 29 : DAYS[m - 1];
}

// Civil-from-days and days-from-civil on the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // January and February count towards the previous year, which puts the leap day at the end of
    // the shifted year.
    y -= m <= 2;
    // Integer division truncates towards zero; subtracting 399 makes negative years round down, so
    // yoe stays within 0..399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day within the year that starts on 1 March: 1 January gives (153 * 10 + 2) / 5 + 1 - 1 =
    // 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 era is 4 and doe is 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The invariant culture must stay first, because Invariant() returns entry 0. The order also
// decides which culture wins in ParseDate when several can read the same text.
constexpr std::array<Culture, 8> CULTURES{{
    {"", Culture::Order::MonthDayYear, '/', true, false, true},
    {"en-US", Culture::Order::MonthDayYear, '/', false, true, false},
    {"en-GB", Culture::Order::DayMonthYear, '/', true, false, true},
    {"de-DE", Culture::Order::DayMonthYear, '.', true, false, true},
    {"fr-FR", Culture::Order::DayMonthYear, '/', true, false, true},
    {"ru-RU", Culture::Order::DayMonthYear, '.', true, false, false},
    {"es-ES", Culture::Order::DayMonthYear, '/', true, false, false},
    {"ja-JP", Culture::Order::YearMonthDay, '/', true, false, false},
}};

struct ClockState {
    std::optional<DateTime> fixedNow;
    const Culture* culture = nullptr;
};

EngineLocal<ClockState>& State() {
    static EngineLocal<ClockState> state;
    return state;
}

// "de_DE.UTF-8" -> "de-DE"
const Culture& DeviceCulture() {
    const char* env = nullptr;
    // A variable that is set but empty is passed over in favour of the next one.
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"})
        if ((env = std::getenv(name)) && *env) break;
    if (!env) return Culture::Invariant();
    std::string tag(env);
    tag = tag.substr(0, tag.find_first_of(".@"));
    for (char& c : tag)
        if (c == '_') c = '-';
    // The match is exact, so a bare "de" or the "C" locale ends up as the invariant culture.
    return Culture::Find(tag);
}

// Reads an unsigned number of 1..maxDigits digits at text[pos].
bool ReadNumber(std::string_view text, size_t& pos, int maxDigits, int& out) {
    int digits = 0;
    out = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < maxDigits) {
        out = out * 10 + (text[pos++] - '0');
        ++digits;
    }
    // Fails when a further digit follows: "123" with maxDigits 2 is refused, not split into 12 and
    // 3. pos may have moved even on failure.
    return digits > 0 && !(pos < text.size() && text[pos] >= '0' && text[pos] <= '9');
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

} // namespace

// The month test must come before DaysInMonth, which the short-circuit then never calls with a
// month outside its table.
bool DateTime::Valid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
           second >= 0 && second < 60;
}

int64_t DateTime::DayNumber() const {
    return DaysFromCivil(year, month, day);
}

// Inverse of DaysFromCivil: day 0 gives doe 135080, yoe 369, doy 306 and mp 10, hence 1 January,
// and the January/February correction lifts 1969 to 1970.
DateTime DateTime::FromDayNumber(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: doe 146096 gives 145999 / 365 = 399, where without it the result would be 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d, 0, 0, 0};
}

int64_t DateTime::Seconds() const {
    return DayNumber() * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::AddDays(int64_t days) const {
    DateTime out = FromDayNumber(DayNumber() + days);
    out.hour = hour;
    out.minute = minute;
    out.second = second;
    return out;
}

// Time of day is ignored: from 23:59 to 00:01 the next day counts as 1.
int64_t DaysBetween(const DateTime& a, const DateTime& b) {
    return b.DayNumber() - a.DayNumber();
}

const Culture& Culture::Invariant() {
    return CULTURES[0];
}

const Culture& Culture::Find(std::string_view name) {
    for (const Culture& c : CULTURES)
        if (c.name == name) return c;
    return Invariant();
}

std::string Culture::Format(const DateTime& v) const {
    char day[8], month[8], year[8], time[24];
    std::snprintf(day, sizeof day, padDayMonth ? "%02d" : "%d", v.day);
    std::snprintf(month, sizeof month, padDayMonth ? "%02d" : "%d", v.month);
    std::snprintf(year, sizeof year, "%04d", v.year);
    // On a twelve-hour clock 0 and 12 are both written as 12, and 13 as 1; the suffix tells them
    // apart.
    const int hour = twelveHour ? (v.hour % 12 == 0 ? 12 : v.hour % 12) : v.hour;
    std::snprintf(time, sizeof time, padHour ? "%02d:%02d:%02d" : "%d:%02d:%02d", hour, v.minute, v.second);
    std::string out;
    const char sep[2] = {separator, 0};
    switch (order) {
    case Order::MonthDayYear:
        out = std::string(month) + sep + day + sep + year;
        break;
    case Order::DayMonthYear:
        out = std::string(day) + sep + month + sep + year;
        break;
    case Order::YearMonthDay:
        out = std::string(year) + sep + month + sep + day;
        break;
    }
    out += ' ';
    out += time;
    if (twelveHour) out += v.hour < 12 ? " AM" : " PM";
    return out;
}

std::optional<DateTime> Culture::Parse(std::string_view text) const {
    if (text.size() > 40) return std::nullopt;
    int parts[3];
    // Largest digit count for each part in written order; the year is the part that gets four.
    const int widths[3] = {order == Order::YearMonthDay ? 4 : 2, 2, order == Order::YearMonthDay ? 2 : 4};
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && !Expect(text, pos, separator)) return std::nullopt;
        if (!ReadNumber(text, pos, widths[i], parts[i])) return std::nullopt;
    }
    DateTime out;
    switch (order) {
    case Order::MonthDayYear:
        out = {parts[2], parts[0], parts[1]};
        break;
    case Order::DayMonthYear:
        out = {parts[2], parts[1], parts[0]};
        break;
    case Order::YearMonthDay:
        out = {parts[0], parts[1], parts[2]};
        break;
    }
    // The time is optional and stays at midnight when absent; within it, the seconds are optional
    // too.
    if (pos < text.size()) {
        if (!Expect(text, pos, ' ') || !ReadNumber(text, pos, 2, out.hour) || !Expect(text, pos, ':') ||
            !ReadNumber(text, pos, 2, out.minute))
            return std::nullopt;
        if (pos < text.size() && text[pos] == ':' &&
            (!Expect(text, pos, ':') || !ReadNumber(text, pos, 2, out.second)))
            return std::nullopt;
        if (twelveHour) {
            const std::string_view rest = text.substr(pos);
            if ((rest != " AM" && rest != " PM") || out.hour < 1 || out.hour > 12) return std::nullopt;
            // 12 AM becomes 12 % 12 + 0 = 0 and 12 PM becomes 0 + 12 = 12.
            out.hour = out.hour % 12 + (rest == " PM" ? 12 : 0);
            pos = text.size();
        }
    }
    if (pos != text.size() || !out.Valid()) return std::nullopt;
    return out;
}

DateTime Clock::Now() {
    if (State()->fixedNow) return *State()->fixedNow;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, and its seconds can reach 60 in a leap second,
    // which Valid would refuse.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec < 60 ? local.tm_sec : 59};
}

// An invalid moment is ignored and the earlier setting stays.
void Clock::SetNow(const DateTime& now) {
    if (now.Valid()) State()->fixedNow = now;
}

void Clock::UseDeviceClock() {
    State()->fixedNow.reset();
}

const Culture& Clock::CurrentCulture() {
    // Looked up once and kept, so later changes to the environment variables go unseen in this
    // state. The pointer refers to the static table and needs no owner.
    if (!State()->culture) State()->culture = &DeviceCulture();
    return *State()->culture;
}

void Clock::SetCurrentCulture(std::string_view name) {
    State()->culture = &Culture::Find(name);
}

std::string Clock::FormatInvariantDate(const DateTime& v) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", v.year, v.month, v.day);
    return text;
}

std::optional<DateTime> Clock::ParseDate(std::string_view text) {
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        size_t pos = 0;
        DateTime d;
        if (ReadNumber(text, pos, 4, d.year) && Expect(text, pos, '-') && ReadNumber(text, pos, 2, d.month) &&
            Expect(text, pos, '-') && ReadNumber(text, pos, 2, d.day) && pos == text.size() && d.Valid())
            return d;
        // No fallback is needed, as no culture in the table uses '-' as its separator.
        return std::nullopt;
    }
    const Culture& current = CurrentCulture();
    // The current culture settles ambiguous text: "03/04/2026" is 3 April under en-GB, but under
    // de-DE, which needs dots, the invariant entry reads it first as 4 March.
    if (auto d = current.Parse(text)) return d;
    for (const Culture& c : CULTURES)
        if (&c != &current)
            if (auto d = c.Parse(text)) return d;
    return std::nullopt;
}

} // namespace engine
