#pragma once
// Holds a reading thread back before each of its pieces until the test lets some through: a
// reading of the event log stays half done for as long as the test looks at it.
#include <climits>
#include <condition_variable>
#include <functional>
#include <mutex>

class TPieceGate {
public:
  // For TEventLogReadOptions::BeforePiece; the gate must outlive the reading.
  std::function<void()> BeforePiece() {
    return [this] {
      std::unique_lock Lock(FMutex);
      FWake.wait(Lock, [this] { return FAllowed > 0; });
      --FAllowed;
    };
  }
  void Allow(int Pieces) {
    {
      std::lock_guard Lock(FMutex);
      FAllowed = Pieces > INT_MAX - FAllowed ? INT_MAX : FAllowed + Pieces;
    }
    FWake.notify_all();
  }
  // Every piece from now on.
  void Open() { Allow(INT_MAX); }

private:
  std::mutex FMutex;
  std::condition_variable FWake;
  int FAllowed = 0;
};
