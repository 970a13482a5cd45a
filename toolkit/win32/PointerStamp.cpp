#include "toolkit/win32/PointerStamp.h"

#include "platform/SteadyClock.h"
#include "toolkit/CounterStamp.h"

#include <utility>

namespace {

std::optional<TInputStampScope::TTime> PendingRelease;

// The counter is read beside the steady clock, so the stamp's age is the counter's own count.
std::optional<TInputStampScope::TTime> ReleaseInstant(UINT32 PointerId) {
  POINTER_INFO Info{};
  if (!GetPointerInfo(PointerId, &Info) || Info.pointerType != PT_MOUSE ||
      Info.ButtonChangeType != POINTER_CHANGE_FIRSTBUTTON_UP)
    return std::nullopt;
  LARGE_INTEGER Now, Frequency;
  if (!QueryPerformanceFrequency(&Frequency) || !QueryPerformanceCounter(&Now))
    return std::nullopt;
  return CounterStampInstant(Info.PerformanceCount, std::uint64_t(Now.QuadPart),
                             std::uint64_t(Frequency.QuadPart), SystemSteadyClock().Now());
}

} // namespace

// The state is the process's: asking again for the state in force changes nothing. Wine refuses,
// and the mouse then sends its own messages alone, as without the call. (Wine has no
// IsMouseInPointerEnabled at all: calling it ends the program.)
void EnablePointerStamps() {
  EnableMouseInPointer(TRUE);
}

void NotePointerMessage(UINT Message, WPARAM WParam) {
  if (Message == WM_POINTERUP)
    PendingRelease = ReleaseInstant(GET_POINTERID_WPARAM(WParam));
  else if (Message == WM_POINTERDOWN)
    PendingRelease.reset();
}

std::optional<TInputStampScope::TTime> TakeReleaseStamp() {
  return std::exchange(PendingRelease, std::nullopt);
}
