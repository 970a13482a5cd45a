"""Reading keys on the real desktop: a key taken from the whole desktop while another program's
window has the focus, given back when switched off and when the program is killed, one reading
for a held key, and a key another program holds refused with a message."""

import os
import re

import harness
from e2e_case import SessionTestCase, result_line
from test_menu_stay_on_top import choose_from_menu

KEY_MARK = re.compile(r"^Reading key")


class ReadingKeysTest(SessionTestCase):
    def other_program(self):
        """xev's window, focused: another program that prints each key it receives (line by
        line, so that the test reads each as it comes)."""
        xev = self.session.start("/usr/bin/stdbuf", ["-oL", "/usr/bin/xev", "-event", "keyboard",
                                                     "-geometry", "200x200+700+100"])
        self.focus_other_program()
        harness.wait_until(lambda: self.marker_arrives(xev, timeout=1),
                           message="keys reaching the other program")
        return xev

    def focus_other_program(self):
        found = harness.wait_until(lambda: self.session.find_windows("^Event Tester$"),
                                   message="the other program's window")
        harness.Window(self.session, found[0]).activate()

    @staticmethod
    def presses_seen(xev, key):
        return xev.output().count(f", {key}),")

    def marker_arrives(self, xev, timeout=harness.DEFAULT_TIMEOUT):
        """Sends F12, which nobody takes, and waits for the other program to get it: every key
        sent before it has arrived too. False when it does not within timeout."""
        before = self.presses_seen(xev, "F12")
        self.session.run(["xdotool", "key", "F12"])
        try:
            harness.wait_until(lambda: self.presses_seen(xev, "F12") > before, timeout=timeout,
                               message="the marker key at the other program")
        except harness.HarnessError:
            return False
        return True

    def key_reaches(self, xev, key):
        """Sends key through XTest and says whether the other program got it."""
        before = self.presses_seen(xev, key)
        self.session.run(["xdotool", "key", key])
        self.assertTrue(self.marker_arrives(xev))
        return self.presses_seen(xev, key) > before

    def keys_mark(self, program):
        return [text for role, text in program.accessible_items(roles=("image", "label"))
                if KEY_MARK.match(text or "")]

    def test_an_armed_key_takes_readings_from_another_programs_focus_and_is_given_back(self):
        self.write_settings("[Reading Keys]\nStart=F9\nStop=F9\n")
        program, window = self.start_program()
        xev = self.other_program()
        self.assertEqual(result_line(program, "Start"), None)
        self.assertFalse(self.key_reaches(xev, "F9"), "the armed key reaches no other program")
        start = harness.wait_until(lambda: result_line(program, "Start"), message="a Start by key")
        self.assertFalse(self.key_reaches(xev, "F9"))
        harness.wait_until(lambda: result_line(program, "Stop"), message="then a Stop by key")
        self.assertEqual(result_line(program, "Start"), start, "one key takes Start and Stop in turn")
        self.assertEqual(self.keys_mark(program),
                         ["Reading key: F9 takes Start and Stop in turn"])
        # Held down: the X server repeats the press; one Start is taken.
        stop = result_line(program, "Stop")
        self.session.run(["xdotool", "keydown", "F9", "keydown", "F9", "keydown", "F9",
                          "keyup", "F9"])
        harness.wait_until(lambda: result_line(program, "Stop") is None, message="a new Start")
        self.assertFalse(self.key_reaches(xev, "F9"))
        harness.wait_until(lambda: result_line(program, "Stop"),
                           message="the next press a Stop: the held key took one reading")
        self.assertNotEqual(result_line(program, "Stop"), stop)
        # Switched off in the Reading Keys window: Backspace, then Esc closes it.
        choose_from_menu(self.session, program, window, "d")
        harness.wait_until(lambda: self.session.find_windows("^Reading Keys$"),
                           message="the Reading Keys window")
        self.session.key("BackSpace")
        self.session.key("Escape")
        harness.wait_until(lambda: not self.session.find_windows("^Reading Keys$"),
                           message="the window closed")
        self.focus_other_program()
        harness.wait_until(lambda: self.marker_arrives(xev, timeout=1),
                           message="the other program focused again")
        self.assertTrue(self.key_reaches(xev, "F9"), "F9 reaches it once the keys are off")
        self.assertEqual(self.keys_mark(program), [])
        window.close_by_keyboard()
        self.assertEqual(program.wait_exit(), 0, program.output())
        self.assertIn("[Reading Keys]\nStart=\nStop=\n", self.read_settings_bytes().decode())

    def test_keys_are_off_by_default_and_a_killed_program_gives_its_key_back(self):
        program, _ = self.start_program()
        xev = self.other_program()
        self.assertTrue(self.key_reaches(xev, "F9"), "no key is taken until the observer chooses")
        self.assertEqual(result_line(program, "Start"), None)
        program.kill()
        self.write_settings("[Reading Keys]\nStart=Pause\nStop=Ctrl+Num 5\n")
        program, _ = self.start_program()
        harness.wait_until(lambda: self.keys_mark(program), message="the keys' mark")
        self.assertEqual(self.keys_mark(program), ["Reading keys: Start Pause, Stop Ctrl+Num 5"])
        self.focus_other_program()
        harness.wait_until(lambda: self.marker_arrives(xev, timeout=1),
                           message="the other program focused again")
        self.assertFalse(self.key_reaches(xev, "Pause"))
        harness.wait_until(lambda: result_line(program, "Start"), message="a Start by Pause")
        program.kill()
        harness.wait_until(lambda: self.marker_arrives(xev, timeout=1),
                           message="the other program focused after the kill")
        self.assertTrue(self.key_reaches(xev, "Pause"), "the X server let the killed key go")

    def test_a_key_another_program_holds_is_refused_with_a_message(self):
        from Xlib import X, XK, display  # pylint: disable=import-outside-toplevel
        holder = display.Display(self.session.display)
        code = holder.keysym_to_keycode(XK.string_to_keysym("F9"))
        holder.screen().root.grab_key(code, 0, True, X.GrabModeAsync, X.GrabModeAsync)
        holder.sync()
        self.addCleanup(holder.close)
        self.write_settings("[Reading Keys]\nStart=F9\nStop=F10\n")
        program, _ = self.start_program()
        message = "F9 is held by another program: it cannot be a reading key until that " \
                  "program lets it go."
        harness.wait_until(lambda: message in program.texts(), message="the refusal's message")
        self.session.key("Return")
        harness.wait_until(lambda: message not in program.texts(), message="the box closed")
        self.assertEqual(self.keys_mark(program), [], "a refusal leaves no key armed")
        self.assertTrue(os.path.exists(self.session.settings_path))
