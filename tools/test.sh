#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test.
#   tools/test.sh              every test under AddressSanitizer and
#                              UndefinedBehaviorSanitizer (clang), in build-asan/
#                              (with the libFuzzer programs tools/fuzz.sh runs)
#   tools/test.sh --plain      a plain optimised build (the game's own), in build/
#   tools/test.sh --tsan       ThreadSanitizer (clang), in build-tsan/: the tests
#                              labelled "threads"
# After the mode, --target NAME builds only that target (for example
# demo_checks, the programs of the demo, shipfiles and e2e tests) instead of
# everything. Further arguments go to ctest (for example -L core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"

mode=asan
case "${1:-}" in
  --plain) mode=plain; shift ;;
  --sanitize) mode=asan; shift ;;
  --tsan) mode=tsan; shift ;;
esac
target=""
if [ "${1:-}" = "--target" ]; then
  target=$2
  shift 2
fi

# The sanitizer builds use clang: it compiles this code base about twice as
# fast as gcc, and line tables are all a sanitizer report needs.
clang_debug=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  "-DCMAKE_C_FLAGS_DEBUG=-O0 -gline-tables-only"
  "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -gline-tables-only")

jobs=$(nproc)
case "$mode" in
  plain)
    build="$root/build"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    ;;
  asan)
    build="$root/build-asan"
    # The engine at -O1, which the sanitizers' makers advise: the tests run
    # about three times faster where the engine's own work dominates (the
    # collision tests: 244 s at -O0, 67 s at -O1). The tests' own sources
    # stay at -O0 (tests/CMakeLists.txt), where they compile fastest.
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${clang_debug[@]}" \
      "-DCMAKE_C_FLAGS_DEBUG=-O1 -gline-tables-only" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" \
      -DVORANTIS_SANITIZE=ON -DVORANTIS_FUZZ=ON -DVORANTIS_BENCH=OFF
    # The leak checker's tracking of dynamically loaded TLS blocks misreads
    # glibc 2.36's and, depending on the process's memory layout, crashes
    # while scanning them (Mesa loads its driver at run time); the heap and
    # every stack are still scanned.
    export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
    export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    ;;
  tsan)
    build="$root/build-tsan"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${clang_debug[@]}" \
      -DVORANTIS_TSAN=ON -DVORANTIS_BENCH=OFF
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
    ;;
esac
if [ -n "$target" ]; then
  cmake --build "$build" -j "$jobs" --target "$target"
elif [ "$mode" = tsan ] && [ $# -eq 0 ]; then
  # Only the threaded code runs under ThreadSanitizer: build its tests alone.
  cmake --build "$build" -j "$jobs" --target thread_tests
else
  cmake --build "$build" -j "$jobs"
fi

cd "$build"
if [ "$mode" = tsan ] && [ $# -eq 0 ]; then
  set -- -L threads
fi
# One virtual X server for every test; GL draws with Mesa's software renderer.
export LIBGL_ALWAYS_SOFTWARE=1
bash "$root/tools/with-xvfb.sh" ctest --output-on-failure --no-tests=error -j "$jobs" "$@"
