#pragma once
// The uncertainty of a reported time, from its stated parts, each a standard deviation in
// milliseconds, combined in quadrature. A part that is not known is said so, never taken as 0.
#include <optional>

// What the clock's error at a reading is known from, best first: the time service's own figures
// (half its root delay plus its root dispersion), else the kernel's estimated error, else the
// kernel's maximum error as the bound of an even spread (divided by the square root of 3).
struct TClockErrorFigures {
  std::optional<double> RootDelayMs;
  std::optional<double> RootDispersionMs;
  std::optional<double> KernelEstimatedMs; // none, or 0 (no service gave one): not an estimate
  std::optional<double> KernelMaximumMs;
};

// The clock's standard error, or none when nothing is known of it.
std::optional<double> ClockStandardErrorMs(const TClockErrorFigures& Figures);

// The delay between the finger and the reading, over the mouse, the display server and the
// program: half a millisecond of truncation to the millisecond and the release-to-reading delay
// that bench/ measures (median about 1 ms, 99th percentile about 5 ms on a loaded machine).
inline constexpr double InputChainMs = 2.0;
// Writing a time to 0.01 s: an even spread over 10 ms has a standard deviation of 2.9 ms.
inline constexpr double ReportRoundingMs = 3.0;

struct TTimeUncertainty {
  double PersonalEquationSpreadMs = 0; // the series' standard deviation, or the one entered
  std::optional<double> ClockMs;       // none: the clock's error is not known
  double InputChainMs = ::InputChainMs;
  double RoundingMs = ReportRoundingMs;
};

// Every known part in quadrature.
double CombinedMs(const TTimeUncertainty& Parts);

// A duration's: both ends' spreads, input chains and roundings; the clock's error cancels within
// a duration, unless the clock was stepped between its ends, when both ends' clock errors count.
double DurationCombinedMs(const TTimeUncertainty& First, const TTimeUncertainty& Last,
                          bool ClockStepped);

// A standard deviation as the report states it: hundredths of a second, rounded up, so that an
// uncertainty is never stated smaller than it is.
long long HundredthsUp(double Ms);
