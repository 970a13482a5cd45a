#pragma once
// The uncertainty of a reported time, from its stated parts, each a standard deviation in
// milliseconds, combined in quadrature. A part that is not known is said so, never taken as 0.
#include <optional>

// What the log recorded of the clock at a reading, for the clock's error there. The time
// service's own figures (half its root delay plus its root dispersion) come first, but only where
// the log says the clock was synchronised at the reading (the kernel, or where the system keeps no
// state, the service's account with the system's word that it adjusts the clock) and the
// service's account was fresh enough to vouch for it: a service that keeps no clock (chronyd -x) or
// whose account is old says nothing of the clock read. Else the kernel's estimated error, while
// synchronised; else its maximum error as the bound of an even spread (divided by the square root
// of 3), which is all an unsynchronised clock has. A kernel state that was not known gives no
// figure at all.
struct TClockErrorFigures {
  // The log's "clock synchronised"; none: its state was not known.
  std::optional<bool> KernelSynchronised = std::nullopt;
  // None, or 0 (no service gave one): not an estimate.
  std::optional<double> KernelEstimatedMs = std::nullopt;
  std::optional<double> KernelMaximumMs = std::nullopt;
  // The service's figures as the log holds them (those it vouched for), and how old its account
  // was at the reading.
  std::optional<double> RootDelayMs = std::nullopt;
  std::optional<double> RootDispersionMs = std::nullopt;
  std::optional<double> ServiceAgeS = std::nullopt;
};

// The oldest account of the service that still vouches for the clock: twice the longest pause
// between the program's looks at the service, so an older one means the looks stopped.
inline constexpr double ServiceAccountLongestAgeS = 128;
// How fast the service's dispersion grows after its account was taken: the 15 ppm that NTP allows
// a clock to drift off its last correction.
inline constexpr double DispersionGrowthMsPerS = 0.015;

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
// a duration, unless the clock was stepped between its ends, when both ends' clock errors count
// (none when either is not known).
std::optional<double> DurationCombinedMs(const TTimeUncertainty& First,
                                         const TTimeUncertainty& Last, bool ClockStepped);

// A standard deviation as the report states it: hundredths of a second, rounded up, so that an
// uncertainty is never stated smaller than it is.
long long HundredthsUp(double Ms);
