#!/usr/bin/env bash
# Fuzzes the ".mesh.bin" reader with libFuzzer (ASan + UBSan) in build-fuzz/.
#   tools/fuzz.sh [seconds]     default 60
# Needs clang; seeds are the converter's output and the malformed-file table.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
seconds=${1:-60}
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORANTIS_FUZZ=ON -DVORANTIS_BENCH=OFF
cmake --build "$build" -j 4 --target mesh_bin_fuzz mesh_bin_seeds
corpus="$build/corpus/mesh_bin"
rm -rf "$corpus"
mkdir -p "$corpus"
"$build/tests/fuzz/mesh_bin_seeds" "$corpus"
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$build/tests/fuzz/mesh_bin_fuzz" -max_total_time="$seconds" -rss_limit_mb=512 -print_final_stats=1 "$corpus"
