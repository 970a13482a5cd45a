#pragma once
// The last personal equation of each kind of trial and each device, section "Reaction Time" of
// Kelsbrook.INI: "<Kind> Mean", "<Kind> Median", "<Kind> Deviation" (milliseconds),
// "<Kind> Count", "<Kind> Left Out" and "<Kind> Measured" (the UTC date and time of the series),
// Kind being "Unexpected" or "Expected", for a series timed with the mouse; for one timed with a
// reading key the key's name follows the kind: "Unexpected F9 Mean". So a file written before
// the keys holds the mouse's series. Written with the main window's keys as one change of the
// file, and only for a kind and device measured in this run: a file of a program whose trainer
// finished no series stays as it was.
#include "settings/IniFile.h"

#include <optional>
#include <string>
#include <string_view>

struct TReactionResult {
  int MeanMs = 0;
  int MedianMs = 0;
  int DeviationMs = 0;
  int Count = 0;   // reaction times kept
  int LeftOut = 0; // lapses
  std::string Measured;

  bool operator==(const TReactionResult&) const = default;
};

// The stored result of Kind timed with Device (record/InputDevice.h), or nothing unless every
// number is there and is one a finished series can have (record/ReactionSeries.h): times within
// LapseAfterMs, a deviation of 0 to DeviationLimitMs, at least one time kept, and 10 to 30 trials
// kept and left out together. Never touches the file.
std::optional<TReactionResult> ReadReactionResult(std::string_view Kind, std::string_view Device);
void AddReactionResult(TIniChanges& Changes, std::string_view Kind, std::string_view Device,
                       const TReactionResult& Result);
