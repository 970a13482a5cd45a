"""The reading's distance from the input event with every core busy.

stress-ng keeps every core busy at the program's own priority while the X server and the XTest
probe run above it, so what is measured is the program's own delay in getting to the release.
Each click's Stop reading (whole milliseconds, cut) is compared with the instant the probe sent
the release, cut the same way, and likewise each press of F10 armed as the Stop key against the
instant the probe sent the press: a program that reads the clock when it gets round to the release
falls behind by its scheduling delay; one that reads it at the event's stamp does not.

  PYTHONPATH=tools/xsession /usr/bin/python3 bench/window/measure_stamping.py --program P
      --click-probe C [--clicks 200] [--reference R]

R, when given, is an other build measured the same way in the same run (the commit before).
"""

import argparse
import math
import os
import statistics
import subprocess
import sys
import time

from measure import day_difference, release_readings


def p99(values):
    return values[min(len(values) - 1, int(round(0.99 * (len(values) - 1))))]


def under_load(path, click_probe, clicks, key=None):
    stress = subprocess.Popen(["stress-ng", "--cpu", "0", "--quiet"],  # pylint: disable=consider-using-with
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)  # every worker running
        pairs = release_readings(path, click_probe, clicks, raise_server_and_probe=True, key=key)
    finally:
        stress.terminate()
        stress.wait()
    return sorted(day_difference(reading, math.floor(released)) for reading, released in pairs)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--click-probe", required=True)
    parser.add_argument("--clicks", type=int, default=200)
    parser.add_argument("--reference")
    parser.add_argument("--row", help=argparse.SUPPRESS)  # one row, in a process of its own
    parser.add_argument("--key", help=argparse.SUPPRESS)  # that row's reading key
    args = parser.parse_args()
    if args.row:
        samples = under_load(args.program, args.click_probe, args.clicks, args.key)
        what = f"presses of {args.key} for Stop" if args.key else "clicks on Stop"
        print(f"| {args.row}, {len(samples)} {what} | {statistics.median(samples):.1f} ms "
              f"| {p99(samples):.1f} ms | {samples[-1]:.1f} ms | <= 1 ms, <= 2 ms |", flush=True)
        return
    print(f"# {os.cpu_count()} cores, stress-ng --cpu 0; {time.strftime('%Y-%m-%d %H:%M')}",
          file=sys.stderr)
    print("| Reading minus release, both cut to the ms | median | p99 | max | target |")
    print("|---|---|---|---|---|", flush=True)
    # A session with the accessibility bus is one per process.
    rows = [("Varnetto", args.program, None), ("Varnetto", args.program, "F10")]
    if args.reference:
        rows.append(("Reference", args.reference, None))
    for name, path, key in rows:
        subprocess.run([sys.executable, __file__, "--program", path, "--click-probe",
                        args.click_probe, "--clicks", str(args.clicks), "--row", name] +
                       (["--key", key] if key else []), check=True)


if __name__ == "__main__":
    main()
