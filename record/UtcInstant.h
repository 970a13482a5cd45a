#pragma once
// A UTC instant as the event log writes it ("2024-01-05", "21:40:44.563"), held as whole
// milliseconds counted from the midnight that begins day 0 of the proleptic Gregorian calendar,
// so that sums and differences carry across midnight into the date.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using TUtcMs = std::int64_t;

// The instant of an ISO date and time of the log, or none when either is no such text. A reading
// inside an inserted leap second is written as second 60 of 23:59: its instant counts on past the
// day's end, where the next day's first second also counts, and IsLeapSecondTime tells the two
// apart.
std::optional<TUtcMs> IsoInstantMs(std::string_view Date, std::string_view Time);
bool IsLeapSecondTime(std::string_view Time);

// The instant rounded to a multiple of Step milliseconds, an exact half upwards.
TUtcMs RoundedToStep(TUtcMs Instant, TUtcMs Step);

// Through FormatTimeValue with Pattern, of the instant's date and time of day; none when the
// instant lies outside the calendar's years 1 to 9999. An instant InLeapSecond (as
// IsoInstantMs counts it) is written as second 60 of its day's last minute.
std::optional<std::string> InstantText(std::string_view Pattern, TUtcMs Instant,
                                       bool InLeapSecond = false);

// An observation's own time scale, on which a leap second inserted at the end of a day has a
// place of its own: LeapSecondAt is that day's end as TUtcMs counts it, the leap second the
// thousand milliseconds from there, and every later instant a second later than TUtcMs counts it,
// so that differences are true durations. Without a leap second the scale is TUtcMs itself.
TUtcMs OnScale(TUtcMs Instant, bool InLeapSecond, std::optional<TUtcMs> LeapSecondAt);
// An instant of that scale as InstantText writes it.
std::optional<std::string> ScaleText(std::string_view Pattern, TUtcMs Instant,
                                     std::optional<TUtcMs> LeapSecondAt);
