"""Night colours on the real desktop: every window of the program, its menu and its hint
captured from the X server and held to the night rule (deep red on black, no green or blue above
0x30), the first frames with the option on at start, and the way back to the desktop's colours,
kept through the close."""

import os
import time

import harness
from e2e_case import BARE_BACKGROUND, START_BUTTON, STOP_BUTTON, SessionTestCase, result_line
from night_colours import capture, night_rule_broken
from test_menu_stay_on_top import choose_from_menu
from trainer_window import CLOSE_BUTTON, FIELD_CENTRE, TRAINER_WINDOW

NIGHT_AT_START = "[Form]\nLeft=100\nTop=100\nAlways on Top=1\n[Options]\nNight Colours=1\n"

# The program's windows as the menu opens them: access key, title.
DIALOGS = (("a", "^About$"), ("i", "^Instructions$"))
LOG_WINDOW = "^Event Log$"
EQUATION_WINDOW = "^Personal Equation$"
SECOND_ROW = (100, 45)  # the Event Log window's second line
CLOCK_STATUS_WINDOW = "^Clock Status$"

# How long the first frames are watched after a window is mapped.
FIRST_FRAMES = 1.0


class NightColoursTest(SessionTestCase):
    def program_windows(self, program):
        return set(self.session.find_windows(".*", pid=program.pid))

    def new_window(self, program, before, what, tooltip=False):
        """A window of the program that was not there before: its hint or another one."""
        def found():
            return [window for window in self.program_windows(program) - before
                    if ("TOOLTIP" in (harness.Window(self.session, window).property(
                        "_NET_WM_WINDOW_TYPE") or "")) == tooltip]
        return harness.wait_until(found, message=what)[0]

    def assert_night(self, window_id, what):
        self.assertEqual(night_rule_broken(self.session, window_id), "", what)

    def test_every_window_its_menu_and_its_hint_are_deep_red_on_black(self):
        self.write_settings(NIGHT_AT_START)
        program, window = self.start_program()
        window.activate()
        self.assert_night(window.id, "main window")
        self.assertEqual(capture(self.session, window.id).at(*BARE_BACKGROUND), (0, 0, 0),
                         "the background is black")

        before = self.program_windows(program)
        window.move_pointer(*BARE_BACKGROUND)
        self.assert_night(self.new_window(program, before, "the hint", tooltip=True), "hint")

        before = self.program_windows(program)
        window.click(*BARE_BACKGROUND, button=3)
        self.assert_night(self.new_window(program, before, "the menu"), "menu")
        self.session.key("Escape")

        for key, title in DIALOGS:
            window.activate()
            choose_from_menu(self.session, program, window, key)
            dialog = program.wait_window(title)
            self.assert_night(dialog.id, title)
            self.session.key("Return")  # OK has the focus
            harness.wait_until(lambda dialog=dialog: not dialog.info().get(
                "map_state") == "IsViewable", message=f"{title} closed")

        window.click(*START_BUTTON)
        window.activate()
        choose_from_menu(self.session, program, window, "e")
        self.assert_night(program.wait_window(LOG_WINDOW).id, "Event Log window with a reading")
        window.activate()
        choose_from_menu(self.session, program, window, "l")
        self.assert_night(program.wait_window(CLOCK_STATUS_WINDOW).id, "Clock Status window")

        window.activate()
        choose_from_menu(self.session, program, window, "r")
        trainer = program.wait_window(TRAINER_WINDOW)
        self.assert_night(trainer.id, "the trainer")
        # Its field is a night sky: the star between the series is red on black, not the reverse.
        star = capture(self.session, trainer.id).at(*FIELD_CENTRE)
        self.assertGreaterEqual(star[0], 0x80, f"the star is red, not dark: {star}")
        trainer.click(*CLOSE_BUTTON)
        harness.wait_until(lambda: not self.session.find_windows(TRAINER_WINDOW, pid=program.pid),
                           message="the trainer closed")

    def test_the_corrected_times_and_the_personal_equation_window_at_night(self):
        """The Event Log window with the corrected times switched on and the Personal Equation
        window over it, with a figure typed, held to the night rule."""
        self.write_settings(NIGHT_AT_START + "[Event Log]\nCorrected Times=1\n")
        program, window = self.start_program()
        window.click(*START_BUTTON)
        window.click(*STOP_BUTTON)
        harness.wait_until(lambda: result_line(program, "Stop"), message="the Stop line")
        window.activate()
        choose_from_menu(self.session, program, window, "e")
        log_window = program.wait_window(LOG_WINDOW)
        log_window.click(*SECOND_ROW)
        before = self.program_windows(program)
        log_window.click(*SECOND_ROW, button=3)
        self.new_window(program, before, "the Event Log window's context menu")
        self.session.key("p")  # Personal Equation...
        dialog = program.wait_window(EQUATION_WINDOW)
        dialog.activate()
        self.session.run(["xdotool", "type", "--delay", "20", "0.35"])
        self.assert_night(dialog.id, "the Personal Equation window")
        self.assert_night(log_window.id, "the Event Log window with the corrected times")
        self.session.screenshot(os.path.join(self.session.artifacts, "equation-night.png"))

    def test_the_first_frames_are_already_night_colours(self):
        """Captured again and again from the moment each window is mapped: no frame of the
        desktop's light colours comes first."""
        self.write_settings(NIGHT_AT_START)
        program = self.session.start(self.program_path)
        main = harness.wait_until(lambda: self.session.find_windows("^Varnetto$", pid=program.pid),
                                  interval=0.005, message="the main window mapped")[0]
        self.watch_first_frames(main, "main window")
        window = harness.Window(self.session, main)
        window.activate()
        choose_from_menu(self.session, program, window, "i")
        dialog = harness.wait_until(
            lambda: self.session.find_windows("^Instructions$", pid=program.pid),
            interval=0.005, message="the Instructions dialog mapped")[0]
        self.watch_first_frames(dialog, "Instructions")

    def watch_first_frames(self, window_id, what):
        deadline = time.monotonic() + FIRST_FRAMES
        frames = 0
        while time.monotonic() < deadline:
            self.assert_night(window_id, f"{what}, capture {frames} after it was mapped")
            frames += 1
        self.assertGreater(frames, 1, "more than one capture in the first second")

    def test_switching_on_and_back_is_kept_through_the_close(self):
        program, window = self.start_program()
        window.activate()
        normal = capture(self.session, window.id)
        self.assertNotEqual(night_rule_broken(self.session, window.id), "",
                            "the desktop's colours at first")
        start_x, start_y = START_BUTTON
        choose_from_menu(self.session, program, window, "n")
        harness.wait_until(lambda: night_rule_broken(self.session, window.id) == "",
                           message="night colours once chosen")
        window.close_by_keyboard()
        self.assertEqual(program.wait_exit(), 0)
        self.assertIn("Night Colours=1", self.settings_lines())

        program, window = self.start_program()
        self.assert_night(window.id, "night colours again at the next start")
        window.activate()
        choose_from_menu(self.session, program, window, "n")
        harness.wait_until(lambda: capture(self.session, window.id).at(*BARE_BACKGROUND)
                           == normal.at(*BARE_BACKGROUND),
                           message="the desktop's background colour again")
        back = capture(self.session, window.id)
        # The Start button's face and caption, which no clock tick changes, are as they were.
        for x in range(start_x - 50, start_x + 50, 7):
            for y in range(start_y - 40, start_y + 40, 5):
                self.assertEqual(back.at(x, y), normal.at(x, y), f"pixel {x},{y} of Start")
        window.close_by_keyboard()
        self.assertEqual(program.wait_exit(), 0)
        self.assertIn("Night Colours=0", self.settings_lines())
