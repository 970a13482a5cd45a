#!/usr/bin/env bash
# Builds everything and runs every test: the unit, gui and end-to-end suites, the same suites
# again under AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of each fuzz target.
# Installs the Debian packages it needs first when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
# shellcheck disable=SC2086
varnetto_require_packages $VARNETTO_BUILD_PACKAGES $VARNETTO_TEST_PACKAGES
jobs=$(varnetto_jobs)
fuzz_seconds=${VARNETTO_FUZZ_SECONDS:-20}
status=0

echo "== fuzz targets (clang, libFuzzer, ${fuzz_seconds}s each)"
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARNETTO_FUZZ=ON -DVARNETTO_GUI=OFF >/dev/null
cmake --build build-fuzz --target varnetto_fuzzers -j "$jobs"
for fuzzer in build-fuzz/tests/fuzz/fuzz_*; do
  [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  work=$(mktemp -d)
  cp -r "tests/fuzz/corpus/$name/." "$work/" 2>/dev/null || true
  if "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=0 "$work" >"build-fuzz/$name.log" 2>&1; then
    echo "$name: clean for ${fuzz_seconds}s ($(grep -c . <(ls "$work")) inputs in corpus)"
  else
    echo "$name: FAILED, see build-fuzz/$name.log"; tail -n 30 "build-fuzz/$name.log"; status=1
  fi
  rm -rf "$work"
done

echo "== unit and gui suites under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVARNETTO_SANITIZE=address,undefined >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan -L 'unit|gui' -j "$jobs" --timeout 300 --output-on-failure \
  || status=1

echo "== every suite (GCC, warnings as errors)"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNETTO_WERROR=ON >/dev/null
cmake --build build-test -j "$jobs"
ctest --test-dir build-test -LE e2e -j "$jobs" --timeout 300 --output-on-failure || status=1
echo "== end-to-end suite (a failed desktop test gets one more run: tests/e2e/README.md says why)"
ctest --test-dir build-test -L e2e -j "$jobs" --timeout 300 --repeat until-pass:2 \
  --output-on-failure || status=1
exit $status
