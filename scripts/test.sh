#!/usr/bin/env bash
# Installs what is missing, builds Quillor with the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

export CCACHE_BASEDIR="$PWD"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export QT_QPA_PLATFORM=offscreen
BUILD_DIR="${BUILD_DIR:-build-test}"
JOBS="${JOBS:-$(nproc)}"

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLOR_SANITIZE=ON -DQUILLOR_TESTS=ON
cmake --build "$BUILD_DIR" -j "$JOBS"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"

# The tests that share clones, caches, generators and worker threads run
# again under ThreadSanitizer, with the fuzz regressions.
TSAN_DIR="${TSAN_DIR:-build-tsan}"
TSAN_TESTS="test_platform test_images test_engine test_deck test_labels test_store test_fuzz"
TSAN_FILTER="Thread|Clone|Parallel|SameTime|InBands|PngFile|LabCache|Processors|DeckCopies|TDeckCopy|Fuzz"
cmake -S . -B "$TSAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLOR_TSAN=ON -DQUILLOR_TESTS=ON
# shellcheck disable=SC2086 # one word per target
cmake --build "$TSAN_DIR" -j "$JOBS" --target $TSAN_TESTS
# Two tests whose threads are Qt's own (QThread and its wait conditions,
# which the checker cannot see into) stay with the first stage.
TSAN_EXCLUDE="FontResolver.ThreadsShareTheResolver|PictureCacheTest.ThreadsAskingAtOnceShareOneDecode"
ctest --test-dir "$TSAN_DIR" --output-on-failure -j "$JOBS" -R "$TSAN_FILTER" -E "$TSAN_EXCLUDE"
