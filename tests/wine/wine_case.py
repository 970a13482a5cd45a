"""The base of every Wine end-to-end test: a fresh WineSession per test (Xvfb, openbox, a private
Wine prefix and the probe running in it), the program's main window found through the probe, and
the settings file of the prefix's user.

CTest passes the cross-built programs in VARNETTO_WINE_PROGRAM (the shipped varnetto.exe),
VARNETTO_WINE_TESTCLOCK (the same program with the test clock), VARNETTO_WINE_PROBE and
VARNETTO_WINE_BARE, and the template prefix in VARNETTO_WINE_TEMPLATE. Without Wine a test is
skipped, except under CI=true, where a skipped Windows suite would hide that it never ran.
"""

import os
import re

import harness
import wine
from night_colours import capture_screen_rect, rule_broken_in
from e2e_case import (  # noqa: F401  pylint: disable=unused-import
    SessionTestCase, parse_settings, skip_or_fail_in_ci)
from main_window import (  # noqa: F401  pylint: disable=unused-import
    BARE_BACKGROUND, START_BUTTON, STOP_BUTTON)

MAIN_TITLE = "Varnetto"
TIME_OF_DAY = re.compile(r"\d:\d\d:\d\d")
MENU_CLASS = "#32768"    # the class of every Win32 pop-up menu window
DIALOG_CLASS = "#32770"  # the class of the message box


def application_title(path):
    """The application's title, which captions the error box: the program file's name without
    its folder, cut at its first full stop, every character after the first lower-cased."""
    name = os.path.basename(path).split(".", 1)[0]
    return name[:1] + name[1:].lower()


def wait_for(test, read, expected, timeout=10):
    """Waits until read() gives expected; on timeout fails showing what it gave instead."""
    try:
        harness.wait_until(lambda: read() == expected, timeout=timeout, message=repr(expected))
    except harness.HarnessError:
        test.assertEqual(read(), expected)


def require_wine(test):
    if wine.available():
        return
    skip_or_fail_in_ci(test, "Wine is not installed: the Windows suite cannot run")


class MainWindow:
    """The program's main window as the probe sees it."""

    def __init__(self, probe, hwnd):
        self.probe = probe
        self.hwnd = hwnd

    def state(self):
        return self.probe.window(self.hwnd)

    def texts(self):
        return self.probe.texts(self.hwnd)

    def result_line(self, kind):
        """The text of the Start, Stop or Elapsed line, or None while that line is empty."""
        lines = [text for text in self.texts() if text.startswith(f"{kind} time = ")]
        if len(lines) > 1:
            raise AssertionError(f"more than one {kind} line: {lines}")
        return lines[0] if lines else None

    def result_lines(self):
        return tuple(self.result_line(kind) for kind in ("Start", "Stop", "Elapsed"))

    def click(self, place, button="left"):
        self.probe.click(self.hwnd, *place, button)

    def position(self):
        """The outer frame's top-left corner, as the settings file stores it."""
        left, top, _, _ = self.state()["rect"]
        return left, top


class WineTestCase(SessionTestCase):
    """Each test gets its own WineSession in self.session and its probe in self.probe."""

    def setUp(self):  # pylint: disable=invalid-name
        require_wine(self)
        self.paths = {}
        for key in ("PROGRAM", "TESTCLOCK", "PROBE", "BARE", "TEMPLATE"):
            value = os.environ.get(f"VARNETTO_WINE_{key}")
            if not value:
                self.fail(f"VARNETTO_WINE_{key} is not set (CTest sets it)")
            self.paths[key] = value
        self.session = wine.WineSession(self.paths["TEMPLATE"], self.paths["PROBE"],
                                        **self.session_options)
        self.probe = self.session.probe
        self.addCleanup(self._close_session)

    def start_program(self, test_clock=False, title=MAIN_TITLE):
        """Starts varnetto.exe (or its test-clock variant) and waits for its main window and its
        clock's first tick, as a user sees the program ready."""
        program = self.session.start_exe(self.paths["TESTCLOCK" if test_clock else "PROGRAM"])
        found = harness.wait_until(
            lambda: next((w for w in self.probe.windows(title) if w["owner"] == "0x0"), None),
            timeout=60, message=f"the main window {title!r}")
        window = MainWindow(self.probe, found["hwnd"])
        harness.wait_until(lambda: any(TIME_OF_DAY.search(text) for text in window.texts()),
                           message="the clock's first tick")
        return program, window

    def close_and_wait(self, program, window):
        """Closes the main window as its close button does; returns where its frame stood."""
        position = window.position()
        self.probe.close(window.hwnd)
        self.assertEqual(program.wait_exit(), 0, program.output())
        return position

    def wait_menu(self):
        """The pop-up menu window once it shows."""
        return harness.wait_until(
            lambda: next((w for w in self.probe.windows() if w["class"] == MENU_CLASS), None),
            message="the pop-up menu")

    def menu_open(self):
        return any(window["class"] == MENU_CLASS for window in self.probe.windows())

    def capture(self, rect):
        return capture_screen_rect(self.session, *rect)

    def wait_night(self, rect, what):
        """The pixels of rect (screen pixels) once every one keeps the night rule (the window may
        still be drawing); fails with the first pixels that break it."""
        try:
            harness.wait_until(lambda: rule_broken_in(self.capture(rect), what) == "",
                               message=f"{what} in night colours")
        except harness.HarnessError:
            pass
        pixels = self.capture(rect)
        self.assertEqual(rule_broken_in(pixels, what), "")
        self.assertGreater(len(pixels.colours()), 2, f"something drawn in {what}")
        return pixels

    def write_settings(self, text):
        os.makedirs(os.path.dirname(self.session.settings_path), exist_ok=True)
        with open(self.session.settings_path, "w", encoding="ascii", newline="\r\n") as settings:
            settings.write(text)

    def read_settings(self):
        with open(self.session.settings_path, "rb") as settings:
            return settings.read()


def centred(owner_rect, dialog_rect):
    """Where a dialog is first placed: centred over the owner's outer rectangle, halves truncated
    toward zero, a negative left or top edge put at 0."""
    def middle(owner_start, owner_size, size):
        return max(0, owner_start + int((owner_size - size) / 2))
    left, top, right, bottom = owner_rect
    width = dialog_rect[2] - dialog_rect[0]
    height = dialog_rect[3] - dialog_rect[1]
    return middle(left, right - left, width), middle(top, bottom - top, height)

