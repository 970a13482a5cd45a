"""Reading tones under Wine: the program's output to the system's audio engine, which Wine's own
PulseAudio driver hands to a private PulseAudio of the test's with a null sink, its monitor
recorded. With the server answering, the menu's entry is drawn as the entries beside it are, by
day and at night, and chosen, each reading is heard once at the pitch of its kind; with no server
the entry is greyed and its caption says so. Wine keeps a menu's items in the program's process,
so the entry is read off the menu's pixels."""

import harness
import sound
import wine
from night_colours import capture_screen_rect
from test_night_colours import background_of, menu_rows
from wine_case import BARE_BACKGROUND, START_BUTTON, STOP_BUTTON, WineTestCase

# The menu's entries "Night Colours" and "Reading Tones", each drawn from its left edge: the one
# caption as wide as the other give or take a few pixels. The beeps' and the spoken results' come
# after them.
NIGHT_COLOURS_ROW, TONES_ROW = -4, -3
# " (no sound)" is far wider than the difference between the two captions.
CAPTION_SLACK = 15


class ReadingTonesTest(WineTestCase):
    def open_menu(self, window):
        window.click(BARE_BACKGROUND, "right")
        return self.wait_menu()

    def choose(self, window, key):
        menu = self.open_menu(window)
        self.probe.key(key)
        wine.wait_gone(self.probe, menu["hwnd"])

    def entries(self, window):
        """The Night Colours entry and the sound's as the open menu draws them: each its ink (the
        colour drawn most in its caption) and the caption's right edge."""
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
        return drawn(rows[NIGHT_COLOURS_ROW]), drawn(rows[TONES_ROW])

    def assert_entry_enabled(self, window, when):
        (night_ink, night_right), (tones_ink, tones_right) = self.entries(window)
        self.assertEqual(tones_ink, night_ink, f"{when}: drawn as an enabled entry")
        self.assertLess(abs(tones_right - night_right), CAPTION_SLACK,
                        f"{when}: the caption says nothing of sound")

    def test_each_reading_is_heard_once_at_its_pitch_and_the_entry_is_enabled_day_and_night(self):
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

        # A tone was heard, so the output answered: the entry is enabled from then on.
        self.assert_entry_enabled(window, "by day")
        self.choose(window, "n")  # "&Night Colours"
        self.assert_entry_enabled(window, "at night")

        self.probe.close(window.hwnd)
        self.assertEqual(program.wait_exit(), 0, program.output())
        self.assertIn(b"[Sound]\nReading Tones=1\n", self.read_settings())

    def test_with_no_sound_server_the_entry_is_greyed_and_says_so(self):
        _, window = self.start_program()

        def greyed():
            (night_ink, night_right), (tones_ink, tones_right) = self.entries(window)
            return tones_ink != night_ink and tones_right - night_right > 2 * CAPTION_SLACK
        harness.wait_until(greyed, message="the entry greyed, its caption longer")
