#pragma once
// Moving a file to another name in its folder, never over a file that is there.
#include <string>

// Moves the file at From to To unless a file is at To already, and says how it went; Error is the
// system's error text, empty when Moved.
struct TMoveResult {
  enum TOutcome {
    Moved,
    TargetTaken, // something is in the way at To
    NoSource,    // no file at From
    Failed,
  } Outcome;
  std::string Error;
};
TMoveResult MoveWithoutReplacing(const std::string& From, const std::string& To);
