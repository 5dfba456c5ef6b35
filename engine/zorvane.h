#pragma once
/// \file
/// The whole engine a game uses, in one include:
///
///     #include "engine/zorvane.h"
///
/// Every public class and function, by subsystem. The headers stay where
/// they are, so a program may include only what it needs instead.

// Core: managers and events, the game loop, geometry, randomness, the log,
// the state hash.
#include "engine/core/Box.h"
#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/EventAfterUpdate.h"
#include "engine/core/EventCollision.h"
#include "engine/core/EventOut.h"
#include "engine/core/EventStep.h"
#include "engine/core/EventView.h"
#include "engine/core/GameManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/Manager.h"
#include "engine/core/PlatformAddresses.h"
#include "engine/core/Random.h"
#include "engine/core/StateHash.h"
#include "engine/core/Vector.h"
#include "engine/core/Version.h"

// The world: objects, their lists and paths, the world manager.
#include "engine/world/Object.h"
#include "engine/world/ObjectList.h"
#include "engine/world/ObjectListIterator.h"
#include "engine/world/Path.h"
#include "engine/world/WorldGeometry.h"
#include "engine/world/WorldManager.h"

// Settings, the attribute text objects write and read, and UTF-8 text in
// cells.
#include "engine/text/Config.h"
#include "engine/text/ItemReader.h"
#include "engine/text/KeyValueList.h"
#include "engine/text/attributeText.h"
#include "engine/text/cellWidth.h"
#include "engine/text/codePage437.h"
#include "engine/text/match.h"
#include "engine/text/toString.h"
#include "engine/text/utf8.h"

// Pictures and text on the screen.
#include "engine/animation/Animation.h"
#include "engine/animation/Frame.h"
#include "engine/animation/Sprite.h"
#include "engine/animation/Text.h"
#include "engine/animation/ViewObject.h"

// Drawing, input and where it comes from, sound.
#include "engine/display/AudioHold.h"
#include "engine/display/Color.h"
#include "engine/display/DisplayManager.h"
#include "engine/display/EventKeyboard.h"
#include "engine/display/EventMouse.h"
#include "engine/display/HeadlessInput.h"
#include "engine/display/InputManager.h"
#include "engine/display/InputSink.h"
#include "engine/display/InputSource.h"
#include "engine/display/InputState.h"
#include "engine/display/Music.h"
#include "engine/display/Shape.h"
#include "engine/display/Sound.h"

// Sprites, sounds and music under labels.
#include "engine/resources/ResourceManager.h"
#include "engine/resources/SpriteReport.h"

// Particles and the splash screen.
#include "engine/effects/Firework.h"
#include "engine/effects/Particle.h"
#include "engine/effects/SplashScreen.h"
#include "engine/effects/addParticles.h"

// Path finding.
#include "engine/paths/EventPath.h"
#include "engine/paths/PathFind.h"
#include "engine/paths/PathManager.h"

// The network, where it goes and what it tells, and a world mirrored over it.
#include "engine/net/EventNetwork.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkTap.h"
#include "engine/net/NetworkTransport.h"
#include "engine/replication/ReplicationClient.h"
#include "engine/replication/ReplicationHost.h"

// Recording and replaying.
#include "engine/replay/Replay.h"
