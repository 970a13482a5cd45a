"""The delay from a reading to its tone's onset: the program with Reading Tones on, in a private
session of the end-to-end harness with a private PulseAudio whose null sink is recorded with the
wall clock and the server's latency report (tools/xsession/sound.py), so that every recorded
sample has the UTC instant the sink played it. Start and Stop are clicked in turn through
xdotool; each reading's UTC instant comes from the event log (whole milliseconds, taken as the
middle of its millisecond), its tone's onset from the recording. Twice: with the tones alone, so
that the stream starts again for every tone, and with the second beeps on, so that it runs all the
while and a tone waits at most for the block being written; the clicks then fall between the
beeps. Prints a Markdown table. Called by bench/run.sh:

  /usr/bin/python3 bench/sound/measure_tone.py --program P [--readings 100]
"""

import argparse
import csv
import datetime
import random
import statistics
import time

import harness
import sound
from main_window import MAIN_WINDOW, START_BUTTON, STOP_BUTTON

TONE_PITCHES = (sound.START_PITCH, sound.STOP_PITCH)


def reading_instants(log_path):
    """The UTC instant (seconds) of every reading in the event log, in order."""
    with open(log_path, encoding="utf-8", newline="") as log:
        rows = list(csv.DictReader(log))
    instants = []
    for row in rows:
        moment = datetime.datetime.fromisoformat(f"{row['UTC date']}T{row['UTC time']}+00:00")
        instants.append(moment.timestamp() + 0.0005)
    return instants


def tone_onsets(recording):
    """The UTC instant of each reading tone's onset in the recording; the beeps (another pitch)
    left out."""
    samples = recording.samples()
    onsets = []
    for onset, length in sound.sounds_in(samples):
        pitch = sound.pitch_of(samples[onset:onset + length])
        if any(abs(pitch - each) < each * 0.03 for each in TONE_PITCHES):
            onsets.append(recording.instant_of(onset)[0])
    return onsets


def next_click_time(beeps):
    """When to click next: soon, at a random moment; with the beeps on, between two of them
    (a quarter to three quarters into a second) and never in a minute's first second, whose
    long beep a tone would sound over."""
    moment = time.time() + random.uniform(0.3, 0.5)
    if not beeps:
        return moment
    second = int(moment)
    while True:
        candidate = second + random.uniform(0.25, 0.7)
        if candidate > moment and second % 60 != 0:
            return candidate
        second += 1


def measure(program_path, readings, beeps):
    """The delays (seconds) from each reading to its tone's onset."""
    with harness.Session(accessibility=False) as session:
        sound.start_server(session)
        recording = sound.Recording(session)
        with open(session.settings_path, "w", encoding="ascii") as settings:
            settings.write("[Sound]\nReading Tones=1\n" + ("Second Beeps=1\n" if beeps else ""))
        program = session.start(program_path)
        window = program.wait_window(MAIN_WINDOW, timeout=60)
        window.activate()
        time.sleep(1.5)  # the service answered, the beeps' stream settled
        for index in range(readings):
            at = next_click_time(beeps)
            time.sleep(max(0.0, at - time.time()))
            window.click(*(START_BUTTON if index % 2 == 0 else STOP_BUTTON))
        harness.wait_until(lambda: len(tone_onsets(recording)) >= readings, timeout=30,
                           message="every tone")
        instants = reading_instants(session.event_log_path)
        onsets = tone_onsets(recording)
        if len(instants) != readings or len(onsets) != readings:
            raise harness.HarnessError(f"{len(instants)} readings, {len(onsets)} tones")
        return [onset - instant for instant, onset in zip(instants, onsets)]


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--readings", type=int, default=100)
    args = parser.parse_args()
    print("| Reading to its tone's onset | readings | median | p95 | max | min |")
    print("|---|---|---|---|---|---|")
    for name, beeps in (("tones alone", False), ("tones over the second beeps", True)):
        delays = [delay * 1000 for delay in measure(args.program, args.readings, beeps)]
        print(f"| {name} | {len(delays)} | {statistics.median(delays):.1f} ms "
              f"| {percentile(delays, 0.95):.1f} ms | {max(delays):.1f} ms "
              f"| {min(delays):.1f} ms |")


if __name__ == "__main__":
    main()
