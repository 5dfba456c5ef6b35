/*
 * Hands the game's sprite, sound and music files to the resource manager, each under the label
 * that other code asks for, as PowerUp does with "powerup". Results are not looked at, so a failed
 * load does not keep the later ones from running.
 */
#include "game/loadResources.h"

#include "engine/resources/ResourceManager.h"

// Called once by main, after the engine has started and before GameStart is made, so that object
// finds the labels already loaded.
void loadResources() {
    zv::ResourceManager& resources = zv::ResourceManager::getInstance();
    resources.loadSprite("sprites/bullet-spr.txt", "bullet");
    resources.loadSprite("sprites/enemy-bullet-spr.txt", "enemy bullet");
    resources.loadSprite("sprites/enemy-spr.txt", "enemy");
    resources.loadSprite("sprites/enemy1-spr.txt", "enemy1");
    resources.loadSprite("sprites/hero-spr.txt", "hero");
    resources.loadSprite("sprites/powerup-spr.txt", "powerup");
    resources.loadSprite("sprites/gamestart-spr.txt", "gamestart");
    resources.loadSprite("sprites/gameover-spr.txt", "gameover");
    resources.loadSprite("sprites/boss-spr.txt", "boss");
    resources.loadSprite("sprites/boss-bullet-spr.txt", "boss bullet");
    resources.loadSound("sounds/fire.wav", "fire");
    resources.loadSound("sounds/enemy-fire.wav", "enemy fire");
    resources.loadMusic("sounds/start-music.wav", "start music");
    resources.loadMusic("sounds/game-music.wav", "game music");
    resources.loadMusic("sounds/boss-music.wav", "boss music");
    resources.loadSound("sounds/game-over-new.wav", "game over");
    // The label also names a sprite; playSound reaches this one through getSound.
    resources.loadSound("sounds/powerup.wav", "powerup");
    resources.loadSound("sounds/explosion.wav", "explode");
    resources.loadSound("sounds/new-wave.wav", "new wave");
    resources.loadSound("sounds/boss-explode.wav", "boss explode");
}
