#!/usr/bin/env bash
# The program and Build max as a command as they were at an earlier commit,
# for time_deck.py --before and --before-buildmax: a clone of this
# repository at COMMIT in FOLDER (which must not exist), built as a release
# into FOLDER/build (src/quillor and quillor_buildmax).
#
# A commit from before quillor_buildmax existed gets today's
# BuildMaxDeck.cpp built on its own code: the window's Build max was there,
# only its command was not, and the session calls it makes were the same.
#
#   bench/deck540/build_before.sh e9429dc ../earlier
#   JOBS=3 bench/deck540/build_before.sh e9429dc ../earlier   # at most 3 compilers
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 COMMIT FOLDER" >&2
    exit 2
fi
commit=$1
folder=$2
here=$(cd "$(dirname "$0")" && pwd)
repository=$(git -C "$here" rev-parse --show-toplevel)

if [ -e "$folder" ]; then
    echo "$folder exists: give a new folder" >&2
    exit 2
fi
git clone -q "$repository" "$folder"
git -C "$folder" checkout -q "$commit"

source=bench/deck540/BuildMaxDeck.cpp
if [ ! -f "$folder/$source" ]; then
    mkdir -p "$folder/bench/deck540"
    cp "$here/BuildMaxDeck.cpp" "$folder/$source"
fi
# The clone is the timing's own: its project gets the one target more (its
# own benchmarks, which may hold the same target, stay off).
{
    echo
    echo "add_executable(quillor_buildmax \${CMAKE_SOURCE_DIR}/$source)"
    echo "target_link_libraries(quillor_buildmax PRIVATE quillor_core Qt6::Widgets)"
    # The modules it opens (the HTML engines, qpdf) take their symbols from
    # the program: without them a module does not load and the deck is
    # built without its HTML text.
    if grep -q "function(quillor_exports" "$folder/src/CMakeLists.txt"; then
        echo "quillor_exports(quillor_buildmax)"
    else
        echo "set_target_properties(quillor_buildmax PROPERTIES ENABLE_EXPORTS ON)"
    fi
} >> "$folder/CMakeLists.txt"

cmake -S "$folder" -B "$folder/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLOR_TESTS=OFF \
    -DQUILLOR_BENCH=OFF >/dev/null
ninja -C "$folder/build" ${JOBS:+-j "$JOBS"} quillor quillor_buildmax >/dev/null
echo "$folder/build/src/quillor"
echo "$folder/build/quillor_buildmax"
