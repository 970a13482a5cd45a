"""A reading key of varnetto.exe under Wine: a hot key of the system, taken while another Wine
program's window has the focus (Wine gives a program no hot key while a window of a program that
is not Wine's has it), and one reading for a key held down while the X server repeats it (Wine
sends a hot key for each repeat)."""

import csv
import os

import harness
from wine_case import WineTestCase


class ReadingKeysTest(WineTestCase):
    def test_the_hot_key_takes_start_and_stop_in_turn_with_another_program_focused(self):
        self.write_settings("[Reading Keys]\nStart=F9\nStop=F9\n")
        _, window = self.start_program()
        self.session.start_exe(self.paths["BARE"])
        other = harness.wait_until(lambda: self.session.find_windows("^Bare Win32 window$"),
                                   timeout=60, message="the other Wine program's window")
        harness.Window(self.session, other[0]).activate()
        harness.wait_until(lambda: self.session.active_window_titled("Bare Win32 window"),
                           message="the other program active")
        self.session.run(["xdotool", "key", "F9"])
        start = harness.wait_until(lambda: window.result_line("Start"), message="Start by key")
        self.session.run(["xdotool", "key", "F9"])
        stop = harness.wait_until(lambda: window.result_line("Stop"), message="then Stop by key")
        self.assertEqual(window.result_line("Start"), start)

        # Held down while the X server repeats it (its delay and rate made short here), then
        # pressed once more a moment after it was let go: a Start and its Stop, nothing between.
        self.session.run(["xset", "r", "rate", "50", "50"])
        self.session.run(["xdotool", "keydown", "F9", "sleep", "0.5", "keyup", "F9", "sleep", "0.2",
                          "key", "F9"])

        def logged_up_to_a_new_stop():
            shown = window.result_line("Stop")
            if shown in (None, stop) or not os.path.exists(self.session.event_log_path):
                return None
            with open(self.session.event_log_path, newline="", encoding="utf-8") as log:
                records = list(csv.DictReader(log))
            return records if shown == f"Stop time = {records[-1]['local time']}" else None

        records = harness.wait_until(logged_up_to_a_new_stop, message="a new Stop in the log")
        self.assertEqual([record["reading"] for record in records],
                         ["Start", "Stop", "Start", "Stop"],
                         "the held key took one reading however long the server repeated it")
