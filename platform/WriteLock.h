#pragma once
// Serialises the read-modify-replace of one file between processes: an advisory lock (flock) on a
// lock file of its own in $XDG_RUNTIME_DIR, or in /tmp when that is unset, never in the folder of
// the file itself (which may be read-only, shared over the network or synced elsewhere).
//
// The lock is a courtesy, not a condition: when it cannot be had within about a second (a copy
// hung while holding it, no usable folder for the lock file), the write goes ahead without it.
// The kernel drops the lock when its holder ends, also by kill -9.
#include <chrono>
#include <string>

class TWriteLock {
public:
  // Waits up to Wait (by SteadyClock()) for the lock that belongs to the file at Path, trying
  // again every Poll.
  explicit TWriteLock(const std::string& Path);
  static constexpr std::chrono::milliseconds Wait{1000};
  static constexpr std::chrono::milliseconds Poll{2};
  ~TWriteLock();
  TWriteLock(const TWriteLock&) = delete;
  TWriteLock& operator=(const TWriteLock&) = delete;

  bool Held() const { return FFd >= 0; }

  // The lock file that belongs to Path (one per file, named after a hash of its path).
  static std::string LockFilePath(const std::string& Path);

private:
  int FFd = -1;
};
