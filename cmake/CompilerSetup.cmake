# Compiler flags, sanitizers and the compiler cache.

add_compile_options(-Wall -Wextra)
# In a unity build a source's own classes count as a header's, so GCC would
# warn about every one that uses a type of the file's anonymous namespace.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-subobject-linkage)
endif()

# lld links the large sanitizer builds of the test programs several times
# faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld QUILLOR_HAS_LLD)
option(QUILLOR_LLD "Link with lld" ${QUILLOR_HAS_LLD})
if(QUILLOR_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# No target generates headers, so a target's moc runs need not wait for the
# libraries it links: the layers then compile side by side on a cold build.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# A precompiled header embeds absolute paths, so with it the compiler cache
# misses in every other checkout; with the cache, headers are not precompiled.
if(CCACHE_PROGRAM)
  set(QUILLOR_PCH_DEFAULT OFF)
else()
  set(QUILLOR_PCH_DEFAULT ON)
endif()
option(QUILLOR_PCH "Precompile the common Qt headers" ${QUILLOR_PCH_DEFAULT})

if(QUILLOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer: the tests that share caches, clones and generators
# between threads run under it in CI (scripts/test.sh).
option(QUILLOR_TSAN "Build with ThreadSanitizer" OFF)
if(QUILLOR_TSAN)
  if(QUILLOR_SANITIZE)
    message(FATAL_ERROR "QUILLOR_TSAN and QUILLOR_SANITIZE cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Fuzzing: every library gets libFuzzer's coverage hooks and the sanitizers;
# the fuzz programs themselves link libFuzzer (fuzz/CMakeLists.txt). With
# QUILLOR_SANITIZE too the test programs are built from the same objects
# (the sanitizers' runtime answers the hooks), so that one compilation
# serves the tests and the fuzz programs (scripts/test.sh).
if(QUILLOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUILLOR_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
  endif()
  if(QUILLOR_SANITIZE)
    add_compile_options(-fsanitize=fuzzer-no-link)
  else()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()

# Shared precompiled header for the Qt headers every target uses. It is
# built once for each list of extra headers, by the first target that asks,
# and the others reuse it: one copy of some 150 MB instead of one a target.
function(quillor_precompile target)
  if(NOT QUILLOR_PCH)
    return()
  endif()
  string(MD5 kind "${ARGN}")
  get_property(donor GLOBAL PROPERTY QUILLOR_PCH_${kind})
  if(donor)
    set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${donor})
  else()
    target_precompile_headers(${target} PRIVATE ${QUILLOR_PCH_HEADERS} ${ARGN})
    set_property(GLOBAL PROPERTY QUILLOR_PCH_${kind} ${target})
  endif()
endfunction()
set(QUILLOR_PCH_HEADERS
  <QString> <QStringList> <QList> <QHash> <QMap> <QVector> <QByteArray>
  <QFile> <QDir> <QFileInfo> <QTextStream> <QRegularExpression>
  <memory> <vector> <string> <algorithm> <functional> <optional> <cmath>)

# clang 14 with libstdc++ 12 cannot compile qpdf's JSON.hh as C++20 (it
# keeps a vector of a class still being defined). With clang, the sources of
# folder that include qpdf's headers (directly or through
# modules/qpdf/QpdfSupport.h) read cmake/ClangQpdfJson.h first, which
# declares that class instead.
function(quillor_qpdf_sources_for_clang folder)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(qpdf_sources "")
  foreach(source IN LISTS sources)
    file(STRINGS ${source} qpdf_includes REGEX "#include [<\"](qpdf/|modules/qpdf/QpdfSupport\\.h)")
    if(qpdf_includes)
      list(APPEND qpdf_sources ${source})
    endif()
  endforeach()
  set_source_files_properties(${qpdf_sources} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTIES
    COMPILE_OPTIONS "-include;${PROJECT_SOURCE_DIR}/cmake/ClangQpdfJson.h" SKIP_PRECOMPILE_HEADERS ON)
endfunction()
