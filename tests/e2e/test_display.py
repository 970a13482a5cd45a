"""Which desktop the program opens: none at all, an X server that is not there, a Wayland desktop
with its X server for older programs, Wayland alone, and the user's own choice of Qt platform."""

import unittest

import harness
from e2e_case import SessionTestCase

NEEDS_A_DESKTOP = "Varnetto needs a graphical desktop"
# Every variable that names a desktop, unset: each test sets the ones it is about.
NO_DESKTOP = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "XDG_SESSION_TYPE": None,
              "QT_QPA_PLATFORM": None}


class DisplayTest(SessionTestCase):
    session_options = {"accessibility": False}

    def start_with(self, **env):
        return self.session.start(self.program_path, env={**NO_DESKTOP, **env})

    def assertEndsSaying(self, program, *texts):
        """The program ends with status 1, having printed the plain message and the texts."""
        self.assertEqual(program.wait_exit(), 1, program.output())
        output = program.output()
        self.assertIn(NEEDS_A_DESKTOP, output)
        for text in texts:
            self.assertIn(text, output)
        self.assertNotIn("Reinstalling", output)

    def test_without_any_display_says_so_and_ends_with_code_1(self):
        self.assertEndsSaying(self.start_with(), "DISPLAY is not set",
                              "WAYLAND_DISPLAY is not set")

    def test_display_pointing_nowhere_is_named_and_ends_with_code_1(self):
        # Display 999 of a private socket folder: no X server can be listening there.
        self.assertEndsSaying(self.start_with(DISPLAY=":999"), 'DISPLAY=":999"')

    def test_wayland_desktop_with_an_x_server_runs_on_x_where_stay_on_top_works(self):
        socket = self.session.start_wayland()
        program = self.start_with(DISPLAY=self.session.display, WAYLAND_DISPLAY=socket,
                                  XDG_SESSION_TYPE="wayland")
        window = program.wait_window()
        harness.wait_until(lambda: "_NET_WM_STATE_ABOVE" in window.states(),
                           message="the window kept on top by the window manager")
        window.close_by_keyboard()
        self.assertEqual(program.wait_exit(), 0, program.output())

    def test_wayland_alone_runs_on_wayland(self):
        socket = self.session.start_wayland()
        # The Wayland client library logs each request: the window's title shows it is there.
        program = self.start_with(WAYLAND_DISPLAY=socket, WAYLAND_DEBUG="client")
        harness.wait_until(lambda: 'set_title("Varnetto")' in program.output(),
                           message="the main window's title sent to the compositor")
        self.assertTrue(program.running(), program.output()[-2000:])
        self.assertEqual(self.session.find_windows("^Varnetto$"), [])

    def test_platform_chosen_by_the_user_is_kept(self):
        # Wayland was chosen but there is no compositor: the X server is not used in its stead.
        program = self.start_with(DISPLAY=self.session.display, WAYLAND_DISPLAY="wayland-none",
                                  QT_QPA_PLATFORM="wayland")
        self.assertEndsSaying(program, 'Qt\'s platform "wayland" (QT_QPA_PLATFORM)',
                              'WAYLAND_DISPLAY="wayland-none"')
        self.assertEqual(self.session.find_windows("^Varnetto$"), [])


if __name__ == "__main__":
    unittest.main()
