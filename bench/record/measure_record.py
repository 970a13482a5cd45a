"""Benchmarks of the observation record: the live clock's phase and the event log's durability.

Each runs the real program in a private session of the end-to-end harness (Xvfb, D-Bus, openbox)
and prints a Markdown table. Called by bench/run.sh after the window benchmarks:

  /usr/bin/python3 bench/record/measure_record.py --program P --click-probe C
      [--phase-seconds 60] [--stops 1000]

Phase: how long after each true second of the clock (CLOCK_REALTIME of this machine, which the
program reads too) the new time of day reaches the screen: the X server's damage report for the
time of day's row, as this client receives it. The same as the accessibility bus reports the
label's new text is shown beside it; what the bus adds to the delivery is part of that figure.

Durability: Stops clicked through XTest, the program killed with SIGKILL at a random moment
after a random number of them (often inside a write, as far as a random moment can be), the log
checked before the next copy starts: a torn line is any line that is not a whole record; a lost
line is a Stop clicked more than one second before the kill that is not in the log. Stops of the
last second before a kill may still be waiting for the writer thread; they are counted apart.
"""

import argparse
import csv
import os
import random
import select
import signal
import statistics
import subprocess
import sys
import time

import harness
from main_window import MAIN_WINDOW as PROGRAM_WINDOW, STOP_BUTTON


# ----- the live clock's phase ------------------------------------------------------------------

# The time of day's row of the window, in client coordinates (the clock panel's lower label).
TIME_ROW = (170, 215)


def screen_phase(path, seconds):
    """Milliseconds after the whole second at which the X server reported each repaint of the
    time of day (XDamage on the program's window; the event's arrival here, taken at once)."""
    from Xlib import display  # pylint: disable=import-outside-toplevel
    from Xlib.ext import damage  # pylint: disable=import-outside-toplevel
    with harness.Session(accessibility=False) as session:
        program = session.start(path)
        window = program.wait_window(PROGRAM_WINDOW, timeout=60)
        connection = display.Display(session.env["DISPLAY"])
        if not connection.has_extension("DAMAGE"):
            raise harness.HarnessError("the X server has no DAMAGE extension")
        connection.damage_query_version()
        target = connection.create_resource_object("window", window.id)
        # Qt draws into a child of the frame it maps: watch every window of the program.
        watched = [target] + list(target.query_tree().children)
        for each in watched:
            each.damage_create(damage.DamageReportRawRectangles)
        connection.flush()
        changes = []
        last_second = None
        ends = time.time() + seconds + 1.5
        while time.time() < ends:
            select.select([connection.fileno()], [], [], 0.1)
            while connection.pending_events():
                event = connection.next_event()
                arrived = time.time()
                if type(event).__name__ != "DamageNotify":
                    continue
                if not TIME_ROW[0] <= event.area.y <= TIME_ROW[1]:
                    continue
                if int(arrived) != last_second:
                    last_second = int(arrived)
                    changes.append(arrived)
        connection.close()
    return [(moment % 1.0) * 1000 for moment in changes[1:]]


def bus_phase(path, seconds):
    """Milliseconds after the whole second at which the accessibility bus reported each new time
    of day; what the bus adds to the delivery is part of the figure."""
    from gi.repository import GLib  # pylint: disable=import-outside-toplevel
    with harness.Session(accessibility=True) as session:
        program = session.start(path)
        program.wait_window(PROGRAM_WINDOW, timeout=60)
        program.accessible()
        registry = session.atspi.Registry
        changes = []

        def changed(event):
            arrived = time.time()
            name = event.source.name or ""
            if name.count(":") == 2 and " = " not in name:  # the time of day, not a result line
                changes.append(arrived)

        registry.registerEventListener(changed, "object:property-change:accessible-name")
        GLib.timeout_add(int((seconds + 1.5) * 1000), registry.stop)
        registry.start()
        registry.deregisterEventListener(changed, "object:property-change:accessible-name")
    # The first change may come from the tick armed at the start: keep whole seconds only.
    return [(moment % 1.0) * 1000 for moment in changes[1:]]


# ----- the log's durability --------------------------------------------------------------------

def log_state(path):
    """(records by run, torn line count) of the log file as it stands."""
    if not os.path.exists(path):
        return {}, 0
    with open(path, "rb") as log:
        data = log.read()
    torn = 0
    runs = {}
    lines = data.split(b"\r\n")
    if lines[-1] != b"":
        torn += 1  # the last line has no ending
    # A whole record has as many fields as the header names.
    columns = len(next(csv.reader([lines[0].decode("utf-8", errors="replace")])))
    for raw in lines[1:-1]:
        try:
            record = next(csv.reader([raw.decode("utf-8")]))
        except (UnicodeDecodeError, csv.Error, StopIteration):
            torn += 1
            continue
        if len(record) != columns or record[2] not in ("Start", "Stop"):
            torn += 1
            continue
        runs.setdefault(record[0], []).append(record)
    return runs, torn


def durability(path, click_probe, stops, seed):
    rng = random.Random(seed)
    clicked = 0
    lost = 0
    in_flight_lost = 0
    torn_total = 0
    kills = 0
    inside_second = 0
    with harness.Session(accessibility=False) as session:
        log_path = session.event_log_path
        known = set()
        while clicked < stops:
            program = session.start(path)
            window = program.wait_window(PROGRAM_WINDOW, timeout=60)
            window.activate()
            x, y, _, _ = window.client_geometry()
            probe = subprocess.Popen([click_probe, "--hold-ms", "1"], env=session.env,  # pylint: disable=consider-using-with
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
            probe.stdin.write(f"move {x + STOP_BUTTON[0]} {y + STOP_BUTTON[1]}\n")
            probe.stdin.flush()
            probe.stdout.readline()
            released = []
            for _ in range(min(stops - clicked, rng.randint(1, 20))):
                probe.stdin.write("click\n")
                probe.stdin.flush()
                released.append(float(probe.stdout.readline().split()[1]))
                time.sleep(rng.uniform(0.0, 0.05) + 0.01)  # no double click: two Stops anyway
            probe.stdin.close()
            probe.wait()
            # Half of the kills inside the first 20 ms after the last Stop, where its write runs.
            delay = rng.uniform(0.0, 0.02) if rng.random() < 0.5 else rng.uniform(0.0, 1.5)
            time.sleep(max(0.0, released[-1] + delay - time.time()))
            killed_at = time.time()
            program.signal(signal.SIGKILL)
            program.wait_exit()
            kills += 1
            clicked += len(released)
            runs, torn = log_state(log_path)
            torn_total += torn
            new_runs = [run for run in runs if run not in known]
            known.update(new_runs)
            written = sum(1 for run in new_runs for record in runs[run] if record[2] == "Stop")
            settled = sum(1 for moment in released if killed_at - moment > 1.0)
            recent = len(released) - settled
            inside_second += recent
            if written < settled:
                lost += settled - written
            else:
                in_flight_lost += max(0, len(released) - written)
            if torn:
                # The next copy cuts a torn tail before it appends; count it once.
                with open(log_path, "rb") as log:
                    data = log.read()
                with open(log_path, "wb") as log:
                    log.write(data[:data.rfind(b"\r\n") + 2])
    return {"stops": clicked, "kills": kills, "lost": lost, "torn": torn_total,
            "recent": inside_second, "recent_lost": in_flight_lost}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--click-probe", required=True)
    parser.add_argument("--phase-seconds", type=float, default=60)
    parser.add_argument("--stops", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=14)
    args = parser.parse_args()

    print(f"phase: {args.phase_seconds:.0f} s of the live clock on screen, then over the bus",
          file=sys.stderr)
    phases = sorted(screen_phase(args.program, args.phase_seconds))
    bus = sorted(bus_phase(args.program, args.phase_seconds))
    print(f"durability: {args.stops} Stops, kill -9 at random moments", file=sys.stderr)
    log = durability(args.program, args.click_probe, args.stops, args.seed)

    table = [
        (f"Clock repainted after the second, median ({len(phases)} seconds; XDamage)",
         f"{statistics.median(phases):.1f} ms", "< 10 ms"),
        ("Clock repainted after the second, max", f"{phases[-1]:.1f} ms", "< 20 ms"),
        ("Clock repainted after the second, min", f"{phases[0]:.1f} ms", ""),
        (f"New time of day on the accessibility bus, median ({len(bus)}); max",
         f"{statistics.median(bus):.1f} ms; {bus[-1]:.1f} ms", ""),
        (f"Log: Stops / kills -9", f"{log['stops']} / {log['kills']}", ""),
        ("Log: lines lost (Stops more than 1 s before the kill)", f"{log['lost']}", "0"),
        ("Log: lines torn", f"{log['torn']}", "0"),
        ("Log: Stops within 1 s before a kill / not on disk",
         f"{log['recent']} / {log['recent_lost']}", ""),
    ]
    print("| Measure | Varnetto | Target |")
    print("|---|---|---|")
    for row in table:
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
