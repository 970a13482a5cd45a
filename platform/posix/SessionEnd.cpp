#include "platform/SessionEnd.h"

#include "platform/EventLoop.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};

// The wake-up pipe, made with the first watch and kept open until the process exits: a signal
// may come at any moment, and a descriptor closed under the handler could be reused by a file
// that the handler's byte would then land in.
int Pipe[2] = {-1, -1};
std::atomic<bool> WatchAlive{false};
volatile std::sig_atomic_t Interrupted = 0;
std::function<void()> SessionEndFinish;

extern "C" void OnSessionSignal(int Signal) {
  const int SavedErrno = errno;
  if (Signal == SIGINT)
    Interrupted = 1;
  const char Byte = 1;
  // A full pipe already holds a wake-up, so a failed write loses nothing.
  [[maybe_unused]] const ssize_t Written = write(Pipe[1], &Byte, 1);
  errno = SavedErrno;
}

void Drain(int ReadFd) {
  char Buffer[64];
  while (read(ReadFd, Buffer, sizeof Buffer) > 0) {
  }
}

// A program started in the background of a shell, or under nohup, inherits SIGINT or SIGHUP
// ignored, and they stay ignored as the one who started it asked.
void CatchSignals() {
  struct sigaction Action;
  std::memset(&Action, 0, sizeof Action);
  Action.sa_handler = OnSessionSignal;
  Action.sa_flags = SA_RESTART;
  sigemptyset(&Action.sa_mask);
  for (const int Signal : Signals) {
    struct sigaction Current {};
    if (Signal != SIGTERM && sigaction(Signal, nullptr, &Current) == 0 &&
        Current.sa_handler == SIG_IGN)
      continue;
    sigaction(Signal, &Action, nullptr);
  }
}

} // namespace

struct TSessionEndWatch::TImpl {
  std::unique_ptr<TLoopWatch> Readable;
};

TSessionEndWatch::TSessionEndWatch(std::function<void()> OnEnd) : Impl(std::make_unique<TImpl>()) {
  if (WatchAlive.exchange(true))
    throw std::logic_error("TSessionEndWatch: one watch at a time");
  if (Pipe[0] < 0 && pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    WatchAlive = false;
    throw std::system_error(errno, std::generic_category(), "pipe2");
  }
  // What came after an earlier watch ended was meant for that one.
  Drain(Pipe[0]);
  try {
    Impl->Readable = EventLoop().WatchReadable(Pipe[0], [OnEnd = std::move(OnEnd)] {
      Drain(Pipe[0]);
      OnEnd();
      if (SessionEndFinish)
        SessionEndFinish();
    });
  } catch (...) {
    WatchAlive = false;
    throw;
  }
  CatchSignals();
}

TSessionEndWatch::~TSessionEndWatch() {
  Impl->Readable.reset();
  WatchAlive = false;
}

void SetSessionEndFinish(std::function<void()> Finish) {
  SessionEndFinish = std::move(Finish);
}

void EndByInterruptIfInterrupted() {
  if (!Interrupted)
    return;
  std::fflush(nullptr);
  std::signal(SIGINT, SIG_DFL);
  sigset_t Interrupt;
  sigemptyset(&Interrupt);
  sigaddset(&Interrupt, SIGINT);
  pthread_sigmask(SIG_UNBLOCK, &Interrupt, nullptr);
  std::raise(SIGINT);
  _exit(128 + SIGINT); // not reached: the default action of SIGINT ends the process
}
