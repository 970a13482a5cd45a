"""Reading keys on the real desktop: a key taken from the whole desktop while another program's
window has the focus, given back when switched off and when the program is killed, one reading
for a held key, a key another program holds refused with a message, and the device of each
reading and of a trainer series answered by key."""

import configparser
import csv
import os
import re
import time

import harness
from e2e_case import START_BUTTON, SessionTestCase, result_line
from test_menu_stay_on_top import choose_from_menu
from trainer_window import (CLOSE_BUTTON, FINISH_BUTTON, TRAINER_WINDOW, UNEXPECTED_BUTTON,
                            FieldDamage, trial_line)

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
        # Held down while the X server repeats it itself (its delay and rate made short here): each
        # repeat comes as a release and a press with one time stamp. Still one Start, and the next
        # press is its Stop.
        self.session.run(["xset", "r", "rate", "50", "50"])
        taken = len(harness.wait_until(lambda: (lambda r: r if len(r) == 4 else None)(
            self.log_records()), message="the four readings so far in the log"))
        stop = result_line(program, "Stop")
        self.session.run(["xdotool", "keydown", "F9", "sleep", "0.5", "keyup", "F9"])
        self.assertFalse(self.key_reaches(xev, "F9"))

        def logged_up_to_a_new_stop():
            shown = result_line(program, "Stop")
            records = self.log_records()
            return records if shown not in (None, stop) and \
                shown == f"Stop time = {records[-1]['local time']}" else None

        records = harness.wait_until(logged_up_to_a_new_stop, message="a new Stop in the log")
        self.assertEqual([record["reading"] for record in records[taken:]], ["Start", "Stop"],
                         "the held key took one reading however long the server repeated it")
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

    def log_records(self):
        if not os.path.exists(self.session.event_log_path):
            return []
        with open(self.session.event_log_path, newline="", encoding="utf-8") as log:
            return list(csv.DictReader(log))

    def test_readings_and_a_trainer_series_by_key_name_their_device(self):
        self.write_settings("[Reading Keys]\nStart=F9\nStop=F9\n")
        program, window = self.start_program()
        program.accessible()
        window.click(*START_BUTTON)
        harness.wait_until(lambda: result_line(program, "Start"), message="a Start by mouse")
        self.session.run(["xdotool", "key", "F9"])
        harness.wait_until(lambda: result_line(program, "Stop"), message="a Stop by key")
        records = harness.wait_until(lambda: (lambda r: r if len(r) == 2 else None)(
            self.log_records()), message="both readings in the log")
        self.assertEqual([(r["reading"], r["device"]) for r in records],
                         [("Start", "mouse"), ("Stop", "F9")])

        # The trainer, answered by the key alone: each press a little after the star's change
        # reached the server.
        window.activate()
        choose_from_menu(self.session, program, window, "r")
        trainer = program.wait_window(TRAINER_WINDOW)
        damage = FieldDamage(self.session.env["DISPLAY"], trainer.id)
        self.addCleanup(damage.close)
        trainer.click(*UNEXPECTED_BUTTON)
        harness.wait_until(lambda: "Press F9, or let go of the mouse button, when the star "
                                   "disappears or reappears." in program.texts(),
                           message="the key offered")
        time.sleep(0.3)
        for trial in range(1, 11):
            damage.drain()
            self.assertIsNotNone(damage.wait(timeout=15), f"the star's change for trial {trial}")
            time.sleep(0.25)
            self.session.run(["xdotool", "key", "F9"])
            harness.wait_until(lambda t=trial: (trial_line(program) or (0,))[0] == t,
                               message=f"trial {trial} by key")
        trainer.click(*FINISH_BUTTON)
        done = harness.wait_until(
            lambda: [text for text in program.texts() if text.startswith("Done: ")],
            message="the series' result")[0]
        self.assertRegex(done, r"^Done: your personal equation for unexpected events with F9 is "
                               r"0\.\d\d\d s\.$")
        trainer.click(*CLOSE_BUTTON)
        harness.wait_until(lambda: not self.session.find_windows(TRAINER_WINDOW, pid=program.pid),
                           message="the trainer closed")
        self.assertEqual(len(self.log_records()), 2, "the key took no reading in the trainer")

        window.close_by_keyboard()
        self.assertEqual(program.wait_exit(), 0, program.output())
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read_string(self.read_settings_bytes().decode("ascii"))
        stored = dict(parser["Reaction Time"])
        self.assertEqual(stored["Unexpected F9 Count"], "10")
        self.assertEqual(f"0.{int(stored['Unexpected F9 Mean']):03d}", done.split(" is ")[1][:5])
        self.assertNotIn("Unexpected Mean", stored, "no series of the mouse")
