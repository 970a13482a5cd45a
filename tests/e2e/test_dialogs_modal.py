"""The About box and the Instructions dialog opened from the menu: modal dialogs of the main
window for the window manager and for a screen reader, above the main window while they show,
placed over its frame, closed by OK, its keys and the window manager (minimized too), the main
window held in place meanwhile, and the session's end while one is open."""

import ctypes
import os
import signal
import time
import unittest

import harness
from e2e_case import START_BUTTON, SessionTestCase, result_line
from test_menu_stay_on_top import ABOVE, above, active_window, choose_from_menu

# Client coordinates of the OK buttons.
ABOUT_OK = (100, 124)

DIALOGS = (("a", "^About$", "About"), ("i", "^Instructions$", "Instructions"))

# _MOTIF_WM_HINTS: flags, functions, decorations, ...; the function bits.
MOTIF_FUNCTION_ALL, MOTIF_FUNCTION_MOVE = 1, 4
MOTIF_FUNCTION_MINIMIZE, MOTIF_FUNCTION_MAXIMIZE, MOTIF_FUNCTION_CLOSE = 8, 16, 32

# How long a key that must do nothing is given to do something.
SETTLE = 0.5


def motif_hints(window):
    value = window.property("_MOTIF_WM_HINTS")
    return [int(field, 16) for field in value.split(",")] if value else None


def movable(window):
    """Whether the window's Motif hints leave it the move function."""
    hints = motif_hints(window)
    if not hints or not hints[0] & 1:
        return True
    functions = hints[1]
    return bool(functions & MOTIF_FUNCTION_MOVE) != bool(functions & MOTIF_FUNCTION_ALL)


def mapped(window):
    return window.info().get("map_state") == "IsViewable"


def send_close_request(session, window):
    """_NET_CLOSE_WINDOW to the root, as a taskbar's or window list's Close sends it."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(session.display.encode())
    try:
        message = harness._ClientMessage(  # pylint: disable=protected-access
            type=33, window=window.id, format=32,
            message_type=xlib.XInternAtom(display, b"_NET_CLOSE_WINDOW", 0))
        message.data[1] = 2  # from a pager or taskbar
        substructure_notify_and_redirect = (1 << 19) | (1 << 20)
        xlib.XSendEvent(display, xlib.XDefaultRootWindow(display), 0,
                        substructure_notify_and_redirect, ctypes.byref(message))
    finally:
        xlib.XCloseDisplay(display)


def memo_text(program):
    """The text of the Instructions dialog's box, read over AT-SPI."""
    app = program.accessible()
    app.clear_cache()
    box = program.session.atspi.findDescendant(
        app, lambda node: node.getRoleName() == "text" and node.name == "Instructions")
    if box is None:
        raise AssertionError("no text box named Instructions")
    text = box.queryText()
    return text.getText(0, text.characterCount)


def drag_title_bar(session, window, by):
    """Presses on the window's title bar, drags it by (dx, dy) and lets go."""
    x, y, _, _ = window.client_geometry()
    _, _, top, _ = window.frame_extents()
    start = (x + 40, y - top // 2)
    session.run(["xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1"])
    for step in (1, 2, 4):
        session.run(["xdotool", "mousemove", str(start[0] + by[0] * step // 4),
                     str(start[1] + by[1] * step // 4)])
    session.run(["xdotool", "mouseup", "1"])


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

    def wait_closed(self, program, title, how):
        harness.wait_until(lambda: not self.session.find_windows(title, pid=program.pid),
                           message=f"{how} closing {title}")

    def assert_main_takes_clicks(self, program, window):
        window.activate()
        before = result_line(program, "Start")
        window.click(*START_BUTTON)
        harness.wait_until(lambda: result_line(program, "Start") not in (None, before),
                           message="the main window taking a click on Start")

    def test_dialogs_are_modal_dialogs_of_the_main_window_placed_over_its_frame(self):
        program, window = self.start_program()
        main_x, main_y = window.frame_position()
        main_left, main_right, main_top, main_bottom = window.frame_extents()
        _, _, main_width, main_height = window.client_geometry()
        for key, title, caption in DIALOGS:
            with self.subTest(dialog=caption):
                dialog = self.open_dialog(program, window, key, title)
                harness.wait_until(lambda: dialog.frame_extents() != (0, 0, 0, 0),
                                   message="the dialog framed")
                self.assertEqual(dialog.property("WM_TRANSIENT_FOR"),
                                 f"window id # 0x{window.id:x}")
                self.assertTrue(dialog.property("_NET_WM_WINDOW_TYPE").startswith(
                    "_NET_WM_WINDOW_TYPE_DIALOG"))
                self.assertIn("_NET_WM_STATE_MODAL", dialog.states())
                functions = motif_hints(dialog)[1]
                self.assertFalse(functions & MOTIF_FUNCTION_ALL)
                self.assertEqual(functions & (MOTIF_FUNCTION_MINIMIZE | MOTIF_FUNCTION_MAXIMIZE
                                              | MOTIF_FUNCTION_CLOSE), MOTIF_FUNCTION_CLOSE,
                                 "a close function, no minimize or maximize")
                # Centred over the main window's outer frame, the halves truncated toward 0.
                left, right, top, bottom = dialog.frame_extents()
                _, _, width, height = dialog.client_geometry()
                outer = (main_width + main_left + main_right, main_height + main_top + main_bottom)
                expected = (main_x + int((outer[0] - (width + left + right)) / 2),
                            main_y + int((outer[1] - (height + top + bottom)) / 2))
                self.assertEqual(dialog.frame_position(), tuple(max(v, 0) for v in expected))
                items = program.accessible_items(roles=("dialog", "text"))
                self.assertIn(("dialog", caption), items)
                if caption == "Instructions":
                    self.assertIn(("text", "Instructions"), items)
                dialog.close_by_keyboard()
                self.wait_closed(program, title, "Alt+F4")

    def test_a_minimized_dialog_comes_back_with_the_main_window(self):
        program, window = self.start_program()
        for key, title, caption in DIALOGS:
            with self.subTest(dialog=caption):
                dialog = self.open_dialog(program, window, key, title)
                self.session.run(["xdotool", "windowminimize", str(dialog.id)])
                harness.wait_until(lambda: not mapped(dialog) and not mapped(window),
                                   message="the dialog minimized with the main window")
                self.session.run(["xdotool", "windowactivate", str(window.id)])
                harness.wait_until(lambda: mapped(dialog) and mapped(window),
                                   message="both back when the main window is activated")
                self.assertTrue(above(self.session, dialog, window))
                harness.wait_until(lambda: active_window(self.session) == dialog.id,
                                   message="the dialog active again")
                self.session.key("space")  # on OK, which has the focus
                self.wait_closed(program, title, "Space on OK")
                self.assert_main_takes_clicks(program, window)

    def test_a_dialog_closed_while_minimized_gives_the_main_window_back(self):
        program, window = self.start_program()
        dialog = self.open_dialog(program, window, "i", "^Instructions$")
        self.session.run(["xdotool", "windowminimize", str(dialog.id)])
        harness.wait_until(lambda: not mapped(dialog), message="the dialog minimized")
        send_close_request(self.session, dialog)
        harness.wait_until(lambda: not self.session.find_windows(
            "^Instructions$", pid=program.pid, visible=False) or not dialog.property(
                "WM_STATE"), message="the minimized dialog closed")
        self.session.run(["xdotool", "windowactivate", str(window.id)])
        harness.wait_until(lambda: mapped(window), message="the main window back")
        self.assertFalse(mapped(dialog))
        self.assert_main_takes_clicks(program, window)

    def test_the_main_window_cannot_be_dragged_while_a_dialog_shows(self):
        program, window = self.start_program()
        place = window.frame_position()
        decorations = motif_hints(window)[2]
        self.open_dialog(program, window, "a", "^About$")
        harness.wait_until(lambda: not movable(window), message="the move function taken away")
        self.assertEqual(motif_hints(window)[2], decorations, "the frame looks the same")
        drag_title_bar(self.session, window, (120, 70))
        time.sleep(SETTLE)
        self.assertEqual(window.frame_position(), place, "not dragged while the dialog shows")

        self.session.key("Return")
        self.wait_closed(program, "^About$", "Enter")
        harness.wait_until(lambda: movable(window), message="the move function given back")
        drag_title_bar(self.session, window, (120, 70))
        harness.wait_until(lambda: window.frame_position() == (place[0] + 120, place[1] + 70),
                           message="dragged once the dialog has closed")

    def test_keys_and_the_close_button(self):
        program, window = self.start_program()
        about = self.open_dialog(program, window, "a", "^About$")
        self.session.key("Escape")
        time.sleep(SETTLE)
        self.assertTrue(mapped(about), "Esc does nothing")
        self.session.key("Return")
        self.wait_closed(program, "^About$", "Enter on OK")
        self.open_dialog(program, window, "a", "^About$")
        self.session.key("space")
        self.wait_closed(program, "^About$", "Space on OK")
        about = self.open_dialog(program, window, "a", "^About$")
        x, y, width, _ = about.client_geometry()
        _, right, top, _ = about.frame_extents()
        # Openbox's close button is the last one at the right end of the title bar.
        about.session.run(["xdotool", "mousemove", str(x + width + right - 12),
                           str(y - top // 2), "click", "1"])
        self.wait_closed(program, "^About$", "the close button")

        instructions = self.open_dialog(program, window, "i", "^Instructions$")
        self.session.key("Tab")  # into the text box, its insertion point at the end
        before = memo_text(program)
        self.session.key("Return")
        harness.wait_until(lambda: memo_text(program) == before + "\n",
                           message="Enter in the box starting a line")
        self.session.key("Escape")
        time.sleep(SETTLE)
        self.assertTrue(mapped(instructions), "Enter in the box and Esc close nothing")
        self.session.key("shift+Tab")  # back to OK
        self.session.key("space")
        self.wait_closed(program, "^Instructions$", "Space on OK")
        self.assert_main_takes_clicks(program, window)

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
