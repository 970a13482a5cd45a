#pragma once
// Which of Qt's window-system plugins the program asks for, and what it says when there is no
// desktop to show a window on.

#include <optional>
#include <string>

// The environment variables that name the desktop; a variable that is unset or empty is nullopt.
struct TDisplayEnvironment {
  std::optional<std::string> QtPlatform;     // QT_QPA_PLATFORM: the user's own choice
  std::optional<std::string> Display;        // DISPLAY: an X11 server
  std::optional<std::string> WaylandDisplay; // WAYLAND_DISPLAY
  std::optional<std::string> SessionType;    // XDG_SESSION_TYPE
};

enum class TDisplayKind { UserChoice, X11, X11ThenWayland, Wayland, None };

// Wayland lets no window keep itself on top or choose its place, so an X11 server (on a Wayland
// desktop, its XWayland) comes first whenever there is one; a platform the user chose is kept.
TDisplayKind ChooseDisplay(const TDisplayEnvironment& Environment);

// The argument for Qt's -platform option: "xcb", "xcb;wayland" or "wayland" (Qt tries them in
// order); empty for UserChoice and None.
std::string QtPlatformList(TDisplayKind Kind);

// One line naming the display that was tried, for the terminal.
std::string NoDisplayMessage(const TDisplayEnvironment& Environment);
