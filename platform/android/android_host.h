// Android frame-loop host: boots the game inside the app's process and is driven, one call at a
// time from one thread, by the JNI exports of MarigoldNative. It draws on the GPU from a
// GLSurfaceView's GL thread (surfaceCreated, surfaceChanged, drawFrame); frame() into pixels is the
// fallback where no GL context can be had, and the JVM test's path. JNI, EGL and SDL_mixer stay in .cpp files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/app/application.h"
#include "engine/input/event_dispatcher.h"
#include "engine/math/geometry.h"
#include "engine/render/draw_list.h"

namespace mg {

class GlSurface;

// A line that must not touch the game's log (the trace is owned by the game thread): standard error
// and logcat.
void rawReport(const std::string& text);

class AndroidHost : public Platform {
public:
    // Longest stretch of real time one tick() call turns into game time, in ticks of the director;
    // after a stall the rest is dropped instead of replayed.
    static constexpr int kMaxTicksPerCall = 8;
    // Largest frame side accepted from the app, in device pixels.
    static constexpr int kMaxFrameSide = 8192;

    AndroidHost();
    ~AndroidHost() override;

    // Sets up files, store and audio and launches the game in a widthPx × heightPx frame. False with
    // a log line when a folder is missing or the size is unusable. `seed` starts the game's random
    // numbers (a fixed 1 unless the app passes its own, so a run repeats).
    bool start(const std::string& resourceDir, const std::string& writableDir, int widthPx, int heightPx,
               const std::string& language = {}, uint64_t seed = 1);
    // The child's language (a tag such as "de-DE"); the next screen speaks it.
    void setLanguage(const std::string& language);
    // Play switches for the whole process, read by the game as it plays: the touch helper (taps and
    // holds in place of drags and rubs) and calm play (half the particles).
    static void setTouchHelper(bool on);
    static void setCalm(bool on);
    // The surface changed size (device pixels); bad sizes are logged and ignored.
    void resize(int widthPx, int heightPx);
    // Real seconds since the last call: runs the whole 1/30 s ticks they cover (at most kMaxTicksPerCall).
    void tick(double elapsedSeconds);
    // `id` the app's pointer id; device pixels, origin top left.
    void touch(TouchPhase phase, int id, float xPx, float yPx);
    // The back button: press and release.
    void back();
    // The activity stops / comes back: game hooks, store flush, touches cancelled, sound paused.
    void pause();
    void resume();
    // The GL thread has a new context (first launch, or back from a pause that took the old one):
    // every GL object of the old one is gone, so the GPU's surface forgets them and uploads again.
    void surfaceCreated();
    // The GL surface has this size (device pixels); the next drawFrame draws whatever changed.
    void surfaceChanged(int widthPx, int heightPx);
    // One frame of the GL thread: tick(elapsedSeconds), then draw into the current GL framebuffer when
    // something changed (or the surface is new, or its back buffer does not keep the last frame).
    // True when a frame was drawn; false when the last one stays up (or no GL surface can be made).
    bool drawFrame(double elapsedSeconds);
    // The GPU's surface once drawFrame made it (tests read its figures and pixels).
    const GlSurface* gpu() const { return gl_.get(); }

    // Fallback without GL, and the JVM test's path: composites the current frame with the CPU canvas
    // into `argb` (0xAARRGGBB, opaque, rows top to bottom); false when `count` is smaller than
    // width × height of the frame.
    bool frame(uint32_t* argb, size_t count);
    // Width and height of the frame in device pixels.
    int frameWidth() const { return width_; }
    int frameHeight() const { return height_; }
    // The game asked to end (or the director ended).
    bool hasEnded() const;

    // Where allowed links go (the app's side); unset, links are only logged.
    void setLinkOpener(std::function<void(const std::string&)> opener) { linkOpener_ = std::move(opener); }

    // Platform
    void openURL(const std::string& url) override;
    void endApplication() override;

    // True for the kinds of link that may leave the game: market:, http:, https: (any case).
    static bool isOutsideLink(const std::string& url);

private:
    struct Finger {
        int gameId = 0;  // id the game sees
        Vec2 last;       // design point of its last event
    };
    void cancelTouches();

    bool makeGpuSurface();

    std::unique_ptr<Application> app_;
    std::unique_ptr<GlSurface> gl_;
    void* glContext_ = nullptr;  // the EGL context gl_'s objects live in
    bool glFailed_ = false;      // the shaders did not build in this context (reported once)
    bool redraw_ = true;         // the surface is new or resized: its back buffer holds no frame yet
    bool keepsPixels_ = true;    // the back buffer still holds the last frame after a swap
    FrameDamage damage_;         // this frame's draw calls against the last ones
    std::function<void(const std::string&)> linkOpener_;
    std::map<int, Finger> touches_;  // by the app's pointer id, while down
    int nextTouchId_ = 1;
    int width_ = 0, height_ = 0;
    double pending_ = 0;  // real seconds not yet turned into ticks
    bool started_ = false;
    bool paused_ = false;
    bool ended_ = false;
    bool mixer_ = false;  // the SDL_mixer device is in use (so it can be paused)
};

}  // namespace mg
