"""A reading inside an inserted leap second, on the real desktop: the kernel's answer says the
leap second is under way (the preloaded test library tests/e2e/shim/FakeAdjtime.cpp, whose answer
carries the wall clock's time), and the wall clock stands still half way through the second the
kernel repeats, 2016-12-31 23:59:59.500 UTC (libfaketime, an absolute time; the monotonic clock
stays true). The mark turns amber, the result lines show the time as the kernel's clock reads it,
and the event log writes second 60, each reading a few milliseconds before the frozen instant, at
its input event."""

import csv
import os
import re

import harness
from e2e_case import START_BUTTON, STOP_BUTTON, SessionTestCase, result_line

LEAP_MARK = "Clock synchronised, leap second"
# TIME_OOP with the status word's PLL, INS and NANO flags; bounds of 1 ms and 0.1 ms.
LEAP_IN_PROGRESS = "3 0x2011 1000 100"


class LeapSecondTest(SessionTestCase):
    def log_records(self):
        if not os.path.exists(self.session.event_log_path):
            return []
        with open(self.session.event_log_path, newline="", encoding="utf-8") as log:
            return list(csv.DictReader(log.read().splitlines()))

    def test_a_reading_inside_the_leap_second_is_logged_as_second_60(self):
        shim = os.environ.get("VARNETTO_ADJTIME_SHIM")
        if not shim or not os.path.exists(shim):
            self.fail(f"the test library for the kernel's answer is missing: {shim!r}")
        if not os.path.exists(harness.FAKETIME_LIBRARY):
            self.fail(f"libfaketime is missing: {harness.FAKETIME_LIBRARY}")
        program, window = self.start_program(env={
            "LD_PRELOAD": f"{shim}:{harness.FAKETIME_LIBRARY}",
            "VARNETTO_TEST_ADJTIME": LEAP_IN_PROGRESS,
            "FAKETIME": "2016-12-31 23:59:59.500",
            "FAKETIME_DONT_FAKE_MONOTONIC": "1",
        })
        harness.wait_until(
            lambda: LEAP_MARK in [name for _, name in program.accessible_items(roles=("image",))],
            message=f"the mark named {LEAP_MARK!r}")

        window.click(*START_BUTTON)
        start = harness.wait_until(lambda: result_line(program, "Start"), message="the Start line")
        window.click(*STOP_BUTTON)
        stop = harness.wait_until(lambda: result_line(program, "Stop"), message="the Stop line")
        records = harness.wait_until(
            lambda: (lambda found: found if len(found) == 2 else None)(self.log_records()),
            message="the Start and the Stop in the log")
        for line, record in zip((start, stop), records):
            # The line shows the kernel's clock, 23:59:59 a second time; the log says which.
            match = re.fullmatch(r"(Start|Stop) time = 23:59:59\.(\d\d\d)", line)
            self.assertIsNotNone(match, line)
            self.assertEqual((record["UTC date"], record["UTC time"], record["local time"]),
                             ("2016-12-31", f"23:59:60.{match.group(2)}",
                              f"23:59:60.{match.group(2)}"), record)


if __name__ == "__main__":
    import unittest
    unittest.main()
