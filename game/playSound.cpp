/*
 * Plays a label's sound if it is loaded, and shares it either way as "sound/" plus the label.
 */
#include "game/playSound.h"

#include "engine/display/Sound.h"
#include "engine/resources/ResourceManager.h"
#include "game/shareEffect.h"

void playSound(const std::string& label) {
    zv::Sound* p_sound = zv::ResourceManager::getInstance().getSound(label);
    if (p_sound) p_sound->play();
    shareEffect("sound/" + label);
}
