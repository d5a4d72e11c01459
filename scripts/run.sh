#!/usr/bin/env bash
# Installs what is missing, builds Quillor and starts it.
# Extra arguments are passed to the program (for example a script and /HIDE).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

export CCACHE_BASEDIR="$PWD"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
BUILD_DIR="${BUILD_DIR:-build}"

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLOR_TESTS=OFF
cmake --build "$BUILD_DIR" -j "$(nproc)"
exec "$BUILD_DIR/src/quillor" "$@"
