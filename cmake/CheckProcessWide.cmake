# Fails when a core folder other than the shell reaches the program's own
# host or settings module (CurrentHost(), DMBase()): the core reaches them
# only through the deck's environment and the engine it is given.
# Run as: cmake -DSRC=<src folder> -DLAYERS="toolkit;platform;..." -P CheckProcessWide.cmake

set(faults "")
foreach(layer IN LISTS LAYERS)
  if(layer STREQUAL "shell")
    continue()
  endif()
  file(GLOB_RECURSE sources ${SRC}/${layer}/*.cpp ${SRC}/${layer}/*.h)
  list(FILTER sources EXCLUDE REGEX "/${layer}/ui/")
  foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "(^|[^A-Za-z_])(CurrentHost|DMBase)\\(\\)")
    if(lines)
      file(RELATIVE_PATH rel ${SRC} ${source})
      list(APPEND faults ${rel})
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "The program's host or settings module reached from the core:\n  ${text}")
endif()
