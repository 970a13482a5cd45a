"""The Event Log window on a long log: how soon it shows, how long the reading of the rest takes,
a Stop's delay while it reads against the same delay with the window closed, and the memory.

Each size runs the real program in a private session of the end-to-end harness (Xvfb, D-Bus,
openbox) on a log the benchmark writes in that session's home and removes afterwards:

  /usr/bin/python3 bench/eventlog/measure_eventlog.py --program P --click-probe C
      [--sizes 50,200,500,2000,5000] [--closed-clicks 20]

A Stop's delay: from the XTest release (the click probe's clock, right before it) to the reading
the log file gets for it (its local time, to the millisecond; the middle of that millisecond is
taken). The log file is read rather than the window, so that nothing on the accessibility bus
walks a table of millions of rows. With the window open, Stops are clicked one after another from
the moment the window is asked for until its reading thread ("log reader") has ended, and ten
more, while the window takes in what the thread read. Memory: the
program's peak resident size (VmHWM) over its size before the window opened, its resident size
once the reading has ended, and after the window has closed. A size whose log does not fit twice
on the disk is left out.
"""

import argparse
import csv
import io
import os
import shutil
import statistics
import subprocess
import sys
import threading
import time

import harness
from main_window import MAIN_WINDOW, STOP_BUTTON, BARE_BACKGROUND, milliseconds_of

LOG_WINDOW = "^Event Log$"
DAY_MS = 86_400_000
READER_THREAD = "log reader"
AFTER_READING_CLICKS = 10
BLOCK_ROWS = 8000
# With the corrected times switched on: the trainer's last series of each kind, and a label for
# one reading in ten of each block of the log, so that the list's rows look their labels up.
CORRECTED_TIMES_SETTINGS = (
    "[Form]\nLeft=20\nTop=20\nAlways on Top=0\n[Event Log]\nCorrected Times=1\n"
    "[Reaction Time]\nUnexpected Mean=312\nUnexpected Median=305\nUnexpected Deviation=41\n"
    "Unexpected Count=12\nUnexpected Left Out=1\nUnexpected Measured=2024-01-04 21:10 UTC\n"
    "Expected Mean=-21\nExpected Median=-18\nExpected Deviation=30\nExpected Count=10\n"
    "Expected Left Out=0\nExpected Measured=2024-01-04 21:30 UTC\n")
LABEL_COLUMNS = ["run", "measurement", "reading", "UTC date", "UTC time", "code", "kind",
                 "P.E. ms", "P.E. spread ms", "P.E. trials", "P.E. measured", "P.E. kind",
                 "P.E. device", "P.E. entered"]


def program_header(session, program_path):
    """The header the program writes today, from a Stop of its own in a log of its own: a log of
    another header would be moved aside at the first Stop, and the window would read a new one."""
    program = session.start(program_path)
    window = program.wait_window(MAIN_WINDOW, timeout=60)
    window.click(*STOP_BUTTON)
    header = harness.wait_until(
        lambda: os.path.exists(session.event_log_path) and (lambda lines: lines[0] if len(
            lines) > 1 else None)(open(session.event_log_path, "rb").read().split(b"\r\n")),
        message="the program's own log")
    program.kill()
    os.remove(session.event_log_path)
    return next(csv.reader([header.decode()]))


def write_log(path, size, header):
    out = io.StringIO()
    fields = {"run": "b1b1b1b1b1b1", "local date": "2024-01-05", "local time": "21:14:03.127",
              "UTC date": "2024-01-05", "UTC time": "20:14:03.127", "UTC offset": "+01:00",
              "clock synchronised": "yes", "clock maximum error ms": "12.5",
              "clock estimated error ms": "3.1"}
    csv.writer(out, lineterminator="\r\n").writerows(
        [{"measurement": str(n), "reading": "Stop" if n % 2 else "Start",
          "elapsed": "00:00:06.250" if n % 2 else ""}.get(name, fields.get(name, ""))
         for name in header] for n in range(BLOCK_ROWS))
    block = out.getvalue().encode()
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as log:
        log.write((",".join(header) + "\r\n").encode())
        for _ in range(size // len(block) + 1):
            log.write(block)


def write_labels(path):
    out = io.StringIO()
    csv.writer(out, lineterminator="\r\n").writerows(
        [LABEL_COLUMNS] + [["b1b1b1b1b1b1", str(n), "Stop" if n % 2 else "Start", "2024-01-05",
                            "20:14:03.127", "R" if n % 2 else "D", "expected", "-21.000",
                            "30.000", "10", "2024-01-04 21:30 UTC", "expected", "mouse", "no"]
                           for n in range(0, BLOCK_ROWS, 10)])
    with open(path, "w", encoding="utf-8", newline="") as labels:
        labels.write(out.getvalue())


def last_record(path):
    with open(path, "rb") as log:
        log.seek(max(0, os.path.getsize(path) - 4096))
        tail = log.read().decode(errors="replace")
    return next(csv.reader([tail.rstrip("\r\n").rsplit("\r\n", 1)[-1]]))


def status(pid, key):
    with open(f"/proc/{pid}/status", encoding="ascii") as lines:
        for line in lines:
            if line.startswith(key + ":"):
                return int(line.split()[1]) * 1024
    raise harness.HarnessError(f"no {key} for {pid}")


def reading_thread_runs(pid):
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/comm", encoding="utf-8") as comm:
                if comm.read().strip() == READER_THREAD:
                    return True
        except FileNotFoundError:
            pass
    return False


class Stopper:
    """Stops clicked through the probe, each timed against the reading the log gets."""

    def __init__(self, session, program, window, click_probe, log_path):
        self.session = session
        self.log_path = log_path
        self.last = last_record(log_path)
        self.window = window
        self.probe = subprocess.Popen([click_probe], env=session.env, stdin=subprocess.PIPE,  # pylint: disable=consider-using-with
                                      stdout=subprocess.PIPE, text=True)
        self.aim()

    def aim(self):
        """The pointer on Stop."""
        x, y, _, _ = self.window.client_geometry()
        self.probe.stdin.write(f"move {x + STOP_BUTTON[0]} {y + STOP_BUTTON[1]}\n")
        self.probe.stdin.flush()
        self.probe.stdout.readline()

    def click(self):
        """Milliseconds from the release to the reading."""
        self.probe.stdin.write("click\n")
        self.probe.stdin.flush()
        released = float(self.probe.stdout.readline().split()[1])
        record = harness.wait_until(
            lambda: (lambda last: last if last != self.last and last[2] == "Stop" else None)(
                last_record(self.log_path)), timeout=600, interval=0.002,
            message="the Stop in the log")
        self.last = record
        hours, minutes, seconds = record[4].split(":")
        taken = (int(hours) * 60 + int(minutes)) * 60_000 + round(float(seconds) * 1000)
        local = self.session.local_time(released)
        released_ms = milliseconds_of(local) + local.microsecond % 1000 / 1000
        delta = (taken + 0.5 - released_ms) % DAY_MS
        time.sleep(0.03)  # the double-click interval passes between clicks
        return delta if delta < DAY_MS / 2 else delta - DAY_MS

    def close(self):
        self.probe.stdin.close()
        self.probe.wait()


def measure(program_path, click_probe, size, closed_clicks, corrected_times):
    with harness.Session(accessibility=False) as session:
        write_log(session.event_log_path, size, program_header(session, program_path))
        if corrected_times:
            with open(session.settings_path, "w", encoding="ascii") as settings:
                settings.write(CORRECTED_TIMES_SETTINGS)
            write_labels(os.path.join(os.path.dirname(session.event_log_path), "labels.csv"))
        try:
            program = session.start(program_path)
            window = program.wait_window(MAIN_WINDOW, timeout=60)
            window.activate()
            stopper = Stopper(session, program, window, click_probe, session.event_log_path)
            try:
                closed = sorted(stopper.click() for _ in range(closed_clicks))
                before = status(program.pid, "VmRSS")
                others = set(session.find_windows(".*", pid=program.pid))
                window.click(*BARE_BACKGROUND, button=3)
                menu = harness.wait_until(
                    lambda: set(session.find_windows(".*", pid=program.pid)) - others,
                    interval=0.005, message="the context menu")
                asked = time.monotonic()
                session.key("e")
                watch = threading.Thread(target=lambda: shown.append(harness.wait_until(
                    lambda: session.find_windows(LOG_WINDOW, pid=program.pid), timeout=600,
                    interval=0.005) and time.monotonic() - asked))
                shown = []
                watch.start()
                # The first Stop as soon as the menu has gone (a click before would close it).
                harness.wait_until(lambda: not menu & set(session.find_windows(".*",
                                                                               pid=program.pid)),
                                   interval=0.002, message="the menu gone")
                stopper.aim()
                during = []
                while True:
                    during.append(stopper.click())
                    if shown and not reading_thread_runs(program.pid):
                        break
                # The window takes in what the thread read at its next tick, 100 ms at most later.
                for _ in range(AFTER_READING_CLICKS):
                    during.append(stopper.click())
                watch.join()
                if os.path.getsize(session.event_log_path) < size:
                    raise harness.HarnessError("the long log was moved aside: its header is not "
                                               "the program's")
                shown = shown[0]
                read = time.monotonic() - asked
                peak = status(program.pid, "VmHWM") - before
                after_read = status(program.pid, "VmRSS") - before
                log_window = harness.Window(session, session.find_windows(LOG_WINDOW,
                                                                          pid=program.pid)[0])
                log_window.close_by_keyboard()
                harness.wait_until(lambda: not session.find_windows(LOG_WINDOW, pid=program.pid),
                                   message="the Event Log window closed")
                after_close = status(program.pid, "VmRSS") - before
            finally:
                stopper.close()
            program.kill()
        finally:
            os.remove(session.event_log_path)
    return {"shown": shown, "read": read, "closed": closed, "during": sorted(during),
            "peak": peak, "after_read": after_read, "after_close": after_close}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--click-probe", required=True)
    parser.add_argument("--sizes", default="50,200,500,2000,5000", help="megabytes")
    parser.add_argument("--closed-clicks", type=int, default=20)
    parser.add_argument("--views", default="log,corrected",
                        help="the window's columns: the log's own, or the corrected times in front")
    args = parser.parse_args()
    rows = []
    for megabytes in (int(size) for size in args.sizes.split(",")):
        size = megabytes * 1000 * 1000
        if shutil.disk_usage("/tmp").free < 2 * size:
            print(f"{megabytes} MB: left out, the disk has too little room", file=sys.stderr)
            continue
        for view in args.views.split(","):
            print(f"{megabytes} MB log, {view} columns", file=sys.stderr)
            result = measure(args.program, args.click_probe, size, args.closed_clicks,
                             view == "corrected")
            rows.append(row_of(f"{megabytes:,} MB", view, result))
    print("| Log | Columns | Window shown after | Every line read after | Stop's delay, window"
          " closed (median / max) | Stop's delay while it reads (median / max, Stops) | Peak"
          " memory over before | Memory once read | After closing |")
    print("|---|---|---|---|---|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")


def row_of(size, view, result):
    during = result["during"] or [float("nan")]
    closed = result["closed"]
    return (size, view, f"{result['shown']:.2f} s", f"{result['read']:.2f} s",
            f"{statistics.median(closed):.1f} / {closed[-1]:.1f} ms",
            f"{statistics.median(during):.1f} / {during[-1]:.1f} ms ({len(result['during'])})",
            f"{result['peak'] / 1e6:.0f} MB", f"{result['after_read'] / 1e6:.0f} MB",
            f"{result['after_close'] / 1e6:.0f} MB")


if __name__ == "__main__":
    main()
