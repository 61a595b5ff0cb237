# Fails when a source file includes a header of a higher layer. Run by the build:
#   cmake -DSOURCE_DIR=<src> -DEXCEPTIONS=<file> -P check_layers.cmake
# The exceptions file lists the upward includes that are still to be cut, one
# "FILE -> HEADER" a line; an entry that no longer occurs fails too, so the list only shrinks.
set(layers core link protocol parameter program dryrun datafile transfer operation simport ui)

file(STRINGS "${EXCEPTIONS}" allowed REGEX "^[^#]")
file(GLOB_RECURSE sources "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT sources)

set(upward "")
set(seen "")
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
      set(pair "${rel} -> ${header}")
      list(FIND allowed "${pair}" known)
      if(known LESS 0)
        list(APPEND upward "${pair}")
      else()
        list(APPEND seen "${pair}")
      endif()
    endif()
  endforeach()
endforeach()

set(stale ${allowed})
if(seen)
  list(REMOVE_ITEM stale ${seen})
endif()
if(upward OR stale)
  list(JOIN upward "\n  " upwardText)
  list(JOIN stale "\n  " staleText)
  message(FATAL_ERROR "Layer rule (${layers}, each using only those before it):\n"
    "includes of a higher layer:\n  ${upwardText}\n"
    "listed exceptions that no longer occur (remove them from ${EXCEPTIONS}):\n  ${staleText}")
endif()
