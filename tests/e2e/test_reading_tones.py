"""Reading tones through a sound server of the test's own: a private PulseAudio with a null sink,
its monitor recorded while the observer switches the tones on in the menu and takes readings.
Each reading is heard once, Start at its pitch and Stop at its lower one, and the close keeps the
choice in the settings file."""

import sound
from e2e_case import START_BUTTON, STOP_BUTTON, SessionTestCase
from test_menu_stay_on_top import choose_from_menu


class ReadingTonesTest(SessionTestCase):
    def test_each_reading_is_heard_once_at_the_pitch_of_its_kind(self):
        self.start_sound_server()
        recorded = sound.record(self.session)
        program, window = self.start_program()
        window.activate()
        choose_from_menu(self.session, program, window, "g")  # "Readin&g Tones"

        buttons = [START_BUTTON, STOP_BUTTON, START_BUTTON, STOP_BUTTON, STOP_BUTTON]
        tones = sound.tones_of_readings(
            recorded, [lambda button=button: window.click(*button) for button in buttons])
        self.assertEqual(sound.unlike_reading_tones(tones, [
            sound.START_PITCH if button == START_BUTTON else sound.STOP_PITCH
            for button in buttons]), "")

        window.close_by_keyboard()
        self.assertEqual(program.wait_exit(), 0, program.output())
        self.assertIn("[Sound]\nReading Tones=1\n", self.read_settings_bytes().decode("ascii"))
