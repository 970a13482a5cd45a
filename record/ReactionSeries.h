#pragma once
// A series of reaction-time trials and its figures: the observer's personal equation. Plain C++:
// the trials are milliseconds from the stimulus to the release, as the trainer measured them.
#include "record/InputDevice.h"

#include <optional>
#include <string>
#include <vector>

// Unexpected: a star that disappears or reappears at a moment the observer cannot foresee; a
// release before it is early and no reaction time. Expected: a marker that reaches a line at a
// moment the observer sees coming; a release before it is a real, negative, result.
enum class TReactionKind { Unexpected, Expected };

inline constexpr int SeriesTrialsMin = 10;
inline constexpr int SeriesTrialsMax = 30;
// A reaction later than this (for an expected event: further from the event either way) is a
// lapse of attention, not a reaction time.
inline constexpr int LapseAfterMs = 1500;
// The largest standard deviation a series can have, rounded to the millisecond: two times kept,
// LapseAfterMs either side of zero (an expected series), which is LapseAfterMs times the square
// root of 2.
inline constexpr int DeviationLimitMs = 2121;
static_assert((2 * DeviationLimitMs - 1) * (2 * DeviationLimitMs - 1) <=
                  8 * LapseAfterMs * LapseAfterMs &&
              8 * LapseAfterMs * LapseAfterMs <
                  (2 * DeviationLimitMs + 1) * (2 * DeviationLimitMs + 1));
// A reaction far from the series' median is a lapse too: further than LapseDeviations of its
// scaled median absolute deviations (the MAD times MadScale, which estimates the standard
// deviation of a normal spread) and further than LapseFromMedianMs. The second holds the rule to
// a human scale: a steady series, whose MAD is a few milliseconds, keeps a trial that a frame or
// a busy moment put some milliseconds off.
inline constexpr double LapseDeviations = 3.0;
inline constexpr double MadScale = 1.4826;
inline constexpr int LapseFromMedianMs = 100;
// The rule as the trainer states it.
inline constexpr const char* LapseRuleText =
    "Lapses: over 1.5 s from the event, or over 100 ms and 3 deviations from the median.";

enum class TTrialVerdict {
  Reaction, // a reaction time of the series (the median's test comes with the figures)
  Early,    // released before an unexpected stimulus: counted apart, no trial
  Lapse,    // too late, or too far from the event
};

struct TReactionFigures {
  int Count = 0;   // reaction times kept
  int LeftOut = 0; // lapses: trials not kept
  double MeanMs = 0;
  double MedianMs = 0;
  double DeviationMs = 0; // sample standard deviation; 0 for a single time
  double MinMs = 0;
  double MaxMs = 0;
  std::vector<int> Lapses; // the trials left out, by their number in the series from 1
};

class TReactionSeries {
public:
  explicit TReactionSeries(TReactionKind Kind) : FKind(Kind) {}

  TReactionKind Kind() const { return FKind; }

  // One release, Ms after the stimulus (negative: before it). A full series takes no more: that
  // raises std::logic_error.
  TTrialVerdict Add(int Ms);

  // Trials are answered stimuli, lapses included; early releases are not trials.
  int Trials() const { return static_cast<int>(FTrials.size()); }
  int Early() const { return FEarly; }
  const std::vector<int>& TrialsMs() const { return FTrials; }
  bool CanFinish() const { return Trials() >= SeriesTrialsMin; }
  bool Full() const { return Trials() >= SeriesTrialsMax; }

  // The figures of the reaction times kept, once the series has its SeriesTrialsMin trials; none
  // before, or when every trial was a lapse. The median and its absolute deviation are taken over
  // the trials within LapseAfterMs; the figures over those of them that are no lapse by the
  // median's rule.
  std::optional<TReactionFigures> Figures() const;

private:
  TReactionKind FKind;
  std::vector<int> FTrials;
  int FEarly = 0;
};

// The median of Values (the mean of the middle two for an even count); 0 for none.
double Median(std::vector<double> Values);

// A reaction time as the trainer shows it: "0.312 s", "-0.021 s", to the millisecond; a minute or
// more as "1:05.250". Through FormatTimeValue.
std::string ReactionText(double Ms);
