#pragma once
// For the backends: how a control's own entry point (TSpeedButton::Click, TTimer::Tick,
// TForm::Close) runs its event. Plain C++, the same for every backend; forms and the program do
// not include it.
#include "toolkit/Forms.h"

// Runs Event's handler, when one is set, through Application->Dispatch with Args (the sender
// first, then whatever else the event hands over, such as OnClose's TCloseAction&). Returns false
// when the handler did not complete: the error has been shown and the caller abandons what the
// event was part of. An event without a handler completes.
template <class TEvent, class... TArgs> bool DispatchEvent(const TEvent& Event, TArgs&&... Args) {
  return Application->Dispatch([&] {
    if (Event)
      Event(Args...);
  });
}
