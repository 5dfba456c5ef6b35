#pragma once
/// \class zv::Animation
/// Which sprite an object shows, which frame is current and how far the
/// slowdown has counted. Held by value in every Object; the sprite belongs to
/// the ResourceManager and is only pointed to. Counted in game-loop steps.

#include <string>

#include "engine/animation/Sprite.h"
#include "engine/core/Box.h"
#include "engine/core/Vector.h"

namespace zv {

class KeyValueList;

class Animation {
  public:
    /// A slowdown count that holds the current frame on screen.
    static constexpr int FROZEN = -1;

    Animation() = default;

    /// Shows the sprite (null: none) from its first frame and takes its label
    /// as name. Marks the animation modified even for the sprite it shows.
    void setSprite(Sprite* new_sprite);
    Sprite* getSprite() const { return sprite; }

    /// Each setter marks the animation modified only when the value changes.
    void setName(std::string new_name);
    const std::string& getName() const { return name; }
    void setIndex(int new_index);
    /// The frame shown, counted from 0.
    int getIndex() const { return index; }
    void setSlowdownCount(int new_slowdown_count);
    /// Steps the current frame has been shown, or FROZEN.
    int getSlowdownCount() const { return slowdown_count; }

    /// Whether anything changed since the flag was last cleared.
    bool isModified() const { return modified; }
    /// Lowers the modified flag.
    void clearModified() { modified = false; }

    /// Draws the current frame centred on position (world cells), then, with
    /// count_step, counts the step, moving to the next frame when the
    /// slowdown is reached. Passes on the draw's result; advances even when
    /// the draw failed.
    int draw(Vector position, bool count_step = true);

    /// The sprite's size centred on the object's position; without a sprite,
    /// just under one cell.
    Box getBox() const;
    /// The box of an animation showing a sprite of that size.
    static Box boxOf(int width, int height);

    /// Writes "sprite_name:", "sprite_index:" and "sprite_slowdown_count:"
    /// items when attr is "ALL", contains "ANIMATION,", or is empty while the
    /// animation is modified; writing clears the flag. Else writes nothing.
    virtual std::string serialize(std::string attr = "");
    /// Reads those items back: a sprite name the ResourceManager knows shows
    /// that sprite, the empty name none; an unknown one keeps the sprite but
    /// still takes the name. The empty string changes nothing. Always 0.
    virtual int deserialize(std::string str);
    /// What deserialize does, with text already split (by Object's reader).
    void readItems(const KeyValueList& items);

  private:
    void advance();

    Sprite* sprite = nullptr;
    int index = 0;
    int slowdown_count = 0;
    std::string name;
    bool modified = true;
};

} // namespace zv
