#pragma once
/// \class zv::HeldKeys
/// Which keys are down on a terminal. A classic terminal sends a key's byte
/// when it goes down and again for each automatic repeat, but nothing when
/// it comes up: a key counts as down from its first byte while its repeats
/// keep coming, and as up once they stop, FIRST_REPEAT_MS after a lone byte
/// (a little more than the usual delay before repeats start) or
/// REPEAT_GAP_MS after its last repeat. A key reported the way of terminals
/// that report releases (the kitty protocol) stays down until its release,
/// or, should that release be lost, until RELEASE_LOST_MS have passed
/// without a report of it: such terminals report a held key's repeats too.
/// Times are milliseconds of any steady clock.

#include <cstdint>
#include <vector>

#include "engine/display/EventKeyboard.h"

namespace zv {

class HeldKeys {
  public:
    /// How long a key stays down after a lone byte, and after a repeat.
    static constexpr int64_t FIRST_REPEAT_MS = 500;
    static constexpr int64_t REPEAT_GAP_MS = 100;
    /// How long a key whose release is reported stays down without a report.
    static constexpr int64_t RELEASE_LOST_MS = 5000;

    /// A key down.
    struct Held {
        Keyboard::Key key;
        int64_t last_ms;     ///< when its last byte came
        bool repeating;      ///< whether a repeat came since it went down
        bool until_released; ///< whether its release will be reported
    };

    /// A byte (or a press or repeat report) of the key came at now_ms;
    /// true when the key went down with it. until_released: the terminal
    /// reports the key's release, so it expires only after RELEASE_LOST_MS.
    bool press(Keyboard::Key key, int64_t now_ms, bool until_released = false);
    /// The key came up; true when it was down.
    bool release(Keyboard::Key key);
    /// Releases the keys whose repeats have stopped by now_ms and appends
    /// them to released, in the order they went down.
    void expire(int64_t now_ms, std::vector<Keyboard::Key>& released);
    /// Releases every key, appending them to released.
    void releaseAll(std::vector<Keyboard::Key>& released);

    /// The keys down, in the order they went down.
    const std::vector<Held>& getHeld() const { return held; }

  private:
    std::vector<Held> held;
};

} // namespace zv
