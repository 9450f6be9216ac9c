#!/usr/bin/env bash
# Fuzzes readers with libFuzzer (ASan + UBSan).
#   tools/fuzz.sh [seconds] [target...]     default 60 mesh_bin
# Targets: mesh_bin ship_file mission_file picture xml_files, or all. Each
# target runs for the seconds given; several run side by side, as many at a
# time as the machine has cores, each output kept and shown when it ends.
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
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(mesh_bin)
elif [ "${targets[*]}" = all ]; then
  targets=(mesh_bin ship_file mission_file picture xml_files)
fi
build_targets=()
for target in "${targets[@]}"; do
  case "$target" in
    mesh_bin|ship_file|mission_file|picture|xml_files) ;;
    *) echo "unknown target $target"; exit 2 ;;
  esac
  build_targets+=("${target}_fuzz" "${target}_seeds")
done
# The sanitizer build of tools/test.sh has the fuzz programs: use it where it
# is there, else build them optimised in build-fuzz/.
build="$root/build-asan"
if ! grep -qs '^VORANTIS_FUZZ:BOOL=ON' "$build/CMakeCache.txt"; then
  build="$root/build-fuzz"
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORANTIS_FUZZ=ON -DVORANTIS_BENCH=OFF
fi
cmake --build "$build" -j "$(nproc)" --target "${build_targets[@]}"

# One target's run: its corpus from the seeds, then libFuzzer.
fuzz_one() {
  local target=$1
  local corpus="$build/corpus/$target"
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
  esac
  export ASAN_OPTIONS="detect_leaks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  "${run[@]}" "$build/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -rss_limit_mb=512 -print_final_stats=1 \
    "${extra[@]}" "$corpus"
}

if [ ${#targets[@]} -eq 1 ]; then
  fuzz_one "${targets[0]}"
  exit
fi
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
declare -A job_target=()
failed=()
# Waits for one run to end, shows its output and notes a failure.
reap() {
  local pid status=0
  wait -n -p pid || status=$?
  local target=${job_target[$pid]}
  unset "job_target[$pid]"
  echo "=== fuzz $target (status $status)"
  cat "$logs/$target.log"
  if [ $status -ne 0 ]; then failed+=("$target"); fi
}
for target in "${targets[@]}"; do
  while [ ${#job_target[@]} -ge "$(nproc)" ]; do reap; done
  ( fuzz_one "$target" ) >"$logs/$target.log" 2>&1 &
  job_target[$!]=$target
done
while [ ${#job_target[@]} -gt 0 ]; do reap; done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]}"
  exit 1
fi
