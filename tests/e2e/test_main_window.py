"""The main window of the running program: what it shows, Start and Stop, and how it ends."""

import datetime
import os
import re
import signal
import unittest

import harness
from e2e_case import (BARE_BACKGROUND, START_BUTTON, STOP_BUTTON, SessionTestCase,
                      milliseconds_of, milliseconds_of_day, never_retried, result_line)

DAY_MS = 24 * 60 * 60 * 1000
# The long time format with or without a 12-hour designator.
CLOCK = re.compile(r"^\d?\d:\d\d:\d\d( \S+)?$")


def clock_text(program):
    """What the live clock shows (the time of day label), or None while it is empty."""
    shown = [text for text in program.texts() if CLOCK.match(text)]
    return shown[0] if shown else None


class MainWindowTest(SessionTestCase):
    def test_caption_size_and_fixed_frame(self):
        _, window = self.start_program()
        self.assertEqual(window.title(), "Varnetto")
        self.assertEqual(window.client_geometry()[2:], (288, 319))
        hints = self.session.run(["xprop", "-id", str(window.id), "WM_NORMAL_HINTS"])
        self.assertIn("program specified minimum size: 288 by 319", hints)
        self.assertIn("program specified maximum size: 288 by 319", hints)

    def test_controls_readable_over_accessibility(self):
        program, _ = self.start_program(fake_time=datetime.datetime(2024, 1, 5, 14, 30, 10),
                                        env={"LANG": "en_GB.UTF-8"})
        harness.wait_until(lambda: clock_text(program), message="the live clock's first tick")
        texts = program.texts()
        for expected in ("Start", "Stop", "Date:", "Time:"):
            self.assertIn(expected, texts)
        buttons = [name for role, name in program.accessible_items() if role == "push button"]
        self.assertEqual(sorted(buttons), ["Start", "Stop"])
        # British short date and long time: day/month/year, 24-hour clock.
        self.assertIn("05/01/24", texts)
        self.assertRegex(clock_text(program), r"^14:3\d:\d\d$")
        for kind in ("Start", "Stop", "Elapsed"):
            self.assertIsNone(result_line(program, kind), "result lines start empty")

    def click_and_read(self, program, window, button, kind):
        """Clicks a button; returns the line it sets and the program's clock just before and
        just after the click, in milliseconds of the day."""
        previous = result_line(program, kind)
        before = milliseconds_of(program.fake_now())
        window.click(*button)
        after = milliseconds_of(program.fake_now())
        line = harness.wait_until(
            lambda: (lambda text: text if text and text != previous else None)(
                result_line(program, kind)),
            message=f"the {kind} line")
        return line, before, after

    def assertReadingWithin(self, line, before, after):
        """The reading lies between the moments around the click (allowing for midnight)."""
        reading = milliseconds_of_day(line)
        if after < before:
            self.assertTrue(reading >= before or reading <= after, (line, before, after))
        else:
            self.assertTrue(before <= reading <= after, (line, before, after))

    @never_retried
    def test_start_and_stop_across_midnight(self):
        program, window = self.start_program(
            fake_time=datetime.datetime(2024, 1, 5, 23, 59, 45))
        harness.wait_until(lambda: program.fake_now().time() >= datetime.time(23, 59, 58, 500000),
                           timeout=40, interval=0.01, message="23:59:58.5 on the program's clock")
        self.assertEqual(program.fake_now().day, 5, "too slow to start before midnight")

        start, before, after = self.click_and_read(program, window, START_BUTTON, "Start")
        self.assertReadingWithin(start, before, after)
        self.assertIsNone(result_line(program, "Stop"))
        self.assertIsNone(result_line(program, "Elapsed"))

        harness.wait_until(lambda: program.fake_now().day == 6
                           and program.fake_now().time() >= datetime.time(0, 0, 1),
                           timeout=40, interval=0.01, message="00:00:01 on the program's clock")
        stop, before, after = self.click_and_read(program, window, STOP_BUTTON, "Stop")
        self.assertReadingWithin(stop, before, after)
        self.assertLess(milliseconds_of_day(stop), milliseconds_of_day(start))
        elapsed = harness.wait_until(lambda: result_line(program, "Elapsed"),
                                     message="the elapsed line")
        self.assertEqual(milliseconds_of_day(elapsed),
                         milliseconds_of_day(stop) + DAY_MS - milliseconds_of_day(start),
                         (start, stop, elapsed))
        self.assertEqual(result_line(program, "Start"), start, "Stop leaves the start line")

        # A further Stop is a split time against the same start.
        split, _, _ = self.click_and_read(program, window, STOP_BUTTON, "Stop")
        elapsed = harness.wait_until(
            lambda: (lambda text: text if text != elapsed else None)(
                result_line(program, "Elapsed")), message="the new elapsed line")
        self.assertEqual(milliseconds_of_day(elapsed),
                         milliseconds_of_day(split) + DAY_MS - milliseconds_of_day(start))

        # A new Start begins again: the stop and elapsed lines are emptied.
        restart, _, _ = self.click_and_read(program, window, START_BUTTON, "Start")
        self.assertNotEqual(restart, start)
        harness.wait_until(lambda: result_line(program, "Stop") is None
                           and result_line(program, "Elapsed") is None,
                           message="the stop and elapsed lines to empty")

    @never_retried
    def test_stop_without_start_measures_from_midnight(self):
        program, window = self.start_program(fake_time=datetime.datetime(2024, 3, 1, 10, 0, 5))
        stop, _, _ = self.click_and_read(program, window, STOP_BUTTON, "Stop")
        elapsed = harness.wait_until(lambda: result_line(program, "Elapsed"),
                                     message="the elapsed line")
        self.assertEqual(elapsed.split(" = ")[1], stop.split(" = ")[1])
        self.assertIsNone(result_line(program, "Start"))

    def test_release_off_the_button_takes_no_reading(self):
        program, window = self.start_program()
        start, _, _ = self.click_and_read(program, window, START_BUTTON, "Start")
        for button in (STOP_BUTTON, START_BUTTON):
            window.press(*button)
            window.move_pointer(*BARE_BACKGROUND)
            window.release()
        # Two ticks of the live clock later the releases have been handled.
        for _ in range(2):
            shown = clock_text(program)
            harness.wait_until(lambda: clock_text(program) not in (None, shown),
                               message="the next tick of the live clock")
        self.assertEqual(result_line(program, "Start"), start)
        self.assertIsNone(result_line(program, "Stop"))

    def test_alt_f4_ends_with_code_0(self):
        program, window = self.start_program()
        window.close_by_keyboard()
        self.assertEqual(program.wait_exit(), 0, program.output())

    def test_session_end_signals_end_with_code_0_and_keep_the_settings(self):
        rows = (
            ("SIGTERM with no settings file", signal.SIGTERM, None),
            ("SIGHUP with no settings file", signal.SIGHUP, None),
            ("SIGTERM keeps a stored file byte for byte", signal.SIGTERM,
             "; kept\n[Form]\nLeft=64\nTop=48\nAlways on Top=0\n"),
            ("SIGHUP keeps a stored file byte for byte", signal.SIGHUP,
             "[Form]\r\nLeft=64\r\nTop=48\r\nAlways on Top=0\r\n"),
        )
        for name, number, stored in rows:
            with self.subTest(name):
                if os.path.exists(self.session.settings_path):
                    os.remove(self.session.settings_path)
                if stored is not None:
                    self.write_settings(stored)
                program, window = self.start_program()
                # Somewhere a close would write, so an unwanted write would show.
                window.move(200, 150)
                program.signal(number)
                self.assertEqual(program.wait_exit(), 0, program.output())
                if stored is None:
                    self.assertFalse(os.path.exists(self.session.settings_path))
                else:
                    self.assertEqual(self.read_settings_bytes(), stored.encode())


if __name__ == "__main__":
    unittest.main()
