// Starts a program under the X server of $DISPLAY and reports how long it takes from the exec to
// the mapping of its first top-level window, and optionally its resident memory some seconds after
// the start. The program is then asked to end with SIGTERM.
//
//   varnetto_bench_startup [--rss-after SECONDS] PROGRAM [ARGS...]
//   prints: map_ms=<milliseconds> [rss_kb=<kilobytes>]
//
// The window counts as mapped at the MapNotify of the program's own window (the one whose
// _NET_WM_PID is the child's), not of a window manager frame around it.
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using TClock = std::chrono::steady_clock;

struct TFreeDeleter {
  void operator()(void* P) const { std::free(P); }
};
template <typename T> using TReply = std::unique_ptr<T, TFreeDeleter>;

[[noreturn]] void Fail(const std::string& Message) {
  throw std::runtime_error(Message);
}

class TXConnection {
public:
  TXConnection() : FConnection(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(FConnection))
      Fail("cannot connect to the X server of $DISPLAY");
    FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
    FPidAtom = Atom("_NET_WM_PID");
  }
  ~TXConnection() { xcb_disconnect(FConnection); }
  TXConnection(const TXConnection&) = delete;
  TXConnection& operator=(const TXConnection&) = delete;

  // Selects the events on the window and waits until the server has taken the request, so that
  // nothing that happens afterwards can be missed.
  void Select(xcb_window_t Window, uint32_t Mask) {
    xcb_change_window_attributes(FConnection, Window, XCB_CW_EVENT_MASK, &Mask);
    TReply<xcb_get_input_focus_reply_t> Sync(
        xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
  }

  bool IsMapped(xcb_window_t Window) {
    TReply<xcb_get_window_attributes_reply_t> Answer(xcb_get_window_attributes_reply(
        FConnection, xcb_get_window_attributes(FConnection, Window), nullptr));
    return Answer && Answer->map_state != XCB_MAP_STATE_UNMAPPED;
  }

  std::optional<pid_t> WindowPid(xcb_window_t Window) {
    TReply<xcb_get_property_reply_t> Answer(xcb_get_property_reply(
        FConnection, xcb_get_property(FConnection, 0, Window, FPidAtom, XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    if (!Answer || xcb_get_property_value_length(Answer.get()) != 4)
      return std::nullopt;
    return static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(Answer.get())));
  }

  // The next event, or none when the timeout passes first.
  TReply<xcb_generic_event_t> NextEvent(std::chrono::milliseconds Timeout) {
    if (auto* Event = xcb_poll_for_event(FConnection))
      return TReply<xcb_generic_event_t>(Event);
    pollfd Descriptor{xcb_get_file_descriptor(FConnection), POLLIN, 0};
    poll(&Descriptor, 1, static_cast<int>(Timeout.count()));
    if (xcb_connection_has_error(FConnection))
      Fail("lost the connection to the X server");
    return TReply<xcb_generic_event_t>(xcb_poll_for_event(FConnection));
  }

  xcb_window_t RootWindow() const { return FRoot; }

private:
  xcb_atom_t Atom(const char* Name) {
    TReply<xcb_intern_atom_reply_t> Answer(xcb_intern_atom_reply(
        FConnection, xcb_intern_atom(FConnection, 0, std::strlen(Name), Name), nullptr));
    if (!Answer)
      Fail(std::string("cannot intern ") + Name);
    return Answer->atom;
  }

  xcb_connection_t* FConnection;
  xcb_window_t FRoot = 0;
  xcb_atom_t FPidAtom = 0;
};

pid_t Spawn(char** argv) {
  const pid_t Pid = fork();
  if (Pid < 0)
    Fail("fork failed");
  if (Pid == 0) {
    execvp(argv[0], argv);
    std::perror(argv[0]);
    _exit(127);
  }
  return Pid;
}

bool Exited(pid_t Pid) {
  int Status = 0;
  return waitpid(Pid, &Status, WNOHANG) == Pid;
}

// Waits for the MapNotify of a window that the child owns; returns the moment it arrived.
TClock::time_point WaitForMappedWindow(TXConnection& X, pid_t Pid, std::chrono::seconds Limit) {
  const auto Deadline = TClock::now() + Limit;
  while (TClock::now() < Deadline) {
    auto Event = X.NextEvent(std::chrono::milliseconds(100));
    const auto Arrived = TClock::now();
    if (!Event) {
      if (Exited(Pid))
        Fail("the program ended before it mapped a window");
      continue;
    }
    switch (Event->response_type & 0x7f) {
    case XCB_CREATE_NOTIFY: {
      const auto* Created = reinterpret_cast<xcb_create_notify_event_t*>(Event.get());
      if (Created->parent != X.RootWindow())
        break;
      X.Select(Created->window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
      // Mapped before we could listen: the moment is late, but never early.
      if (X.IsMapped(Created->window) && X.WindowPid(Created->window) == Pid)
        return TClock::now();
      break;
    }
    case XCB_MAP_NOTIFY: {
      const auto* Mapped = reinterpret_cast<xcb_map_notify_event_t*>(Event.get());
      if (X.WindowPid(Mapped->window) == Pid)
        return Arrived;
      break;
    }
    default:
      break;
    }
  }
  Fail("no window was mapped in time");
}

long ResidentKilobytes(pid_t Pid) {
  std::ifstream Status("/proc/" + std::to_string(Pid) + "/status");
  for (std::string Line; std::getline(Status, Line);)
    if (Line.rfind("VmRSS:", 0) == 0)
      return std::strtol(Line.c_str() + 6, nullptr, 10);
  Fail("no VmRSS for the program");
}

void EndProgram(pid_t Pid) {
  kill(Pid, SIGTERM);
  const auto Deadline = TClock::now() + std::chrono::seconds(10);
  while (TClock::now() < Deadline) {
    if (Exited(Pid))
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(Pid, SIGKILL);
  waitpid(Pid, nullptr, 0);
}

} // namespace

int main(int argc, char* argv[]) {
  int First = 1;
  std::optional<double> RssAfter;
  if (argc > 2 && std::strcmp(argv[1], "--rss-after") == 0) {
    RssAfter = std::strtod(argv[2], nullptr);
    First = 3;
  }
  if (First >= argc) {
    std::fprintf(stderr, "usage: %s [--rss-after SECONDS] PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  pid_t Pid = -1;
  try {
    TXConnection X;
    X.Select(X.RootWindow(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    const auto Started = TClock::now();
    Pid = Spawn(argv + First);
    const auto Mapped = WaitForMappedWindow(X, Pid, std::chrono::seconds(60));
    std::printf("map_ms=%.3f", std::chrono::duration<double, std::milli>(Mapped - Started).count());
    if (RssAfter) {
      std::this_thread::sleep_until(Started + std::chrono::duration<double>(*RssAfter));
      std::printf(" rss_kb=%ld", ResidentKilobytes(Pid));
    }
    std::printf("\n");
    EndProgram(Pid);
    return 0;
  } catch (const std::exception& Error) {
    std::fprintf(stderr, "%s: %s\n", argv[0], Error.what());
    if (Pid > 0)
      EndProgram(Pid);
    return 1;
  }
}
