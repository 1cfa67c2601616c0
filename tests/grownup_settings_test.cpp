// The grown-ups' settings in the real game: nothing changes while the corner is never used, each
// setting reaches what it sets (the audio device, the language, calm play), the settings last across
// restarts, and bad stored values fall back to their defaults with one log line.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/app/engine_context.h"
#include "engine/scene/particle_emitter.h"
#include "engine/services/audio/audio_engine.h"
#include "engine/services/audio/recording_backend.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "framework/game_context.h"
#include "framework/grownup_settings.h"
#include "framework/language.h"
#include "framework/touch_helper.h"
#include "platform/headless/headless_host.h"

namespace mg {
namespace {

using S = GrownupSettings;

class GrownupSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        std::string tmpl = ::testing::TempDir() + "grownups_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        writable_ = tmpl;
        boot();
    }
    void TearDown() override {
        host.reset();
        ParticleEmitter::setCalm(false);
        setTouchHelper(false);
        setLogToStderr(true);
    }
    // A new run of the game on the same writable folder (the store is flushed when the old one goes).
    void boot() {
        host.reset();
        host = std::make_unique<HeadlessHost>();
        HeadlessOptions o;
        o.writable = writable_;
        o.outDir = ::testing::TempDir();
        std::string error;
        ASSERT_TRUE(host->boot(o, &error)) << error;
        host->advance(0.1);
    }
    static GrownupSettings& settings() { return game().settings(); }
    static RecordingBackend& device() { return dynamic_cast<RecordingBackend&>(engine().audio().backend()); }
    size_t logLinesAbout(const std::string& word) const {
        size_t n = 0;
        for (const auto& e : host->trace().find("log"))
            if (e.fieldText("text").find(word) != std::string::npos) ++n;
        return n;
    }

    std::string writable_;
    std::unique_ptr<HeadlessHost> host;
};

TEST_F(GrownupSettingsTest, WithTheCornerNeverUsedNothingIsWrittenAndTheSoundIsAsBefore) {
    host->advance(3);
    for (const auto& e : host->trace().find("store"))
        EXPECT_EQ(e.fieldText("key").rfind("Grownups", 0), std::string::npos) << e.toJson();
    EXPECT_EQ(host->trace().count("effects"), 0u);
    EXPECT_EQ(host->trace().count("music", "action", "setting"), 0u);
    EXPECT_EQ(engine().audio().musicSetting(), 1.f);
    EXPECT_EQ(engine().audio().effectsVolume(), 1.f);
    EXPECT_EQ(settings().musicVolume(), Volume::High);
    EXPECT_EQ(settings().playTimeMinutes(), 0);
    EXPECT_FALSE(settings().timeIsUp());
    EXPECT_EQ(settings().language(), currentLanguage());
}

TEST_F(GrownupSettingsTest, VolumesReachTheDeviceUnderTheMuteAndTheDucking) {
    const struct {
        Volume v;
        float gain;
    } cases[] = {{Volume::Off, 0.f}, {Volume::Low, 0.25f}, {Volume::Medium, 0.5f}, {Volume::High, 1.f}};
    AudioEngine& audio = engine().audio();
    for (const auto& c : cases) {
        SCOPED_TRACE(volumeName(c.v));
        audio.setBackgroundMusicVolume(1);
        settings().setMusicVolume(c.v);
        EXPECT_FLOAT_EQ(device().musicVolume(), c.gain);
        EXPECT_EQ(host->trace().find("music").back().fieldText("action"), "setting");
        // The sound button's mute silences it whatever the setting, and unmuting comes back to it.
        audio.setBackgroundMusicVolume(0);
        EXPECT_EQ(device().musicVolume(), 0.f);
        audio.setBackgroundMusicVolume(1);
        EXPECT_FLOAT_EQ(device().musicVolume(), c.gain);
        EXPECT_EQ(audio.backgroundMusicVolume(), 1.f) << "the game's own volume is not the setting";

        settings().setEffectsVolume(c.v);
        ASSERT_GE(audio.playEffect("sounds/selection.mp3", false, 1, 0, 0.8f), 0);
        EXPECT_FLOAT_EQ(device().effects().back().gain, 0.8f * c.gain);
        const TraceValue* traced = host->trace().find("effects").back().field("volume");
        ASSERT_NE(traced, nullptr);
        EXPECT_FLOAT_EQ(static_cast<float>(std::get<double>(*traced)), c.gain);
        EXPECT_EQ(engine().store().valueText(S::kMusicVolumeKey), volumeName(c.v));
        EXPECT_EQ(engine().store().valueText(S::kEffectsVolumeKey), volumeName(c.v));
    }
    // A voice line ducks the music at the chosen level; the new device keeps the setting.
    settings().setMusicVolume(Volume::Low);
    audio.playBackgroundMusic("sounds/bg.mp3");
    audio.playEffect("sounds/scene2popUps/1.mp3");
    ASSERT_TRUE(audio.isMusicDucked());
    EXPECT_FLOAT_EQ(device().heardMusicVolume(), 0.25f * AudioEngine::kDuckGain);
    audio.setBackend(std::make_unique<RecordingBackend>());
    EXPECT_FLOAT_EQ(device().musicVolume(), 0.25f);
}

TEST_F(GrownupSettingsTest, SettingsLastAcrossRestartsAndApplyAtStart) {
    settings().setMusicVolume(Volume::Low);
    settings().setEffectsVolume(Volume::Medium);
    ASSERT_TRUE(settings().setLanguage("de"));
    ASSERT_TRUE(settings().setPlayTimeMinutes(30));
    settings().setTouchHelper(true);
    settings().setCalm(true);
    ParticleEmitter::setCalm(false);  // a new run starts with the hosts' switches off
    setTouchHelper(false);
    boot();
    EXPECT_EQ(settings().musicVolume(), Volume::Low);
    EXPECT_EQ(settings().effectsVolume(), Volume::Medium);
    EXPECT_EQ(settings().language(), "de");
    EXPECT_EQ(currentLanguage(), "de");
    EXPECT_EQ(settings().playTimeMinutes(), 30);
    EXPECT_EQ(settings().playTime().limitMinutes(), 30);
    EXPECT_TRUE(settings().touchHelper());
    EXPECT_TRUE(touchHelper());
    EXPECT_TRUE(settings().calm());
    EXPECT_TRUE(ParticleEmitter::calm());
    EXPECT_FLOAT_EQ(engine().audio().musicSetting(), 0.25f);
    EXPECT_FLOAT_EQ(engine().audio().effectsVolume(), 0.5f);
    EXPECT_EQ(logLinesAbout("Grownups"), 0u);
}

TEST_F(GrownupSettingsTest, BadStoredValuesFallBackToTheDefaultWithOneLine) {
    using Write = std::function<void(KeyValueStore&)>;
    using Check = std::function<void()>;
    const struct {
        const char* key;
        Write write;
        Check check;
    } cases[] = {
        {S::kMusicVolumeKey, [](KeyValueStore& s) { s.setString(S::kMusicVolumeKey, "loud"); },
         [] { EXPECT_EQ(engine().audio().musicSetting(), 1.f); }},
        {S::kMusicVolumeKey, [](KeyValueStore& s) { s.setInt(S::kMusicVolumeKey, 2); },
         [] { EXPECT_EQ(game().settings().musicVolume(), Volume::High); }},
        {S::kEffectsVolumeKey, [](KeyValueStore& s) { s.setString(S::kEffectsVolumeKey, ""); },
         [] { EXPECT_EQ(engine().audio().effectsVolume(), 1.f); }},
        {S::kLanguageKey, [](KeyValueStore& s) { s.setString(S::kLanguageKey, "../../etc"); },
         [] { EXPECT_EQ(currentLanguage(), ""); }},
        {S::kLanguageKey, [](KeyValueStore& s) { s.setBool(S::kLanguageKey, true); },
         [] { EXPECT_EQ(currentLanguage(), ""); }},
        {S::kPlayTimeKey, [](KeyValueStore& s) { s.setInt(S::kPlayTimeKey, 20); },
         [] { EXPECT_EQ(game().settings().playTime().limitMinutes(), 0); }},
        {S::kPlayTimeKey, [](KeyValueStore& s) { s.setFloat(S::kPlayTimeKey, 15.5f); },
         [] { EXPECT_EQ(game().settings().playTimeMinutes(), 0); }},
        {S::kPlayTimeKey, [](KeyValueStore& s) { s.setString(S::kPlayTimeKey, "-15"); },
         [] { EXPECT_EQ(game().settings().playTimeMinutes(), 0); }},
        {S::kTouchHelperKey, [](KeyValueStore& s) { s.setString(S::kTouchHelperKey, "yes"); },
         [] { EXPECT_FALSE(game().settings().touchHelper()); }},
        {S::kCalmKey, [](KeyValueStore& s) { s.setInt(S::kCalmKey, 7); },
         [] { EXPECT_FALSE(ParticleEmitter::calm()); }},
    };
    for (const auto& c : cases) {
        engine().store().clearAll();
        c.write(engine().store());
        SCOPED_TRACE(std::string(c.key) + " = " + engine().store().valueText(c.key));
        boot();
        EXPECT_EQ(logLinesAbout(c.key), 1u);
        c.check();
        EXPECT_TRUE(engine().store().has(c.key)) << "the stored value is left for the grown-ups to change";
    }
}

TEST_F(GrownupSettingsTest, ChoicesOutsideTheListAreRefusedAndNotStored) {
    EXPECT_FALSE(settings().setPlayTimeMinutes(20));
    EXPECT_FALSE(settings().setLanguage("xx"));
    EXPECT_FALSE(engine().store().has(S::kPlayTimeKey));
    EXPECT_FALSE(engine().store().has(S::kLanguageKey));
    EXPECT_EQ(logLinesAbout(S::kPlayTimeKey), 1u);
    EXPECT_EQ(logLinesAbout(S::kLanguageKey), 1u);
    // Every language of the data can be chosen, and English.
    for (const std::string& code : S::languageChoices()) EXPECT_TRUE(settings().setLanguage(code)) << code;
    EXPECT_GE(S::languageChoices().size(), 7u);
}

TEST_F(GrownupSettingsTest, StartingAgainPointsTheHubAtTheFirstLevel) {
    engine().store().setInt("HandPointerPosition", 6);
    settings().restartFromFirstLevel();
    EXPECT_EQ(engine().store().getInt("HandPointerPosition", -1), 0);
}

}  // namespace
}  // namespace mg
