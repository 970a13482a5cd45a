#!/usr/bin/env bash
# Cross-builds varnetto.exe, the bare Win32 reference windows and the probe (a Release build in
# build-windows-bench/), then measures them under Wine on Xvfb and prints one table: start-up to
# the shown window and memory against the bare window (and against the bare window with a few
# common controls), idle wake-ups of the process and of its wineserver, and the
# release-to-reading latency. Wine figures are not Windows figures.
#   bench/windows.sh [--idle-seconds N] [--clicks N] [--startup-runs N]   (defaults 60, 200, 15)
#                    [--earlier OTHER/varnetto.exe]   (an earlier build measured beside it)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
# shellcheck disable=SC2086
varnetto_require_packages $VARNETTO_WINDOWS_PACKAGES
build=build-windows-bench
varnetto_configure "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release
targets=(varnetto varnetto_bench_wine_bare_window varnetto_bench_wine_bare_controls varnetto_wine_probe)
if ! cmake --build "$build" --target "${targets[@]}" -j "$(varnetto_jobs)" >"$build/bench-build.log" 2>&1; then
  tail -n 40 "$build/bench-build.log" >&2
  exit 1
fi
# The private X session and its Wine side are the end-to-end tests'; the idle counters are the
# Linux benchmark's. No bytecode left in the source tree.
export PYTHONPATH="$PWD/tools/xsession:$PWD/bench/window" PYTHONDONTWRITEBYTECODE=1
exec /usr/bin/python3 bench/wine/measure_wine.py \
  --program "$build/app/varnetto.exe" \
  --bare "$build/bench/wine/varnetto_bench_wine_bare_window.exe" \
  --bare-controls "$build/bench/wine/varnetto_bench_wine_bare_controls.exe" \
  --probe "$build/tests/wine/varnetto_wine_probe.exe" \
  --template "$build/tests/wine/prefix-template" \
  "$@"
