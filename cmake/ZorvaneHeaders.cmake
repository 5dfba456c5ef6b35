# Which engine headers are a game's: the one place that says so. The rule is
# the layout: a header under a detail/ folder (engine/<subsystem>/detail/)
# is internal, every other header under engine/ is public. Public headers
# are installed (include/zorvane/engine/...), make up the API reference and
# are all brought in by engine/zorvane.h; internals are how the engine does
# its work, and none of those. A new internal header goes under detail/,
# with its source, and needs naming nowhere.
#
# The install rules include this file. `make docs` and the header test run it
# as a script, which prints one list, a path a line, or Doxygen's EXCLUDE:
#   cmake -DZV_PRINT=public|internal|installed-internal|doxygen -P cmake/ZorvaneHeaders.cmake

# Internals not yet under detail/, because a public header still includes
# them for the types of its private members: installed for it to compile,
# out of the API reference and of zorvane.h all the same. Each moves to
# detail/, and leaves the install, once its includer holds it behind a
# pointer (a forward declaration and a std::unique_ptr), as DisplayManager
# holds its Screen:
#   ReplicationHost.h, ReplicationClient.h (messages, records, REPLICATION_VERSION)
#       -> ReplicationMessage.h
set(ZV_INSTALLED_INTERNAL_HEADERS
  engine/replication/ReplicationMessage.h
)

# Made at configure time (from cmake/Version.h.in), public.
set(ZV_GENERATED_PUBLIC_HEADERS engine/core/Version.h)

get_filename_component(ZV_HEADERS_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
# A new header is seen at the next configure, as a new source is.
if(CMAKE_SCRIPT_MODE_FILE)
  set(ZV_GLOB_FLAGS "")
else()
  set(ZV_GLOB_FLAGS CONFIGURE_DEPENDS)
endif()
file(GLOB_RECURSE ZV_ALL_HEADERS RELATIVE ${ZV_HEADERS_ROOT} ${ZV_GLOB_FLAGS}
     ${ZV_HEADERS_ROOT}/engine/*.h)
list(SORT ZV_ALL_HEADERS)
set(ZV_DETAIL_HEADERS ${ZV_ALL_HEADERS})
list(FILTER ZV_DETAIL_HEADERS INCLUDE REGEX "/detail/")
set(ZV_INTERNAL_HEADERS ${ZV_DETAIL_HEADERS} ${ZV_INSTALLED_INTERNAL_HEADERS})
set(ZV_PUBLIC_HEADERS ${ZV_ALL_HEADERS})
list(REMOVE_ITEM ZV_PUBLIC_HEADERS ${ZV_INTERNAL_HEADERS})

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED ZV_PRINT)
  if(ZV_PRINT STREQUAL "public")
    set(printed ${ZV_PUBLIC_HEADERS} ${ZV_GENERATED_PUBLIC_HEADERS})
  elseif(ZV_PRINT STREQUAL "internal")
    set(printed ${ZV_INTERNAL_HEADERS})
  elseif(ZV_PRINT STREQUAL "installed-internal")
    set(printed ${ZV_INSTALLED_INTERNAL_HEADERS})
  elseif(ZV_PRINT STREQUAL "doxygen")
    list(JOIN ZV_INSTALLED_INTERNAL_HEADERS " " excluded)
    set(printed "EXCLUDE = ${excluded}" "EXCLUDE_PATTERNS = */detail/*")
  else()
    message(FATAL_ERROR "ZV_PRINT must be public, internal, installed-internal or doxygen")
  endif()
  list(JOIN printed "\n" text)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${text}")
endif()
