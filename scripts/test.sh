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

# A fresh checkout has no compiler cache to lose: the common headers are
# precompiled in every stage.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLOR_SANITIZE=ON -DQUILLOR_TESTS=ON -DQUILLOR_PCH=ON
cmake --build "$BUILD_DIR" -j "$JOBS"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"

# The tests that share clones, caches, generators and worker threads run
# again under ThreadSanitizer, with the fuzz regressions.
TSAN_DIR="${TSAN_DIR:-build-tsan}"
TSAN_TESTS="test_platform test_images test_engine test_deck test_labels test_store test_fuzz"
TSAN_FILTER="*Thread*:*Clone*:*Parallel*:*SameTime*:*InBands*:*PngFile*:*LabCache*:*Processors*:*DeckCopies*:*TDeckCopy*:*Fuzz*"
cmake -S . -B "$TSAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DQUILLOR_TSAN=ON \
  -DQUILLOR_TESTS=ON -DQUILLOR_PCH=ON
# shellcheck disable=SC2086 # one word per target
cmake --build "$TSAN_DIR" -j "$JOBS" --target $TSAN_TESTS
# Two tests whose threads are Qt's own (QThread and its wait conditions,
# which the checker cannot see into) stay with the first stage.
TSAN_EXCLUDE="FontResolver.ThreadsShareTheResolver:PictureCacheTest.ThreadsAskingAtOnceShareOneDecode"
GTEST_FILTER="$TSAN_FILTER-$TSAN_EXCLUDE" ctest --test-dir "$TSAN_DIR" --output-on-failure -j "$JOBS" \
  -R "^($(echo $TSAN_TESTS | tr ' ' '|'))/"

# The fuzz programs are built with clang (their targets only, lightly
# optimised) and each runs briefly from the inputs that once broke it, so
# that neither their build nor a target breaks unseen.
FUZZ_DIR="${FUZZ_DIR:-build-fuzz}"
FUZZ_TARGETS="validation expression braces stringlist build"
cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DQUILLOR_FUZZ=ON -DQUILLOR_TESTS=OFF -DQUILLOR_PCH=ON
# shellcheck disable=SC2046 # one word per target
cmake --build "$FUZZ_DIR" -j "$JOBS" --target $(printf 'fuzz_%s ' $FUZZ_TARGETS)
for target in $FUZZ_TARGETS; do
  corpus="$(mktemp -d)"
  if [ -d "tests/fixtures/fuzz-regressions/$target" ]; then
    cp "tests/fixtures/fuzz-regressions/$target/"* "$corpus/"
  fi
  QT_QPA_PLATFORM=offscreen "$FUZZ_DIR/fuzz/fuzz_$target" "$corpus" -seed=1 -runs=200 -timeout=20 \
    -rss_limit_mb=4096 -print_final_stats=0
  rm -rf "$corpus"
done
