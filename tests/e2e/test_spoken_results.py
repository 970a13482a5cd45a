"""Spoken results through a speech service of the test's own: a private speech-dispatcher with its
espeak-ng module, speaking into a null sink of the session's private PulseAudio, its own log
naming each text it was given. The observer switches the spoken results on in the menu with the
second beeps on: after a Stop the elapsed time is spoken, in words the speech service logs and
as sound in its sink, and the program's beeps, in a sink of their own, keep their seconds while
it speaks. Where no speech-dispatcher with espeak-ng is installed the test skips (it fails under
CI=true)."""

import os
import re
import shutil

import harness
from e2e_case import START_BUTTON, STOP_BUTTON, SessionTestCase, result_line, skip_or_fail_in_ci
from sound import RATE, Recording, add_sink, sounds_in
from test_menu_stay_on_top import choose_from_menu

SPEECH_DISPATCHER = "/usr/bin/speech-dispatcher"
ESPEAK_MODULE = "/usr/lib/speech-dispatcher-modules/sd_espeak-ng"
SPEECH_SINK = "speech"
BOUND = 0.010


def spoken(elapsed_line):
    """What the program says for an elapsed line under a minute ("Elapsed time = 00:00:01.234")."""
    match = re.fullmatch(r"Elapsed time = 00:00:(\d\d)\.(\d\d\d)", elapsed_line)
    if not match:
        raise AssertionError(f"not an elapsed line under a minute: {elapsed_line!r}")
    return f"Elapsed time {int(match.group(1))}.{match.group(2)} seconds"


class SpokenResultsTest(SessionTestCase):
    def start_speech_service(self):
        """A speech-dispatcher of the session alone, at a socket of its runtime folder, its
        espeak-ng module speaking into the speech sink, logging every message; returns its
        address (for SPEECHD_ADDRESS) and its log's path."""
        for needed in (SPEECH_DISPATCHER, ESPEAK_MODULE):
            if not os.path.exists(needed):
                skip_or_fail_in_ci(self, f"{needed} is not installed")
        config = os.path.join(self.session.root, "speechd")
        logs = os.path.join(self.session.root, "speechd-logs")
        os.makedirs(os.path.join(config, "modules"))
        os.makedirs(logs)
        shutil.copy("/etc/speech-dispatcher/modules/espeak-ng.conf",
                    os.path.join(config, "modules"))
        with open(os.path.join(config, "speechd.conf"), "w", encoding="ascii") as conf:
            conf.write(f'LogLevel 5\nLogDir "{logs}"\nAudioOutputMethod "pulse"\n'
                       'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                       'DefaultModule espeak-ng\nDefaultLanguage "en"\n')
        socket = os.path.join(self.session.runtime_dir, "speechd.sock")
        self.session.start_service("speech-dispatcher", [
            "env", f"PULSE_SINK={SPEECH_SINK}", SPEECH_DISPATCHER, "--run-single",
            "--timeout", "600", "--config-dir", config, "--communication-method", "unix_socket",
            "--socket-path", socket])
        harness.wait_until(lambda: os.path.exists(socket), message="speech-dispatcher's socket")
        return f"unix_socket:{socket}", os.path.join(logs, "speech-dispatcher.log")

    def test_the_elapsed_time_is_spoken_after_a_stop_and_the_beeps_keep_their_seconds(self):
        self.start_sound_server()
        add_sink(self.session, SPEECH_SINK)
        address, log = self.start_speech_service()
        beeps = Recording(self.session)
        speech = Recording(self.session, SPEECH_SINK)
        self.write_settings("[Sound]\nSecond Beeps=1\n")
        program, window = self.start_program(env={"SPEECHD_ADDRESS": address})
        window.activate()
        choose_from_menu(self.session, program, window, "p")  # "S&poken Results"

        window.click(*START_BUTTON)
        harness.wait_until(lambda: result_line(program, "Start"), message="the Start line")
        window.click(*STOP_BUTTON)
        text = spoken(harness.wait_until(lambda: result_line(program, "Elapsed"),
                                         message="the elapsed line"))

        def logged():
            with open(log, encoding="utf-8", errors="replace") as lines:
                return f"Queueing message |{text}|" in lines.read()
        harness.wait_until(logged, timeout=20, message=f"speech-dispatcher given {text!r}")

        # Speech: one sound of a second or more (its words' pauses are shorter than the gaps
        # between sounds).
        def speech_heard():
            samples = speech.samples()
            return [sound for sound in sounds_in(samples) if sound[1] > RATE // 4]
        harness.wait_until(lambda: sum(length for _, length in speech_heard()) > RATE,
                           timeout=20, message="the spoken result in the speech sink")
        first = speech.instant_of(speech_heard()[0][0])[0]
        last_onset, last_length = speech_heard()[-1]
        end = speech.instant_of(last_onset)[0] + last_length / RATE

        # Every beep from a second before the speech to a second after it, on its second.
        harness.wait_until(
            lambda: any(beeps.instant_of(onset)[0] > end + 1 for onset, _ in
                        sounds_in(beeps.samples())),
            timeout=20, message="the beeps after the speech")
        during = [onset for onset, _ in sounds_in(beeps.samples())
                  if first - 1 <= beeps.instant_of(onset)[0] <= end + 1]
        instants = [beeps.instant_of(onset)[0] for onset in during]
        seconds = [round(instant) for instant in instants]
        self.assertEqual(seconds, list(range(seconds[0], seconds[0] + len(seconds))),
                         "one beep a second")
        self.assertGreaterEqual(len(seconds), 3)
        for instant, second in zip(instants, seconds):
            self.assertLessEqual(abs(instant - second), BOUND, f"the beep of {second}")

        window.close_by_keyboard()
        self.assertEqual(program.wait_exit(), 0, program.output())
        self.assertIn("Spoken Results=1\n", self.read_settings_bytes().decode("ascii"))
