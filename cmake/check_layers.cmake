# Fails when a source file includes a header of a higher layer. Run by the build:
#   cmake -DSOURCE_DIR=<src> -P check_layers.cmake
set(layers core link protocol parameter program dryrun datafile transfer operation simport ui)

file(GLOB_RECURSE sources "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT sources)

set(upward "")
foreach(source IN LISTS sources)
  file(RELATIVE_PATH rel "${SOURCE_DIR}" "${source}")
  string(REGEX MATCH "^[^/]+" layer "${rel}")
  list(FIND layers "${layer}" rank)
  if(rank LESS 0)
    message(FATAL_ERROR "${rel}: ${layer} is no known layer; add it to ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  file(STRINGS "${source}" includes REGEX "^#include \"[a-z_]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" target "${header}")
    list(FIND layers "${target}" targetRank)
    if(targetRank GREATER rank)
      list(APPEND upward "${rel} -> ${header}")
    endif()
  endforeach()
endforeach()

if(upward)
  list(JOIN upward "\n  " upwardText)
  message(FATAL_ERROR "Layer rule (${layers}, each using only those before it):\n"
    "includes of a higher layer:\n  ${upwardText}")
endif()
