"""A clock set between Start and Stop under Wine: the test clock runs at an offset from the
system's clock beside the true performance counter, and a new offset is a step. The result lines
keep the wall clock's times; the main window's step mark and the Stop's `clock step ms` column say
the step, within the performance counter's 1000 ppm."""

import csv

import harness
from test_clock_step import STEPPED_MARK
from wine_case import START_BUTTON, STOP_BUTTON, WineTestCase


class ClockStepTest(WineTestCase):
    def stepped_mark_shows(self):
        return STEPPED_MARK in self.probe.texts(self.window.hwnd)

    def logged(self, count):
        def read():
            try:
                with open(self.session.event_log_path, newline="", encoding="utf-8") as log:
                    records = list(csv.DictReader(log))
            except FileNotFoundError:
                return None
            return records if len(records) == count else None
        return harness.wait_until(read, message=f"{count} records in the log file")

    def measure(self, offset_at_stop_ms):
        self.window.click(START_BUTTON)
        harness.wait_until(lambda: self.window.result_lines()[0] and
                           not self.window.result_lines()[2], message="the Start line")
        self.probe.offset_clock(offset_at_stop_ms)
        self.window.click(STOP_BUTTON)
        harness.wait_until(lambda: self.window.result_lines()[2], message="the elapsed line")

    def test_a_step_between_start_and_stop_is_marked_and_logged(self):
        self.program, self.window = self.start_program(test_clock=True)
        self.probe.offset_clock(0)
        self.assertFalse(self.stepped_mark_shows())

        self.measure(5000)
        harness.wait_until(self.stepped_mark_shows, message="the step mark")
        stop = self.logged(2)[1]
        self.assertAlmostEqual(float(stop["clock step ms"]), 5000, delta=10)

        self.measure(5000)
        harness.wait_until(lambda: not self.stepped_mark_shows(),
                           message="the mark gone with the unstepped measurement")
        self.assertEqual([record["clock step ms"] for record in self.logged(4)],
                         ["", stop["clock step ms"], "", ""])


if __name__ == "__main__":
    import unittest
    unittest.main()
