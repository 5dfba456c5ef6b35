#pragma once
/// \file
/// Whether this process plays sound: the `sound` setting is on and an audio
/// device opens. Without a device (a server, a container, a session over SSH)
/// or with `sound:off`, Sound and Music load and answer every call as silent
/// objects and make no audio-library object at all, so a game's code runs
/// unchanged and nothing can wait on a stream that cannot run.

namespace zv {

/// The device is looked for at the first call made with the setting on, so a
/// program that never loads a sound never touches the audio system. When
/// none opens, "no audio device: sound is off" goes to the log and to
/// standard error, once per process; a game drawing in the terminal shows it
/// there once it ends.
bool soundIsOn();

} // namespace zv
