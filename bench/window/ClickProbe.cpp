// Injects left-button clicks through XTest and reports the instant of each release, so that a
// reading the program takes at the release can be compared with it.
//
//   varnetto_bench_click [--hold-ms N]    reads commands from standard input, one a line:
//     move X Y   puts the pointer at root coordinates X, Y
//     click      presses the left button, holds it N ms (default 20), releases it and prints
//                "released <seconds>.<nanoseconds>" (CLOCK_REALTIME taken right before the release)
//     key NAME   presses the key of that X key symbol ("F10"), prints "pressed
//     <seconds>.<nanoseconds>"
//                (CLOCK_REALTIME taken right before the press), holds it N ms and releases it
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

int main(int argc, char* argv[]) {
  long HoldMs = 20;
  if (argc == 3 && std::strcmp(argv[1], "--hold-ms") == 0)
    HoldMs = std::strtol(argv[2], nullptr, 10);
  Display* Connection = XOpenDisplay(nullptr);
  if (!Connection) {
    std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
    return 1;
  }
  int EventBase = 0, ErrorBase = 0, Major = 0, Minor = 0;
  if (!XTestQueryExtension(Connection, &EventBase, &ErrorBase, &Major, &Minor)) {
    std::fprintf(stderr, "%s: the X server has no XTest\n", argv[0]);
    return 1;
  }
  for (std::string Line; std::getline(std::cin, Line);) {
    std::istringstream Words(Line);
    std::string Command;
    Words >> Command;
    if (Command == "move") {
      int X = 0, Y = 0;
      Words >> X >> Y;
      XTestFakeMotionEvent(Connection, -1, X, Y, CurrentTime);
      XSync(Connection, False);
      std::printf("moved\n");
    } else if (Command == "click") {
      XTestFakeButtonEvent(Connection, 1, True, CurrentTime);
      XSync(Connection, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(HoldMs));
      timespec Released{};
      clock_gettime(CLOCK_REALTIME, &Released);
      XTestFakeButtonEvent(Connection, 1, False, CurrentTime);
      XFlush(Connection);
      std::printf("released %lld.%09ld\n", static_cast<long long>(Released.tv_sec),
                  Released.tv_nsec);
      XSync(Connection, False);
    } else if (Command == "key") {
      std::string Name;
      Words >> Name;
      const KeyCode Code = XKeysymToKeycode(Connection, XStringToKeysym(Name.c_str()));
      timespec Pressed{};
      clock_gettime(CLOCK_REALTIME, &Pressed);
      XTestFakeKeyEvent(Connection, Code, True, CurrentTime);
      XFlush(Connection);
      std::printf("pressed %lld.%09ld\n", static_cast<long long>(Pressed.tv_sec), Pressed.tv_nsec);
      std::fflush(stdout);
      std::this_thread::sleep_for(std::chrono::milliseconds(HoldMs));
      XTestFakeKeyEvent(Connection, Code, False, CurrentTime);
      XSync(Connection, False);
      continue;
    } else if (!Command.empty()) {
      std::fprintf(stderr, "%s: unknown command %s\n", argv[0], Command.c_str());
      return 2;
    }
    std::fflush(stdout);
  }
  XCloseDisplay(Connection);
  return 0;
}
