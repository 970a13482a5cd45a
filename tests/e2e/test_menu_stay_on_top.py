"""The context menu and the stay-on-top switch as the window manager sees them."""

import unittest

import harness
from e2e_case import BARE_BACKGROUND, SessionTestCase

ABOVE = "_NET_WM_STATE_ABOVE"


def stacking(session):
    """The managed windows from the bottom of the stack to its top."""
    text = session.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"])
    return [int(value, 16) for value in text.split("#", 1)[1].replace(",", " ").split()]


def above(session, upper, lower):
    """Whether window upper is stacked above window lower."""
    order = stacking(session)
    return order.index(upper.id) > order.index(lower.id)


def active_window(session):
    return int(session.run(["xdotool", "getactivewindow"]))


def choose_from_menu(session, program, window, key):
    """Opens the context menu with a right click on the background and chooses an entry by its
    access key, once the menu is on screen."""
    before = set(session.find_windows(".*", pid=program.pid))
    window.click(*BARE_BACKGROUND, button=3)
    harness.wait_until(lambda: set(session.find_windows(".*", pid=program.pid)) - before,
                       message="the context menu")
    session.key(key)


class MenuStayOnTopTest(SessionTestCase):
    def start_cover(self, window):
        """Another program's window over the main window, brought forward."""
        x, y, _, _ = window.client_geometry()
        self.session.start("/usr/bin/xmessage",
                                   ["-geometry", f"300x300+{x}+{y}", "another program"])
        # xmessage does not name its process on its window: it is found by its title.
        found = harness.wait_until(lambda: self.session.find_windows("^xmessage$"),
                                   message="the other program's window")
        cover_window = harness.Window(self.session, found[0])
        cover_window.activate()
        return cover_window

    def test_on_top_stays_above_another_program_and_off_lets_it_cover(self):
        program, window = self.start_program()
        harness.wait_until(lambda: ABOVE in window.states(), message="stay on top at start")
        cover = self.start_cover(window)
        self.assertTrue(above(self.session, window, cover),
                        "the main window stays above the window brought forward")

        place = window.frame_position()
        window.activate()
        choose_from_menu(self.session, program, window, "s")
        harness.wait_until(lambda: ABOVE not in window.states(), message="the switch off")
        self.assertEqual(window.frame_position(), place, "the window does not move")
        harness.wait_until(lambda: active_window(self.session) == window.id,
                           message="the main window active after the switch")

        cover.activate()
        harness.wait_until(lambda: above(self.session, cover, window),
                           message="the other window covering the ordinary main window")

        window.activate()
        choose_from_menu(self.session, program, window, "s")
        harness.wait_until(lambda: ABOVE in window.states(), message="the switch on again")
        self.assertEqual(window.frame_position(), place)
        cover.activate()
        self.assertTrue(above(self.session, window, cover))

    def test_escape_closes_the_menu_without_a_command(self):
        program, window = self.start_program()
        harness.wait_until(lambda: ABOVE in window.states(), message="stay on top at start")
        before = set(self.session.find_windows(".*", pid=program.pid))
        window.click(*BARE_BACKGROUND, button=3)
        harness.wait_until(lambda: set(self.session.find_windows(".*", pid=program.pid)) - before,
                           message="the context menu")
        self.session.key("Escape")
        harness.wait_until(lambda: set(self.session.find_windows(".*", pid=program.pid)) == before,
                           message="the menu gone")
        self.assertIn(ABOVE, window.states())


if __name__ == "__main__":
    unittest.main()
