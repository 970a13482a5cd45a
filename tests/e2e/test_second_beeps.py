"""Second beeps through a sound server of the test's own: a private PulseAudio with a null sink,
its monitor recorded with the wall clock and the server's latency report after every block, so
that each recorded sample has the UTC instant the sink played it. The observer switches the beeps
on in the menu a few seconds before a minute of the program's clock (libfaketime, a whole number
of seconds ahead of the machine's, so the seconds fall where the machine's do): a short beep on
every second, the minute's long, each onset within 10 ms of its second, and a reading's tone
between two beeps moves none of them."""

import datetime
import time

import harness
from e2e_case import START_BUTTON, SessionTestCase
from sound import RATE, Recording, pitch_of, sounds_in
from test_menu_stay_on_top import choose_from_menu

# The most a beep's onset may lie from its second; the recording's own uncertainty (the spread
# of the recorder's notes) is checked to be well below it, so that what is measured is the
# program's placing.
BOUND = 0.010
BEEP_PITCH = 1000.0
TONE_PITCH = 880.0


class SecondBeepsTest(SessionTestCase):
    def test_a_beep_on_each_utc_second_the_minutes_long_and_a_tone_between_moves_none(self):
        self.start_sound_server()
        recording = Recording(self.session)
        self.write_settings("[Sound]\nReading Tones=1\n")
        # The program's minute comes some six seconds after its start.
        now = datetime.datetime.fromtimestamp(time.time(), datetime.timezone.utc)
        program, window = self.start_program(
            fake_time=(now.replace(second=0, microsecond=0) + datetime.timedelta(minutes=2)
                       - datetime.timedelta(seconds=6)).replace(tzinfo=None))
        offset = program.fake_offset
        window.activate()
        choose_from_menu(self.session, program, window, "o")  # "Sec&ond Beeps"

        # A Start halfway between two beeps after the minute's long one.
        minute = (int(time.time()) + offset) // 60 * 60 + 60 - offset
        harness.wait_until(lambda: time.time() >= minute + 1.45, timeout=30,
                           message="the middle of the second after the minute")
        window.click(*START_BUTTON)

        def sounds_until(end):
            return [sound for sound in sounds_in(recording.samples())
                    if self.instant(recording, sound) < end]
        # Heard once a sound after it is, so that the last one before it is whole.
        harness.wait_until(lambda: len(sounds_until(minute + 5)) > len(sounds_until(minute + 3.5)),
                           timeout=30, message="the beeps up to 3 s after the minute")
        samples = recording.samples()
        beeps, tones = [], []
        for sound in sounds_until(minute + 3.5):
            pitch = pitch_of(samples[sound[0]:sound[0] + sound[1]])
            (tones if abs(pitch - TONE_PITCH) < 20 else beeps).append(sound)
            if abs(pitch - TONE_PITCH) >= 20:
                self.assertAlmostEqual(pitch, BEEP_PITCH, delta=20)
        self.assertEqual(len(tones), 1, "the Start's tone")
        self.assertAlmostEqual(self.instant(recording, tones[0]) - (minute + 1.45), 0.05,
                               delta=0.15)

        seconds = [round(self.instant(recording, beep)) for beep in beeps]
        self.assertEqual(seconds, list(range(seconds[0], minute + 4)), "one beep a second")
        self.assertLessEqual(seconds[0], minute - 1)
        for (onset, length), second in zip(beeps, seconds):
            with self.subTest(second=second - minute):
                instant, spread = recording.instant_of(onset)
                self.assertLess(spread, BOUND / 4, "the recording's own uncertainty")
                self.assertLessEqual(abs(instant - second), BOUND)
                expected = 0.5 if (second + offset) % 60 == 0 else 0.05
                self.assertAlmostEqual(length / RATE, expected, delta=0.01)

        window.close_by_keyboard()
        self.assertEqual(program.wait_exit(), 0, program.output())
        self.assertIn("Second Beeps=1\n", self.read_settings_bytes().decode("ascii"))

    @staticmethod
    def instant(recording, sound):
        """The UTC instant (machine's clock, seconds) at which the sink played the sound's onset."""
        return recording.instant_of(sound[0])[0]
