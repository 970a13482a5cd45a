"""The About box and the Instructions dialog opened from the menu: above the main window while
they show, closed by OK and by the window manager, and the session's end while one is open."""

import os
import signal
import unittest

import harness
from e2e_case import SessionTestCase
from test_menu_stay_on_top import ABOVE, above, active_window, choose_from_menu

# Client coordinates of the OK buttons.
ABOUT_OK = (100, 124)


class DialogsTest(SessionTestCase):
    def open_dialog(self, program, window, key, title):
        window.activate()
        choose_from_menu(self.session, program, window, key)
        return program.wait_window(title)

    def assert_on_top_again(self, window):
        harness.wait_until(lambda: ABOVE in window.states(), message="stay on top again")
        harness.wait_until(lambda: active_window(self.session) == window.id,
                           message="the main window active again")

    def test_a_dialog_shows_above_the_main_window_which_is_on_top_again_after(self):
        program, window = self.start_program()
        harness.wait_until(lambda: ABOVE in window.states(), message="stay on top at start")

        about = self.open_dialog(program, window, "a", "^About$")
        harness.wait_until(lambda: ABOVE not in window.states(),
                           message="stay on top suspended while the dialog shows")
        self.assertTrue(above(self.session, about, window))
        self.assertEqual(about.client_geometry()[2:], (201, 143))
        about.click(*ABOUT_OK)
        harness.wait_until(lambda: not self.session.find_windows("^About$", pid=program.pid),
                           message="OK closing the About box")
        self.assert_on_top_again(window)

        instructions = self.open_dialog(program, window, "i", "^Instructions$")
        self.assertEqual(instructions.client_geometry()[2:], (393, 247))
        self.assertTrue(above(self.session, instructions, window))
        instructions.close_by_keyboard()
        harness.wait_until(
            lambda: not self.session.find_windows("^Instructions$", pid=program.pid),
            message="Alt+F4 closing the Instructions dialog")
        self.assert_on_top_again(window)
        self.assertTrue(program.running(), "closing a dialog never ends the program")

    def test_session_end_with_a_dialog_open_ends_with_code_0_and_writes_nothing(self):
        for number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=number.name):
                program, window = self.start_program()
                self.open_dialog(program, window, "i", "^Instructions$")
                program.signal(number)
                self.assertEqual(program.wait_exit(), 0)
                self.assertFalse(os.path.exists(self.session.settings_path),
                                 "the close handler did not run")


if __name__ == "__main__":
    unittest.main()
