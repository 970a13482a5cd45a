"""Benchmarks of the running program, side by side with the bare Qt window in the same run.

Each measurement runs in a private X session of tools/xsession (Xvfb, D-Bus, openbox), the one
the end-to-end tests use. Prints one Markdown table. Called by bench/run.sh, which builds what it
needs and puts tools/xsession on PYTHONPATH:

  PYTHONPATH=tools/xsession /usr/bin/python3 bench/window/measure.py --program P --bare B
      --startup-probe S --click-probe C [--format-bench F] [--idle-seconds 60] [--clicks 200]
      [--startup-runs 15]
"""

import argparse
import os
import statistics
import subprocess
import sys
import threading
import time

import harness
from main_window import MAIN_WINDOW, STOP_BUTTON, milliseconds_of, milliseconds_of_day, result_line

BARE_WINDOW = "^Bare Qt window$"
DAY_MS = 86_400_000


# ----- idle cost -------------------------------------------------------------------------------

def process_counters(pid):
    """(voluntary context switches summed over the threads, CPU nanoseconds of the threads)."""
    switches = 0
    cpu_ns = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status", encoding="ascii") as status:
                for line in status:
                    if line.startswith("voluntary_ctxt_switches:"):
                        switches += int(line.split()[1])
            with open(f"/proc/{pid}/task/{task}/schedstat", encoding="ascii") as schedstat:
                cpu_ns += int(schedstat.read().split()[0])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return switches, cpu_ns


def ticks_cpu_ms(pid):
    """utime + stime of the whole process in milliseconds, from /proc/<pid>/stat."""
    with open(f"/proc/{pid}/stat", encoding="ascii") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")


def idle_cost(path, window_name, seconds, results, key):
    with harness.Session(accessibility=False) as session:
        program = session.start(path)
        program.wait_window(window_name, timeout=60)
        time.sleep(3)  # past the start-up and the first ticks
        switches0, cpu0 = process_counters(program.pid)
        ticks0 = ticks_cpu_ms(program.pid)
        began = time.monotonic()
        time.sleep(seconds)
        switches1, cpu1 = process_counters(program.pid)
        ticks1 = ticks_cpu_ms(program.pid)
        elapsed = time.monotonic() - began
        results[key] = {
            "wakeups": (switches1 - switches0) / elapsed,
            "cpu_ms": (cpu1 - cpu0) / 1e6,
            "ticks_ms": ticks1 - ticks0,
            "seconds": elapsed,
        }


# ----- release-to-reading latency --------------------------------------------------------------

def release_readings(path, click_probe, clicks, raise_server_and_probe=False, key=None):
    """(reading, release) for each click: the Stop line's reading and the XTest release's instant
    to the microsecond, both in milliseconds of the time of day. With raise_server_and_probe the X
    server and the probe run at a higher priority than the program, so that a loaded machine
    delays the program alone (real-time scheduling, which needs root). With key ("F10"), that key
    is armed for Stop and pressed instead of the click, and the press is what is compared."""
    pairs = []
    with harness.Session(accessibility=True) as session:
        if key:
            with open(session.settings_path, "w", encoding="ascii") as settings:
                settings.write(f"[Reading Keys]\nStart=\nStop={key}\n")
        program = session.start(path)
        window = program.wait_window(MAIN_WINDOW, timeout=60)
        window.activate()
        x, y, _, _ = window.client_geometry()
        probe = subprocess.Popen([click_probe], env=session.env, stdin=subprocess.PIPE,  # pylint: disable=consider-using-with
                                 stdout=subprocess.PIPE, text=True)
        if raise_server_and_probe:
            for pid in (session.x_server_pid(), probe.pid):
                for thread in os.listdir(f"/proc/{pid}/task"):
                    os.sched_setscheduler(int(thread), os.SCHED_FIFO, os.sched_param(10))
        try:
            probe.stdin.write(f"move {x + STOP_BUTTON[0]} {y + STOP_BUTTON[1]}\n")
            probe.stdin.flush()
            probe.stdout.readline()
            previous = result_line(program, "Stop")
            for _ in range(clicks):
                probe.stdin.write(f"key {key}\n" if key else "click\n")
                probe.stdin.flush()
                released = float(probe.stdout.readline().split()[1])
                line = harness.wait_until(
                    lambda: (lambda text: text if text and text != previous else None)(
                        result_line(program, "Stop")), interval=0.002, message="the Stop line")
                previous = line
                local = session.local_time(released)
                # The release to the microsecond, on the time-of-day scale of the readings.
                released_ms = milliseconds_of(local) + local.microsecond % 1000 / 1000
                pairs.append((milliseconds_of_day(line), released_ms))
                time.sleep(0.03)  # let the double-click interval pass between clicks
        finally:
            probe.stdin.close()
            probe.wait()
    return pairs


def day_difference(later, earlier):
    """later - earlier in milliseconds, across midnight."""
    delta = (later - earlier) % DAY_MS
    return delta if delta < DAY_MS / 2 else delta - DAY_MS


def latency(path, click_probe, clicks):
    """Milliseconds from the XTest release to the reading Stop shows, for each click.

    The reading is truncated to the millisecond, so it stands for [shown, shown + 1 ms): the
    estimate takes its middle, which leaves a quantisation error of +-0.5 ms per click.
    """
    return [day_difference(reading + 0.5, released)
            for reading, released in release_readings(path, click_probe, clicks)]


# ----- start-up and memory ---------------------------------------------------------------------

def probe_run(session, startup_probe, command, rss_after=None):
    argv = [startup_probe]
    if rss_after:
        argv += ["--rss-after", str(rss_after)]
    output = session.run(argv + command, timeout=120)
    values = dict(item.split("=") for item in output.split())
    return float(values["map_ms"]), int(values["rss_kb"]) if "rss_kb" in values else None


def startup_and_memory(programs, startup_probe, runs, memory_runs):
    """Alternates the programs ({key: command line}) in one session so that all see the same
    machine."""
    timings = {key: [] for key in programs}
    memory = {key: [] for key in programs}
    with harness.Session(accessibility=False) as session:
        # One unmeasured start of each warms the page cache and fontconfig's cache.
        for command in programs.values():
            probe_run(session, startup_probe, command)
        for _ in range(runs):
            for key, command in programs.items():
                timings[key].append(probe_run(session, startup_probe, command)[0])
        for _ in range(memory_runs):
            for key, command in programs.items():
                memory[key].append(probe_run(session, startup_probe, command, rss_after=5)[1])
    return timings, memory


# ----- the formatter ---------------------------------------------------------------------------

def formatter(format_bench):
    """The per-pattern ratio table that varnetto_bench_format prints at its end."""
    output = subprocess.run([format_bench, "--benchmark_repetitions=5",
                             "--benchmark_report_aggregates_only=true"],
                            capture_output=True, text=True, check=True).stdout
    rows = []
    in_table = False
    for line in output.splitlines():
        words = line.split()
        if words[:1] == ["pattern"]:
            in_table = True
        elif in_table and len(words) == 4:
            rows.append((words[0], float(words[1]), float(words[2]), float(words[3])))
    return rows


# ----- the table -------------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--startup-probe", required=True)
    parser.add_argument("--click-probe", required=True)
    parser.add_argument("--format-bench")
    parser.add_argument("--idle-seconds", type=float, default=60)
    parser.add_argument("--clicks", type=int, default=200)
    parser.add_argument("--startup-runs", type=int, default=15)
    parser.add_argument("--memory-runs", type=int, default=3)
    args = parser.parse_args()

    print(f"# {os.cpu_count()} cores; {time.strftime('%Y-%m-%d %H:%M')}", file=sys.stderr)
    print(f"idle: {args.idle_seconds:.0f} s, both windows at once", file=sys.stderr)
    idle = {}
    workers = [threading.Thread(target=idle_cost, args=(path, name, args.idle_seconds, idle, key))
               for key, path, name in (("program", args.program, MAIN_WINDOW),
                                       ("bare", args.bare, BARE_WINDOW))]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    print(f"latency: {args.clicks} XTest releases on Stop", file=sys.stderr)
    samples = sorted(latency(args.program, args.click_probe, args.clicks))
    print(f"start-up: {args.startup_runs} starts each, memory: {args.memory_runs} each",
          file=sys.stderr)
    timings, memory = startup_and_memory(
        {"program": [args.program], "bare": [args.bare], "text": [args.bare, "--with-text"]},
        args.startup_probe,
        args.startup_runs, args.memory_runs)
    rows = formatter(args.format_bench) if args.format_bench else []

    def p99(values):
        return values[min(len(values) - 1, int(round(0.99 * (len(values) - 1))))]

    start_p = statistics.median(timings["program"])
    start_b = statistics.median(timings["bare"])
    start_t = statistics.median(timings["text"])
    rss_p = statistics.median(memory["program"])
    rss_b = statistics.median(memory["bare"])
    rss_t = statistics.median(memory["text"])
    table = [
        ("Idle wake-ups per second (whole process)", f"{idle['program']['wakeups']:.2f}",
         f"{idle['bare']['wakeups']:.2f}", "", "<= 1.5"),
        (f"Idle CPU over {idle['program']['seconds']:.0f} s (schedstat; utime+stime)",
         f"{idle['program']['cpu_ms']:.1f} ms; {idle['program']['ticks_ms']:.0f} ms",
         f"{idle['bare']['cpu_ms']:.1f} ms; {idle['bare']['ticks_ms']:.0f} ms", "",
         "none measurable"),
        (f"Release to reading, median ({len(samples)} clicks)",
         f"{statistics.median(samples):.2f} ms", "", "", "< 1 ms"),
        ("Release to reading, p99", f"{p99(samples):.2f} ms", "", "", "< 5 ms"),
        ("Release to reading, max", f"{samples[-1]:.2f} ms", "", "", ""),
        (f"Start-up to mapped window, median of {len(timings['program'])}",
         f"{start_p:.1f} ms", f"{start_b:.1f} ms", f"{start_p / start_b:.2f}", "<= 1.3"),
        (f"Resident memory 5 s after start, median of {len(memory['program'])}",
         f"{rss_p / 1024:.1f} MiB", f"{rss_b / 1024:.1f} MiB", f"{rss_p / rss_b:.2f}", "<= 1.2"),
        ("Start-up, against the Qt window with text", f"{start_p:.1f} ms", f"{start_t:.1f} ms",
         f"{start_p / start_t:.2f}", ""),
        ("Resident memory, against the Qt window with text", f"{rss_p / 1024:.1f} MiB",
         f"{rss_t / 1024:.1f} MiB", f"{rss_p / rss_t:.2f}", ""),
    ]
    for pattern, ours, reference, ratio in rows:
        table.append((f"FormatTimeValue vs strftime, {pattern} text",
                      f"{ours:.1f} ns", f"{reference:.1f} ns", f"{ratio:.2f}", "< 1000 ns"))
    print("| Measurement | Varnetto | Reference | Ratio | Target |")
    print("|---|---|---|---|---|")
    for row in table:
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
