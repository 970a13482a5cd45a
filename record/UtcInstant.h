#pragma once
// A UTC instant as the event log writes it ("2024-01-05", "21:40:44.563"), held as whole
// milliseconds counted from the midnight that begins day 0 of the proleptic Gregorian calendar,
// so that sums and differences carry across midnight into the date.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using TUtcMs = std::int64_t;

// The instant of an ISO date and time of the log, or none when either is no such text.
std::optional<TUtcMs> IsoInstantMs(std::string_view Date, std::string_view Time);

// The instant rounded to a multiple of Step milliseconds, an exact half upwards.
TUtcMs RoundedToStep(TUtcMs Instant, TUtcMs Step);

// Through FormatTimeValue with Pattern, of the instant's date and time of day; none when the
// instant lies outside the calendar's years 1 to 9999.
std::optional<std::string> InstantText(std::string_view Pattern, TUtcMs Instant);
