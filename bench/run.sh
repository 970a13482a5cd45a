#!/usr/bin/env bash
# Builds the program, the bare Qt reference window, the probes and the formatter benchmark, then
# measures them and prints one table: idle wake-ups and CPU, release-to-reading latency, start-up
# and memory against the bare window, and FormatTimeValue against strftime; then a second one:
# the live clock's phase after each second and the event log's durability under kill -9; then a
# third: the Event Log window on logs of 50 MB to 5 GB, a Stop's delay while it reads against the
# same delay with it closed, and its memory; then the reaction-time trainer's reported times
# against XTest releases at known delays; last, the delay from a reading to its tone's onset.
# Between the first and the second: the reading against the release with every core busy (stress-ng).
#   bench/run.sh [--idle-seconds N] [--clicks N] [--startup-runs N]   (defaults 60, 200, 15)
#   VARNETTO_BENCH_RECORD="--phase-seconds 60 --stops 1000" bench/run.sh   (the record's defaults)
#   VARNETTO_BENCH_EVENTLOG="--sizes 50,200,500,2000,5000" bench/run.sh   (the Event Log window's
#     defaults: logs of those megabytes, each written in the session's home and removed after)
#   VARNETTO_BENCH_TRAINER="--trials 200" bench/run.sh   (per kind, the trainer's default; ~35 minutes)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
# shellcheck disable=SC2086
varnetto_require_packages $VARNETTO_BUILD_PACKAGES $VARNETTO_TEST_PACKAGES libxtst-dev stress-ng
build=build-bench
varnetto_configure "$build" -DCMAKE_BUILD_TYPE=Release
targets=(varnetto varnetto_bench_bare_window varnetto_bench_startup varnetto_bench_click)
format_args=()
if cmake --build "$build" --target help | grep varnetto_bench_format >/dev/null; then
  targets+=(varnetto_bench_format)
  format_args=(--format-bench "$build/bench/format/varnetto_bench_format")
fi
if ! cmake --build "$build" --target "${targets[@]}" -j "$(varnetto_jobs)" >"$build/bench-build.log" 2>&1; then
  tail -n 40 "$build/bench-build.log" >&2
  exit 1
fi
# The private X session is the one the end-to-end tests use; no bytecode left in the source tree.
export PYTHONPATH="$PWD/tools/xsession" PYTHONDONTWRITEBYTECODE=1
/usr/bin/python3 bench/window/measure.py \
  --program "$build/app/varnetto" \
  --bare "$build/bench/window/varnetto_bench_bare_window" \
  --startup-probe "$build/bench/window/varnetto_bench_startup" \
  --click-probe "$build/bench/window/varnetto_bench_click" \
  "${format_args[@]}" "$@"
/usr/bin/python3 bench/window/measure_stamping.py \
  --program "$build/app/varnetto" \
  --click-probe "$build/bench/window/varnetto_bench_click"
# shellcheck disable=SC2086
/usr/bin/python3 bench/record/measure_record.py \
  --program "$build/app/varnetto" \
  --click-probe "$build/bench/window/varnetto_bench_click" \
  ${VARNETTO_BENCH_RECORD:-}
# shellcheck disable=SC2086
/usr/bin/python3 bench/eventlog/measure_eventlog.py \
  --program "$build/app/varnetto" \
  --click-probe "$build/bench/window/varnetto_bench_click" \
  ${VARNETTO_BENCH_EVENTLOG:-}
# shellcheck disable=SC2086
/usr/bin/python3 bench/trainer/measure_trainer.py \
  --program "$build/app/varnetto" \
  ${VARNETTO_BENCH_TRAINER:-}
exec /usr/bin/python3 bench/sound/measure_tone.py --program "$build/app/varnetto"
