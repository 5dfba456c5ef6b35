# What `cmake --install` puts under the prefix, in two components:
#   engine: include/zorvane/engine/... (the public headers), the library,
#           the CMake package Zorvane::zorvane, zorvane.pc, the font in
#           share/zorvane/ and bin/zorvane-sprite;
#   game:   bin/zorvane-game (a launcher), the program in libexec/zorvane/,
#           its sprites and sounds in share/zorvane/ and a desktop entry.
# Every installed path is relative to the prefix, so an install can be moved
# or made with `cmake --install build --prefix <dir>`.

# The sanitizer build links a helper into every target that installed
# programs would not have: it is for testing only.
if(ZV_SANITIZE)
  message(STATUS "Zorvane: no install rules in the sanitizer build")
  return()
endif()

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZV_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/zorvane)
set(ZV_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/zorvane)
set(ZV_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Zorvane)
set(ZV_INSTALL_GAMEDIR ${CMAKE_INSTALL_LIBEXECDIR}/zorvane)

# ---- engine ----

set(ZV_INSTALLED_LIBRARIES zorvane)
# A shared engine beside the static one: Zorvane::zorvane_shared.
if(BUILD_SHARED_LIBS)
  add_library(zorvane_shared SHARED ${ZV_ENGINE_SOURCES})
  target_include_directories(zorvane_shared PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                                                   $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/generated>)
  target_link_libraries(zorvane_shared PUBLIC sfml-graphics sfml-window sfml-audio sfml-system
                                       PRIVATE X11::X11 OpenAL::OpenAL ZLIB::ZLIB
                                               Freetype::Freetype PNG::PNG)
  set_target_properties(zorvane_shared PROPERTIES
    OUTPUT_NAME zorvane
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
  list(APPEND ZV_INSTALLED_LIBRARIES zorvane_shared)
endif()

# The public headers (and the internals outside detail/ that some still
# include; see cmake/ZorvaneHeaders.cmake) keep their engine/<subsystem>/
# paths under include/zorvane, so `#include "engine/world/Object.h"` reads
# the same in and out of this tree. Nothing under detail/ is installed.
include(${PROJECT_SOURCE_DIR}/cmake/ZorvaneHeaders.cmake)
foreach(header ${ZV_PUBLIC_HEADERS} ${ZV_INSTALLED_INTERNAL_HEADERS})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header}
          DESTINATION ${ZV_INSTALL_INCLUDEDIR}/${folder}
          COMPONENT engine)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/generated/engine/core/Version.h
        DESTINATION ${ZV_INSTALL_INCLUDEDIR}/engine/core
        COMPONENT engine)
install(TARGETS ${ZV_INSTALLED_LIBRARIES}
        EXPORT ZorvaneTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT engine
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT engine
        INCLUDES DESTINATION ${ZV_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/zv-font.ttf DESTINATION ${ZV_INSTALL_DATADIR} COMPONENT engine)
# The sprite workshop: zorvane-sprite check, show and convert.
install(TARGETS zorvane-sprite RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT engine)

install(EXPORT ZorvaneTargets
        NAMESPACE Zorvane::
        DESTINATION ${ZV_INSTALL_CMAKEDIR}
        COMPONENT engine)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/ZorvaneConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/ZorvaneConfig.cmake
                              INSTALL_DESTINATION ${ZV_INSTALL_CMAKEDIR}
                              PATH_VARS ZV_INSTALL_DATADIR)
# Before 1.0 a minor release may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ZorvaneConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ZorvaneConfig.cmake ${PROJECT_BINARY_DIR}/ZorvaneConfigVersion.cmake
        DESTINATION ${ZV_INSTALL_CMAKEDIR}
        COMPONENT engine)

# zorvane.pc finds the prefix from its own folder: ${pcfiledir} is
# <prefix>/<libdir>/pkgconfig.
file(RELATIVE_PATH ZV_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" ZV_PC_TO_PREFIX ${ZV_PC_TO_PREFIX})
configure_file(${PROJECT_SOURCE_DIR}/zorvane.pc.in ${PROJECT_BINARY_DIR}/zorvane.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zorvane.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT engine)

# ---- game ----

install(TARGETS zorvane-game RUNTIME DESTINATION ${ZV_INSTALL_GAMEDIR} COMPONENT game)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/sprites ${PROJECT_SOURCE_DIR}/sounds
        DESTINATION ${ZV_INSTALL_DATADIR}
        COMPONENT game)
# The launcher copies the example into the player's configuration folder.
install(FILES ${PROJECT_SOURCE_DIR}/zv-config.example.txt DESTINATION ${ZV_INSTALL_DATADIR} COMPONENT game)

# The launcher finds the program and the data from its own folder.
file(RELATIVE_PATH ZV_BIN_TO_DATA /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${ZV_INSTALL_DATADIR})
file(RELATIVE_PATH ZV_BIN_TO_GAME /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${ZV_INSTALL_GAMEDIR}/zorvane-game)
configure_file(${PROJECT_SOURCE_DIR}/scripts/zorvane-game.in ${PROJECT_BINARY_DIR}/launcher/zorvane-game @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/launcher/zorvane-game DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)

# What the install rules need built, and nothing else (no tests or
# benchmarks): `make install` builds this target only.
add_custom_target(zv_install_targets)
add_dependencies(zv_install_targets ${ZV_INSTALLED_LIBRARIES} zorvane-game zorvane-sprite)

# The desktop entry names the launcher by its full path, known only at
# install time (the prefix may be given then).
install(CODE "
  set(ZV_LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zorvane-game\")
  set(ZV_DESKTOP_ENTRY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/zorvane-game.desktop\")
  message(STATUS \"Installing: \${ZV_DESKTOP_ENTRY}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/scripts/zorvane-game.desktop.in\" \"\${ZV_DESKTOP_ENTRY}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${ZV_DESKTOP_ENTRY}\")
" COMPONENT game)
