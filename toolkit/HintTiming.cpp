/*
 * Decides when a hint appears and goes, from pointer events and the time. The timing state is
 * handed the time by its caller, and WakeAt names the next moment at which Wake has work. The
 * clocked wrapper reads the steady clock and sets its timer again after every event.
 */
#include "toolkit/HintTiming.h"

#include <algorithm>

void THintTiming::Enter(bool HasHint, THintPoint Pointer, TSteadyTime Now) {
  FPointer = Pointer;
  // After a cancel, entering again at the same point is ignored; an Enter at another point lifts
  // this.
  if (FCancelledAt == Pointer)
    return;
  FCancelledAt.reset();
  if (!HasHint)
    Cancel(Pointer);
  else if (FActive)
    ShowNow(Now);
  else
    FRestingSince = Now;
}

// A move starts the pause again only while it runs: a hint that shows stays where it showed.
void THintTiming::Move(THintPoint Pointer, TSteadyTime Now) {
  if (Pointer == FPointer)
    return;
  FPointer = Pointer;
  if (FRestingSince)
    FRestingSince = Now;
}

void THintTiming::Cancel(THintPoint Pointer) {
  FCancelledAt = Pointer;
  FRestingSince.reset();
  FShownUntil.reset();
  FBox.HideHint();
}

void THintTiming::LeaveWindow(THintPoint Pointer) {
  Cancel(Pointer);
  // Cancel alone keeps FActive, so the next control's hint shows without the pause; leaving the
  // window brings the pause back.
  FActive = false;
}

void THintTiming::Wake(TSteadyTime Now) {
  if (FShownUntil && Now >= *FShownUntil) {
    FShownUntil.reset();
    FBox.HideHint();
  }
  if (FRestingSince && Now - *FRestingSince >= PauseMs)
    ShowNow(Now);
}

std::optional<TSteadyTime> THintTiming::WakeAt() const {
  std::optional<TSteadyTime> At = FShownUntil;
  if (FRestingSince)
    At = At ? std::min(*At, *FRestingSince + PauseMs) : *FRestingSince + PauseMs;
  return At;
}

void THintTiming::ShowNow(TSteadyTime Now) {
  FRestingSince.reset();
  if (FBox.ShowHint()) {
    FActive = true;
    FShownUntil = Now + ShownMs;
  } else {
    FShownUntil.reset();
    FBox.HideHint();
  }
}

void TClockedHints::Enter(bool HasHint, THintPoint Pointer) {
  FTiming.Enter(HasHint, Pointer, SteadyNow());
  Rearm();
}

void TClockedHints::Move(THintPoint Pointer) {
  FTiming.Move(Pointer, SteadyNow());
  Rearm();
}

void TClockedHints::Cancel(THintPoint Pointer) {
  FTiming.Cancel(Pointer);
  Rearm();
}

void TClockedHints::LeaveWindow(THintPoint Pointer) {
  FTiming.LeaveWindow(Pointer);
  Rearm();
}

void TClockedHints::Rearm() {
  const std::optional<TSteadyTime> At = FTiming.WakeAt();
  if (!At) {
    FTimer.Stop();
    return;
  }
  // An overdue moment gives a delay of zero, not a negative one. Rearming after Wake schedules the
  // hiding of a hint just shown.
  FTimer.Start(std::max(*At - SteadyNow(), TSteadyClock::TDuration::zero()), [this] {
    FTiming.Wake(SteadyNow());
    Rearm();
  });
}
