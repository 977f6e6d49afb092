#!/usr/bin/env bash
# Installs what is missing, builds the game, its data and the tests with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DKESTROV_TESTS=ON -DKESTROV_BENCH=ON -DKESTROV_SANITIZE=ON >/dev/null
cmake --build build-test
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
# The leak check leaves thread-local blocks out of its roots: a GL driver's
# block can be stale by the time the check runs at exit, and walking it
# crashes the check.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0:use_tls=0:${LSAN_OPTIONS:-}"
# The whole-campaign runs take hours: `ctest --test-dir build-test -L campaign`
# runs them, and `-L sweep` the whole sweep of a host's calls naming every
# object, of which the rest runs a sample. Continuous integration also
# leaves out the extended pilot runs, which take many minutes each on a
# small machine.
skip=(-LE "campaign|sweep")
if [ "${CI:-}" = true ]; then
  skip=(-LE "campaign|extended|sweep")
fi
# Tests that draw open their windows on a virtual display, one that never
# resets: an X server resets when its last client leaves, and a connection
# made meanwhile waits for the reset or is refused, as when a test program
# closes its window and opens the next (SDL reports "x11 not available").
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir build-test --output-on-failure -j "$(nproc)" "${skip[@]}"
