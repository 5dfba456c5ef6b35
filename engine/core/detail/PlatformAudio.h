#pragma once
/// \file
/// Asks the system whether sound can be played, without the sound libraries
/// printing to the terminal.

namespace zv::platform {

/// Whether an audio output device opens. On a machine without one (a server,
/// a container, a session over SSH) the sound libraries each print their own
/// lines about the failed attempt; they are kept off standard error here, so
/// that the engine can say it once in its own words.
bool audioDeviceOpens();

} // namespace zv::platform
