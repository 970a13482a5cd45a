#include "toolkit/qt/ServerTime.h"

#include "platform/SteadyClock.h"
#include "toolkit/ServerTime.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A few calibrations in quick succession make the map tight before the first click; then one
// every ten seconds keeps it fresh at little cost to the idle program.
constexpr int QuickCalibrations = 8;
constexpr auto QuickPause = 20ms;
constexpr auto Pause = 10s;

struct TCalibration {
  std::mutex Lock;
  TServerTimeMap Map;
  bool Running = false;
};

// Made once and never destroyed: the thread may still be waiting when the program ends.
TCalibration& Calibration() {
  static TCalibration* const Shared = new TCalibration;
  return *Shared;
}

using TReply = std::unique_ptr<void, decltype(&std::free)>;

// A property change on a window of our own comes back as a PropertyNotify stamped with the
// server's time; the steady clock read around the round trip brackets that stamp.
void Calibrate(xcb_connection_t* X) {
  const xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(X)).data;
  const xcb_window_t Window = xcb_generate_id(X);
  const std::uint32_t Events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(X, 0, Window, Screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &Events);
  const char Name[] = "_VARNETTO_TIME";
  const TReply Atom(
      xcb_intern_atom_reply(X, xcb_intern_atom(X, 0, std::strlen(Name), Name), nullptr),
      &std::free);
  if (!Atom)
    return;
  const xcb_atom_t Property = static_cast<xcb_intern_atom_reply_t*>(Atom.get())->atom;
  for (int Count = 0;; ++Count) {
    const auto Before = SystemSteadyClock().Now();
    xcb_change_property(X, XCB_PROP_MODE_REPLACE, Window, Property, XCB_ATOM_INTEGER, 32, 0,
                        nullptr);
    xcb_flush(X);
    for (;;) {
      const TReply Event(xcb_wait_for_event(X), &std::free);
      if (!Event)
        return; // the connection is gone
      const auto* Generic = static_cast<const xcb_generic_event_t*>(Event.get());
      if ((Generic->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        continue;
      const auto After = SystemSteadyClock().Now();
      const auto* Notify = static_cast<const xcb_property_notify_event_t*>(Event.get());
      const std::lock_guard<std::mutex> Hold(Calibration().Lock);
      Calibration().Map.AddSample(Before, Notify->time, After);
      break;
    }
    SleepFor(Count < QuickCalibrations ? QuickPause : Pause);
  }
}

} // namespace

void StartServerTimeCalibration() {
  if (QGuiApplication::platformName() != "xcb")
    return;
  TCalibration& Shared = Calibration();
  const std::lock_guard<std::mutex> Hold(Shared.Lock);
  if (Shared.Running)
    return;
  // The display Qt opened: it was given no name but the environment's.
  xcb_connection_t* X = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(X)) {
    xcb_disconnect(X);
    return;
  }
  Shared.Running = true;
  std::thread([X] {
    Calibrate(X);
    xcb_disconnect(X);
  }).detach();
}

std::optional<TInputStampScope::TTime> ServerEventInstant(std::uint32_t ServerTime) {
  const auto Receipt = SystemSteadyClock().Now();
  const std::lock_guard<std::mutex> Hold(Calibration().Lock);
  const auto Mapped = Calibration().Map.Map(ServerTime, Receipt);
  if (!Mapped)
    return std::nullopt;
  return Mapped->Instant;
}
