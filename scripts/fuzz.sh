#!/usr/bin/env bash
# Builds the fuzz harnesses with clang and libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer on) in build-fuzz/, and fuzzes.
#
#   scripts/fuzz.sh                      builds every harness
#   scripts/fuzz.sh run NAME [SECONDS] [libFuzzer options...]
#                                        fuzzes one harness from its corpus
#                                        (60 seconds unless told); new inputs
#                                        go to build-fuzz/fuzz-corpus/NAME,
#                                        crashes to build-fuzz/fuzz-crashes/NAME
#   scripts/fuzz.sh seeds                writes the seed corpus into fuzz/corpus
#                                        with the game's own writers
#   scripts/fuzz.sh tests [ctest options...]
#                                        builds the test programs with clang
#                                        (both sanitizers, no fuzzer) in
#                                        build-clang/ and runs them
#
# The harnesses are listed in fuzz/CMakeLists.txt; their corpus under
# fuzz/corpus/NAME is replayed by the ordinary tests (FuzzCorpus_NAME).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(clang libclang-rt-14-dev)
missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  as_root=()
  [[ $(id -u) -ne 0 ]] && as_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
scripts/install-deps.sh

jobs=${FUZZ_BUILD_JOBS:-$(nproc)}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
# As in test.sh: thread-local blocks (a GL driver's may be stale at exit)
# stay out of the leak check's roots.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0:use_tls=0:${LSAN_OPTIONS:-}"

# The test programs under the fuzzing compiler: a tree of their own, since the
# fuzz harnesses' objects carry the fuzzer's coverage.
if [[ "${1:-build}" == tests ]]; then
  shift
  CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DKESTROV_TESTS=ON -DKESTROV_SANITIZE=ON "${launcher[@]}" >/dev/null
  ninja -C build-clang -j "$jobs"
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir build-clang --output-on-failure -j "$jobs" "$@"
  exit
fi

# Runs started side by side take turns at the build, so that none reads a
# tree another is writing.
mkdir -p build-fuzz
exec {lock}>build-fuzz/.build-lock
flock "$lock"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DKESTROV_FUZZ=ON -DKESTROV_SANITIZE=ON "${launcher[@]}" >/dev/null
ninja -C build-fuzz -j "$jobs" fuzz_harnesses fuzz_seeds forge_data
flock -u "$lock"

case "${1:-build}" in
build) ;;
seeds)
  (cd build-fuzz/bin && ./fuzz_seeds "$PWD/../../fuzz/corpus")
  ;;
run)
  name=${2:?which harness}
  seconds=${3:-60}
  shift $(( $# < 3 ? $# : 3 ))
  found=build-fuzz/fuzz-corpus/$name
  crashes=build-fuzz/fuzz-crashes/$name
  mkdir -p "$found" "$crashes"
  # The harnesses read the program's data beside them, as the game does.
  cd build-fuzz/bin
  ./fuzz_"$name" -max_total_time="$seconds" -artifact_prefix="../../$crashes/" -print_final_stats=1 \
    -rss_limit_mb=4096 "$@" "../../$found" "../../fuzz/corpus/$name"
  ;;
*)
  echo "usage: scripts/fuzz.sh [build | run NAME [SECONDS] [options] | seeds | tests [ctest options]]" >&2
  exit 2
  ;;
esac
