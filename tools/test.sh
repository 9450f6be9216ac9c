#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test.
#   tools/test.sh                plain build in build/
#   tools/test.sh --sanitize     AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
#   tools/test.sh --tsan         ThreadSanitizer build in build-tsan/ (tests labelled "threads")
# Further arguments go to ctest (for example -L core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"

mode=plain
if [ "${1:-}" = "--sanitize" ]; then mode=asan; shift; fi
if [ "${1:-}" = "--tsan" ]; then mode=tsan; shift; fi

jobs=$(nproc)
case "$mode" in
  plain)
    build="$root/build"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    ;;
  asan)
    build="$root/build-asan"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORANTIS_SANITIZE=ON -DVORANTIS_BENCH=OFF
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
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORANTIS_TSAN=ON -DVORANTIS_BENCH=OFF
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
    ;;
esac
if [ "$mode" = tsan ] && [ $# -eq 0 ]; then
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
