#!/usr/bin/env bash
# Checks the code style, builds everything and runs every test: the unit, gui and end-to-end
# suites, the same suites again under AddressSanitizer and UndefinedBehaviorSanitizer, a short run
# of each fuzz target, the Windows build's suites under Wine, and the first run of scripts/run.sh
# in a fresh Debian 12 root.
# Installs the Debian packages it needs first when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
# shellcheck disable=SC2086
varnetto_require_packages $VARNETTO_BUILD_PACKAGES $VARNETTO_TEST_PACKAGES $VARNETTO_WINDOWS_PACKAGES
jobs=$(varnetto_jobs)
fuzz_seconds=${VARNETTO_FUZZ_SECONDS:-20}
status=0
# The test builds keep line tables (enough for every backtrace and sanitizer report) and leave out
# the rest of the debug information, which takes a quarter of their compile time.
line_tables=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_DEBUG="-g1")

echo "== code style (clang-format 14)"
scripts/check-format.sh || status=1

echo "== fuzz targets (clang, libFuzzer, ${fuzz_seconds}s each)"
varnetto_configure build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "${line_tables[@]}" \
  -DVARNETTO_FUZZ=ON -DVARNETTO_GUI=OFF
cmake --build build-fuzz --target varnetto_fuzzers -j "$jobs"
# The targets are the ones CMake knows (fuzz-targets.txt): a binary of a removed target is not
# run, and a target without its binary or its corpus folder fails the run.
mapfile -t fuzz_targets < build-fuzz/tests/fuzz/fuzz-targets.txt
[ ${#fuzz_targets[@]} -gt 0 ] || { echo "no fuzz targets in build-fuzz/tests/fuzz/fuzz-targets.txt"; status=1; }
for name in "${fuzz_targets[@]}"; do
  fuzzer=build-fuzz/tests/fuzz/$name
  corpus=tests/fuzz/corpus/$name
  if [ ! -x "$fuzzer" ]; then
    echo "$name: FAILED, no fuzzer binary at $fuzzer"; status=1; continue
  fi
  if [ ! -d "$corpus" ]; then
    echo "$name: FAILED, its corpus folder $corpus is missing"; status=1; continue
  fi
  work=$(mktemp -d)
  cp -r "$corpus/." "$work/"
  if "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=0 "$work" >"build-fuzz/$name.log" 2>&1; then
    echo "$name: clean for ${fuzz_seconds}s ($(find "$work" -type f | wc -l) inputs in corpus)"
  else
    echo "$name: FAILED, see build-fuzz/$name.log"; tail -n 30 "build-fuzz/$name.log"; status=1
  fi
  rm -rf "$work"
done

echo "== unit and gui suites under AddressSanitizer and UndefinedBehaviorSanitizer"
varnetto_configure build-asan -DCMAKE_BUILD_TYPE=Debug -DVARNETTO_SANITIZE=address,undefined \
  "${line_tables[@]}"
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan -L 'unit|gui' -j "$jobs" --timeout 300 \
  --no-tests=error --output-on-failure || status=1

echo "== every suite (GCC, warnings as errors)"
varnetto_configure build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNETTO_WERROR=ON "${line_tables[@]}"
cmake --build build-test -j "$jobs"
ctest --test-dir build-test -LE e2e -j "$jobs" --timeout 300 --no-tests=error --output-on-failure \
  || status=1
# run_desktop_suite BUILD-DIR: runs the tests labelled e2e there. A failed one gets one more run,
# unless it is labelled never_retried (a second run would hide the fault it checks for); the log
# names every test run again and every one that passed only then. Returns 1 when one still fails.
run_desktop_suite() {
  local build=$1 test
  failed_tests() { sed 's/^[0-9]*://' "$build/Testing/Temporary/LastTestsFailed.log" 2>/dev/null; }
  ctest --test-dir "$build" -L e2e -j "$jobs" --timeout 300 --no-tests=error --output-on-failure \
    && return 0
  local failed never_retried retried=() still_failing passed_on_retry=() result=0
  mapfile -t failed < <(failed_tests)
  mapfile -t never_retried < <(ctest --test-dir "$build" -N -L never_retried | sed -n 's/^ *Test *#[0-9]*: //p')
  for test in "${failed[@]}"; do
    if printf '%s\n' "${never_retried[@]}" | grep -qxF "$test"; then
      echo "$test: FAILED (never retried: a second run would hide the fault it checks for)"
    else
      retried+=("$test")
    fi
  done
  # A never-retried test failed, or ctest failed without naming a test.
  if [ ${#failed[@]} -gt ${#retried[@]} ] || [ ${#failed[@]} -eq 0 ]; then result=1; fi
  [ ${#retried[@]} -gt 0 ] || return $result
  echo "== desktop tests run once more: ${retried[*]}"
  local pattern
  pattern="^($(printf '%s\n' "${retried[@]}" | sed 's/[.]/\\./g' | paste -sd '|'))\$"
  if ctest --test-dir "$build" -R "$pattern" --timeout 300 --no-tests=error --output-on-failure; then
    still_failing=()
  else
    mapfile -t still_failing < <(failed_tests)
    [ ${#still_failing[@]} -gt 0 ] || still_failing=("${retried[@]}")
    result=1
  fi
  for test in "${retried[@]}"; do
    printf '%s\n' "${still_failing[@]}" | grep -qxF "$test" || passed_on_retry+=("$test")
  done
  if [ ${#passed_on_retry[@]} -gt 0 ]; then
    echo "!! passed only on the retry (intermittent; they count as passed, but look at them):"
    printf '!!   %s\n' "${passed_on_retry[@]}"
  fi
  return $result
}

echo "== end-to-end suite (a failed desktop test gets one more run: tests/e2e/README.md says why)"
run_desktop_suite build-test || status=1

echo "== Windows suites (mingw-w64 cross build, warnings as errors, run under Wine)"
varnetto_configure build-windows-test -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNETTO_WERROR=ON "${line_tables[@]}"
cmake --build build-windows-test -j "$jobs"
if ! ctest --test-dir build-windows-test -LE e2e -j "$jobs" --timeout 300 --no-tests=error \
  --output-on-failure | tee build-windows-test/ctest.log; then
  status=1
fi
# The desktop tests under Wine get one more run by the same rule as the Linux desktop tests.
echo "== end-to-end suite under Wine"
if ! run_desktop_suite build-windows-test 2>&1 | tee -a build-windows-test/ctest.log; then
  status=1
fi
# In CI a Windows test that was skipped counts as failed: it would hide a fault.
if [ "${CI:-}" = true ] && grep -qE '\*\*\*(Skipped|Not Run)| Skipped ' build-windows-test/ctest.log; then
  echo "Windows tests were skipped (CI=true: that fails the run)"; status=1
fi

echo "== first run on a fresh Debian 12 root (debootstrap, scripts/run.sh as the first command)"
tests/fresh/fresh-debian.sh build-fresh || status=1
exit $status
