// On Windows the announcement is WM_SETTINGCHANGE, which the toolkit's windows hear and its event
// loop hands on (platform/EventLoop.h).
#include "platform/SettingsWatch.h"

#include "platform/EventLoop.h"

#include <stdexcept>
#include <utility>

struct TSettingsChangeWatch::TImpl {
  std::unique_ptr<TLoopWatch> Notice;
};

namespace {

bool WatchAlive = false;

} // namespace

TSettingsChangeWatch::TSettingsChangeWatch(std::function<void()> OnChange)
    : Impl(std::make_unique<TImpl>()) {
  if (WatchAlive)
    throw std::logic_error("TSettingsChangeWatch: one watch at a time");
  Impl->Notice = EventLoop().WatchNotice(TSystemNotice::SettingsChanged, std::move(OnChange));
  WatchAlive = true;
}

TSettingsChangeWatch::~TSettingsChangeWatch() {
  WatchAlive = false;
}
