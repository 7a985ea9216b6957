#!/usr/bin/env bash
# Builds the fuzz targets into build-fuzz/ (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and sets the sanitizer options they run with.
# Sourced by ./fuzz and tools/replay_fuzz.sh from the top of the repository.
CC=clang CXX=clang++ tools/setup.sh --tests build-fuzz -DDEEPSURVEY_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
# Any sanitizer report is a failure, whatever the caller set besides.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}abort_on_error=1"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=dummy
# The longest input a target is given. Inputs stay at libFuzzer's default 4096
# bytes even where the seed corpus holds longer files (lines of 5000
# characters): longer ones add no new paths, as the readers cut every line at
# 999, but cost a run its speed. A font is no font in 4096 bytes: its target
# takes the shipped font whole.
fuzz_max_len() {
  case $1 in
    font_fuzz) echo 131072 ;;
    *) echo 4096 ;;
  esac
}
# Seeds made afresh for a target, besides its corpus in fuzzing/corpus: the
# font target's fonts of every kind (tools/make_test_fonts.py, from the shipped
# font and Debian's font packages). Makes them in folder $2 and prints its path,
# or prints nothing for a target without such seeds.
fuzz_made_seeds() {
  case $1 in
    font_fuzz) /usr/bin/python3 tools/make_test_fonts.py "$2" >&2 && echo "$2" ;;
  esac
}
# Every target, by the name of its source file.
fuzz_targets=()
for source in fuzzing/*_fuzz.cpp; do
  fuzz_targets+=("$(basename "$source" .cpp)")
done
