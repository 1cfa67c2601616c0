// Audio service: the recording device, the game-facing engine with its trace, and the SDL2_mixer
// device on SDL's silent driver with real files made by sox.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/file_utils.h"
#include "engine/services/audio/audio_engine.h"
#include "engine/services/audio/detail/resample.h"
#include "engine/services/audio/detail/sound_header.h"
#include "engine/services/audio/recording_backend.h"
#include "engine/services/audio/sdl_mixer_backend.h"
#include "engine/services/log.h"
#include "engine/services/trace.h"

namespace fs = std::filesystem;
using namespace mg;

namespace {

// mkdtemp fills in the six X's inside templ itself, so the string returned is the real folder
// name. A failure gives an empty path, which callers must check before they write anything below
// it.
fs::path makeTempDir() {
    std::string templ = (fs::temp_directory_path() / "mg-audio-XXXXXX").string();
    if (!mkdtemp(templ.data())) return {};
    return templ;
}

// Parent folders are made first because an ofstream does not create them. Binary mode and writing
// the whole string keep zero bytes, which the header tests depend on. An existing file is
// overwritten.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Lines logged that mention `word`.
size_t logLinesMentioning(const TraceRecorder& rec, const std::string& word) {
    // Counts log events, not occurrences: a line that holds the word twice adds one. The "logged
    // once" checks rest on this.
    size_t n = 0;
    for (const auto& e : rec.find("log"))
        if (e.fieldText("text").find(word) != std::string::npos) ++n;
    return n;
}

// A folder of sound names for the engine to resolve; contents do not matter to the recording device.
class AudioEngineTest : public ::testing::Test {
protected:
    // The engine is shared by the whole test program, so the root, the search paths and the audio
    // state are set afresh here. The audio reset must leave a RecordingBackend in place, since
    // rec() casts to it.
    void SetUp() override {
        setLogToStderr(false);
        dir_ = makeTempDir();
        ASSERT_FALSE(dir_.empty());
        writeFile(dir_ / "res/sounds/bg.mp3", "x");
        writeFile(dir_ / "res/sounds/pop.mp3", "x");
        writeFile(dir_ / "res/sounds/other.mp3", "x");
        engine().files().setResourceRoot((dir_ / "res").string());
        engine().files().clearSearchPaths();
        engine().audio().reset();
    }
    // Puts the shared engine back before the folder goes, so that later tests do not resolve names
    // into a deleted directory. The error_code overload keeps a failed removal from throwing out
    // of the teardown.
    void TearDown() override {
        engine().audio().reset();
        engine().files().clearSearchPaths();
        engine().files().setResourceRoot(".");
        std::error_code ec;
        fs::remove_all(dir_, ec);
        setLogToStderr(true);
    }
    // The cast is unchecked: it holds only while the engine's device is a RecordingBackend. A test
    // that installs another kind must not call this.
    RecordingBackend& rec() { return static_cast<RecordingBackend&>(engine().audio().backend()); }
    // The path the device should receive, as opposed to the name the game passes in, which is
    // relative to res.
    std::string full(const std::string& name) { return (dir_ / "res" / name).string(); }

    fs::path dir_;
    // A member, so it exists before SetUp and hears the whole test. gtest builds a new fixture for
    // each test, which is why the counts below can be exact.
    TraceRecorder trace_;
};

}  // namespace

// The paths here name no real files. Without header checks the recording device accepts them all,
// apart from those given to failOn.
TEST(RecordingBackend, MusicReplacesStopsAndMutes) {
    RecordingBackend b;
    EXPECT_TRUE(b.playMusic("/a.mp3", true));
    EXPECT_TRUE(b.playMusic("/b.mp3", false));
    EXPECT_EQ(b.musicPath(), "/b.mp3");
    EXPECT_FALSE(b.musicLoop());
    // A replacement counts as a start of its own, so two calls give 2 even though the first track
    // was never stopped by hand.
    EXPECT_EQ(b.musicStarts(), 2);

    b.setMusicVolume(0);
    EXPECT_TRUE(b.isMusicPlaying()) << "muting must not stop the track";

    b.stopMusic(false);
    EXPECT_FALSE(b.isMusicPlaying());
    EXPECT_EQ(b.musicPath(), "/b.mp3") << "data kept";
    b.stopMusic(true);
    EXPECT_EQ(b.musicPath(), "");

    // The order inside playMusic matters here: the running track is ended before the new one is
    // tried, so /a.mp3 is silent after /bad.mp3 is refused.
    b.failOn("/bad.mp3");
    EXPECT_TRUE(b.playMusic("/a.mp3", true));
    EXPECT_FALSE(b.playMusic("/bad.mp3", true));
    EXPECT_FALSE(b.isMusicPlaying()) << "a failed replacement still stops the old track";
}

// The volume is kept within 0 to 1: -1 becomes 0 and 3 becomes 1. NaN needs its own care, because
// both range comparisons are false for it and a plain clamp would let it through; here it must
// give silence.
TEST(RecordingBackend, VolumeIsClamped) {
    struct Case { float in, out; };
    for (Case c : {Case{0.5f, 0.5f}, Case{-1, 0}, Case{3, 1}, Case{NAN, 0}}) {
        // A new device for each case, so that a value left by the case before cannot pass for the
        // right answer.
        RecordingBackend b;
        b.setMusicVolume(c.in);
        EXPECT_EQ(b.musicVolume(), c.out) << c.in;
    }
}

TEST(RecordingBackend, EffectsKeepTheirParametersAndStop) {
    RecordingBackend b;
    int once = b.playEffect("/pop.mp3", false, 1, 0, 1);
    int loopA = b.playEffect("/hum.mp3", true, 2, -0.5f, 0.25f);
    int loopB = b.playEffect("/hum.mp3", true, 1, 0, 1);
    b.failOn("/bad.mp3");
    EXPECT_EQ(b.playEffect("/bad.mp3", false, 1, 0, 1), -1);
    EXPECT_TRUE(once > 0 && loopA > once && loopB > loopA) << "ids are distinct and never -1";

    // Four plays were asked for, but the refused one leaves no record, so index 1 is loopA.
    ASSERT_EQ(b.effects().size(), 3u);
    const RecordedEffect& e = b.effects()[1];
    EXPECT_EQ(e.path, "/hum.mp3");
    EXPECT_TRUE(e.loop);
    EXPECT_EQ(e.pitch, 2);
    EXPECT_EQ(e.pan, -0.5f);
    EXPECT_EQ(e.gain, 0.25f);

    // The recording device makes no sound and so has no moment at which a one-shot would finish.
    // It stays in effects() but is not listed as active; only loops last until they are stopped.
    EXPECT_EQ(b.activeEffects(), (std::vector<int>{loopA, loopB})) << "one-shots end at once";
    b.stopEffect(loopA);
    // An id that was never handed out is ignored and disturbs no other effect.
    b.stopEffect(12345);
    EXPECT_EQ(b.activeEffects(), (std::vector<int>{loopB}));
    b.stopAllEffects();
    EXPECT_TRUE(b.activeEffects().empty());
    // Counts the calls to stopAllEffects, not the effects they ended.
    EXPECT_EQ(b.stopAllCount(), 1);
}

// Two ways to resolve a name are used: bg.mp3 is found only through the search path "sounds",
// while sounds/pop.mp3 is found straight from the resource root. The device gets full paths, but
// the trace keeps the names as the game wrote them.
TEST_F(AudioEngineTest, ResolvesNamesAndTracesWhatTheGameAsked) {
    engine().files().addSearchPath("sounds");
    auto& audio = engine().audio();

    audio.playBackgroundMusic("bg.mp3");
    audio.setBackgroundMusicVolume(0.25f);
    int id = audio.playEffect("sounds/pop.mp3", false, 1, 0.5f, 0.8f);
    audio.stopBackgroundMusic();
    audio.stopAllEffects();

    EXPECT_EQ(rec().musicPath(), full("sounds/bg.mp3")) << "found through the search path";
    EXPECT_TRUE(rec().musicLoop()) << "music loops by default";
    ASSERT_EQ(rec().effects().size(), 1u);
    EXPECT_EQ(rec().effects()[0].path, full("sounds/pop.mp3"));
    EXPECT_EQ(rec().effects()[0].pan, 0.5f);
    EXPECT_EQ(id, rec().effects()[0].id);

    struct Expect { std::string event, action, path, extraKey, extraValue; };
    // One row for each call above, in call order. The stop row still names bg.mp3, because a stop
    // without release keeps the current track's name. A row with an empty extraKey has no further
    // field to compare.
    std::vector<Expect> expected = {
        {"music", "play", "bg.mp3", "loop", "true"},
        {"music", "volume", "", "volume", "0.25"},
        {"sound", "play", "sounds/pop.mp3", "loop", "false"},
        {"music", "stop", "bg.mp3", "release", "false"},
        {"sound", "stopAll", "", "", ""},
    };
    // Other events, such as log lines, are left out so that only the order of the audio events is
    // compared.
    std::vector<TraceEvent> got;
    for (const auto& e : trace_.events())
        if (e.name == "music" || e.name == "sound") got.push_back(e);
    // Must be an ASSERT: the loop below indexes expected by positions in got.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(got[i].toJson());
        EXPECT_EQ(got[i].name, expected[i].event);
        EXPECT_EQ(got[i].fieldText("action"), expected[i].action);
        EXPECT_EQ(got[i].fieldText("path"), expected[i].path);
        if (!expected[i].extraKey.empty()) {
            EXPECT_EQ(got[i].fieldText(expected[i].extraKey), expected[i].extraValue);
        }
        if (expected[i].action == "play") {
            EXPECT_EQ(got[i].fieldText("ok"), "true");
        }
    }
}

TEST_F(AudioEngineTest, MissingFileIsLoggedOnceAndSilent) {
    auto& audio = engine().audio();
    audio.playBackgroundMusic("sounds/bg.mp3");
    // Checked first, so that the silence found further down proves the failed request stopped a
    // tune that was really playing.
    ASSERT_TRUE(audio.isBackgroundMusicPlaying());

    audio.playBackgroundMusic("sounds/gone.mp3");
    audio.playBackgroundMusic("sounds/gone.mp3");
    EXPECT_EQ(audio.playEffect("sounds/nope.mp3"), -1);
    EXPECT_EQ(audio.playEffect("sounds/nope.mp3"), -1);
    audio.preloadEffect("sounds/nope.mp3");

    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "the old tune must not go on in place of the new one";
    EXPECT_EQ(audio.currentMusicPath(), "");
    EXPECT_TRUE(rec().effects().empty());
    EXPECT_TRUE(rec().preloadedEffects().empty());
    // Two requests for gone.mp3 and three for nope.mp3, the preload among them, give one log line
    // for each name.
    EXPECT_EQ(logLinesMentioning(trace_, "sounds/gone.mp3"), 1u);
    EXPECT_EQ(logLinesMentioning(trace_, "sounds/nope.mp3"), 1u);
    EXPECT_EQ(trace_.count("music", "ok", "false"), 2u) << "the request is still traced";
    // Two, not three: the preload of a missing file adds no failed sound event.
    EXPECT_EQ(trace_.count("sound", "ok", "false"), 2u);
    EXPECT_EQ(trace_.find("sound")[0].fieldText("path"), "sounds/nope.mp3");
}

// Unlike a missing file, this one exists and resolves, and it is the device that refuses it.
// failOn therefore takes the full path, the form in which the device sees it.
TEST_F(AudioEngineTest, UndecodableFileIsTracedAsFailed) {
    auto& audio = engine().audio();
    rec().failOn(full("sounds/other.mp3"));
    audio.playBackgroundMusic("sounds/bg.mp3");
    audio.playBackgroundMusic("sounds/other.mp3");
    EXPECT_EQ(audio.playEffect("sounds/other.mp3"), -1);
    EXPECT_EQ(audio.currentMusicPath(), "");
    EXPECT_EQ(trace_.count("music", "ok", "false"), 1u);
    EXPECT_EQ(trace_.count("sound", "ok", "false"), 1u);
}

TEST_F(AudioEngineTest, MuteKeepsMusicRunningAndStopKeepsItsName) {
    auto& audio = engine().audio();
    audio.playBackgroundMusic("sounds/bg.mp3");
    audio.setBackgroundMusicVolume(0);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.setBackgroundMusicVolume(1);
    // Still the one start from playBackgroundMusic: volume 0 and back to 1 only change the level,
    // so the tune keeps its place.
    EXPECT_EQ(rec().musicStarts(), 1) << "unmuting does not restart";

    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusicPath(), "sounds/bg.mp3");
    // Release clears the name in the engine and the data in the device, so both paths are checked.
    audio.stopBackgroundMusic(true);
    EXPECT_EQ(audio.currentMusicPath(), "");
    EXPECT_EQ(rec().musicPath(), "");
}

// The volume belongs to the engine rather than the device, so swapping devices has to carry it
// over.
TEST_F(AudioEngineTest, NewBackendTakesOverTheVolume) {
    auto& audio = engine().audio();
    audio.setBackgroundMusicVolume(0);
    audio.setBackend(std::make_unique<RecordingBackend>());
    EXPECT_EQ(audio.backgroundMusicVolume(), 0) << "a muted player stays muted on the new device";
    audio.setBackend(nullptr);
    audio.playBackgroundMusic("sounds/bg.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "null puts a recording device back";
}

TEST(SoundHeader, KindFromTheFirstBytes) {
    using detail::SoundKind;
    // Takes ints because values such as 0xFF do not fit a signed char and could not stand in a
    // braced list of char.
    auto bytes = [](std::initializer_list<int> b) {
        std::string s;
        for (int c : b) s += static_cast<char>(c);
        return s;
    };
    struct Case { const char* what; std::string head; SoundKind kind; };
    // The bad MPEG frames each differ from the good FF FB 70 C4 in a single byte, so each row
    // tests one rule alone. The rows with zero bytes give their length explicitly, since a plain C
    // string would end at the first zero; "RIFF cut short" stops after 10 bytes, before its kind
    // can be read in full.
    const Case cases[] = {
        {"ID3v2.3 tag", bytes({'I', 'D', '3', 3, 0, 0, 0, 0, 0x1F, 0x76}), SoundKind::Mp3},
        {"ID3 of an unknown version", bytes({'I', 'D', '3', 9, 0, 0, 0, 0, 0x1F, 0x76}), SoundKind::Unknown},
        {"ID3 with a size byte over 7 bits", bytes({'I', 'D', '3', 4, 0, 0, 0, 0, 0x80, 0}), SoundKind::Unknown},
        {"MPEG-1 layer III frame", bytes({0xFF, 0xFB, 0x70, 0xC4}), SoundKind::Mp3},
        {"MPEG-2 layer III frame", bytes({0xFF, 0xF3, 0x64, 0xC4}), SoundKind::Mp3},
        {"frame sync, reserved version", bytes({0xFF, 0xEB, 0x70, 0xC4}), SoundKind::Unknown},
        {"frame sync, reserved layer", bytes({0xFF, 0xF9, 0x70, 0xC4}), SoundKind::Unknown},
        {"frame sync, bad bit rate", bytes({0xFF, 0xFB, 0xF0, 0xC4}), SoundKind::Unknown},
        {"frame sync, reserved sample rate", bytes({0xFF, 0xFB, 0x7C, 0xC4}), SoundKind::Unknown},
        {"RIFF WAVE", std::string("RIFF\x24\0\0\0WAVEfmt ", 16), SoundKind::Wav},
        {"RIFF of another kind", std::string("RIFF\x24\0\0\0AVI LIST", 16), SoundKind::Unknown},
        {"RIFF cut short", std::string("RIFF\x24\0\0\0WA", 10), SoundKind::Unknown},
        {"Ogg page", std::string("OggS\0\2\0\0", 8), SoundKind::Ogg},
        {"an error page saved as .mp3", "<html><body>404", SoundKind::Unknown},
        {"zeros", std::string(12, '\0'), SoundKind::Unknown},
        {"empty", "", SoundKind::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(detail::soundKindOfHeader(c.head), c.kind) << c.what;
}

// With checks on, the recording device opens the files, so real ones are written here. good.mp3 is
// only a valid frame header followed by zeros: the start of the file decides, and nothing is
// decoded.
TEST(RecordingBackend, HeaderChecksFailWhatADeviceCouldNotDecode) {
    setLogToStderr(false);
    TraceRecorder trace;
    fs::path dir = makeTempDir();
    ASSERT_FALSE(dir.empty());
    writeFile(dir / "good.mp3", std::string("\xFF\xFB\x70\xC4", 4) + std::string(400, '\0'));
    writeFile(dir / "bad.mp3", "not a sound");
    const std::string good = (dir / "good.mp3").string(), bad = (dir / "bad.mp3").string();

    RecordingBackend plain;
    EXPECT_TRUE(plain.playMusic(bad, true)) << "without checks every file plays";

    RecordingBackend b;
    b.checkFileHeaders(true);
    EXPECT_TRUE(b.playMusic(good, true));
    EXPECT_GT(b.playEffect(good, false, 1, 0, 1), 0);
    EXPECT_FALSE(b.playMusic(bad, true));
    EXPECT_FALSE(b.isMusicPlaying()) << "the old track stopped all the same";
    EXPECT_EQ(b.playEffect(bad, false, 1, 0, 1), -1);
    EXPECT_EQ(b.playEffect((dir / "gone.mp3").string(), false, 1, 0, 1), -1);
    // bad.mp3 was refused twice, as music and as an effect, yet gives one line. The device without
    // checks played it and logged nothing.
    EXPECT_EQ(logLinesMentioning(trace, "bad.mp3"), 1u) << "reported once";
    fs::remove_all(dir);
    setLogToStderr(true);
}

TEST(Resample, LengthAndInterpolation) {
    const std::vector<int16_t> mono = {0, 100, 200, 300, 400, 500, 600, 700};
    struct Case { float pitch; std::vector<int16_t> out; };
    std::vector<Case> cases = {
        {1.f, mono},
        {2.f, {0, 200, 400, 600}},
        {0.5f, {0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 700}},
        {100.f, {0, 400}},  // clamped to 4
        {NAN, mono},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detail::resampleS16(mono.data(), mono.size(), 1, c.pitch), c.out) << c.pitch;

    const std::vector<int16_t> stereo = {0, -10, 100, -110, 200, -210, 300, -310};
    // The second argument counts frames, not values: 4 stereo frames are 8 numbers. At pitch 2
    // frames 0 and 2 remain, each with its own left and right.
    EXPECT_EQ(detail::resampleS16(stereo.data(), 4, 2, 2.f), (std::vector<int16_t>{0, -10, 200, -210}))
        << "channels stay apart";
    // No input is allowed, even with a null pointer, and gives no output.
    EXPECT_TRUE(detail::resampleS16(nullptr, 0, 1, 2.f).empty());
}

// Real device on SDL's silent driver. Sound files are made by sox in a fresh folder.
class SdlMixerTest : public ::testing::Test {
protected:
    // The driver is set before a test creates a device, and set again each time because one test
    // below changes it. A skip for want of sox still runs TearDown, so the folder is removed.
    void SetUp() override {
        setLogToStderr(false);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = makeTempDir();
        ASSERT_FALSE(dir_.empty());
        if (!sox("tone.mp3") || !sox("tone.wav")) GTEST_SKIP() << "sox with MP3 support is needed";
        // MP3 bytes under a .wav name, for the tests that the content decides the format.
        fs::copy_file(dir_ / "tone.mp3", dir_ / "mp3-inside.wav");
        writeFile(dir_ / "text.mp3", "this is not a sound, just text saved with the wrong name\n");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        setLogToStderr(true);
    }
    // sox picks the output format from the file extension, so one command serves MP3, WAV and Ogg.
    // The result is a mono 440 Hz tone of 0.2 s. False means sox is absent, lacks that format or
    // wrote nothing.
    bool sox(const std::string& name) {
        std::string cmd = "sox -n -r 44100 -c 1 '" + path(name) + "' synth 0.2 sine 440 2>/dev/null";
        return std::system(cmd.c_str()) == 0 && fs::exists(path(name));
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
    TraceRecorder trace_;
};

TEST_F(SdlMixerTest, MusicPlaysMutesAndKeepsItsData) {
    auto b = SdlMixerBackend::create();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->driverName(), "dummy");

    ASSERT_TRUE(b->playMusic(path("tone.mp3"), true));
    EXPECT_TRUE(b->isMusicPlaying());
    b->setMusicVolume(0);
    EXPECT_TRUE(b->isMusicPlaying()) << "volume 0 mutes, it does not stop";
    EXPECT_EQ(b->musicVolume(), 0);

    b->stopMusic(false);
    EXPECT_FALSE(b->isMusicPlaying());
    // With the file gone, only the kept data can play.
    fs::remove(dir_ / "tone.mp3");
    EXPECT_TRUE(b->playMusic(path("tone.mp3"), true)) << "a stop without release keeps the track loaded";
    b->stopMusic(true);
    // The file was removed earlier, so this fails only if the release really dropped the loaded
    // data.
    EXPECT_FALSE(b->playMusic(path("tone.mp3"), true)) << "released data is gone";
    EXPECT_FALSE(b->isMusicPlaying());
}

TEST_F(SdlMixerTest, FormatComesFromTheBytesNotTheName) {
    auto b = SdlMixerBackend::create();
    ASSERT_TRUE(b);
    struct Case { std::string file; bool plays; };
    for (const Case& c : {Case{"tone.mp3", true}, Case{"tone.wav", true}, Case{"mp3-inside.wav", true},
                          Case{"text.mp3", false}}) {
        SCOPED_TRACE(c.file);
        // Looped, because a 0.2 s tone played once could end before the next check. For text.mp3
        // the id is -1, and asking whether that plays must answer false.
        int id = b->playEffect(path(c.file), true, 1, 0, 1);
        EXPECT_EQ(id > 0, c.plays);
        EXPECT_EQ(b->isEffectPlaying(id), c.plays);
        EXPECT_EQ(b->playMusic(path(c.file), true), c.plays);
        EXPECT_EQ(b->isMusicPlaying(), c.plays);
    }
    b->playEffect(path("text.mp3"), false, 1, 0, 1);
    b->playMusic(path("text.mp3"), false);
    // The loop and the two calls above make four refusals, two as an effect and two as music, but
    // one log line.
    EXPECT_EQ(logLinesMentioning(trace_, "text.mp3"), 1u) << "an undecodable file is reported once";
}

// The headless host's header check answers as the desktop's decoders do.
TEST_F(SdlMixerTest, HeaderChecksAgreeWithTheDevice) {
    auto device = SdlMixerBackend::create();
    ASSERT_TRUE(device);
    RecordingBackend checked;
    checked.checkFileHeaders(true);
    writeFile(dir_ / "empty.mp3", "");
    writeFile(dir_ / "movie.wav", std::string("RIFF\x24\0\0\0AVI LIST", 16) + std::string(64, '\0'));
    std::vector<std::string> files = {"tone.mp3", "tone.wav", "mp3-inside.wav", "text.mp3", "empty.mp3", "movie.wav"};
    // Ogg depends on how sox was built, so without it this one case is dropped and the rest still
    // run.
    if (sox("tone.ogg")) files.push_back("tone.ogg");
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        // The two devices number their effects separately, so only success or failure is compared,
        // not the ids.
        EXPECT_EQ(checked.playEffect(path(f), false, 1, 0, 1) > 0, device->playEffect(path(f), false, 1, 0, 1) > 0);
        EXPECT_EQ(checked.playMusic(path(f), false), device->playMusic(path(f), false));
    }
}

TEST_F(SdlMixerTest, EffectsStopByIdAndMakeRoomWhenChannelsRunOut) {
    auto b = SdlMixerBackend::create();
    ASSERT_TRUE(b);
    b->preloadEffect(path("tone.mp3"));
    fs::remove(dir_ / "tone.mp3");  // from here on only the cached chunk can play

    int a = b->playEffect(path("tone.mp3"), true, 1, -1, 0.5f);
    // Pitch 2 needs resampled data, which has to be made from the cached chunk now that the file
    // is gone.
    int c = b->playEffect(path("tone.mp3"), true, 2, 1, 1);  // pitched copy
    ASSERT_GT(a, 0);
    ASSERT_GT(c, a);
    b->stopEffect(a);
    // -1 is what a failed playEffect returns, so a caller may pass it on without checking; it must
    // not touch the effect still playing.
    b->stopEffect(-1);
    EXPECT_FALSE(b->isEffectPlaying(a));
    EXPECT_TRUE(b->isEffectPlaying(c));
    b->stopAllEffects();
    EXPECT_FALSE(b->isEffectPlaying(c));

    std::vector<int> ids;
    // Loops never end by themselves, so once the channels are full each new effect has to take one
    // from an older effect. All 40 must still get a valid id.
    for (int i = 0; i < 40; ++i) ids.push_back(b->playEffect(path("tone.mp3"), true, 1, 0, 1));
    for (int id : ids) ASSERT_GT(id, 0);
    EXPECT_FALSE(b->isEffectPlaying(ids.front())) << "the oldest effect gave way";
    EXPECT_TRUE(b->isEffectPlaying(ids.back()));
    b->stopEffect(ids.front());  // its channel now plays another effect, which must go on
    int sounding = 0;
    for (int id : ids) sounding += b->isEffectPlaying(id);
    // A lower bound rather than an exact figure, so the test does not depend on how many channels
    // the device opens.
    EXPECT_GE(sounding, 16);
}

TEST_F(SdlMixerTest, FallsBackToTheSilentDriverWithOneLogLine) {
    // Replaces the silent driver chosen in SetUp with a name SDL does not know, which forces
    // create() to fall back.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto b = SdlMixerBackend::create();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->driverName(), "dummy");
    EXPECT_EQ(logLinesMentioning(trace_, "dummy"), 1u);
    // The first device is closed before the second opens, so the fallback runs again from the
    // start. The count staying at 1 shows that the note of having logged it outlives the device.
    b.reset();
    auto again = SdlMixerBackend::create();
    ASSERT_TRUE(again);
    EXPECT_EQ(logLinesMentioning(trace_, "dummy"), 1u) << "said once";
    EXPECT_TRUE(again->playMusic(path("tone.mp3"), true));
}

TEST_F(SdlMixerTest, EngineOnTheRealDevice) {
    // This fixture does not set up the shared engine, so the test points it at the folder itself
    // and puts the root back at the end.
    engine().files().setResourceRoot(dir_.string());
    auto& audio = engine().audio();
    audio.reset();
    audio.setBackend(SdlMixerBackend::create());
    audio.playBackgroundMusic("tone.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // Played through the engine, the misnamed file is still judged by its bytes. It loops, so it
    // is still sounding when the device is closed by the reset below.
    EXPECT_GT(audio.playEffect("mp3-inside.wav", true), 0);
    EXPECT_EQ(audio.playEffect("text.mp3"), -1);
    EXPECT_EQ(trace_.count("music", "ok", "true"), 1u);
    EXPECT_EQ(trace_.count("sound", "ok", "false"), 1u);
    audio.reset();  // the device closes here, before the folder goes
    engine().files().setResourceRoot(".");
}
