#!/usr/bin/env bash
# Pictures of the windows for a reviewer, taken on a virtual X display:
#   scripts/screenshots.sh [build folder] [output folder]
# The build folder holds the test programs (default build-test); the PNG
# files go to the output folder (default screenshots/).
set -euo pipefail
build="${1:-build-test}"
out="${2:-screenshots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
# The X libraries keep a few allocations to the end: no leak report for them.
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" QUILLOR_SCREENSHOTS="$out" \
  xvfb-run -a -s "-screen 0 1600x1000x24" \
  "$build/tests/test_app" -platform xcb --gtest_filter='Screenshots.*'
ls -l "$out"
