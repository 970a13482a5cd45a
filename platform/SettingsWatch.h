#pragma once
// Announces that the user's regional settings may have changed. Linux has no broadcast for this;
// the watch notices the change itself, through the event loop's watch of an inotify descriptor
// (the README's section on regional formats says how). Windows broadcasts WM_SETTINGCHANGE to the
// top-level windows, which the toolkit's event loop hands on (platform/EventLoop.h).
#include <chrono>
#include <functional>
#include <memory>

class TSettingsChangeWatch {
public:
  // A save is several file-system events (write, rename, attribute change); they settle into one
  // announcement once none has come for this long (by SteadyClock()).
  static constexpr std::chrono::milliseconds SettleTime{150};

  // OnChange runs on the thread that created the watch, from its event loop, between events.
  // One watch at a time.
  explicit TSettingsChangeWatch(std::function<void()> OnChange);
  ~TSettingsChangeWatch();
  TSettingsChangeWatch(const TSettingsChangeWatch&) = delete;
  TSettingsChangeWatch& operator=(const TSettingsChangeWatch&) = delete;

private:
  struct TImpl;
  std::unique_ptr<TImpl> Impl;
};
