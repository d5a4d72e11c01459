#!/usr/bin/env bash
# Installs what is missing and builds Quillor. Without arguments it builds
# the example deck headless and writes its cards as PNG files to
# examples/out/; with arguments it starts the program with them (for
# example a script, to open it in the window).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

export CCACHE_BASEDIR="$PWD"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
BUILD_DIR="${BUILD_DIR:-build}"

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLOR_TESTS=OFF
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}"
if [ "$#" -gt 0 ]; then
  exec "$BUILD_DIR/src/quillor" "$@"
fi
"$BUILD_DIR/src/quillor" examples/starter.qlr /CREATEPNG "/OUTPUT=$PWD/examples/out/" /HIDE
echo "The cards of examples/starter.qlr are in $PWD/examples/out/ (starter_1.png .. starter_6.png)."
