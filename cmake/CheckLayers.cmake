# Fails when a core folder includes a header of a folder above it in the
# layer order (src/CMakeLists.txt), or a window folder one of a window folder
# above it, so the folders can never form a cycle; and when a core folder
# includes a header of Qt Widgets, which only the windows (src/editors,
# src/app, <layer>/ui) may use.
# Run as: cmake -DSRC=<src folder> -DLAYERS="toolkit;platform;..."
#   -DWINDOW_LAYERS="editors;app" -P CheckLayers.cmake

set(faults "")

# Adds to faults every include of a folder outside allowed in the sources.
function(check_includes sources allowed)
  set(found "")
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^#include \"[a-z]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([a-z]+)/.*" "\\1" target "${line}")
      list(FIND allowed ${target} j)
      if(j EQUAL -1)
        file(RELATIVE_PATH rel ${SRC} ${source})
        list(APPEND found "${rel}: ${line}")
      endif()
    endforeach()
  endforeach()
  set(faults ${faults} ${found} PARENT_SCOPE)
endfunction()

# Each core folder may include itself and the folders below it, and no
# header of Qt Widgets.
set(allowed "")
foreach(layer IN LISTS LAYERS)
  list(APPEND allowed ${layer})
  file(GLOB_RECURSE sources ${SRC}/${layer}/*.cpp ${SRC}/${layer}/*.h)
  list(FILTER sources EXCLUDE REGEX "/${layer}/ui/")
  check_includes("${sources}" "${allowed}")
  foreach(source IN LISTS sources)
    file(STRINGS ${source} widgets REGEX "^#include <(QtWidgets/|QWidget|QApplication|QMainWindow|QDialog|QGraphics)")
    foreach(line IN LISTS widgets)
      file(RELATIVE_PATH rel ${SRC} ${source})
      list(APPEND faults "${rel}: ${line}")
    endforeach()
  endforeach()
endforeach()

# The window folders: each may include the core, the window folders before
# it and itself.
foreach(window IN LISTS WINDOW_LAYERS)
  list(APPEND allowed ${window})
  file(GLOB_RECURSE sources ${SRC}/${window}/*.cpp ${SRC}/${window}/*.h)
  check_includes("${sources}" "${allowed}")
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes of a higher layer or of Qt Widgets:\n  ${text}")
endif()
message(STATUS "Layers in order: ${LAYERS}; windows: ${WINDOW_LAYERS}")
