// The clock as Windows keeps it: the precise system time (UTC, 100 ns units since 1601) and the
// time zone's rules turn one instant into local fields, universal fields and their offset. The
// time zone is looked up for every reading, so a zone or daylight-saving rule changed while the
// program runs is followed from the next reading on, as GetLocalTime follows it.
#include "platform/SystemClock.h"

#include <windows.h>

#include <cstdint>

namespace {

// 1970-01-01 in FILETIME units (100 ns since 1601-01-01).
constexpr std::int64_t UnixEpoch = 116444736000000000LL;
constexpr std::int64_t UnitsPerSecond = 10000000;
constexpr std::int64_t UnitsPerMillisecond = 10000;

std::int64_t UnitsOf(const FILETIME& Time) {
  return static_cast<std::int64_t>((std::uint64_t{Time.dwHighDateTime} << 32) | Time.dwLowDateTime);
}

FILETIME FileTimeOf(std::int64_t Units) {
  const auto Bits = static_cast<std::uint64_t>(Units);
  return {static_cast<DWORD>(Bits & 0xffffffffu), static_cast<DWORD>(Bits >> 32)};
}

TSystemTime FieldsOf(const SYSTEMTIME& Time, int Millisecond) {
  return {.Year = Time.wYear,
          .Month = Time.wMonth,
          .Day = Time.wDay,
          .Hour = Time.wHour,
          .Minute = Time.wMinute,
          .Second = Time.wSecond,
          .Millisecond = Millisecond};
}

} // namespace

// The performance counter runs at its crystal's rate, which nothing corrects: within 1000 ppm of
// true time on any hardware Windows runs on.
const int MonotonicRatePpm = 1000;

namespace {

std::int64_t PerformanceCounterNs() {
  static const std::int64_t Frequency = [] {
    LARGE_INTEGER Value{};
    QueryPerformanceFrequency(&Value);
    return std::int64_t{Value.QuadPart};
  }();
  LARGE_INTEGER Count{};
  QueryPerformanceCounter(&Count);
  const std::int64_t Ticks = Count.QuadPart;
  return Ticks / Frequency * 1'000'000'000 + Ticks % Frequency * 1'000'000'000 / Frequency;
}

} // namespace

// The 100 ns units are cut to whole milliseconds, never rounded up into the next second. The
// performance counter is read right after, and moved back as far.
TClockInstant ReadSystemInstant(std::chrono::microseconds Before) {
  FILETIME Now{};
  GetSystemTimePreciseAsFileTime(&Now);
  const std::int64_t MonotonicNs = PerformanceCounterNs() - std::int64_t{Before.count()} * 1000;
  const std::int64_t Units = UnitsOf(Now) - UnixEpoch - std::int64_t{Before.count()} * 10;
  std::int64_t Seconds = Units / UnitsPerSecond;
  std::int64_t Rest = Units % UnitsPerSecond;
  if (Rest < 0) {
    --Seconds;
    Rest += UnitsPerSecond;
  }
  return {.Seconds = Seconds,
          .Millisecond = static_cast<int>(Rest / UnitsPerMillisecond),
          .MonotonicNs = MonotonicNs};
}

// An instant before 1601 or after 30827 has no Windows time; it reads as the nearest one there.
TClockReading ReadingOfInstant(TClockInstant Instant) {
  constexpr std::int64_t Latest = 0x7fffffffffffffffLL / UnitsPerSecond - 1;
  std::int64_t Seconds = Instant.Seconds + UnixEpoch / UnitsPerSecond;
  Seconds = Seconds < 0 ? 0 : Seconds > Latest ? Latest : Seconds;
  const FILETIME Universal = FileTimeOf(Seconds * UnitsPerSecond);
  SYSTEMTIME UniversalFields{};
  FileTimeToSystemTime(&Universal, &UniversalFields);

  // The zone as it stands now, its daylight-saving dates applied to the instant's year (the
  // dynamic form, SystemTimeToTzSpecificLocalTimeEx, is missing under Wine).
  TIME_ZONE_INFORMATION Zone{};
  SYSTEMTIME LocalFields = UniversalFields;
  if (GetTimeZoneInformation(&Zone) == TIME_ZONE_ID_INVALID ||
      !SystemTimeToTzSpecificLocalTime(&Zone, &UniversalFields, &LocalFields))
    LocalFields = UniversalFields;
  FILETIME Local{};
  SystemTimeToFileTime(&LocalFields, &Local);
  const auto Offset = (UnitsOf(Local) - UnitsOf(Universal)) / UnitsPerSecond;
  return {.Local = FieldsOf(LocalFields, Instant.Millisecond),
          .Universal = FieldsOf(UniversalFields, Instant.Millisecond),
          .UtcOffsetSeconds = static_cast<int>(Offset),
          .MonotonicNs = Instant.MonotonicNs};
}
