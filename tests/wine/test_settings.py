"""Kelsbrook.INI of varnetto.exe under Wine, in %APPDATA% of the prefix's user: what a close
writes, what a start restores, and a file that cannot be written."""

import os
import shutil

import harness
from wine_case import (BARE_BACKGROUND, DIALOG_CLASS, START_BUTTON, STOP_BUTTON, WineTestCase,
                       application_title, parse_settings)

ERROR_TEXT = "Unable to write to Kelsbrook.INI."
SCREEN = (0, 0, 1280, 1024)  # the session's one screen, l t r b, without panels


class SettingsTest(WineTestCase):
    def stored(self):
        return parse_settings(self.read_settings())

    def test_no_file_opens_at_500_400_on_top_and_a_close_writes_the_three_keys(self):
        program, window = self.start_program()
        self.assertEqual(window.position(), (500, 400))
        self.assertTrue(window.state()["topmost"])
        self.assertFalse(os.path.exists(self.session.settings_path), "reading creates no file")
        left, top = self.close_and_wait(program, window)
        lines = self.read_settings().decode("ascii").splitlines()
        self.assertEqual(lines, ["[Form]", f"Left={left}", f"Top={top}", "Always on Top=1"])

    def test_stored_position_and_switch_restored_and_written_back(self):
        rows = (
            ("negative position, normal window", -50, -20, 0),
            ("positive position, normal window", 64, 48, 0),
            ("positive position, on top", 321, 123, 1),
            ("partly off the screen, title bar and both buttons on it", 1100, 900, 0),
        )
        for name, left, top, on_top in rows:
            with self.subTest(name):
                self.write_settings(f"[Form]\nLeft={left}\nTop={top}\nAlways on Top={on_top}\n")
                program, window = self.start_program()
                self.assertEqual(window.position(), (left, top))
                self.assertEqual(window.state()["topmost"], bool(on_top))
                self.close_and_wait(program, window)
                self.assertEqual(self.stored(), {"Left": str(left), "Top": str(top),
                                                 "Always on Top": str(on_top)})

    def assert_on_screen(self, rect):
        left, top, right, bottom = rect
        self.assertTrue(SCREEN[0] <= left and SCREEN[1] <= top and right <= SCREEN[2]
                        and bottom <= SCREEN[3], f"{rect} lies on the screen {SCREEN}")

    def assert_in_reach(self, window):
        """The window's frame lies on the screen, the X server has mapped it, and Start and Stop
        are where a click reaches them."""
        state = window.state()
        self.assert_on_screen(state["rect"])
        harness.wait_until(lambda: self.session.find_windows("^Varnetto$"),
                           message="the window mapped on the X server")
        for button in (START_BUTTON, STOP_BUTTON):
            child = self.probe.child_at(window.hwnd, *button)
            self.assertEqual(self.probe.ask("window-at", *self.probe.screen_point(
                window.hwnd, *button))["hwnd"], child["hwnd"])

    def test_a_place_off_every_screen_is_moved_onto_it_and_the_file_kept_until_the_close(self):
        rows = (
            ("beyond the bottom right corner", 3000, 3000),
            ("beyond the right edge", 1900, 300),
            ("title bar above the screen", 400, -200),
        )
        for name, left, top in rows:
            with self.subTest(name):
                stored = f"[Form]\nLeft={left}\nTop={top}\nAlways on Top=0\n"
                self.write_settings(stored)
                program, window = self.start_program()
                self.assert_in_reach(window)
                if 0 <= top <= 600:
                    self.assertEqual(window.position()[1], top, "moved the least: the top kept")
                self.assertEqual(self.read_settings(), stored.replace("\n", "\r\n").encode(),
                                 "the file is written at the close, not before")
                left, top = self.close_and_wait(program, window)
                self.assertEqual(self.stored(), {"Left": str(left), "Top": str(top),
                                                 "Always on Top": "0"})

    def test_the_event_logs_place_off_every_screen_is_moved_onto_it(self):
        self.write_settings("[Event Log]\nLeft=3000\nTop=3000\nWidth=500\nHeight=300\n")
        program, window = self.start_program()
        window.click(BARE_BACKGROUND, "right")
        self.wait_menu()
        self.probe.key("e")
        log_window = self.probe.wait_window("Event Log")
        self.assert_on_screen(log_window["rect"])
        self.probe.close(log_window["hwnd"])
        self.close_and_wait(program, window)

    def test_a_window_left_off_the_screen_comes_back_when_the_screens_change(self):
        program, window = self.start_program()
        self.probe.ask("place", window.hwnd, 3000, 3000)
        harness.wait_until(lambda: window.position() == (3000, 3000), message="the window moved off")
        self.probe.ask("display-change")
        harness.wait_until(lambda: window.position()[0] < 3000, message="the window back")
        self.assert_in_reach(window)
        self.close_and_wait(program, window)

    def test_stay_on_top_switched_off_is_kept_for_the_next_start(self):
        program, window = self.start_program()
        window.click(BARE_BACKGROUND, "right")
        self.wait_menu()
        self.probe.key("s")
        harness.wait_until(lambda: not window.state()["topmost"], message="an ordinary window")
        self.close_and_wait(program, window)
        self.assertEqual(self.stored()["Always on Top"], "0")
        program, window = self.start_program()
        self.assertFalse(window.state()["topmost"])
        self.close_and_wait(program, window)

    def test_a_folder_where_the_file_goes_is_reported_and_the_window_stays(self):
        os.makedirs(self.session.settings_path)
        program, window = self.start_program()
        self.probe.close(window.hwnd)
        box = harness.wait_until(
            lambda: next((w for w in self.probe.windows() if w["class"] == DIALOG_CLASS), None),
            message="the error box")
        self.assertEqual(box["title"], application_title(self.paths["PROGRAM"]))
        self.assertIn(ERROR_TEXT, self.probe.texts(box["hwnd"]))
        self.assertEqual(box["owner"], window.hwnd)
        self.assertTrue(window.state()["visible"], "the main window stays")
        self.probe.key("return")
        harness.wait_until(lambda: window.state()["enabled"], message="the box dismissed")
        self.assertTrue(program.running())
        shutil.rmtree(self.session.settings_path)
        self.close_and_wait(program, window)
        self.assertEqual(set(self.stored()), {"Left", "Top", "Always on Top"})
