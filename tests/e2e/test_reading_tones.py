"""Reading tones through a sound server of the test's own: a private PulseAudio with a null sink,
its monitor recorded while the observer switches the tones on in the menu and takes readings.
Each reading is heard once, Start at its pitch and Stop at its lower one, and the close keeps the
choice in the settings file."""

import os
import subprocess

import harness
from e2e_case import START_BUTTON, STOP_BUTTON, SessionTestCase, skip_or_fail_in_ci
from test_menu_stay_on_top import choose_from_menu

RATE = 48000
START_PITCH = 880.0
STOP_PITCH = 587.0
# 5 ms blocks; a block louder than this (of a tone's peak of 8192) is sound.
BLOCK = RATE // 200
LOUD = 1000


def tones_in(samples):
    """The tones in a recording of 16-bit mono samples: (onset in samples, length in samples,
    pitch in Hz from its sign changes), a tone being a run of loud blocks that a quiet one has
    ended."""
    tones = []
    start = None
    for index in range(len(samples) // BLOCK):
        loud = max(abs(value) for value in samples[index * BLOCK:(index + 1) * BLOCK]) > LOUD
        if loud and start is None:
            start = index * BLOCK
        elif not loud and start is not None:
            tone = samples[start:index * BLOCK]
            changes = [i for i in range(1, len(tone)) if (tone[i - 1] < 0) != (tone[i] < 0)]
            # Half a cycle from one change to the next, counted between the first and the last.
            cycles = (len(changes) - 1) / 2
            seconds = (changes[-1] - changes[0]) / RATE if len(changes) > 1 else 0
            tones.append((start, len(tone), cycles / seconds if seconds else 0.0))
            start = None
    return tones


class ReadingTonesTest(SessionTestCase):
    def start_sound_server(self):
        """A PulseAudio of this session alone (per user, in the session's runtime folder, as root
        too), with a null sink; skips where none can start."""
        if not os.path.exists("/usr/bin/pulseaudio"):
            skip_or_fail_in_ci(self, "pulseaudio is not installed")
        self.session.start_service("pulseaudio", [
            "/usr/bin/pulseaudio", "--daemonize=no", "-n", "--system=no", "--exit-idle-time=-1",
            "--load=module-native-protocol-unix", "--load=module-null-sink sink_name=tones",
            "--log-target=stderr"])
        try:
            harness.wait_until(
                lambda: subprocess.run(["pactl", "info"], env=self.session.env,
                                       capture_output=True, check=False).returncode == 0,
                message="the sound server to answer")
        except harness.HarnessError as error:
            skip_or_fail_in_ci(self, f"no private PulseAudio starts here: {error}")

    def record(self):
        """The null sink's monitor, recorded into a file of the session; returns its reader."""
        path = os.path.join(self.session.root, "tones.raw")
        # Not closed here: the file's descriptor is the recorder's, closed when the session ends.
        output = open(path, "wb")  # pylint: disable=consider-using-with
        self.addCleanup(output.close)
        self.session.start_service("parec", [
            "parec", "--device=tones.monitor", "--format=s16le", f"--rate={RATE}",
            "--channels=1", "--raw", "--latency-msec=20"], stdout=output)

        def recorded():
            with open(path, "rb") as recording:
                data = recording.read()
            return [int.from_bytes(data[i:i + 2], "little", signed=True)
                    for i in range(0, len(data) - 1, 2)]
        return recorded

    def test_each_reading_is_heard_once_at_the_pitch_of_its_kind(self):
        self.start_sound_server()
        recorded = self.record()
        program, window = self.start_program()
        window.activate()
        choose_from_menu(self.session, program, window, "g")  # "Readin&g Tones"

        readings = [START_BUTTON, STOP_BUTTON, START_BUTTON, STOP_BUTTON, STOP_BUTTON]
        for count, button in enumerate(readings, start=1):
            window.click(*button)
            # Each tone heard to its end before the next click.
            harness.wait_until(lambda count=count: len(tones_in(recorded())) >= count,
                               message=f"tone {count}")
        tones = tones_in(recorded())
        self.assertEqual(len(tones), len(readings), tones)
        for (_, length, pitch), button in zip(tones, readings):
            expected = START_PITCH if button == START_BUTTON else STOP_PITCH
            self.assertAlmostEqual(pitch, expected, delta=expected * 0.03, msg=tones)
            # 80 ms, less the quiet edges of its fades.
            self.assertAlmostEqual(length / RATE, 0.08, delta=0.015, msg=tones)

        window.close_by_keyboard()
        self.assertEqual(program.wait_exit(), 0, program.output())
        self.assertIn("[Sound]\nReading Tones=1\n", self.read_settings_bytes().decode("ascii"))
