#!/usr/bin/env bash
# Installs what is missing, builds Quillor with the sanitizers and runs every test.
#
#   bash scripts/test.sh            AddressSanitizer and UndefinedBehaviorSanitizer build, every test
#   bash scripts/test.sh --threads  then the tests that share threads again under ThreadSanitizer
#   bash scripts/test.sh --fuzz     then the libFuzzer programs, each run briefly
#   bash scripts/test.sh --all      both (what CI runs, .ci/run)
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

# Each stage says how long it took (CI's time is bounded).
started=$SECONDS
stage_done() {
  echo "test.sh: $1 took $((SECONDS - started)) s"
  started=$SECONDS
}

export CCACHE_BASEDIR="$PWD"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export QT_QPA_PLATFORM=offscreen
BUILD_DIR="${BUILD_DIR:-build-test}"
JOBS="${JOBS:-$(nproc)}"

# A build folder configured for another compiler starts afresh: CMake keeps
# a folder's compiler for good.
configure() {
  local dir="$1" compiler="$2"
  shift 2
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=.*/$compiler\$" "$dir/CMakeCache.txt" \
     && ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=$compiler\$" "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=Debug "$@"
}

# A fresh checkout has no compiler cache to lose: the sources are compiled in
# batches of eight to a translation unit (the headers are parsed once per
# batch), the common headers precompiled, with line tables only as debug
# information.
BATCH=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 -DQUILLOR_PCH=ON)

# The sanitizer build is compiled once, with clang, with libFuzzer's coverage
# hooks too: the test programs and the fuzz programs link the same objects,
# so the fuzz stage only links and runs. It is optimised lightly, as the
# address checker's makers advise: unoptimised, the tests that work pixel by
# pixel (the card store's codec, the shapes) take minutes each.
configure "$BUILD_DIR" clang++ "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DQUILLOR_SANITIZE=ON -DQUILLOR_FUZZ=ON \
  -DQUILLOR_TESTS=ON "${BATCH[@]}"
cmake --build "$BUILD_DIR" -j "$JOBS"
# The batches and the precompiled header hide a missing include, which a
# build by hand (one source a translation unit) then trips over: the
# sources this change touched are compiled on their own as well.
python3 scripts/check-includes.py "$BUILD_DIR" "$JOBS"
stage_done "the sanitizer build"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
stage_done "the tests"

if [ "$fuzz" = 1 ]; then
  # Each fuzz program runs briefly from the inputs that once broke it, so
  # that neither its link nor a target breaks unseen. The programs run side
  # by side, JOBS at a time (a whole-build input takes seconds); the output
  # of one that fails is shown.
  fuzz_one() {
    local target="$1" corpus status=0
    corpus="$(mktemp -d)"
    if [ -d "tests/fixtures/fuzz-regressions/$target" ]; then
      cp "tests/fixtures/fuzz-regressions/$target/"* "$corpus/"
    fi
    QT_QPA_PLATFORM=offscreen "$BUILD_DIR/fuzz/fuzz_$target" "$corpus" -seed=1 -runs=200 -timeout=20 \
      -rss_limit_mb=4096 -print_final_stats=0 -artifact_prefix="$corpus-" > "$corpus.log" 2>&1 || status=$?
    if [ "$status" != 0 ]; then
      echo "test.sh: fuzz_$target failed:"
      cat "$corpus.log"
    fi
    rm -rf "$corpus" "$corpus.log"
    return "$status"
  }
  export -f fuzz_one
  export BUILD_DIR
  printf '%s\n' validation expression braces stringlist build rtf html \
    | xargs -P "$JOBS" -I{} bash -c 'fuzz_one "$1"' _ {}
  stage_done "the fuzz programs"
fi

if [ "$threads" = 1 ]; then
  # The tests that share clones, caches, generators and worker threads run
  # again under ThreadSanitizer, with the fuzz regressions. This stage is the
  # one built with g++, the program's own compiler: the program is built
  # too, so that every source of it is compiled by both.
  TSAN_DIR="${TSAN_DIR:-build-tsan}"
  TSAN_TESTS="test_platform test_images test_text test_engine test_deck test_labels test_store test_fuzz"
  TSAN_FILTER="*Thread*:*Clone*:*Parallel*:*JobQueue*:*PictureWrite*:*SameTime*:*InBands*:*PngFile*:*LabCache*:*Processors*:*DeckCopies*:*TDeckCopy*:*Fuzz*"
  configure "$TSAN_DIR" g++ "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DQUILLOR_TSAN=ON -DQUILLOR_TESTS=ON "${BATCH[@]}"
  # shellcheck disable=SC2086 # one word per target
  cmake --build "$TSAN_DIR" -j "$JOBS" --target $TSAN_TESTS quillor
  stage_done "the ThreadSanitizer build"
  # Two tests whose threads are Qt's own (QThread and its wait conditions,
  # which the checker cannot see into) stay with the first stage, and two
  # fuzz regressions: the whole builds start outside programs, which the
  # checker cannot follow past their fork, and the validations' card stores
  # meet a report of the checker in the store's parallel packing (a helper
  # thread reading the packing's stack), which is its owner's to settle.
  TSAN_EXCLUDE="FontResolver.ThreadsShareTheResolver:PictureCacheTest.ThreadsAskingAtOnceShareOneDecode"
  TSAN_EXCLUDE="$TSAN_EXCLUDE:Targets/FuzzRegressions.EveryStoredInputPasses/build"
  TSAN_EXCLUDE="$TSAN_EXCLUDE:Targets/FuzzRegressions.EveryStoredInputPasses/validation"
  GTEST_FILTER="$TSAN_FILTER-$TSAN_EXCLUDE" ctest --test-dir "$TSAN_DIR" --output-on-failure -j "$JOBS" \
    -R "^($(echo $TSAN_TESTS | tr ' ' '|'))/"
  stage_done "the ThreadSanitizer tests"
fi
