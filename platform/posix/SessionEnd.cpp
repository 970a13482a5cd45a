#include "platform/SessionEnd.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Signals[] = {SIGTERM, SIGHUP};

// The pipe's writing end, for the signal handler; -1 while no watch exists.
std::atomic<int> WakeFd{-1};

extern "C" void OnSessionSignal(int) {
  const int SavedErrno = errno;
  const char Byte = 1;
  // A full pipe already holds a wake-up, so a failed write loses nothing.
  [[maybe_unused]] const ssize_t Written = write(WakeFd.load(), &Byte, 1);
  errno = SavedErrno;
}

} // namespace

struct TSessionEndWatch::TImpl {
  int Pipe[2] = {-1, -1};
  struct sigaction Previous[std::size(Signals)] = {};
  std::unique_ptr<QSocketNotifier> Notifier;
};

TSessionEndWatch::TSessionEndWatch(std::function<void()> OnEnd) : Impl(std::make_unique<TImpl>()) {
  if (WakeFd.load() != -1)
    throw std::logic_error("TSessionEndWatch: one watch at a time");
  if (pipe2(Impl->Pipe, O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe2");
  Impl->Notifier = std::make_unique<QSocketNotifier>(Impl->Pipe[0], QSocketNotifier::Read);
  QObject::connect(Impl->Notifier.get(), &QSocketNotifier::activated,
                   [ReadFd = Impl->Pipe[0], OnEnd = std::move(OnEnd)] {
                     char Buffer[64];
                     while (read(ReadFd, Buffer, sizeof Buffer) > 0) {
                     }
                     OnEnd();
                   });

  WakeFd.store(Impl->Pipe[1]);
  struct sigaction Action;
  std::memset(&Action, 0, sizeof Action);
  Action.sa_handler = OnSessionSignal;
  Action.sa_flags = SA_RESTART;
  sigemptyset(&Action.sa_mask);
  for (std::size_t I = 0; I < std::size(Signals); ++I)
    sigaction(Signals[I], &Action, &Impl->Previous[I]);
}

TSessionEndWatch::~TSessionEndWatch() {
  for (std::size_t I = 0; I < std::size(Signals); ++I)
    sigaction(Signals[I], &Impl->Previous[I], nullptr);
  Impl->Notifier.reset();
  WakeFd.store(-1);
  close(Impl->Pipe[0]);
  close(Impl->Pipe[1]);
}
