#pragma once
// The end of the user's session (SIGTERM, SIGHUP) and an interrupt from the terminal that started
// the program (SIGINT), turned into a call on the GUI thread: the signal handler writes a byte to
// a pipe that the event loop watches (platform/EventLoop.h). On Windows the end of the session is
// WM_ENDSESSION with its "ending" flag, which reaches the toolkit's windows and which its event
// loop hands on: Windows may end the process as soon as the message is answered, so OnEnd and the
// session end's finish run within it. A console's Ctrl+C, Ctrl+Break or closing stands for the
// signals.
#include <functional>
#include <memory>

class TSessionEndWatch {
public:
  // From now until the process exits, SIGTERM, SIGHUP and SIGINT no longer end the process at
  // once. While the watch lives, OnEnd runs on the thread that created it, from its event loop,
  // between events; the signal handler itself only writes a byte to a pipe. One watch at a time.
  explicit TSessionEndWatch(std::function<void()> OnEnd);
  // OnEnd runs no more, but the signals stay caught: one that comes while the program shuts
  // down changes nothing, and the program ends as it was going to end.
  ~TSessionEndWatch();
  TSessionEndWatch(const TSessionEndWatch&) = delete;
  TSessionEndWatch& operator=(const TSessionEndWatch&) = delete;

private:
  struct TImpl;
  std::unique_ptr<TImpl> Impl;
};

// The program's last duty at the end of the session, which cannot wait for its loop to end (its
// event log's lines to disk): run right after the watch's OnEnd, on the same thread, each time.
// On Windows the process may be ended as soon as the announcement is answered.
void SetSessionEndFinish(std::function<void()> Finish);

// When SIGINT has come since the first watch was made, ends the process by SIGINT itself, as a
// shell expects of a program that the user interrupted, so that a calling script stops too.
// Otherwise returns. Call it last, once the program has ended the way a session end ends it.
void EndByInterruptIfInterrupted();
