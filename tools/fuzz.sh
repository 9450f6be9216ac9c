#!/usr/bin/env bash
# Fuzzes a reader with libFuzzer (ASan + UBSan).
#   tools/fuzz.sh [seconds] [mesh_bin|ship_file|mission_file|picture]     default 60 mesh_bin
# Needs clang. Seeds: for mesh_bin the converter's output and the
# malformed-file table; for ship_file the game's ship files and the reader's
# malformed-file table; for mission_file the reader's fixture table; the
# last two with a dictionary of the format's names; for picture a small good
# BMP, PNG, JPEG and TGA file and the decoder's hostile files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
seconds=${1:-60}
target=${2:-mesh_bin}
# The sanitizer build of tools/test.sh has the fuzz programs: use it where it
# is there, else build them optimised in build-fuzz/.
build="$root/build-asan"
if ! grep -qs '^VORANTIS_FUZZ:BOOL=ON' "$build/CMakeCache.txt"; then
  build="$root/build-fuzz"
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORANTIS_FUZZ=ON -DVORANTIS_BENCH=OFF
fi
cmake --build "$build" -j "$(nproc)" --target "${target}_fuzz" "${target}_seeds"
corpus="$build/corpus/$target"
rm -rf "$corpus"
mkdir -p "$corpus"
extra=()
case "$target" in
  mesh_bin) "$build/tests/fuzz/mesh_bin_seeds" "$corpus" ;;
  ship_file)
    cp "$root"/data/*.ship.xml "$corpus"
    "$build/tests/fuzz/ship_file_seeds" "$corpus"
    extra=(-dict="$root/tests/fuzz/ship_file.dict")
    ;;
  mission_file)
    "$build/tests/fuzz/mission_file_seeds" "$corpus"
    extra=(-dict="$root/tests/fuzz/mission_file.dict")
    ;;
  picture) "$build/tests/fuzz/picture_seeds" "$corpus" ;;
  *) echo "unknown target $target"; exit 2 ;;
esac
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$build/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -rss_limit_mb=512 -print_final_stats=1 "${extra[@]}" "$corpus"
