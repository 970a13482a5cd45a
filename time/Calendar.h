#pragma once
// The proleptic Gregorian calendar as day numbers: day 1 is Monday, 1 January of year 1, so day
// 693,594 is 30 December 1899, the day of TimeValue 0. Internal to the time library.
#include <cstdint>

namespace Calendar {

constexpr std::int64_t DayNumberOfTimeValueZero = 693'594;
constexpr std::int64_t LastDayNumber = 3'652'059; // 31 December 9999
constexpr std::int64_t MillisecondsPerDay = 86'400'000;

constexpr bool IsLeapYear(int Year) {
  return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

constexpr int DaysInMonth(int Year, int Month) {
  constexpr int Lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return Month == 2 && IsLeapYear(Year) ? 29 : Lengths[Month - 1];
}

// Year 1..9999, a valid month and day.
constexpr std::int64_t DayNumberFromDate(int Year, int Month, int Day) {
  int DayOfYear = Day;
  for (int M = 1; M < Month; ++M)
    DayOfYear += DaysInMonth(Year, M);
  const std::int64_t Y = Year - 1;
  return 365 * Y + Y / 4 - Y / 100 + Y / 400 + DayOfYear;
}

struct TDate {
  int Year = 0;
  int Month = 0;
  int Day = 0;
};

// DayNumber 1..LastDayNumber. Counts from 1 March of year 0 so that the leap day ends each year
// of the count, then maps the March-based month back to January-based.
constexpr TDate DateFromDayNumber(std::int64_t DayNumber) {
  const std::int64_t FromMarch = DayNumber + 305; // day 1 is 306 days after 1 March of year 0
  const std::int64_t Cycle = FromMarch / 146'097; // 400-year cycles
  const std::int64_t DayOfCycle = FromMarch - Cycle * 146'097;
  const std::int64_t YearOfCycle =
      (DayOfCycle - DayOfCycle / 1'460 + DayOfCycle / 36'524 - DayOfCycle / 146'096) / 365;
  const std::int64_t DayOfYear =
      DayOfCycle - (365 * YearOfCycle + YearOfCycle / 4 - YearOfCycle / 100);
  const std::int64_t MonthFromMarch = (5 * DayOfYear + 2) / 153;
  TDate Date;
  Date.Day = static_cast<int>(DayOfYear - (153 * MonthFromMarch + 2) / 5 + 1);
  Date.Month = static_cast<int>(MonthFromMarch < 10 ? MonthFromMarch + 3 : MonthFromMarch - 9);
  Date.Year = static_cast<int>(YearOfCycle + Cycle * 400 + (Date.Month <= 2 ? 1 : 0));
  return Date;
}

} // namespace Calendar
