// The window system asked of Qt for each combination of the desktop's environment variables.
#include "toolkit/qt/DisplayChoice.h"

#include <gtest/gtest.h>

namespace {

// Maps the desktop's environment to a display kind, then to the platform list handed to Qt, and
// checks both steps in each row. The environment's values stand in a fixed order: the user's own
// Qt platform, the X11 display, the Wayland display and the session type. A last test checks the
// message for a desktop that could not be opened, which is made from the same environment.
struct TChoiceRow {
  const char* Name;
  TDisplayEnvironment Environment;
  TDisplayKind Kind;
  const char* QtPlatforms;
};

class DisplayChoiceTable : public testing::TestWithParam<TChoiceRow> {};

TEST_P(DisplayChoiceTable, ChosenAndPassedToQt) {
  const TChoiceRow& Row = GetParam();
  const TDisplayKind Kind = ChooseDisplay(Row.Environment);
  EXPECT_EQ(Kind, Row.Kind);
  // The list is made from the kind just computed, and is empty both when no display was found and
  // when the user's own choice is to stand.
  EXPECT_EQ(QtPlatformList(Kind), Row.QtPlatforms);
}

const std::optional<std::string> Unset;

// A platform set by the user wins over everything else, even with no display. Otherwise a Wayland
// socket or a Wayland session type is each enough to count as Wayland. If DISPLAY is set as well,
// xcb comes first and wayland second; without DISPLAY it is wayland alone.
INSTANTIATE_TEST_SUITE_P(
    Environments, DisplayChoiceTable,
    testing::Values(TChoiceRow{"NothingSet", {Unset, Unset, Unset, Unset}, TDisplayKind::None, ""},
                    TChoiceRow{"X11Session", {Unset, ":0", Unset, "x11"}, TDisplayKind::X11, "xcb"},
                    TChoiceRow{
                        "DisplayAlone", {Unset, ":0", Unset, Unset}, TDisplayKind::X11, "xcb"},
                    TChoiceRow{"WaylandWithXWayland",
                               {Unset, ":0", "wayland-0", "wayland"},
                               TDisplayKind::X11ThenWayland,
                               "xcb;wayland"},
                    TChoiceRow{"WaylandSocketWithXWayland",
                               {Unset, ":1", "wayland-1", Unset},
                               TDisplayKind::X11ThenWayland,
                               "xcb;wayland"},
                    TChoiceRow{"WaylandSessionTypeWithXWayland",
                               {Unset, ":0", Unset, "wayland"},
                               TDisplayKind::X11ThenWayland,
                               "xcb;wayland"},
                    TChoiceRow{"WaylandAlone",
                               {Unset, Unset, "wayland-0", "wayland"},
                               TDisplayKind::Wayland,
                               "wayland"},
                    TChoiceRow{"WaylandSessionTypeAlone",
                               {Unset, Unset, Unset, "wayland"},
                               TDisplayKind::Wayland,
                               "wayland"},
                    TChoiceRow{"UserChoiceKept",
                               {"wayland", ":0", "wayland-0", "wayland"},
                               TDisplayKind::UserChoice,
                               ""},
                    TChoiceRow{"UserChoiceWithoutDisplay",
                               {"offscreen", Unset, Unset, Unset},
                               TDisplayKind::UserChoice,
                               ""}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(NoDisplayMessage, NamesWhatWasTried) {
  EXPECT_EQ(NoDisplayMessage({Unset, Unset, Unset, Unset}),
            "Varnetto needs a graphical desktop (an X11 or Wayland display) and could not open "
            "one: DISPLAY is not set, WAYLAND_DISPLAY is not set.");
  // A platform the user chose is named first as the one that failed, and variables that are set
  // are quoted with their values.
  EXPECT_EQ(NoDisplayMessage({"xcb", ":7", "wayland-3", Unset}),
            "Varnetto needs a graphical desktop (an X11 or Wayland display) and could not open "
            "one: Qt's platform \"xcb\" (QT_QPA_PLATFORM) failed; DISPLAY=\":7\", "
            "WAYLAND_DISPLAY=\"wayland-3\".");
}

} // namespace
