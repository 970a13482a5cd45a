"""Sound under Wine: the program's output to the system's audio engine, which Wine's own
PulseAudio driver hands to a private PulseAudio of the test's with a null sink, its monitor
recorded with the UTC instant of every sample. With the server answering, the sound's entries are
drawn as the entries beside them are, by day and at night, with Reading Tones chosen each reading
is heard once at the pitch of its kind, and the second beeps are heard on their seconds; with no
server, or one gone while the beeps play, the entries are greyed and their captions say so, and
readings go on. Wine's speech engine speaks nothing (its voice takes no text), so Spoken Results,
once chosen, is greyed as "(no speech)". Wine keeps a menu's items in the program's process, so
the entries are read off the menu's pixels: each caption's ink and width against those of "Night
Colours"."""

import time

import harness
import sound
import wine
from night_colours import capture_screen_rect
from test_night_colours import MENU, background_of, menu_rows
from wine_case import BARE_BACKGROUND, START_BUTTON, STOP_BUTTON, WineTestCase

ENTRIES = [entry[0] for entry in MENU if entry]
# An enabled entry with a caption of about the same width as "Reading Tones", "Second Beeps" and
# "Spoken Results", each give or take a few pixels.
LIKE = "Night Colours"
SOUND_ENTRIES = ("Reading Tones", "Second Beeps", "Spoken Results")
# The most a beep's onset may lie from its second.
BEEP_BOUND = 0.010
# " (no sound)" and " (no speech)" are far wider than the differences between the captions.
CAPTION_SLACK = 15


def row_of(caption):
    return next(i for i, entry in enumerate(ENTRIES) if entry.startswith(caption))


class SoundTest(WineTestCase):
    def open_menu(self, window):
        window.click(BARE_BACKGROUND, "right")
        return self.wait_menu()

    def choose(self, window, key):
        menu = self.open_menu(window)
        self.probe.key(key)
        wine.wait_gone(self.probe, menu["hwnd"])

    def entries(self, window):
        """The entries as the open menu draws them, by caption (the sound's by the caption they
        start with): each its ink (the colour drawn most in its caption) and the caption's right
        edge."""
        menu = self.open_menu(window)
        pixels = capture_screen_rect(self.session, *menu["rect"])
        self.probe.key("escape")
        wine.wait_gone(self.probe, menu["hwnd"])
        paper = background_of(pixels)
        rows = [row for row in menu_rows(pixels) if row[0] == "text"]
        # The caption starts where the leftmost entry's does: left of it is the check mark.
        text_left = min(row[3] for row in rows)

        def drawn(row):
            _, top, bottom, _ = row
            counts = {}
            right = text_left
            for y in range(top, bottom):
                for x in range(text_left, pixels.width - 3):
                    colour = pixels.at(x, y)
                    if colour != paper:
                        counts[colour] = counts.get(colour, 0) + 1
                        right = max(right, x)
            return max(counts, key=counts.get), right
        return {caption: drawn(rows[row_of(caption)]) for caption in (LIKE, *SOUND_ENTRIES)}

    def unlike_enabled(self, window, greyed=()):
        """Which of the sound's entries are not drawn as an enabled entry with its bare caption,
        and which of greyed are not drawn greyed with a longer one: "" when all are as said."""
        drawn = self.entries(window)
        like_ink, like_right = drawn[LIKE]
        faults = []
        for caption in SOUND_ENTRIES:
            ink, right = drawn[caption]
            if caption in greyed:
                if ink == like_ink or right - like_right < 2 * CAPTION_SLACK:
                    faults.append(f"{caption} not greyed with its reason")
            elif ink != like_ink or abs(right - like_right) >= CAPTION_SLACK:
                faults.append(f"{caption} not enabled with its bare caption")
        return ", ".join(faults)

    def test_each_reading_is_heard_once_at_its_pitch_and_the_entries_are_enabled_day_and_night(
            self):
        self.start_sound_server()
        recorded = sound.record(self.session)
        program, window = self.start_program()
        self.choose(window, "g")  # "Readin&g Tones"

        places = [START_BUTTON, STOP_BUTTON, START_BUTTON, STOP_BUTTON, STOP_BUTTON]
        tones = sound.tones_of_readings(
            recorded, [lambda place=place: window.click(place) for place in places])
        self.assertEqual(sound.unlike_reading_tones(tones, [
            sound.START_PITCH if place == START_BUTTON else sound.STOP_PITCH
            for place in places]), "")

        # A tone was heard, so the output answered: the entries are enabled from then on.
        self.assertEqual(self.unlike_enabled(window), "", "by day")
        self.choose(window, "n")  # "&Night Colours"
        self.assertEqual(self.unlike_enabled(window), "", "at night")

        self.probe.close(window.hwnd)
        self.assertEqual(program.wait_exit(), 0, program.output())
        self.assertIn(b"Reading Tones=1\n", self.read_settings())

    def test_a_beep_on_each_utc_second_within_10_ms_and_a_tone_between_moves_none(self):
        """The beeps' schedule rests on the latency the program reads off the engine's clock: each
        onset, by the recording's UTC instants, within 10 ms of its second. The program's clock
        here is the machine's, so a minute's long beep is heard only where the test spans one."""
        self.start_sound_server()
        recording = sound.Recording(self.session)
        self.write_settings("[Sound]\nSecond Beeps=1\nReading Tones=1\n")
        program, window = self.start_program()

        def sounds_until(end):
            return [heard for heard in sound.sounds_in(recording.samples())
                    if recording.instant_of(heard[0])[0] < end]
        # A Start halfway between two beeps, once the stream has run for a while.
        start = int(time.time()) + 2
        harness.wait_until(lambda: time.time() >= start + 0.45, timeout=30,
                           message="the middle of a second")
        window.click(START_BUTTON)
        # Heard once a sound after it is, so that the last one before it is whole.
        harness.wait_until(lambda: len(sounds_until(start + 4)) > len(sounds_until(start + 3.5)),
                           timeout=30, message="the beeps up to 3 s after the Start")
        samples = recording.samples()
        beeps, tones = [], []
        for onset, length in sounds_until(start + 3.5):
            pitch = sound.pitch_of(samples[onset:onset + length])
            (tones if abs(pitch - sound.START_PITCH) < 20 else beeps).append((onset, length))
        self.assertEqual(len(tones), 1, "the Start's tone")
        seconds = [round(recording.instant_of(onset)[0]) for onset, _ in beeps]
        self.assertEqual(seconds, list(range(seconds[0], start + 4)), "one beep a second")
        self.assertLessEqual(seconds[0], start)
        for (onset, length), second in zip(beeps, seconds):
            with self.subTest(second=second - start):
                instant, spread = recording.instant_of(onset)
                self.assertLess(spread, BEEP_BOUND / 4, "the recording's own uncertainty")
                self.assertLessEqual(abs(instant - second), BEEP_BOUND)
                expected = 0.5 if second % 60 == 0 else 0.05
                self.assertAlmostEqual(length / sound.RATE, expected, delta=0.01)
        self.probe.close(window.hwnd)
        self.assertEqual(program.wait_exit(), 0, program.output())

    def test_spoken_results_chosen_where_no_engine_speaks_is_greyed_and_the_rest_sound_on(self):
        self.start_sound_server()
        recorded = sound.record(self.session)
        program, window = self.start_program()
        self.choose(window, "p")  # "S&poken Results"
        harness.wait_until(lambda: self.unlike_enabled(window, greyed={"Spoken Results"}) == "",
                           message="Spoken Results greyed, the other entries enabled")
        self.choose(window, "g")
        tones = sound.tones_of_readings(recorded, [lambda: window.click(START_BUTTON)])
        self.assertEqual(sound.unlike_reading_tones(tones, [sound.START_PITCH]), "")
        # The choice is kept, though nothing speaks it here.
        self.probe.close(window.hwnd)
        self.assertEqual(program.wait_exit(), 0, program.output())
        self.assertIn(b"Spoken Results=1\n", self.read_settings())

    def test_a_server_gone_while_the_beeps_play_greys_the_entries_and_readings_go_on(self):
        server = self.start_sound_server()
        recording = sound.Recording(self.session)
        self.write_settings("[Sound]\nSecond Beeps=1\nReading Tones=1\n")
        program, window = self.start_program()
        harness.wait_until(lambda: sound.sounds_in(recording.samples()), message="a beep")
        server.kill()
        server.wait()
        harness.wait_until(lambda: self.unlike_enabled(window, greyed=SOUND_ENTRIES) == "",
                           message="the sound's entries greyed, their captions longer")
        window.click(START_BUTTON)
        harness.wait_until(lambda: window.result_line("Start"), message="the Start's reading")
        self.probe.close(window.hwnd)
        self.assertEqual(program.wait_exit(), 0, program.output())
        # The file as written here, with its line ends, kept.
        self.assertIn(b"Second Beeps=1\r\n", self.read_settings(), "the choices are kept")

    def test_with_no_sound_server_the_entries_are_greyed_and_say_so(self):
        _, window = self.start_program()
        harness.wait_until(lambda: self.unlike_enabled(window, greyed=SOUND_ENTRIES) == "",
                           message="the sound's entries greyed, their captions longer")
