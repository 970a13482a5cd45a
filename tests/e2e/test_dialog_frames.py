"""The frames the window manager gives the program's windows of fixed size: the Personal Equation
and Observer windows (not modal) and the Reading Keys window are dialogs of the main window that
ask for a close function only and cannot be resized or maximized, like the About box; the Event
Log window beside them keeps its sizing frame and its maximize."""

import harness
from e2e_case import START_BUTTON, STOP_BUTTON, SessionTestCase, result_line
from test_dialogs_modal import (MOTIF_FUNCTION_ALL, MOTIF_FUNCTION_CLOSE, MOTIF_FUNCTION_MAXIMIZE,
                                MOTIF_FUNCTION_MINIMIZE, motif_hints)
from test_menu_stay_on_top import choose_from_menu

SECOND_ROW = (100, 45)  # the Event Log window's second line
SIZING_ACTIONS = {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                  "_NET_WM_ACTION_MAXIMIZE_VERT"}


def allowed_actions(window):
    value = window.property("_NET_WM_ALLOWED_ACTIONS") or ""
    return {action.strip() for action in value.split(",") if action.strip()}


class DialogFramesTest(SessionTestCase):
    def assert_dialog_frame(self, window, main):
        harness.wait_until(lambda: window.frame_extents() != (0, 0, 0, 0),
                           message="the window framed")
        self.assertEqual(window.property("WM_TRANSIENT_FOR"), f"window id # 0x{main.id:x}")
        self.assertTrue(window.property("_NET_WM_WINDOW_TYPE").startswith(
            "_NET_WM_WINDOW_TYPE_DIALOG"))
        functions = motif_hints(window)[1]
        self.assertFalse(functions & MOTIF_FUNCTION_ALL)
        self.assertEqual(functions & (MOTIF_FUNCTION_MINIMIZE | MOTIF_FUNCTION_MAXIMIZE
                                      | MOTIF_FUNCTION_CLOSE), MOTIF_FUNCTION_CLOSE,
                         "a close function, no minimize or maximize")
        actions = harness.wait_until(lambda: allowed_actions(window),
                                     message="the window manager's allowed actions")
        self.assertIn("_NET_WM_ACTION_CLOSE", actions)
        self.assertFalse(actions & SIZING_ACTIONS, f"neither resized nor maximized: {actions}")
        self.assert_keeps_its_size(window)

    def drag_larger(self, window):
        """Alt and the right button dragged from near the window's lower right corner outward,
        openbox's way to resize a window; returns the client size before."""
        x, y, width, height = window.client_geometry()
        start = (x + width - 10, y + height - 10)
        self.session.run(["xdotool", "mousemove", str(start[0]), str(start[1]), "keydown", "alt",
                          "mousedown", "3"])
        for step in (1, 2, 4):
            self.session.run(["xdotool", "mousemove", str(start[0] + 30 * step),
                              str(start[1] + 20 * step)])
        self.session.run(["xdotool", "mouseup", "3", "keyup", "alt"])
        return width, height

    def assert_keeps_its_size(self, window):
        """The drag that resizes a window leaves this one as it was: once a move asked for after
        it is seen, openbox has dealt with the drag."""
        size = self.drag_larger(window)
        x, y = window.client_geometry()[:2]
        window.move(x + 30, y + 20)
        harness.wait_until(lambda: window.client_geometry()[:2] != (x, y),
                           message="the window moved")
        self.assertEqual(window.client_geometry()[2:], size)

    def test_fixed_size_windows_have_a_dialog_frame_and_the_event_log_a_sizing_one(self):
        program, window = self.start_program()
        window.click(*START_BUTTON)
        window.click(*STOP_BUTTON)
        harness.wait_until(lambda: result_line(program, "Stop"), message="the Stop line")

        window.activate()
        choose_from_menu(self.session, program, window, "d")
        keys = program.wait_window("^Reading Keys$")
        with self.subTest(window="Reading Keys"):
            self.assert_dialog_frame(keys, window)
        self.session.key("Escape")
        harness.wait_until(lambda: not self.session.find_windows("^Reading Keys$"),
                           message="the Reading Keys window closed")

        window.activate()
        choose_from_menu(self.session, program, window, "b")
        observer = program.wait_window("^Observer$")
        with self.subTest(window="Observer"):
            self.assert_dialog_frame(observer, window)
            self.assertNotIn("_NET_WM_STATE_MODAL", observer.states(), "not a modal one")
        observer.close_by_keyboard()
        harness.wait_until(lambda: not self.session.find_windows("^Observer$", pid=program.pid),
                           message="the Observer window closed")

        window.activate()
        choose_from_menu(self.session, program, window, "e")
        log_window = program.wait_window("^Event Log$")
        harness.wait_until(lambda: SIZING_ACTIONS <= allowed_actions(log_window),
                           message="the Event Log window resizable and maximizable")
        size = self.drag_larger(log_window)
        harness.wait_until(lambda: log_window.client_geometry()[2] > size[0]
                           and log_window.client_geometry()[3] > size[1],
                           message="the drag making the Event Log window larger")
        log_window.click(*SECOND_ROW)
        before = set(self.session.find_windows(".*", pid=program.pid))
        log_window.click(*SECOND_ROW, button=3)
        harness.wait_until(lambda: set(self.session.find_windows(".*", pid=program.pid)) - before,
                           message="the Event Log window's context menu")
        self.session.key("p")  # Personal Equation...
        equation = program.wait_window("^Personal Equation$")
        with self.subTest(window="Personal Equation"):
            self.assert_dialog_frame(equation, window)
            self.assertNotIn("_NET_WM_STATE_MODAL", equation.states(), "not a modal one")
        self.session.screenshot(f"{self.session.artifacts}/dialog-frames.png")
