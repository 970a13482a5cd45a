"""A clock set between Start and Stop, on the real desktop: the program's wall clock comes from
libfaketime reading an offset from a file that the test rewrites, while its monotonic clock stays
true (FAKETIME_DONT_FAKE_MONOTONIC). The result lines keep the wall clock's times; the mark beside
the clock mark, the Stop's `clock step ms` column and the Event Log window say the step."""

import csv
import os

import harness
from e2e_case import START_BUTTON, STOP_BUTTON, SessionTestCase, result_line

STEPPED_MARK = "Measurement stepped: the clock was set between Start and Stop"


class ClockStepTest(SessionTestCase):
    def set_offset(self, seconds):
        """The program's wall clock from now on: the true time plus seconds."""
        with open(self.offset_file + ".new", "w", encoding="ascii") as offset:
            offset.write(f"{seconds:+d}\n")
        os.replace(self.offset_file + ".new", self.offset_file)

    def start_with_settable_clock(self):
        if not os.path.exists(harness.FAKETIME_LIBRARY):
            self.fail(f"libfaketime is missing: {harness.FAKETIME_LIBRARY}")
        self.offset_file = os.path.join(self.session.home, "clock-offset")
        self.set_offset(0)
        return self.start_program(env={
            "LD_PRELOAD": harness.FAKETIME_LIBRARY,
            "FAKETIME_TIMESTAMP_FILE": self.offset_file,
            "FAKETIME_NO_CACHE": "1",
            "FAKETIME_DONT_FAKE_MONOTONIC": "1",
        })

    def log_records(self):
        if not os.path.exists(self.session.event_log_path):
            return []
        with open(self.session.event_log_path, newline="", encoding="utf-8") as log:
            return list(csv.DictReader(log.read().splitlines()))

    def wait_records(self, count):
        return harness.wait_until(
            lambda: (lambda found: found if len(found) == count else None)(self.log_records()),
            message=f"{count} lines in the event log")

    @staticmethod
    def stepped_mark_shows(program):
        return STEPPED_MARK in [name for _, name in program.accessible_items(roles=("image",))]

    def measure(self, program, window, offset_at_stop):
        """A Start, the clock set to offset_at_stop, a Stop; the elapsed line's milliseconds."""
        window.click(*START_BUTTON)
        harness.wait_until(lambda: result_line(program, "Start") and
                           not result_line(program, "Elapsed"), message="the Start line")
        self.set_offset(offset_at_stop)
        window.click(*STOP_BUTTON)
        return harness.wait_until(lambda: result_line(program, "Elapsed"),
                                  message="the elapsed line")

    def test_a_step_between_start_and_stop_is_marked_and_logged(self):
        program, window = self.start_with_settable_clock()
        self.assertFalse(self.stepped_mark_shows(program))

        elapsed = self.measure(program, window, 5)
        seconds = int(elapsed.split(":")[-1].split(".")[0])
        self.assertGreaterEqual(seconds, 5, f"the line keeps the wall clock's time: {elapsed}")
        harness.wait_until(lambda: self.stepped_mark_shows(program),
                           message="the mark that the measurement was stepped")
        stop = self.wait_records(2)[1]
        self.assertEqual(stop["reading"], "Stop")
        self.assertAlmostEqual(float(stop["clock step ms"]), 5000, delta=2.5)

        # The clock stays 5 s ahead: the next measurement is not stepped, and its Start takes
        # the mark away.
        self.measure(program, window, 5)
        harness.wait_until(lambda: not self.stepped_mark_shows(program),
                           message="the mark gone with the unstepped measurement")
        records = self.wait_records(4)
        self.assertEqual([record["clock step ms"] for record in records],
                         ["", stop["clock step ms"], "", ""])

        window.close_by_keyboard()
        self.assertEqual(program.wait_exit(), 0)


if __name__ == "__main__":
    import unittest
    unittest.main()
