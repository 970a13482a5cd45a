#pragma once
// The end of the user's session (SIGTERM, SIGHUP), turned into a call on the GUI thread.
#include <functional>
#include <memory>

class TSessionEndWatch {
public:
  // From now until the watch is destroyed, SIGTERM and SIGHUP no longer end the process at once:
  // OnEnd runs on the thread that created the watch, from its event loop, between events. The
  // signal handler itself only writes a byte to a pipe. One watch at a time.
  explicit TSessionEndWatch(std::function<void()> OnEnd);
  // Puts back the signal handling that was there before.
  ~TSessionEndWatch();
  TSessionEndWatch(const TSessionEndWatch&) = delete;
  TSessionEndWatch& operator=(const TSessionEndWatch&) = delete;

private:
  struct TImpl;
  std::unique_ptr<TImpl> Impl;
};
