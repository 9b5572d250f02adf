# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file includes a header of a library above its own: model/ may include
# only model/, core/ only model/ and core/; neither includes Qt. A file's folder is its
# library, so this keeps the folder honest.
#
# Inside each library the subsystem folders (app/, link/, device/, …, with base/ as the
# ground floor) must include one another without a loop, so that every folder has a floor
# to stand on. The one loop allowed is the core's link ↔ device: the download is driven by
# the replies and asks for the next one. The two count as one folder here, so a loop that
# merely passes through them still fails.
#
# Run as: cmake -DSRC=<src dir> -P check-includes.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
set(forbidden_model "core/" "qt/")
set(forbidden_core "qt/")
set(allowed_pair_core "link" "device")
set(failures "")

# The folder a path below a library belongs to, with the allowed pair joined into one.
function(folder_of lib relpath out)
  string(REGEX MATCH "^[^/]+" top "${relpath}")
  if(top STREQUAL relpath)
    set(top ".")
  endif()
  if(DEFINED allowed_pair_${lib})
    if(top IN_LIST allowed_pair_${lib})
      list(JOIN allowed_pair_${lib} "+" top)
    endif()
  endif()
  set(${out} "${top}" PARENT_SCOPE)
endfunction()

foreach(lib model core qt)
  file(GLOB_RECURSE files RELATIVE "${SRC}/${lib}" "${SRC}/${lib}/*.h" "${SRC}/${lib}/*.cpp")
  set(folders "")
  foreach(rel IN LISTS files)
    set(f "${SRC}/${lib}/${rel}")
    folder_of(${lib} "${rel}" from)
    list(APPEND folders "${from}")
    file(STRINGS "${f}" includes REGEX "^#include ")
    foreach(line IN LISTS includes)
      foreach(prefix IN LISTS forbidden_${lib})
        if(line MATCHES "^#include \"${prefix}")
          list(APPEND failures "${f}: ${line}")
        endif()
      endforeach()
      if(NOT lib STREQUAL "qt" AND line MATCHES "^#include <Q")
        list(APPEND failures "${f}: ${line} (Qt outside qt/)")
      endif()
      if(line MATCHES "^#include \"${lib}/([^\"]+)\"")
        folder_of(${lib} "${CMAKE_MATCH_1}" to)
        if(NOT to STREQUAL from)
          list(APPEND edges_${lib}_${from} "${to}")
          list(APPEND why_${lib}_${from}_${to} "${lib}/${rel}")
        endif()
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES folders)

  # Everything each folder reaches, grown until nothing changes.
  foreach(a IN LISTS folders)
    set(reach_${a} ${edges_${lib}_${a}})
    if(reach_${a})
      list(REMOVE_DUPLICATES reach_${a})
    endif()
  endforeach()
  set(changed TRUE)
  while(changed)
    set(changed FALSE)
    foreach(a IN LISTS folders)
      foreach(b IN LISTS reach_${a})
        foreach(c IN LISTS reach_${b})
          if(NOT c IN_LIST reach_${a})
            list(APPEND reach_${a} "${c}")
            set(changed TRUE)
          endif()
        endforeach()
      endforeach()
    endforeach()
  endwhile()

  foreach(a IN LISTS folders)
    foreach(b IN LISTS edges_${lib}_${a})
      if(a IN_LIST reach_${b})
        list(GET why_${lib}_${a}_${b} 0 example)
        list(APPEND failures "${lib}/${a} -> ${lib}/${b} closes a loop between folders (e.g. ${example})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(REMOVE_DUPLICATES failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "Includes across the layers:\n${text}")
endif()
