// Injects left-button clicks through XTest and reports the instant of each release, so that a
// reading the program takes at the release can be compared with it.
//
//   varnetto_bench_click [--hold-ms N]    reads commands from standard input, one a line:
//     move X Y   puts the pointer at root coordinates X, Y
//     click      presses the left button, holds it N ms (default 20), releases it and prints
//                "released <seconds>.<nanoseconds>" (CLOCK_REALTIME taken right before the release)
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
  long holdMs = 20;
  if (argc == 3 && std::strcmp(argv[1], "--hold-ms") == 0)
    holdMs = std::strtol(argv[2], nullptr, 10);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
    return 1;
  }
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
    std::fprintf(stderr, "%s: the X server has no XTest\n", argv[0]);
    return 1;
  }
  for (std::string line; std::getline(std::cin, line);) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "move") {
      int x = 0, y = 0;
      words >> x >> y;
      XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
      XSync(display, False);
      std::printf("moved\n");
    } else if (command == "click") {
      XTestFakeButtonEvent(display, 1, True, CurrentTime);
      XSync(display, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
      timespec released{};
      clock_gettime(CLOCK_REALTIME, &released);
      XTestFakeButtonEvent(display, 1, False, CurrentTime);
      XFlush(display);
      std::printf("released %lld.%09ld\n", static_cast<long long>(released.tv_sec),
                  released.tv_nsec);
      XSync(display, False);
    } else if (!command.empty()) {
      std::fprintf(stderr, "%s: unknown command %s\n", argv[0], command.c_str());
      return 2;
    }
    std::fflush(stdout);
  }
  XCloseDisplay(display);
  return 0;
}
