#!/usr/bin/env bash
# Fuzzes a reader with libFuzzer (ASan + UBSan).
#   tools/fuzz.sh [seconds] [mesh_bin|ship_file|mission_file|picture|xml_files]     default 60 mesh_bin
# Needs clang. Seeds: for mesh_bin the converter's output and the
# malformed-file table; for ship_file the game's ship files and the reader's
# malformed-file table; for mission_file the reader's fixture table; the
# last two with a dictionary of the format's names; for picture a small good
# BMP, PNG, JPEG and TGA file and the decoder's hostile files; for xml_files
# (saves, high scores, settings, sectors, comms, campaigns, briefings, the
# menu file, kill boards and messages, one reader after another) the XML
# files of data/ and tests/data/ and a few of its own, with a dictionary of
# their names; it opens a GL window and runs under a virtual X server.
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
run=()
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
  xml_files)
    cp --backup=numbered "$root"/data/*.xml "$root"/tests/data/*/*.xml "$corpus"
    "$build/tests/fuzz/xml_files_seeds" "$corpus"
    extra=(-dict="$root/tests/fuzz/xml_files.dict")
    # Mesa's software renderer draws for it; its own allocations are the
    # system libraries' of the leak suppressions.
    run=(bash "$root/tools/with-xvfb.sh")
    export LIBGL_ALWAYS_SOFTWARE=1
    export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
    ;;
  *) echo "unknown target $target"; exit 2 ;;
esac
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"${run[@]}" "$build/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -rss_limit_mb=512 -print_final_stats=1 \
  "${extra[@]}" "$corpus"
