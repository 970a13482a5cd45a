"""The clock's synchronisation state on the real desktop, with the kernel's answer chosen by the
test (the preloaded test library tests/e2e/shim/FakeAdjtime.cpp): the main window's mark read
over the accessibility bus, the Clock Status window's texts, and the three clock columns of the
event log's lines, for each of synchronised, large error bound, not synchronised and unknown."""

import csv
import os

import harness
from e2e_case import CLOCK_MARK, START_BUTTON, STOP_BUTTON, SessionTestCase, result_line
from test_menu_stay_on_top import choose_from_menu

STATUS_WINDOW = "^Clock Status$"


class ClockStatusTest(SessionTestCase):
    session_options = {"tz": "Europe/Berlin"}

    def start_with_kernel(self, answer):
        shim = os.environ.get("VARNETTO_ADJTIME_SHIM")
        if not shim or not os.path.exists(shim):
            self.fail(f"the test library for the kernel's answer is missing: {shim!r}")
        return self.start_program(env={"LD_PRELOAD": shim, "VARNETTO_TEST_ADJTIME": answer})

    @staticmethod
    def marks(program):
        return [name for _, name in program.accessible_items(roles=("image",))]

    def log_records(self):
        if not os.path.exists(self.session.event_log_path):
            return []
        with open(self.session.event_log_path, newline="", encoding="utf-8") as log:
            return list(csv.reader(log.read().splitlines()))

    def check_state(self, answer, mark, words, figures, columns):
        """Starts the program on the kernel's answer, then checks the mark, a Start and a Stop
        in the log and the Clock Status window; figures are the window's raw values from the
        kernel's answer on down to the estimated error."""
        program, window = self.start_with_kernel(answer)
        harness.wait_until(lambda: self.marks(program) == [mark],
                           message=f"the mark named {mark!r}")

        window.click(*START_BUTTON)
        harness.wait_until(lambda: result_line(program, "Start"), message="the Start line")
        window.click(*STOP_BUTTON)
        harness.wait_until(lambda: result_line(program, "Stop"), message="the Stop line")
        records = harness.wait_until(
            lambda: (lambda found: found if len(found) == 3 else None)(self.log_records()),
            message="the Start and the Stop in the log")
        self.assertEqual([record[2] for record in records[1:]], ["Start", "Stop"])
        self.assertEqual([record[9:12] for record in records[1:]], [columns, columns])

        window.activate()
        choose_from_menu(self.session, program, window, "l")
        status = program.wait_window(STATUS_WINDOW)
        self.assertEqual(int(status.property("WM_TRANSIENT_FOR").split("#")[1], 16), window.id,
                         "the window belongs to the main window")
        texts = harness.wait_until(
            lambda: (lambda found: found if words in found else None)(program.texts()),
            message=f"the words {words!r}")
        for figure in figures:
            self.assertIn(figure, texts)
        # The services are looked for on a worker: the window opens before the answer and shows
        # it at a tick after.
        harness.wait_until(lambda: "looking..." not in program.texts(),
                           message="the look for the time services answered")
        self.assertIn("Europe/Berlin (CET), UTC+01:00", texts)
        self.assertTrue(any(text.endswith(" UTC") and text[:2] == "20" for text in texts),
                        f"the computer's UTC among {texts}")
        self.assertEqual(self.marks(program), [mark, mark], "the window shows the mark too")

        window.click(*STOP_BUTTON)
        harness.wait_until(lambda: len(self.log_records()) == 4,
                           message="a Stop while the window is open")
        status.close_by_keyboard()
        harness.wait_until(lambda: not self.session.find_windows(STATUS_WINDOW, pid=program.pid),
                           message="Alt+F4 closing the Clock Status window")
        self.assertTrue(program.running(), "closing it never ends the program")
        return program, window

    def test_synchronised(self):
        program, window = self.check_state(
            "0 0x2001 11250 1200", "Clock synchronised", "Synchronised: within 12 ms",
            ["TIME_OK (0)", "0x2001 (PLL, NANO)", "11.25 ms", "1.2 ms"],
            ["yes", "11.250", "1.200"])
        # The mark takes no click of its own: a right click on it opens the window's menu.
        before = set(self.session.find_windows(".*", pid=program.pid))
        window.click(*CLOCK_MARK, button=3)
        harness.wait_until(lambda: set(self.session.find_windows(".*", pid=program.pid)) - before,
                           message="the menu from a right click on the mark")
        self.session.key("Escape")

    def test_large_error_bound(self):
        self.check_state(
            "0 0x2001 340000 0", "Clock synchronised, large error bound",
            "Large error bound: readings may be off by up to 340 ms",
            ["TIME_OK (0)", "340 ms", "none given (0 ms)"], ["yes", "340.000", ""])

    def test_not_synchronised(self):
        self.check_state(
            "5 0x0041 16000000 16000000", "Clock not synchronised",
            "Not synchronised: readings may be off by seconds",
            ["TIME_ERROR (5)", "0x0041 (PLL, UNSYNC)", "16 s"],
            ["no", "16000.000", "16000.000"])

    def test_unknown(self):
        self.check_state(
            "fail 1", "Clock state unknown", "Unknown",
            ["no answer: Operation not permitted", "not known"], ["unknown", "", ""])


if __name__ == "__main__":
    import unittest
    unittest.main()
