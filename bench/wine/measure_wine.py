"""Benchmarks of varnetto.exe under Wine on Xvfb, side by side with a bare Win32 window of the same
size in the same run. Wine figures are not Windows figures: they measure the program on Wine's
implementation of Win32 over X11.

Each measurement runs in a private WineSession (tools/xsession/wine.py: Xvfb, openbox, a Wine prefix
of its own copied from the template, the probe in it). Prints one Markdown table. Called by
bench/windows.sh, which builds what it needs and puts tools/xsession and bench/window on PYTHONPATH:

  PYTHONPATH=tools/xsession:bench/window /usr/bin/python3 bench/wine/measure_wine.py --program P
      --bare B --bare-controls C --probe Q --template T [--earlier E] [--idle-seconds 60]
      [--clicks 200] [--startup-runs 15]

--earlier E measures an earlier build of the program beside it in the same run (the same idle
sessions at once, the starts alternating): a before and after that see the same machine.
"""

import argparse
import os
import statistics
import sys
import threading
import time

import harness
import wine
from main_window import STOP_BUTTON, milliseconds_of_day
from measure import process_counters, ticks_cpu_ms

MAIN_TITLE = "Varnetto"
BARE_TITLE = "Bare Win32 window"
DAY_MS = 86_400_000


def windows_path(path):
    """The path of a host file as Wine's Z: drive names it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def unix_pid(session, exe):
    """The host process of the Windows program exe running in this session."""
    needle = os.path.basename(exe).lower().encode()
    marker = f"VARNETTO_E2E_SESSION={session.root}".encode()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                argv0 = cmdline.read().split(b"\0")[0].lower()
            with open(f"/proc/{entry}/environ", "rb") as environ:
                ours = marker in environ.read().split(b"\0")
        except OSError:
            continue
        if ours and argv0.replace(b"\\", b"/").endswith(b"/" + needle):
            return int(entry)
    raise harness.HarnessError(f"no host process of {exe} in the session")


def wineserver_pid(session):
    marker = f"VARNETTO_E2E_SESSION={session.root}".encode()
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/comm", "rb") as comm:
                if not comm.read().startswith(b"wineserver"):
                    continue
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if marker in environ.read().split(b"\0"):
                    return int(entry)
        except OSError:
            continue
    raise harness.HarnessError("no wineserver in the session")


def rss_kb(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise harness.HarnessError(f"no VmRSS for {pid}")


# ----- idle cost -------------------------------------------------------------------------------

# Where the pointer rests while a window idles: over it (its middle), or in the screen's far
# corner, away from it. Under Wine the hint's tracking runs while the pointer is over a window.
POINTER_PLACES = ("over", "away")


# A wake-up is the process running again after it slept this long: the round trips to the
# wineserver and the X server within one tick are each a context switch, not a wake-up of their own.
WAKE_GAP = 0.050
POLL = 0.005


def count_wakes(pid, until):
    """The wake-ups of the process until the monotonic time until, from its threads' voluntary
    context switches read every POLL seconds."""
    wakes = 0
    last = process_counters(pid)[0]
    last_change = time.monotonic()
    while (now := time.monotonic()) < until:
        time.sleep(POLL)
        switches = process_counters(pid)[0]
        if switches != last:
            if now - last_change >= WAKE_GAP:
                wakes += 1
            last, last_change = switches, time.monotonic()
    return wakes


def idle_cost(args, exe, title, pointer, results, key):
    """Wake-ups, context switches and CPU of the program's host process and of its session's
    wineserver."""
    with wine.WineSession(args.template, args.probe) as session:
        program = session.start_exe(exe)
        window = session.probe.wait_window(title, timeout=60)
        if pointer == "over":
            left, top, right, bottom = window["client"]
            session.probe.ask("move", (left + right) // 2, (top + bottom) // 2)
        else:
            session.probe.ask("move", 1270, 1015)
        time.sleep(3)  # past the start-up and the first ticks
        server = wineserver_pid(session)
        before = process_counters(program.pid), process_counters(server), ticks_cpu_ms(program.pid)
        began = time.monotonic()
        wakes = count_wakes(program.pid, began + args.idle_seconds)
        after = process_counters(program.pid), process_counters(server), ticks_cpu_ms(program.pid)
        elapsed = time.monotonic() - began
        results[key] = {
            "wakes": wakes / elapsed,
            "switches": (after[0][0] - before[0][0]) / elapsed,
            "cpu_ms": (after[0][1] - before[0][1]) / 1e6,
            "ticks_ms": after[2] - before[2],
            "server_switches": (after[1][0] - before[1][0]) / elapsed,
            "server_cpu_ms": (after[1][1] - before[1][1]) / 1e6,
            "seconds": elapsed,
        }


# ----- release-to-reading latency --------------------------------------------------------------

def latency(args):
    """Milliseconds from the SendInput release on Stop to the reading Stop shows, per click.

    The probe takes the system's clock (GetSystemTimePreciseAsFileTime) just before it sends the
    release; the program reads the same clock to the whole millisecond, so a shown reading stands
    for [shown, shown + 1 ms): the estimate takes its middle, +-0.5 ms per click. UTC throughout.
    """
    samples = []
    with wine.WineSession(args.template, args.probe) as session:
        probe = session.probe
        session.start_exe(args.program)
        hwnd = probe.wait_window(MAIN_TITLE, timeout=60)["hwnd"]
        x, y = probe.screen_point(hwnd, *STOP_BUTTON)

        def stop_line():
            return next((text for text in probe.texts(hwnd) if text.startswith("Stop time = ")),
                        None)
        previous = stop_line()
        for _ in range(args.clicks):
            released = probe.ask("timed-click", x, y, 20)["released_ms"]
            line = harness.wait_until(
                lambda: (lambda text: text if text and text != previous else None)(stop_line()),
                interval=0.002, message="the Stop line")
            previous = line
            delta = (milliseconds_of_day(line) + 0.5
                     - released % DAY_MS) % DAY_MS
            samples.append(delta if delta < DAY_MS / 2 else delta - DAY_MS)
            time.sleep(0.6)  # past the double-click interval: each click is a click of its own
    return samples


# ----- start-up and memory ---------------------------------------------------------------------

def launch(session, exe, rss_after=None):
    """Starts exe from the probe (CreateProcess), waits for its shown window, closes it; returns
    the milliseconds to the shown window and, if asked, the resident memory rss_after s later."""
    probe = session.probe
    started = probe.ask("launch", windows_path(exe))
    memory = None
    if rss_after:
        time.sleep(rss_after)
        memory = rss_kb(unix_pid(session, exe))
    probe.close(started["hwnd"])
    probe.ask("wait-exit", started["pid"], 30000)
    return started["shown_ms"], memory


def startup_and_memory(args, programs):
    """Alternates the programs ({key: path}) in one session so that all see the same machine."""
    timings = {key: [] for key in programs}
    memory = {key: [] for key in programs}
    with wine.WineSession(args.template, args.probe) as session:
        # One unmeasured start of each loads the DLLs and the fonts into the page cache.
        for exe in programs.values():
            launch(session, exe)
        for _ in range(args.startup_runs):
            for key, exe in programs.items():
                timings[key].append(launch(session, exe)[0])
        for _ in range(args.memory_runs):
            for key, exe in programs.items():
                memory[key].append(launch(session, exe, rss_after=5)[1])
    return timings, memory


# ----- the table -------------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("--program", "--bare", "--bare-controls", "--probe", "--template"):
        parser.add_argument(name, required=True)
    parser.add_argument("--earlier", help="an earlier build of the program, measured beside it")
    parser.add_argument("--idle-seconds", type=float, default=60)
    parser.add_argument("--clicks", type=int, default=200)
    parser.add_argument("--startup-runs", type=int, default=15)
    parser.add_argument("--memory-runs", type=int, default=3)
    args = parser.parse_args()

    wine.make_template(args.template)
    print(f"# {os.cpu_count()} cores; {time.strftime('%Y-%m-%d %H:%M')}; {wine.wine_version()}",
          file=sys.stderr)
    # The windows compared, the program first: (key, program file, window title, column heading).
    windows = [("program", args.program, MAIN_TITLE, "varnetto.exe")]
    if args.earlier:
        windows.append(("earlier", args.earlier, MAIN_TITLE, "earlier varnetto.exe"))
    windows.append(("bare", args.bare, BARE_TITLE, "Bare Win32 window"))
    print(f"idle: {args.idle_seconds:.0f} s, {len(windows)} windows at once, the pointer over each "
          "and away from each", file=sys.stderr)
    idle = {}
    cases = [((key, pointer), exe, title, pointer)
             for key, exe, title, _ in windows for pointer in POINTER_PLACES]
    workers = [threading.Thread(target=idle_cost, args=(args, exe, title, pointer, idle, key))
               for key, exe, title, pointer in cases]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    if len(idle) != len(cases):
        raise SystemExit("an idle measurement failed (see above)")
    print(f"latency: {args.clicks} SendInput releases on Stop", file=sys.stderr)
    samples = sorted(latency(args))
    print(f"start-up: {args.startup_runs} starts each, memory: {args.memory_runs} each",
          file=sys.stderr)
    started = {key: exe for key, exe, _, _ in windows}
    started["controls"] = args.bare_controls
    timings, memory = startup_and_memory(args, started)

    def p99(values):
        return values[min(len(values) - 1, int(round(0.99 * (len(values) - 1))))]

    keys = [key for key, _, _, _ in windows]
    start = {key: statistics.median(values) for key, values in timings.items()}
    rss = {key: statistics.median(values) / 1024 for key, values in memory.items()}

    def ratios(figures, reference):
        """The program's (and the earlier build's) figure over the reference's."""
        return " / ".join(f"{figures[key] / figures[reference]:.2f}"
                          for key in keys if key != "bare")

    def idle_row(label, field, pointer, unit=""):
        return (f"{label} (pointer {pointer})",
                *(f"{idle[(key, pointer)][field]:.2f}{unit}" for key in keys), "")

    table = []
    for pointer in POINTER_PLACES:
        seconds = idle[("program", pointer)]["seconds"]
        table += [
            idle_row("Idle wake-ups per second, the program's process", "wakes", pointer),
            idle_row("Idle voluntary context switches per second, the program's process",
                     "switches", pointer),
            idle_row("Idle voluntary context switches per second, its wineserver",
                     "server_switches", pointer),
            (f"Idle CPU over {seconds:.0f} s, schedstat; utime+stime (pointer {pointer})",
             *(f"{idle[(key, pointer)]['cpu_ms']:.1f} ms; {idle[(key, pointer)]['ticks_ms']:.0f} ms"
               for key in keys), ""),
            (f"Idle CPU of the wineserver over {seconds:.0f} s (pointer {pointer})",
             *(f"{idle[(key, pointer)]['server_cpu_ms']:.1f} ms" for key in keys), ""),
        ]
    blank = [""] * (len(keys) - 1)
    table += [
        (f"Release to reading, median ({len(samples)} clicks)",
         f"{statistics.median(samples):.2f} ms", *blank, ""),
        ("Release to reading, p99", f"{p99(samples):.2f} ms", *blank, ""),
        ("Release to reading, max", f"{samples[-1]:.2f} ms", *blank, ""),
        (f"Start-up to the shown window, median of {len(timings['program'])}",
         *(f"{start[key]:.1f} ms" for key in keys), ratios(start, "bare")),
        (f"Resident memory 5 s after start, median of {len(memory['program'])}",
         *(f"{rss[key]:.1f} MiB" for key in keys), ratios(rss, "bare")),
        ("Start-up, the bare window with two buttons, three labels and common controls 6 "
         "in the last column", *(f"{start[key]:.1f} ms" for key in keys[:-1]),
         f"{start['controls']:.1f} ms", ratios(start, "controls")),
        ("Resident memory, the bare window with two buttons, three labels and common controls 6 "
         "in the last column", *(f"{rss[key]:.1f} MiB" for key in keys[:-1]),
         f"{rss['controls']:.1f} MiB", ratios(rss, "controls")),
    ]
    headings = [heading for _, _, _, heading in windows]
    print("| Measurement (under Wine, not Windows) | " + " | ".join(headings) + " | Ratio |")
    print("|---" * (len(headings) + 2) + "|")
    for row in table:
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
