// Music: background music, effects and the sound button, honouring the player's setting.
#include "framework/music.h"

#include "engine/scene/menu.h"
#include "engine/services/audio/audio_engine.h"
#include "engine/services/store/store.h"

namespace mg {

// The two settings are read once here and kept in members, so a setting stored later by other code
// is not noticed. With nothing stored both count as off. The background volume is set at once, to
// 1 or 0, so the engine matches musicOn before a track starts.
Music::Music() {
    KeyValueStore& store = engine().store();
    musicOn = store.getBool("soundState", false);
    effectsOn = store.getBool("effectState", false);
    engine().audio().setBackgroundMusicVolume(musicOn ? 1.0f : 0.0f);
}

Music::~Music() {
    // The button may live on in a layer other than this object; it must not call back into it.
    if (auto item = soundButtonRef_.lock()) item->setCallback(nullptr);
    soundButton = nullptr;
    soundMenu = nullptr;
}

void Music::playbackGroundMusic(const std::string& path) {
    if (musicOn) engine().audio().playBackgroundMusic(path, true);
}

void Music::stopbackGroundMusic() {
    if (musicOn) engine().audio().stopBackgroundMusic(false);
}

void Music::setbackGroundMusicVolume(float volume) { engine().audio().setBackgroundMusicVolume(volume); }

void Music::playEffect(const std::string& path, bool loop) {
    if (effectsOn) engine().audio().playEffect(path, loop, 1.0f, 0.0f, 1.0f);
}

void Music::stopAllEffect() { engine().audio().stopAllEffects(); }

void Music::addSoundButton(float x, float y, Node* layer) { addSoundButton(Vec2{x, y}, layer); }

// A later call overwrites both the raw pointers and their weak twins, so toggling, showing and
// hiding act on the latest button only.
void Music::addSoundButton(Vec2 point, Node* layer) {
    const std::string picture = musicOn ? "soundOn.png" : "soundOff.png";
    // The callback holds a bare pointer to this object, which is why the destructor clears it on a
    // button that is still alive.
    auto item = MenuItem::create(picture, picture, [this](Node* sender) { menuSoundCallback(sender); });
    item->setName("sound");
    item->setPosition(point);
    soundButton = item.get();
    soundButtonRef_ = item;
    auto menu = Menu::create({item});
    menu->setName("soundMenu");
    menu->setPosition(0, 0);
    soundMenu = menu.get();
    soundMenuRef_ = menu;
    if (layer) layer->addChild(menu, 2);
}

void Music::menuSoundCallback(Node* sender) {
    if (sender && sender == soundButton) toggleSound();
}

// While "touchState" is stored as false the tap changes nothing. Otherwise store, member and
// volume change together; the track is neither started nor stopped here, and effectsOn keeps its
// value.
void Music::toggleSound() {
    KeyValueStore& store = engine().store();
    if (!store.getBool("touchState", true)) return;
    std::string picture;
    if (musicOn) {
        store.setBool("soundState", false);
        musicOn = false;
        engine().audio().setBackgroundMusicVolume(0.0f);
        picture = "soundOff.png";
    } else {
        store.setBool("soundState", true);
        musicOn = true;
        engine().audio().setBackgroundMusicVolume(1.0f);
        picture = "soundOn.png";
    }
    // If the button has gone, the new setting still stands and only the pictures are skipped.
    if (auto item = soundButtonRef_.lock()) {
        item->setNormalImage(Sprite::create(picture));
        item->setSelectedImage(Sprite::create(picture));
    }
}

void Music::showSoundBtn() {
    auto menu = soundMenuRef_.lock();
    if (!menu) return;
    menu->setVisible(true);
    menu->setEnabled(true);
}

void Music::hideSoundBtn() {
    auto menu = soundMenuRef_.lock();
    if (!menu) return;
    menu->setVisible(false);
    menu->setEnabled(false);
}

}  // namespace mg
