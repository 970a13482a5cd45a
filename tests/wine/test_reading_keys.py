"""A reading key of varnetto.exe under Wine: a hot key of the system, taken while another Wine
program's window has the focus (Wine gives a program no hot key while a window of a program that
is not Wine's has it)."""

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
        harness.wait_until(lambda: window.result_line("Stop"), message="then Stop by key")
        self.assertEqual(window.result_line("Start"), start)
