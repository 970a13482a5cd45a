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

using Clock = std::chrono::steady_clock;

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

[[noreturn]] void Fail(const std::string& message) {
  throw std::runtime_error(message);
}

class XConnection {
public:
  XConnection() : Connection(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(Connection))
      Fail("cannot connect to the X server of $DISPLAY");
    Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
    PidAtom = Atom("_NET_WM_PID");
  }
  ~XConnection() { xcb_disconnect(Connection); }
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  // Selects the events on the window and waits until the server has taken the request, so that
  // nothing that happens afterwards can be missed.
  void Select(xcb_window_t window, uint32_t mask) {
    xcb_change_window_attributes(Connection, window, XCB_CW_EVENT_MASK, &mask);
    Reply<xcb_get_input_focus_reply_t> sync(
        xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
  }

  bool IsMapped(xcb_window_t window) {
    Reply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        Connection, xcb_get_window_attributes(Connection, window), nullptr));
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
  }

  std::optional<pid_t> WindowPid(xcb_window_t window) {
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        Connection, xcb_get_property(Connection, 0, window, PidAtom, XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
      return std::nullopt;
    return static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(reply.get())));
  }

  // The next event, or none when the timeout passes first.
  Reply<xcb_generic_event_t> NextEvent(std::chrono::milliseconds timeout) {
    if (auto* event = xcb_poll_for_event(Connection))
      return Reply<xcb_generic_event_t>(event);
    pollfd fd{xcb_get_file_descriptor(Connection), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(timeout.count()));
    if (xcb_connection_has_error(Connection))
      Fail("lost the connection to the X server");
    return Reply<xcb_generic_event_t>(xcb_poll_for_event(Connection));
  }

  xcb_window_t RootWindow() const { return Root; }

private:
  xcb_atom_t Atom(const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        Connection, xcb_intern_atom(Connection, 0, std::strlen(name), name), nullptr));
    if (!reply)
      Fail(std::string("cannot intern ") + name);
    return reply->atom;
  }

  xcb_connection_t* Connection;
  xcb_window_t Root = 0;
  xcb_atom_t PidAtom = 0;
};

pid_t Spawn(char** argv) {
  const pid_t pid = fork();
  if (pid < 0)
    Fail("fork failed");
  if (pid == 0) {
    execvp(argv[0], argv);
    std::perror(argv[0]);
    _exit(127);
  }
  return pid;
}

bool Exited(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == pid;
}

// Waits for the MapNotify of a window that the child owns; returns the moment it arrived.
Clock::time_point WaitForMappedWindow(XConnection& x, pid_t pid, std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    auto event = x.NextEvent(std::chrono::milliseconds(100));
    const auto arrived = Clock::now();
    if (!event) {
      if (Exited(pid))
        Fail("the program ended before it mapped a window");
      continue;
    }
    switch (event->response_type & 0x7f) {
    case XCB_CREATE_NOTIFY: {
      const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
      if (created->parent != x.RootWindow())
        break;
      x.Select(created->window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
      // Mapped before we could listen: the moment is late, but never early.
      if (x.IsMapped(created->window) && x.WindowPid(created->window) == pid)
        return Clock::now();
      break;
    }
    case XCB_MAP_NOTIFY: {
      const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
      if (x.WindowPid(mapped->window) == pid)
        return arrived;
      break;
    }
    default:
      break;
    }
  }
  Fail("no window was mapped in time");
}

long ResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0)
      return std::strtol(line.c_str() + 6, nullptr, 10);
  Fail("no VmRSS for the program");
}

void EndProgram(pid_t pid) {
  kill(pid, SIGTERM);
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    if (Exited(pid))
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char* argv[]) {
  int first = 1;
  std::optional<double> rssAfter;
  if (argc > 2 && std::strcmp(argv[1], "--rss-after") == 0) {
    rssAfter = std::strtod(argv[2], nullptr);
    first = 3;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: %s [--rss-after SECONDS] PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  pid_t pid = -1;
  try {
    XConnection x;
    x.Select(x.RootWindow(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    const auto started = Clock::now();
    pid = Spawn(argv + first);
    const auto mapped = WaitForMappedWindow(x, pid, std::chrono::seconds(60));
    std::printf("map_ms=%.3f", std::chrono::duration<double, std::milli>(mapped - started).count());
    if (rssAfter) {
      std::this_thread::sleep_until(started + std::chrono::duration<double>(*rssAfter));
      std::printf(" rss_kb=%ld", ResidentKilobytes(pid));
    }
    std::printf("\n");
    EndProgram(pid);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
    if (pid > 0)
      EndProgram(pid);
    return 1;
  }
}
