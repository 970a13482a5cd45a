"""The reaction-time trainer on the real desktop: opened from the menu as a modal dialog while the
main window's clock goes on, a short series of unexpected events answered with the mouse button
held on the field and let go a known time after the star's change reached the X server (seen
through DAMAGE), the trial times read over the accessibility bus against those delays, the
figures, the result kept in the settings file and offered in the Event Log window; and a series
of expected events, let go a known time after the frame that first shows the marker's edge on
the line reached the server."""

import configparser
import random
import re
import time

import harness
from e2e_case import SessionTestCase
from test_menu_stay_on_top import choose_from_menu
from trainer_window import (CLOSE_BUTTON, EXPECTED_BUTTON, FIELD_CENTRE, FINISH_BUTTON,
                            TRAINER_WINDOW, UNEXPECTED_BUTTON, FieldDamage, trial_line)

TRIALS = 10
# xdotool is a process of its own: its release reaches the server some milliseconds after we ask.
LATE_AT_MOST_MS = 120
# The program reads the stimulus's time once its round trip to the server has returned, which
# follows our DAMAGE notice by a millisecond or so on an idle machine (the benchmark in bench/
# measures it). A reaction timed from the frame before or after the event's, one animation step
# of 10 ms away, reads short by more than this.
EARLY_AT_MOST_MS = 5
CLOCK_TEXT = re.compile(r"^\d{1,2}:\d\d:\d\d( [ap]m)?$", re.IGNORECASE)


class ReactionTimeTest(SessionTestCase):
    def clock_text(self, program):
        texts = [text for text in program.texts() if CLOCK_TEXT.match(text)]
        return texts[0] if texts else None

    def answer_trials(self, program, trainer, event_seen, damage):
        """Holds the button down on the field for each trial and lets go a known delay after
        event_seen() says the event's frame reached the server; each trial's time is that delay.
        event_seen() gives the moment and whether it is certain; an uncertain one (this client
        was kept from looking at the frame before the next came) is not checked, and most must
        be certain."""
        rng = random.Random(7)
        certain_trials = 0
        for trial in range(1, TRIALS + 1):
            damage.drain()
            trainer.press(*FIELD_CENTRE)
            found = event_seen()
            self.assertIsNotNone(found, f"the event's frame for trial {trial}")
            seen, certain = found
            delay = rng.uniform(0.2, 0.4)
            time.sleep(max(0.0, seen + delay - time.monotonic()))
            trainer.release()
            reported = harness.wait_until(
                lambda t=trial: (lambda line: line if line and line[0] == t else None)(
                    trial_line(program)),
                message=f"trial {trial} reported")[1]
            if not certain:
                continue
            certain_trials += 1
            with self.subTest(trial=trial):
                self.assertGreaterEqual(reported, round(delay * 1000) - EARLY_AT_MOST_MS,
                                        "not before the release")
                self.assertLessEqual(reported, round(delay * 1000) + LATE_AT_MOST_MS)
        self.assertGreater(certain_trials, TRIALS // 2, "the event's frame known for most trials")

    def test_a_short_series_reports_the_delays_and_keeps_the_result(self):
        program, window = self.start_program()
        program.accessible()
        window.activate()
        choose_from_menu(self.session, program, window, "r")
        trainer = program.wait_window(TRAINER_WINDOW)
        self.assertIn("Unexpected events: not measured yet", program.texts())
        self.assertIn("the screen adds up to one refresh on top (about 17 ms at 60 Hz).",
                      program.texts())
        clock_before = harness.wait_until(lambda: self.clock_text(program),
                                          message="the main window's time of day")

        damage = FieldDamage(self.session.env["DISPLAY"], trainer.id)
        self.addCleanup(damage.close)
        trainer.click(*UNEXPECTED_BUTTON)
        time.sleep(0.3)
        self.answer_trials(program, trainer, lambda: damage.wait_next_frame(timeout=15), damage)
        self.assertNotEqual(self.clock_text(program), clock_before,
                            "the main window's clock went on behind the dialog")

        trainer.click(*FINISH_BUTTON)
        done = harness.wait_until(
            lambda: [text for text in program.texts() if text.startswith("Done: ")],
            message="the series' result")[0]
        self.assertRegex(done, r"^Done: your personal equation for unexpected events is "
                               r"0\.[234]\d\d s\.$")
        self.assertTrue(any(text.startswith(f"{TRIALS} times: mean ") for text in program.texts()))
        trainer.click(*CLOSE_BUTTON)
        harness.wait_until(lambda: not self.session.find_windows(TRAINER_WINDOW, pid=program.pid),
                           message="the trainer closed")

        window.activate()
        choose_from_menu(self.session, program, window, "e")
        program.wait_window("^Event Log$")
        lines = harness.wait_until(
            lambda: [name for role, name in program.accessible_items(roles=("label",))
                     if name.startswith("Personal equation: ")],
            message="the personal equation in the Event Log window")
        self.assertEqual(len(lines), 1)
        self.assertRegex(lines[0], r"^Personal equation: unexpected 0\.[234]\d\d s$")

        window.close_by_keyboard()
        program.wait_exit()
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read_string(self.read_settings_bytes().decode("ascii"))
        stored = dict(parser["Reaction Time"])
        self.assertEqual(stored["Unexpected Count"], str(TRIALS))
        self.assertEqual(stored["Unexpected Left Out"], "0")
        self.assertEqual(f"0.{int(stored['Unexpected Mean']):03d}",
                         done.split(" is ")[1][:5])
        self.assertNotIn("Expected Mean", stored)

    def test_an_expected_series_times_from_the_frame_with_the_edge_on_the_line(self):
        program, window = self.start_program()
        program.accessible()
        window.activate()
        choose_from_menu(self.session, program, window, "r")
        trainer = program.wait_window(TRAINER_WINDOW)
        self.assertIn("Lapses: over 1.5 s from the event, or over 100 ms and 3 deviations from "
                      "the median.", program.texts())
        damage = FieldDamage(self.session.env["DISPLAY"], trainer.id)
        self.addCleanup(damage.close)
        trainer.click(*EXPECTED_BUTTON)
        self.answer_trials(program, trainer, lambda: damage.wait_edge_on_line(timeout=15),
                           damage)
        trainer.click(*FINISH_BUTTON)
        done = harness.wait_until(
            lambda: [text for text in program.texts() if text.startswith("Done: ")],
            message="the series' result")[0]
        self.assertRegex(done, r"^Done: your personal equation for expected events is "
                               r"0\.[234]\d\d s\.$")
        self.assertTrue(any(text.startswith(f"{TRIALS} times: mean ") for text in program.texts()),
                        "no trial left out as a lapse")
