"""Reading tones through a sound server of the test's own: a private PulseAudio with a null sink,
its monitor recorded while the observer switches the tones on in the menu and takes readings.
Each reading is heard once, Start at its pitch and Stop at its lower one, and the close keeps the
choice in the settings file. A server killed and another started in its place is found again: a
reading is heard through the new one."""

import harness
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

    def test_a_new_server_after_one_killed_plays_the_readings_again(self):
        server = self.start_sound_server()
        recorded = sound.record(self.session)
        program, window = self.start_program()
        window.activate()
        choose_from_menu(self.session, program, window, "g")  # "Readin&g Tones"
        self.assertEqual(len(sound.tones_of_readings(recorded, [
            lambda: window.click(*START_BUTTON)])), 1)

        server.kill()
        server.wait()
        self.start_sound_server(sink="again")
        recorded_again = sound.Recording(self.session, sink="again").samples
        # The menu learns that the output is ready again on its next tick; until then a reading
        # plays nothing. One Stop after another until one is heard.
        def heard_after_a_reading():
            window.click(*STOP_BUTTON)
            return sound.tones_in(recorded_again())

        tones = harness.wait_until(heard_after_a_reading, interval=0.5,
                                   message="a reading heard through the new server")
        self.assertEqual(sound.unlike_reading_tones(tones[:1], [sound.STOP_PITCH]), "")

        window.close_by_keyboard()
        self.assertEqual(program.wait_exit(), 0, program.output())
