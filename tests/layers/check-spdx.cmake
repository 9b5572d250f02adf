# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file does not open with the licence's SPDX line, so that a file copied
# out of the tree still says under which licence it may be passed on.
# Run as: cmake -DROOT=<source dir> -P check-spdx.cmake
set(missing "")
foreach(dir src tests tools bench fuzz)
  file(GLOB_RECURSE files "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" first LIMIT_COUNT 1)
    if(NOT first STREQUAL "// SPDX-License-Identifier: GPL-3.0-or-later")
      list(APPEND missing "${f}")
    endif()
  endforeach()
endforeach()
if(missing)
  list(JOIN missing "\n" text)
  message(FATAL_ERROR "Without the SPDX line on their first line:\n${text}")
endif()
