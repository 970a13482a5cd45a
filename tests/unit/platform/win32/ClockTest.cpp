// One reading of the Windows clock: its local fields agree with GetLocalTime, its universal ones
// with GetSystemTime, and its offset with both.
#include "platform/LocalClock.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

namespace {

// Compares clock readings by turning their fields into one count of milliseconds.
// SystemTimeToFileTime gives ticks of 100 nanoseconds since 1601, hence the division by 10000, and
// the tests use the counts only for comparisons and differences. Some tests check ReadClock
// against the system's own calls; others fix its instant with SetInstantSource and pass an empty
// source right after reading, so the fixed instant does not reach other tests.
std::int64_t MillisecondsOf(const TSystemTime& T) {
  SYSTEMTIME Fields{};
  Fields.wYear = WORD(T.Year), Fields.wMonth = WORD(T.Month), Fields.wDay = WORD(T.Day);
  Fields.wHour = WORD(T.Hour), Fields.wMinute = WORD(T.Minute), Fields.wSecond = WORD(T.Second);
  Fields.wMilliseconds = WORD(T.Millisecond);
  FILETIME Time{};
  SystemTimeToFileTime(&Fields, &Time);
  return std::int64_t((std::uint64_t{Time.dwHighDateTime} << 32) | Time.dwLowDateTime) / 10000;
}

TSystemTime FieldsOf(const SYSTEMTIME& S) {
  return {S.wYear, S.wMonth, S.wDay, S.wHour, S.wMinute, S.wSecond, S.wMilliseconds};
}

TEST(WindowsClock, OneReadingAgreesWithTheSystemsLocalAndUniversalTime) {
  // The reading is taken between two pairs of system readings, so it can be bounded on both sides
  // without assuming how long the calls take.
  SYSTEMTIME LocalBefore{}, UniversalBefore{}, LocalAfter{}, UniversalAfter{};
  GetLocalTime(&LocalBefore);
  GetSystemTime(&UniversalBefore);
  const TClockReading Reading = ReadClock();
  GetLocalTime(&LocalAfter);
  GetSystemTime(&UniversalAfter);
  const std::int64_t Local = MillisecondsOf(Reading.Local);
  const std::int64_t Universal = MillisecondsOf(Reading.Universal);
  EXPECT_GE(Local, MillisecondsOf(FieldsOf(LocalBefore)));
  EXPECT_LE(Local, MillisecondsOf(FieldsOf(LocalAfter)));
  EXPECT_GE(Universal, MillisecondsOf(FieldsOf(UniversalBefore)));
  EXPECT_LE(Universal, MillisecondsOf(FieldsOf(UniversalAfter)));
  // Exact equality holds only if both sets of fields come from one instant; two separate clock
  // reads could differ by a millisecond.
  EXPECT_EQ(Local - Universal, std::int64_t{Reading.UtcOffsetSeconds} * 1000);
}

TEST(WindowsClock, OffsetIsTheTimeZonesBiasNow) {
  TIME_ZONE_INFORMATION Zone{};
  const DWORD Which = GetTimeZoneInformation(&Zone);
  // Windows defines the bias as the minutes to add to local time to get universal time, hence the
  // minus sign below. New York in winter has 300 + 0, which gives -18000 seconds; in summer 300 -
  // 60 gives -14400.
  const LONG Bias = Zone.Bias + (Which == TIME_ZONE_ID_DAYLIGHT   ? Zone.DaylightBias
                                 : Which == TIME_ZONE_ID_STANDARD ? Zone.StandardBias
                                                                  : 0);
  EXPECT_EQ(ReadClock().UtcOffsetSeconds, -Bias * 60);
}

// The suite runs in New York's zone: five hours behind in January, four in July.
TEST(WindowsClock, ZonesDaylightSavingRuleAppliesToTheInstantsDate) {
  // Five hours before 23:59:59 is 18:59:59, and four hours before it is 19:59:59, which gives the
  // hours expected below.
  SetInstantSource([] { return TClockInstant{1704412799, 0}; }); // 2024-01-04 23:59:59 UTC
  const TClockReading Winter = ReadClock();
  SetInstantSource([] { return TClockInstant{1720051199, 0}; }); // 2024-07-03 23:59:59 UTC
  const TClockReading Summer = ReadClock();
  SetInstantSource({});
  EXPECT_EQ(Winter.UtcOffsetSeconds, -5 * 3600);
  EXPECT_EQ(Winter.Local.Hour, 18);
  EXPECT_EQ(Summer.UtcOffsetSeconds, -4 * 3600);
  EXPECT_EQ(Summer.Local.Hour, 19);
}

TEST(WindowsClock, InstantsBecomeFieldsOfThatInstant) {
  SetInstantSource([] { return TClockInstant{1704412799, 999}; }); // 2024-01-04 23:59:59.999 UTC
  const TClockReading Reading = ReadClock();
  SetInstantSource({});
  // Subtracting the count for 1970 moves the start from 1601 to the Unix epoch: 1704412799 * 1000
  // + 999.
  EXPECT_EQ(MillisecondsOf(Reading.Universal) - MillisecondsOf({1970, 1, 1, 0, 0, 0, 0}),
            1704412799999);
  EXPECT_EQ(Reading.Universal.Millisecond, 999);
  EXPECT_EQ(MillisecondsOf(Reading.Local) - MillisecondsOf(Reading.Universal),
            std::int64_t{Reading.UtcOffsetSeconds} * 1000);
}

} // namespace
