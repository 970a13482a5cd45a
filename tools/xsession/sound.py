"""A sound server of the session's own and what it plays: a private PulseAudio (per user, in the
session's runtime folder, as root too) with a null sink, its monitor recorded into a file, and the
tones found in that recording. The Linux program reaches the server through libpulse, a Windows
program under Wine through Wine's own PulseAudio driver; both find it by the session's
XDG_RUNTIME_DIR."""

import os
import subprocess

import harness

PULSEAUDIO = "/usr/bin/pulseaudio"
SINK = "tones"
# The recording's format: 16-bit mono at the tones' own rate.
RATE = 48000
# 5 ms blocks; a block louder than this (of a tone's peak of 8192) is sound.
BLOCK = RATE // 200
LOUD = 1000


def start_server(session):
    """Starts the session's PulseAudio with its null sink and waits until it answers; raises
    harness.HarnessError saying why where none can start here."""
    if not os.path.exists(PULSEAUDIO):
        raise harness.HarnessError("pulseaudio is not installed")
    session.start_service("pulseaudio", [
        PULSEAUDIO, "--daemonize=no", "-n", "--system=no", "--exit-idle-time=-1",
        "--load=module-native-protocol-unix", f"--load=module-null-sink sink_name={SINK}",
        "--log-target=stderr"])
    try:
        harness.wait_until(
            lambda: subprocess.run(["pactl", "info"], env=session.env, capture_output=True,
                                   check=False).returncode == 0,
            message="the sound server to answer")
    except harness.HarnessError as error:
        raise harness.HarnessError(f"no private PulseAudio starts here: {error}") from error


def record(session):
    """Records the null sink's monitor into a file of the session until the session ends, from
    the moment it returns; returns a function that reads what the file holds so far as a list of
    samples."""
    path = os.path.join(session.root, f"{SINK}.raw")
    # The recorder writes through a copy of its own of the file's descriptor.
    with open(path, "wb") as output:
        session.start_service("parec", [
            "parec", f"--device={SINK}.monitor", "--format=s16le", f"--rate={RATE}",
            "--channels=1", "--raw", "--latency-msec=20"], stdout=output)

    # The recorder takes a moment to connect and writes in blocks of half a second or so: what
    # plays before its first block may be lost.
    harness.wait_until(lambda: os.path.getsize(path) > 0, message="the recorder's first block")

    def recorded():
        with open(path, "rb") as recording:
            data = recording.read()
        return [int.from_bytes(data[i:i + 2], "little", signed=True)
                for i in range(0, len(data) - 1, 2)]
    return recorded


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
