#!/usr/bin/env bash
# Installs what is missing, builds Quillor with the sanitizers and runs every test.
#
#   bash scripts/test.sh            AddressSanitizer and UndefinedBehaviorSanitizer build, every test
#   bash scripts/test.sh --threads  then the tests that share threads again under ThreadSanitizer
#   bash scripts/test.sh --fuzz     then the libFuzzer programs, built with clang, each run briefly
#   bash scripts/test.sh --all      both
set -euo pipefail
cd "$(dirname "$0")/.."

threads=0
fuzz=0
for arg in "$@"; do
  case "$arg" in
    --threads) threads=1 ;;
    --fuzz) fuzz=1 ;;
    --all) threads=1; fuzz=1 ;;
    *) echo "test.sh: unknown argument '$arg' (--threads, --fuzz or --all)" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh

export CCACHE_BASEDIR="$PWD"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export QT_QPA_PLATFORM=offscreen
BUILD_DIR="${BUILD_DIR:-build-test}"
JOBS="${JOBS:-$(nproc)}"

# A fresh checkout has no compiler cache to lose: the sources are compiled in
# batches of eight to a translation unit (the headers are parsed once per
# batch), the common headers precompiled, with line tables only as debug
# information.
BATCH=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 -DQUILLOR_PCH=ON)
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1" \
  -DQUILLOR_SANITIZE=ON -DQUILLOR_TESTS=ON "${BATCH[@]}"
cmake --build "$BUILD_DIR" -j "$JOBS"
# The batches and the precompiled header hide a missing include, which a
# build by hand (one source a translation unit) then trips over: the
# sources this change touched are compiled on their own as well.
python3 scripts/check-includes.py "$BUILD_DIR" "$JOBS"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"

if [ "$threads" = 1 ]; then
  # The tests that share clones, caches, generators and worker threads run
  # again under ThreadSanitizer, with the fuzz regressions.
  TSAN_DIR="${TSAN_DIR:-build-tsan}"
  TSAN_TESTS="test_platform test_images test_text test_engine test_deck test_labels test_store test_fuzz"
  TSAN_FILTER="*Thread*:*Clone*:*Parallel*:*JobQueue*:*PictureWrite*:*SameTime*:*InBands*:*PngFile*:*LabCache*:*Processors*:*DeckCopies*:*TDeckCopy*:*Fuzz*"
  cmake -S . -B "$TSAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DQUILLOR_TSAN=ON \
    -DQUILLOR_TESTS=ON "${BATCH[@]}"
  # shellcheck disable=SC2086 # one word per target
  cmake --build "$TSAN_DIR" -j "$JOBS" --target $TSAN_TESTS
  # Two tests whose threads are Qt's own (QThread and its wait conditions,
  # which the checker cannot see into) stay with the first stage.
  TSAN_EXCLUDE="FontResolver.ThreadsShareTheResolver:PictureCacheTest.ThreadsAskingAtOnceShareOneDecode"
  GTEST_FILTER="$TSAN_FILTER-$TSAN_EXCLUDE" ctest --test-dir "$TSAN_DIR" --output-on-failure -j "$JOBS" \
    -R "^($(echo $TSAN_TESTS | tr ' ' '|'))/"
fi

if [ "$fuzz" = 1 ]; then
  # The fuzz programs are built with clang (their targets only, lightly
  # optimised) and each runs briefly from the inputs that once broke it, so
  # that neither their build nor a target breaks unseen.
  FUZZ_DIR="${FUZZ_DIR:-build-fuzz}"
  FUZZ_TARGETS="validation expression braces stringlist build"
  cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DQUILLOR_FUZZ=ON -DQUILLOR_TESTS=OFF "${BATCH[@]}"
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
fi
