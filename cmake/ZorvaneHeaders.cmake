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
#   WorldManager.h (scene_graph) -> SceneGraph.h -> IndexedObjectList.h, SpatialIndex.h
#   PathFind.h (nodes, open, p_occupancy) -> NodeTable.h, OpenList.h, OccupancyGrid.h
#   ReplicationHost.h, ReplicationClient.h (messages, records, REPLICATION_VERSION)
#       -> ReplicationMessage.h
#   Replay.h (writer, reader) -> ReplayWriter.h, ReplayReader.h -> ReplayFormat.h
set(ZV_INSTALLED_INTERNAL_HEADERS
  engine/world/IndexedObjectList.h
  engine/world/SceneGraph.h
  engine/world/SpatialIndex.h
  engine/paths/NodeTable.h
  engine/paths/OccupancyGrid.h
  engine/paths/OpenList.h
  engine/replication/ReplicationMessage.h
  engine/replay/ReplayFormat.h
  engine/replay/ReplayReader.h
  engine/replay/ReplayWriter.h
)

set(ZV_INTERNAL_HEADERS
  # The operating system, which nothing above the platform layer sees.
  engine/core/Platform.h
  engine/core/PlatformAudio.h
  engine/core/PlatformSockets.h
  engine/core/PlatformFileWatch.h
  engine/core/PlatformTerminal.h
  # The screens the display manager draws on, and their parts.
  engine/display/CharacterBatch.h
  engine/display/HeldKeys.h
  engine/display/Screen.h
  engine/display/SfmlMessages.h
  engine/display/TerminalCapabilities.h
  engine/display/TerminalCapture.h
  engine/display/TerminalFrame.h
  engine/display/TerminalInput.h
  engine/display/TerminalScreen.h
  engine/display/TouchedPixels.h
  engine/display/WindowInput.h
  engine/display/WindowScreen.h
  engine/display/soundIsOn.h
  # The sockets the network manager's connections go through, and their inboxes.
  engine/net/Inbox.h
  engine/net/SocketTransport.h
  # The deflate streams under a replication host's messages to each client.
  engine/replication/detail/Deflater.h
  engine/replication/detail/Inflater.h
  # The splash screen's objects; a game shows it through SplashScreen.h.
  engine/effects/Splash.h
  engine/effects/SplashZorvane.h
  # The sprite file readers; a game loads sprites through the ResourceManager.
  engine/resources/SpriteFile.h
  engine/resources/SpriteReloader.h
  engine/resources/TerminalEcho.h
  engine/resources/XpFile.h
  engine/text/readInt.h
  engine/replay/recordedSettings.h
  engine/replay/worldState.h
  # What a replay hands the managers: its recorder, and the recording's
  # input and network played back.
  engine/replay/ReplayInput.h
  engine/replay/ReplayRecorder.h
  engine/replay/ReplayTransport.h
  engine/replay/StepInputs.h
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
