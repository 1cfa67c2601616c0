// Music: the audio mix-in of every screen — background music and effects honouring the player's
// sound setting, and the sound on/off button.
#pragma once
#include <memory>
#include <string>

#include "engine/math/geometry.h"

namespace mg {

class Menu;
class MenuItem;
class Node;

class Music {
public:
    Music();
    virtual ~Music();

    void playbackGroundMusic(const std::string& path);
    void stopbackGroundMusic();
    void setbackGroundMusicVolume(float volume);
    void playEffect(const std::string& path, bool loop = false);
    void stopAllEffect();
    void addSoundButton(float x, float y, Node* layer);
    void addSoundButton(Vec2 point, Node* layer);
    void menuSoundCallback(Node* sender);
    void toggleSound();
    void showSoundBtn();
    void hideSoundBtn();

protected:
    bool musicOn = false;
    bool effectsOn = false;
    MenuItem* soundButton = nullptr;  // not owned; named "sound"
    Menu* soundMenu = nullptr;        // not owned; named "soundMenu"

private:
    // Weak twins of the two pointers: a button whose layer has gone is detected, never touched.
    std::weak_ptr<MenuItem> soundButtonRef_;
    std::weak_ptr<Menu> soundMenuRef_;
};

}  // namespace mg
