"""Benchmark of the reaction-time trainer: how far the reported reaction times are from the true
ones, for both kinds of series.

The real program runs in a private session of the end-to-end harness (Xvfb, D-Bus, openbox). For
each trial, this client holds the mouse button down on the field (XTest) and waits for the frame
of the event to reach the X server, seen here through the DAMAGE extension, not taken from the
program: for an unexpected event the field's damage report (the star's change), for an expected
one the report of the first frame whose pixels show the marker's edge on the line. It then spins
a known delay from that report's arrival and sends the release through XTest. The program's trial
line (read over the accessibility bus) minus the injected delay is the error of the measurement:
the program's stimulus reading against the server's frame, plus the release's way to the reading.
The screen's refresh, which no X server reports, comes on top for a person (up to one frame).

  /usr/bin/python3 bench/trainer/measure_trainer.py --program P [--trials 200]

--trials is per kind.
"""

import argparse
import random
import statistics
import sys
import time

import harness
from trainer_window import (CLOSE_BUTTON, EXPECTED_BUTTON, FIELD_CENTRE, TRAINER_WINDOW,
                            UNEXPECTED_BUTTON, FieldDamage, trial_line)
from main_window import MAIN_WINDOW

SERIES = 30  # the trainer ends a series at its 30th trial


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(share * (len(ordered) - 1))))]


def open_trainer(session, program, window):
    before = set(session.find_windows(".*", pid=program.pid))
    window.activate()
    window.click(144, 114, button=3)
    harness.wait_until(lambda: set(session.find_windows(".*", pid=program.pid)) - before,
                       message="the context menu")
    session.key("r")
    return program.wait_window(TRAINER_WINDOW)


KINDS = (
    # name, the button that starts its series, how the event's frame is seen
    ("unexpected event, XTest release after the field's damage report", UNEXPECTED_BUTTON,
     lambda damage: damage.wait_next_frame(timeout=15)),
    ("expected event, XTest release after the report of the edge on the line", EXPECTED_BUTTON,
     lambda damage: damage.wait_edge_on_line(timeout=15)),
)


def measure_kind(program, trainer, damage, pointer, button, event_seen, trials, rng, uncertain):
    """The errors of the trials whose event's frame is known; uncertain[0] counts the others."""
    from Xlib import X  # pylint: disable=import-outside-toplevel
    from Xlib.ext import xtest  # pylint: disable=import-outside-toplevel
    errors = []
    done = 0
    while done < trials:
        trainer.click(*button)
        time.sleep(0.3)
        for trial in range(1, min(SERIES, trials - done) + 1):
            trainer.move_pointer(*FIELD_CENTRE)
            damage.drain()
            xtest.fake_input(pointer, X.ButtonPress, 1)
            pointer.sync()
            found = event_seen(damage)
            if found is None:
                raise harness.HarnessError("no event's frame within 15 s")
            seen, certain = found
            delay = rng.uniform(0.15, 0.45)
            while time.monotonic() < seen + delay:
                pass  # the last stretch spun: a sleep could wake late
            xtest.fake_input(pointer, X.ButtonRelease, 1)
            pointer.sync()
            reported = harness.wait_until(
                lambda t=trial: (lambda line: line if line and line[0] == t else None)(
                    trial_line(program)),
                message=f"trial {trial} reported")[1]
            if certain:
                errors.append(reported - delay * 1000)
            else:
                uncertain[0] += 1
        done += min(SERIES, trials - done)
    return errors


def measure(path, trials, seed):
    from Xlib import display  # pylint: disable=import-outside-toplevel
    rng = random.Random(seed)
    errors = {}
    with harness.Session(accessibility=True) as session:
        program = session.start(path)
        window = program.wait_window(MAIN_WINDOW, timeout=60)
        program.accessible()
        trainer = open_trainer(session, program, window)
        damage = FieldDamage(session.env["DISPLAY"], trainer.id)
        pointer = display.Display(session.env["DISPLAY"])
        for name, button, event_seen in KINDS:
            uncertain = [0]
            errors[name] = (measure_kind(program, trainer, damage, pointer, button, event_seen,
                                         trials, rng, uncertain), uncertain[0])
        trainer.click(*CLOSE_BUTTON)
        damage.close()
        pointer.close()
    return errors


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--trials", type=int, default=200)
    parser.add_argument("--seed", type=int, default=15)
    args = parser.parse_args()
    errors = measure(args.program, args.trials, args.seed)
    print()
    print("| Trainer: reported reaction minus injected delay | trials | left out | median ms "
          "| p1 ms | p99 ms | min ms | max ms |")
    print("|---|---|---|---|---|---|---|---|")
    for name, (kind_errors, uncertain) in errors.items():
        print(f"| {name} | {len(kind_errors)} | {uncertain} "
              f"| {statistics.median(kind_errors):.1f} "
              f"| {percentile(kind_errors, 0.01):.1f} | {percentile(kind_errors, 0.99):.1f} "
              f"| {min(kind_errors):.1f} | {max(kind_errors):.1f} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
