"""The harness itself, against the bare Qt reference window: a session comes up, a window is
found and measured, the program is seen over the accessibility bus, a signal ends it, and the
session leaves no process behind."""

import os
import signal
import unittest

import harness
from e2e_case import SessionTestCase

BARE_WINDOW = "^Bare Qt window$"


class HarnessTest(SessionTestCase):
    program_variable = "VARNETTO_BARE_PROGRAM"

    def test_window_found_measured_and_read_over_accessibility(self):
        program = self.session.start(self.program_path)
        window = program.wait_window(BARE_WINDOW)
        self.assertEqual(window.title(), "Bare Qt window")
        self.assertEqual(window.client_geometry()[2:], (288, 319))
        left, right, top, bottom = window.frame_extents()
        self.assertGreater(top, 0, "openbox draws a title bar")
        x, y, _, _ = window.client_geometry()
        self.assertEqual(window.frame_position(), (x - left, y - top))
        self.assertNotIn("_NET_WM_STATE_ABOVE", window.states())
        app = program.accessible()
        self.assertEqual(app.get_process_id(), program.pid)
        program.signal(signal.SIGTERM)
        self.assertEqual(program.wait_exit(), -signal.SIGTERM)

    def test_clock_is_faked_for_the_program_only(self):
        import datetime  # pylint: disable=import-outside-toplevel

        moment = datetime.datetime(2024, 1, 5, 23, 59, 58)
        program = self.session.start("/bin/sh", args=("-c", "date +%H:%M:%S; sleep 30"),
                                     fake_time=moment)
        harness.wait_until(lambda: program.output().strip(), message="date to print")
        shown = datetime.datetime.strptime(program.output().strip(), "%H:%M:%S")
        self.assertLess(abs((shown - moment.replace(year=1900, month=1, day=1)).total_seconds()),
                        5, program.output())
        self.assertLess(abs((program.fake_now() - moment).total_seconds()), 5)

    def test_parallel_sessions_get_their_own_displays(self):
        with harness.Session(accessibility=False) as other:
            self.assertNotEqual(other.display, self.session.display)
            program = other.start(self.program_path)
            program.wait_window(BARE_WINDOW)
            self.assertEqual(self.session.find_windows(BARE_WINDOW), [])

    def test_close_leaves_no_process_behind(self):
        other = harness.Session(accessibility=False)
        program = other.start(self.program_path)
        program.wait_window(BARE_WINDOW)
        marker = f"VARNETTO_E2E_SESSION={other.root}".encode()
        other.close()

        def marked():
            found = []
            for entry in filter(str.isdigit, os.listdir("/proc")):
                try:
                    with open(f"/proc/{entry}/environ", "rb") as environ:
                        with open(f"/proc/{entry}/stat", "rb") as stat:
                            alive = stat.read().split(b") ")[1][:1] != b"Z"
                        if alive and marker in environ.read().split(b"\0"):
                            found.append(int(entry))
                except OSError:
                    pass
            return found
        harness.wait_until(lambda: not marked(), timeout=10, message="no process of the session")
        if not os.environ.get("VARNETTO_E2E_KEEP"):
            self.assertFalse(os.path.exists(other.root))

    def test_keys_typed_in_the_session_change_no_keyboard_mapping(self):
        # A change while openbox binds its keys again lets an Alt+F4 through to the program.
        from Xlib import X, display  # pylint: disable=import-outside-toplevel

        client = display.Display(self.session.display)
        try:
            client.sync()
            self.session.key("shift")
            self.session.key("alt+F4")
            client.sync()
            changes = []
            while client.pending_events():
                event = client.next_event()
                if event.type == X.MappingNotify:
                    changes.append(event.request)
            self.assertEqual(changes, [], "MappingNotify requests (0 modifiers, 1 keyboard)")
        finally:
            client.close()


if __name__ == "__main__":
    unittest.main()
