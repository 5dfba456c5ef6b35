# Which engine headers are a game's: the one place that says so. Every header
# under engine/ is public unless it is named below as an internal. Public
# headers are installed (include/zorvane/engine/...), make up the API
# reference and are all brought in by engine/zorvane.h; internals are how the
# engine does its work, and none of those.
#
# The install rules include this file. `make docs` and the header test run it
# as a script, which prints one list, a path a line, or Doxygen's EXCLUDE:
#   cmake -DZV_PRINT=public|internal|installed-internal|doxygen -P cmake/ZorvaneHeaders.cmake

# Internals that a public header still includes, for the types of its
# private members, so they are installed for it to compile: out of the API
# reference and of zorvane.h all the same. Each leaves the install once its
# includer holds it behind a pointer (a forward declaration and a
# std::unique_ptr), as DisplayManager holds its Screen:
#   ReplicationHost.h, ReplicationClient.h (messages, records, REPLICATION_VERSION)
#       -> ReplicationMessage.h
set(ZV_INSTALLED_INTERNAL_HEADERS
  engine/replication/ReplicationMessage.h
)

set(ZV_INTERNAL_HEADERS
  # The operating system, which nothing above the platform layer sees.
  engine/core/detail/Platform.h
  engine/core/detail/PlatformAudio.h
  engine/core/detail/PlatformSockets.h
  engine/core/detail/PlatformFileWatch.h
  engine/core/detail/PlatformTerminal.h
  # The screens the display manager draws on, and their parts.
  engine/display/detail/CharacterBatch.h
  engine/display/detail/HeldKeys.h
  engine/display/detail/Screen.h
  engine/display/detail/SfmlMessages.h
  engine/display/detail/TerminalCapabilities.h
  engine/display/detail/TerminalCapture.h
  engine/display/detail/TerminalFrame.h
  engine/display/detail/TerminalInput.h
  engine/display/detail/TerminalScreen.h
  engine/display/detail/TouchedPixels.h
  engine/display/detail/WindowInput.h
  engine/display/detail/WindowScreen.h
  engine/display/detail/soundIsOn.h
  # The sockets the network manager's connections go through, and their inboxes.
  engine/net/detail/Inbox.h
  engine/net/detail/SocketTransport.h
  # The splash screen's objects; a game shows it through SplashScreen.h.
  engine/effects/detail/Splash.h
  engine/effects/detail/SplashZorvane.h
  # The sprite file readers; a game loads sprites through the ResourceManager.
  engine/resources/detail/SpriteFile.h
  engine/resources/detail/SpriteReloader.h
  engine/resources/detail/TerminalEcho.h
  engine/resources/detail/XpFile.h
  engine/text/detail/readInt.h
  engine/replay/detail/recordedSettings.h
  engine/replay/detail/worldState.h
  # What a replay hands the managers: its recorder, and the recording's
  # input and network played back.
  engine/replay/detail/ReplayInput.h
  engine/replay/detail/ReplayRecorder.h
  engine/replay/detail/ReplayTransport.h
  engine/replay/detail/StepInputs.h
  engine/world/detail/IndexedObjectList.h
  engine/world/detail/SceneGraph.h
  engine/world/detail/SpatialIndex.h
  engine/paths/detail/NodeTable.h
  engine/paths/detail/OccupancyGrid.h
  engine/paths/detail/OpenList.h
  engine/replay/detail/ReplayFormat.h
  engine/replay/detail/ReplayReader.h
  engine/replay/detail/ReplayWriter.h
  ${ZV_INSTALLED_INTERNAL_HEADERS}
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
    list(JOIN ZV_INTERNAL_HEADERS " " excluded)
    set(printed "EXCLUDE = ${excluded}")
  else()
    message(FATAL_ERROR "ZV_PRINT must be public, internal, installed-internal or doxygen")
  endif()
  list(JOIN printed "\n" text)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${text}")
endif()
