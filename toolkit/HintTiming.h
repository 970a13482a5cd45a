#pragma once
// When the hint shows and goes, for every backend. The first hint in a window shows once the
// pointer has rested PauseMs over a control with a hint (each move while the pause runs starts
// it again); after that, until the pointer leaves the window, each control it moves onto shows
// it at once, even after the last one timed out. A hint stays ShownMs and goes at a key press, a
// click, the window's deactivation or when the pointer leaves the window; moving within the
// control neither hides it nor shows it again. A window going away from under a pointer that has
// not moved since the hint was taken away (the hint's own box, a closed dialog) brings the
// backend an entering too: that one neither shows a hint nor starts the pause.
//
// THintTiming is plain C++ on explicit times: each event comes with the steady time it came at,
// and WakeAt says when the timing next wants to be woken. TClockedHints runs it on the program's
// steady clock with one timer; a backend hands it the pointer's events and shows and hides its
// box when told.
#include "platform/SteadyClock.h"

#include <chrono>
#include <optional>

using TSteadyTime = TSteadyClock::TTime;

// Where the pointer stands, in desktop pixels.
struct THintPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const THintPoint&) const = default;
};

// The backend's half: its hint box.
class THintBox {
public:
  virtual ~THintBox() = default;
  // Shows the hint of the control under the pointer just below the pointer, replacing one that
  // shows. False when none may show now (no hint there, the window not active, a menu open).
  virtual bool ShowHint() = 0;
  // Takes a hint that shows away; nothing when none does.
  virtual void HideHint() = 0;
};

class THintTiming {
public:
  static constexpr std::chrono::milliseconds PauseMs{500};
  static constexpr std::chrono::milliseconds ShownMs{2500};

  explicit THintTiming(THintBox& Box) : FBox(Box) {}

  // The pointer has come onto another control of the window, at Pointer. HasHint: the control
  // has a hint to show now.
  void Enter(bool HasHint, THintPoint Pointer, TSteadyTime Now);
  // The pointer is at Pointer over the same control; a repeated place is no move.
  void Move(THintPoint Pointer, TSteadyTime Now);
  // A key, a click, the window no longer active, a menu opening: the hint goes, the pause ends.
  void Cancel(THintPoint Pointer);
  // The pointer has left the window: the next hint waits for the pause again.
  void LeaveWindow(THintPoint Pointer);
  // The backend's timer has expired (early or late does no harm).
  void Wake(TSteadyTime Now);

  // When the backend's timer should expire next; none when nothing waits.
  std::optional<TSteadyTime> WakeAt() const;
  bool Pausing() const { return FRestingSince.has_value(); }
  bool Showing() const { return FShownUntil.has_value(); }

private:
  void ShowNow(TSteadyTime Now);

  THintBox& FBox;
  THintPoint FPointer{-1, -1};
  std::optional<TSteadyTime> FRestingSince; // the pause runs: the pointer's rest began then
  std::optional<TSteadyTime> FShownUntil;   // a hint shows, until then
  bool FActive = false;                     // a hint has shown since the pointer came in
  std::optional<THintPoint> FCancelledAt;   // where the hint was last taken away
};

// The timing on the program's steady clock (platform/SteadyClock.h): each event at SteadyNow(),
// and one GUI-thread timer armed for WakeAt. A test moves that clock and the timer runs when due.
class TClockedHints {
public:
  explicit TClockedHints(THintBox& Box) : FTiming(Box) {}

  void Enter(bool HasHint, THintPoint Pointer);
  void Move(THintPoint Pointer);
  void Cancel(THintPoint Pointer);
  void LeaveWindow(THintPoint Pointer);

  const THintTiming& Timing() const { return FTiming; }

private:
  void Rearm();

  THintTiming FTiming;
  TClockTimer FTimer;
};
