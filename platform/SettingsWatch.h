#pragma once
// Announces that the user's regional settings may have changed. Linux has no broadcast for this;
// the watch notices the change itself (the README's section on regional formats says how).
#include <functional>
#include <memory>

class TSettingsChangeWatch {
public:
  // OnChange runs on the thread that created the watch, from its event loop, between events.
  explicit TSettingsChangeWatch(std::function<void()> OnChange);
  ~TSettingsChangeWatch();
  TSettingsChangeWatch(const TSettingsChangeWatch&) = delete;
  TSettingsChangeWatch& operator=(const TSettingsChangeWatch&) = delete;

private:
  struct TImpl;
  std::unique_ptr<TImpl> Impl;
};
