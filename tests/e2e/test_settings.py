"""The settings file as the running program reads and writes it: position and stay-on-top."""

import os
import random
import re
import signal
import time
import unittest

import harness
from e2e_case import START_BUTTON, STOP_BUTTON, SessionTestCase, parse_settings

ABOVE = "_NET_WM_STATE_ABOVE"


class SettingsTest(SessionTestCase):
    def close_and_wait(self, program, window):
        """Closes the window the way a user does; returns where its frame stood."""
        position = window.frame_position()
        window.close_by_keyboard()
        self.assertEqual(program.wait_exit(), 0, program.output())
        return position

    def test_no_file_opens_at_500_400_on_top_and_close_writes_four_lines(self):
        program, window = self.start_program()
        self.assertEqual(window.frame_position(), (500, 400))
        self.assertIn(ABOVE, window.states())
        self.assertFalse(os.path.exists(self.session.settings_path),
                         "reading creates no file")
        left, top = self.close_and_wait(program, window)
        self.assertEqual(self.settings_lines(),
                         ["[Form]", f"Left={left}", f"Top={top}", "Always on Top=1"])
        self.assertEqual((left, top), (500, 400))

    def test_stored_position_and_switch_restored(self):
        rows = (
            ("negative position, normal window", -50, -20, 0),
            ("positive position, normal window", 64, 48, 0),
            ("positive position, on top", 321, 123, 1),
            ("partly off the screen, title bar and both buttons on it", 1100, 900, 0),
        )
        for name, left, top, on_top in rows:
            with self.subTest(name):
                self.write_settings(self.settings_text(left, top, on_top))
                program, window = self.start_program()
                harness.wait_until(lambda: window.frame_position() == (left, top),
                                   timeout=10, message=f"the frame at {left},{top}")
                self.assertEqual(ABOVE in window.states(), bool(on_top))
                self.close_and_wait(program, window)
                self.assertEqual(self.settings_lines(),
                                 ["[Form]", f"Left={left}", f"Top={top}",
                                  f"Always on Top={on_top}"])

    def test_a_place_off_every_screen_is_moved_onto_the_screen_the_file_kept_until_the_close(self):
        """A stored place that leaves the title bar or Start or Stop off the screen (a laptop
        undocked from the monitor the window was left on) is moved the least distance onto the
        screen by the program itself: it asks the window manager for the place it then has, and
        the settings file keeps the stored text until the close writes where the window stood.
        Places beyond X11's 16-bit coordinates are such places too."""
        screen_width, screen_height = 1280, 1024
        rows = (
            ("beyond the right edge", 1900, 300),
            ("beyond the bottom right corner", 3000, 3000),
            ("title bar above the screen", 400, -200),
            ("Stop off the right edge", 1200, 300),
            ("largest numbers", 2147483647, 2147483647),
            ("just beyond sixteen bits", 32768, 40000),
            ("smallest numbers", -2147483648, -2147483648),
        )
        for name, left, top in rows:
            with self.subTest(name):
                stored = self.settings_text(left, top, 0)
                self.write_settings(stored)
                program, window = self.start_program()
                x, y, width, height = window.client_geometry()
                frame_left, frame_right, frame_top, frame_bottom = window.frame_extents()
                self.assertGreaterEqual(x - frame_left, 0)
                self.assertGreaterEqual(y - frame_top, 0)
                self.assertLessEqual(x + width + frame_right, screen_width)
                self.assertLessEqual(y + height + frame_bottom, screen_height)
                if 0 <= top < screen_height - height:
                    self.assertEqual(y - frame_top, top, "moved the least: the top is kept")
                hints = self.session.run(["xprop", "-id", str(window.id), "WM_NORMAL_HINTS"])
                asked = re.search(r"user specified location: (-?\d+), (-?\d+)", hints)
                self.assertIsNotNone(asked, hints)
                self.assertEqual(tuple(map(int, asked.groups())), window.frame_position(),
                                 "the program asked for the place on the screen")
                for button in (START_BUTTON, STOP_BUTTON):
                    window.move_pointer(*button)
                    self.assertEqual(self.session.pointer(), (x + button[0], y + button[1]))
                self.assertEqual(self.read_settings_bytes().decode("ascii"), stored,
                                 "the file is written at the close, not before")
                position = self.close_and_wait(program, window)
                self.assertEqual(self.settings_lines(),
                                 ["[Form]", f"Left={position[0]}", f"Top={position[1]}",
                                  "Always on Top=0"])

    def test_moved_window_writes_its_new_position(self):
        program, window = self.start_program()
        window.move(150, 90)
        moved = harness.wait_until(lambda: (lambda p: p if p != (500, 400) else None)(
            window.frame_position()), message="the window to move")
        self.assertEqual(self.close_and_wait(program, window), moved)
        self.assertEqual(parse_settings(self.read_settings_bytes()),
                         {"Left": str(moved[0]), "Top": str(moved[1]), "Always on Top": "1"})

    def test_kill_during_close_never_tears_the_file(self):
        """Kills the program at random moments of its close: the file is always either the
        old one, byte for byte, or a complete new one."""
        rng = random.Random(int(os.environ.get("VARNETTO_E2E_SEED", "20240105")))
        old = self.settings_text(40, 30, 1).encode()
        self.write_settings(old.decode())
        # A normal close first, to learn how long a close takes here.
        program, window = self.start_program()
        window.activate()
        self.session.key("alt+F4")
        began = time.monotonic()
        self.assertEqual(program.wait_exit(), 0, program.output())
        close_seconds = time.monotonic() - began
        outcomes = {"old": 0, "new": 0}
        for round_number in range(25):
            self.write_settings(old.decode())
            program, window = self.start_program()
            window.move(60 + 7 * round_number, 80 + 3 * round_number)
            moved = harness.wait_until(lambda: (lambda p: p if p != (40, 30) else None)(
                window.frame_position()), message="the window to move")
            closing = round_number % 5 != 0
            if closing:
                window.activate()
                self.session.key("alt+F4")
                # Most kills early in the close, where the write is.
                time.sleep(rng.random() ** 3 * 1.2 * close_seconds)
            program.signal(signal.SIGKILL)
            program.wait_exit()
            data = self.read_settings_bytes()
            if not closing:
                self.assertEqual(data, old, "a kill without a close writes nothing")
            if data == old:
                outcomes["old"] += 1
                continue
            self.assertEqual(parse_settings(data),
                             {"Left": str(moved[0]), "Top": str(moved[1]),
                              "Always on Top": "1"},
                             f"round {round_number}: {data!r}")
            outcomes["new"] += 1
        print(f"kills that left the old file: {outcomes['old']}, the new one: {outcomes['new']}")

    def test_two_copies_the_one_closed_last_wins(self):
        first, first_window = self.start_program()
        second = self.session.start(self.program_path)
        second_window = second.wait_window()
        first_window.move(100, 120)
        second_window.move(420, 260)
        for window in (first_window, second_window):
            harness.wait_until(lambda w=window: w.frame_position() != (500, 400),
                               message=f"{window} to move")
        second_left, second_top = self.close_and_wait(second, second_window)
        self.assertEqual(self.settings_lines(),
                         ["[Form]", f"Left={second_left}", f"Top={second_top}",
                          "Always on Top=1"])
        first_left, first_top = self.close_and_wait(first, first_window)
        self.assertNotEqual((first_left, first_top), (second_left, second_top))
        self.assertEqual(self.settings_lines(),
                         ["[Form]", f"Left={first_left}", f"Top={first_top}",
                          "Always on Top=1"])

    def test_unwritable_file_keeps_the_window_open_until_a_close_succeeds(self):
        os.mkdir(self.session.settings_path)
        program, window = self.start_program()
        window.close_by_keyboard()
        # The error box is a second window of the program; the main window stays.
        box = harness.wait_until(
            lambda: [w for w in self.session.find_windows(".*", pid=program.pid)
                     if w != window.id], message="the error box")
        self.assertTrue(program.running())
        box_texts = program.texts()
        self.assertIn("Unable to write to Kelsbrook.INI.", box_texts)
        self.session.key("Return")
        harness.wait_until(lambda: not [w for w in self.session.find_windows(
            ".*", pid=program.pid) if w in box], message="the error box to close")
        self.assertTrue(program.running())
        os.rmdir(self.session.settings_path)
        self.close_and_wait(program, window)
        self.assertEqual(len(self.settings_lines()), 4)


if __name__ == "__main__":
    unittest.main()
