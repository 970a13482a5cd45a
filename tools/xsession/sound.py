"""A sound server of the session's own and what it plays: a private PulseAudio (per user, in the
session's runtime folder, as root too) with a null sink, its monitor recorded into a file, and the
sounds found in that recording. The Linux program reaches the server through libpulse, a Windows
program under Wine through Wine's own PulseAudio driver; both find it by the session's
XDG_RUNTIME_DIR.

The recorder (record_sink.py) also notes, after each piece it reads, the wall clock and the
server's latency report for the recording stream: with those, every recorded sample has the UTC
instant at which the sink played it (`Recording.instant_of`)."""

import os
import statistics
import subprocess
import sys

import harness

PULSEAUDIO = "/usr/bin/pulseaudio"
SINK = "tones"
# The recording's format: 16-bit mono at the tones' own rate.
RATE = 48000
# A recorder that holds less than this of the source's sound has caught up with it.
CAUGHT_UP_US = 20000


def start_server(session, sink=SINK):
    """Starts the session's PulseAudio with its null sink (sink, one of another name for a server
    that follows one gone) and waits until it answers; returns its process. Raises
    harness.HarnessError saying why where none can start here."""
    if not os.path.exists(PULSEAUDIO):
        raise harness.HarnessError("pulseaudio is not installed")
    name = "pulseaudio" if sink == SINK else f"pulseaudio-{sink}"
    server = session.start_service(name, [
        PULSEAUDIO, "--daemonize=no", "-n", "--system=no", "--exit-idle-time=-1",
        "--load=module-native-protocol-unix", f"--load=module-null-sink sink_name={sink}",
        "--log-target=stderr"])
    try:
        harness.wait_until(
            lambda: subprocess.run(["pactl", "info"], env=session.env, capture_output=True,
                                   check=False).returncode == 0,
            message="the sound server to answer")
    except harness.HarnessError as error:
        raise harness.HarnessError(f"no private PulseAudio starts here: {error}") from error
    return server


def record(session):
    """Records the null sink's monitor into a file of the session until the session ends, from
    the moment it returns; returns a function that reads what the file holds so far as a list of
    samples."""
    return Recording(session).samples


def add_sink(session, name):
    """Adds another null sink to the session's server, for a program told to play there
    (PULSE_SINK)."""
    session.run(["pactl", "load-module", "module-null-sink", f"sink_name={name}"])


class Recording:
    """A sink's monitor (the one every program plays to unless told otherwise, by default),
    recorded from now into files of the session."""

    def __init__(self, session, sink=SINK):
        self.samples_path = os.path.join(session.root, f"{sink}.raw")
        self.timing_path = os.path.join(session.root, f"{sink}.timing")
        session.start_service(f"record-{sink}", [
            sys.executable, os.path.join(os.path.dirname(__file__), "record_sink.py"),
            f"{sink}.monitor", self.samples_path, self.timing_path])
        harness.wait_until(lambda: self._timing(), message="the recorder to catch up")

    def samples(self):
        """The 16-bit mono samples recorded so far."""
        with open(self.samples_path, "rb") as recording:
            data = recording.read()
        return [int.from_bytes(data[i:i + 2], "little", signed=True)
                for i in range(0, len(data) - 1, 2)]

    def _timing(self):
        """The notes from the first on which the recorder had caught up with the source. The
        source hands over what it held before the recording started at once, and the reports
        over that backlog lag behind it: they are left out."""
        if not os.path.exists(self.timing_path):
            return []
        with open(self.timing_path, encoding="ascii") as timing:
            notes = [tuple(int(field) for field in line.split())
                     for line in timing if line.endswith("\n")]
        caught_up = next((index for index, note in enumerate(notes)
                          if note[2] < CAUGHT_UP_US), len(notes))
        return notes[caught_up:]

    def instant_of(self, sample):
        """The UTC instant (seconds) at which the sink played the recorded sample, and how far
        that lies from the farthest reading of it: from each note of the half second after it,
        by which the recording's next sample was played the latency before the note's clock.
        The median of the notes, so that a recorder the scheduler held up between its read and
        its note does not move it; only notes near the sample, since the server may rewind its
        sink and leave a step in the recording's count when a stream comes or goes."""
        starts = [(clock_us - latency_us) / 1e6 - (count - sample) / RATE
                  for count, clock_us, latency_us in self._timing()
                  if sample < count <= sample + RATE // 2]
        if not starts:
            raise harness.HarnessError(f"no note of the recording after sample {sample}")
        middle = statistics.median(starts)
        return middle, max(abs(start - middle) for start in starts)


def sounds_in(samples, block=RATE // 1000, loud=1000):
    """The sounds in a recording: (onset, length) in samples, a sound being a run of loud 1 ms
    blocks that 30 ms of quiet ends; the onset the first sample above a twentieth of loud within
    its first block, so that it lies within a fraction of a millisecond of the sound's start."""
    sounds = []
    start = None
    quiet = 0
    for index in range(len(samples) // block):
        chunk = samples[index * block:(index + 1) * block]
        if max(abs(value) for value in chunk) > loud:
            if start is None:
                begin = max(0, (index - 1) * block)
                start = next(i for i in range(begin, (index + 1) * block)
                             if abs(samples[i]) > loud / 20)
            quiet = 0
            end = (index + 1) * block
        elif start is not None:
            quiet += 1
            if quiet >= 30:
                sounds.append((start, end - start))
                start = None
    return sounds



def pitch_of(samples):
    """The pitch in Hz of a sound, from its sign changes: half a cycle from one to the next,
    counted between the first and the last."""
    changes = [i for i in range(1, len(samples)) if (samples[i - 1] < 0) != (samples[i] < 0)]
    if len(changes) < 2:
        return 0.0
    return (len(changes) - 1) / 2 / ((changes[-1] - changes[0]) / RATE)


def tones_in(samples):
    """The tones in a recording of 16-bit mono samples: (onset in samples, length in samples,
    pitch in Hz)."""
    return [(onset, length, pitch_of(samples[onset:onset + length]))
            for onset, length in sounds_in(samples)]


# The program's reading tones: the pitch of each kind and the length of every one.
START_PITCH = 880.0
STOP_PITCH = 587.0
TONE_SECONDS = 0.08


def tones_of_readings(recorded, readings):
    """Takes each reading of readings (functions), waiting until its tone has been heard to its end
    before the next; returns the tones of the whole recording then."""
    for count, take in enumerate(readings, start=1):
        take()
        harness.wait_until(lambda count=count: len(tones_in(recorded())) >= count,
                           message=f"tone {count}")
    return tones_in(recorded())


def unlike_reading_tones(tones, pitches):
    """What in tones differs from one reading tone at each of pitches, in order: "" when nothing.
    A tone's pitch may be 3 % off (the recorder's rate against the player's) and its length 15 ms
    short (the quiet edges of its fades)."""
    if len(tones) != len(pitches):
        return f"{len(tones)} tones for {len(pitches)} readings: {tones}"
    for number, ((_, length, pitch), expected) in enumerate(zip(tones, pitches), start=1):
        if abs(pitch - expected) > expected * 0.03 or abs(length / RATE - TONE_SECONDS) > 0.015:
            return f"tone {number} is not {expected} Hz for {TONE_SECONDS} s: {tones}"
    return ""
