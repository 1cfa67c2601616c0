// Android frame-loop host: the game's boot, clock, input, lifecycle and frames (GPU or pixels).
#include "platform/android/android_host.h"

#include <EGL/egl.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "app/game_entry.h"
#include "engine/app/director.h"
#include "engine/app/engine_context.h"
#include "engine/input/event_dispatcher.h"
#include "engine/io/file_utils.h"
#include "engine/render/canvas.h"
#include "engine/render/gl/egl_back_buffer.h"
#include "engine/render/gl/gl_surface.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/renderer.h"
#include "engine/scene/particle_emitter.h"
#include "engine/services/audio/audio_engine.h"
#include "engine/services/audio/sdl_mixer_backend.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "engine/services/trace.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace mg {
namespace {

[[maybe_unused]] constexpr const char* kLogTag = "marigold";  // logcat's tag, on a phone

bool isDirectory(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool usableSize(int w, int h) {
    return w > 0 && h > 0 && w <= AndroidHost::kMaxFrameSide && h <= AndroidHost::kMaxFrameSide;
}

#ifdef __ANDROID__
// The game logs to standard error and the trace; a phone only shows logcat.
class LogcatForwarder : public TraceObserver {
public:
    void onTraceEvent(const TraceEvent& e) override {
        if (e.name == "log") __android_log_write(ANDROID_LOG_INFO, kLogTag, e.fieldText("text").c_str());
    }
};
LogcatForwarder gLogcat;
#endif

}  // namespace

void rawReport(const std::string& text) {
    std::fprintf(stderr, "android host: %s\n", text.c_str());
#ifdef __ANDROID__
    __android_log_write(ANDROID_LOG_WARN, kLogTag, text.c_str());
#endif
}

AndroidHost::AndroidHost() = default;

AndroidHost::~AndroidHost() {
    // Stopped after the GL thread lost its context: the names belong to nothing any more.
    if (gl_ && eglGetCurrentContext() != glContext_) gl_->abandon();
    gl_.reset();
    if (!started_) return;
    engine().shutDown();
    app_.reset();
    if (Application::platform() == this) Application::setPlatform(nullptr);
    // Back to the recording backend: closes the mixer.
    engine().audio().setBackend(nullptr);
#ifdef __ANDROID__
    engine().trace().removeObserver(&gLogcat);
#endif
}

bool AndroidHost::start(const std::string& resourceDir, const std::string& writableDir, int widthPx, int heightPx,
                        const std::string& language, uint64_t seed) {
    if (started_) {
        log("android host: already started");
        return true;
    }
    if (!usableSize(widthPx, heightPx)) {
        logf("android host: unusable frame size %dx%d; not started", widthPx, heightPx);
        return false;
    }
    if (!isDirectory(resourceDir)) {
        log("android host: resource folder not found: " + resourceDir);
        return false;
    }
    if (!isDirectory(writableDir)) {
        log("android host: writable folder not found: " + writableDir);
        return false;
    }
#ifdef __ANDROID__
    engine().trace().addObserver(&gLogcat);
#endif
    width_ = widthPx;
    height_ = heightPx;
    // Pictures of the next screen decode on workers during the fade (as many as suggested).
    EngineStart boot;
    boot.resourceRoot = resourceDir;
    boot.writableFolder = writableDir;
    boot.seed = seed;
    engine().start(boot);
    if (auto device = SdlMixerBackend::create()) {
        engine().audio().setBackend(std::move(device));
        mixer_ = true;
    } else {
        warn("android host: no sound device; the game runs silent");
    }
    Application::setPlatform(this);

    Director& director = engine().director();
    director.setView(View::create("android", {static_cast<float>(widthPx), static_cast<float>(heightPx)}));
    started_ = true;
    ended_ = false;
    paused_ = false;
    pending_ = 0;
    GameOptions options;
    options.language = language;
    app_ = makeGameApplication(options);
    app_->initSurfaceAttributes();
    app_->applicationDidFinishLaunching();
    return true;
}

void AndroidHost::setLanguage(const std::string& language) { setGameLanguage(language); }

void AndroidHost::setTouchHelper(bool on) { setGameTouchHelper(on); }

void AndroidHost::setCalm(bool on) { ParticleEmitter::setCalm(on); }

void AndroidHost::resize(int widthPx, int heightPx) {
    if (!usableSize(widthPx, heightPx)) {
        logf("android host: unusable frame size %dx%d; kept %dx%d", widthPx, heightPx, width_, height_);
        return;
    }
    width_ = widthPx;
    height_ = heightPx;
    if (View* view = engine().director().getView())
        view->setFrameSize({static_cast<float>(widthPx), static_cast<float>(heightPx)});
}

void AndroidHost::tick(double elapsedSeconds) {
    if (!std::isfinite(elapsedSeconds) || elapsedSeconds < 0) {
        logf("android host: tick given %g seconds; ignored", elapsedSeconds);
        return;
    }
    // A stopped activity's clock must not come back as a burst of catch-up ticks.
    if (paused_ || hasEnded()) {
        pending_ = 0;
        return;
    }
    Director& director = engine().director();
    const double interval = director.getAnimationInterval();
    pending_ = std::min(pending_ + elapsedSeconds, interval * kMaxTicksPerCall);
    // The tolerance absorbs the single-precision interval (1/30 s as a float), so 0.1 s is 3 ticks.
    long long ticks = static_cast<long long>(std::floor(pending_ / interval + 1e-3));
    pending_ = std::max(0.0, pending_ - static_cast<double>(ticks) * interval);
    for (long long i = 0; i < ticks && !hasEnded(); ++i) director.tick();
}

void AndroidHost::touch(TouchPhase phase, int id, float xPx, float yPx) {
    if (!std::isfinite(xPx) || !std::isfinite(yPx)) {
        log("android host: touch at a point that is not a number; ignored");
        return;
    }
    if (paused_ || hasEnded()) return;
    View* view = engine().director().getView();
    Vec2 point = view ? view->deviceToDesign({xPx, yPx}) : Vec2{xPx, yPx};
    EventDispatcher& events = engine().events();
    if (phase == TouchPhase::Began) {
        // A pointer id pressed again without its release: the old press is over.
        if (auto old = touches_.find(id); old != touches_.end()) {
            events.dispatchTouch(TouchPhase::Cancelled, old->second.gameId, old->second.last);
            touches_.erase(old);
        }
        // Game ids never repeat, since Android reuses pointer ids at once.
        int gameId = nextTouchId_++;
        touches_[id] = {gameId, point};
        events.dispatchTouch(TouchPhase::Began, gameId, point);
        return;
    }
    auto it = touches_.find(id);
    if (it == touches_.end()) return;  // its press was cancelled by a pause, or never seen
    int gameId = it->second.gameId;
    it->second.last = point;
    if (phase != TouchPhase::Moved) touches_.erase(it);
    events.dispatchTouch(phase, gameId, point);
}

void AndroidHost::cancelTouches() {
    auto fingers = std::move(touches_);
    touches_.clear();
    for (auto& [id, finger] : fingers)
        engine().events().dispatchTouch(TouchPhase::Cancelled, finger.gameId, finger.last);
}

void AndroidHost::back() {
    if (paused_ || hasEnded()) return;
    engine().events().dispatchKey(KeyCode::Back, true);
    engine().events().dispatchKey(KeyCode::Back, false);
}

void AndroidHost::pause() {
    if (paused_) return;
    paused_ = true;
    // The fingers on the glass are gone when the activity comes back.
    cancelTouches();
    app_->applicationDidEnterBackground();
    // A phone keeps a stopped activity's audio running; the game has no pause of its own.
    if (mixer_) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    }
    engine().store().flush();
}

void AndroidHost::resume() {
    if (!paused_) return;
    paused_ = false;
    pending_ = 0;
    if (mixer_) {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
    app_->applicationWillEnterForeground();
}

void AndroidHost::surfaceCreated() {
    if (!started_) return;  // the first surface comes before start; the GPU surface is made at the first draw
    glFailed_ = false;
    redraw_ = true;
    if (gl_) {
        gl_->contextLost();
        glContext_ = eglGetCurrentContext();
    }
}

void AndroidHost::surfaceChanged(int widthPx, int heightPx) {
    if (!started_) return;
    resize(widthPx, heightPx);
    redraw_ = true;
    // GLSurfaceView swaps after every drawFrame: a frame may be skipped only where the swap keeps the
    // back buffer's pixels; elsewhere its age tells what to draw again, and without that all is drawn.
    const bool keeps = eglPreserveBackBuffer();
    if (!keeps && keepsPixels_) {
        log(eglBackBufferAge() > 0
                ? "android host: the GL surface does not keep its pixels over a swap; each frame draws what changed since its buffer's last one"
                : "android host: the GL surface does not keep its pixels over a swap; every frame is drawn");
    }
    keepsPixels_ = keeps;
}

bool AndroidHost::makeGpuSurface() {
    if (gl_ && gl_->ready()) return true;
    if (glFailed_) return false;
    if (gl_)
        gl_->contextLost();
    else
        gl_ = std::make_unique<GlSurface>();
    glContext_ = eglGetCurrentContext();
    if (!gl_->ready()) {
        glFailed_ = true;
        gl_->abandon();
        log("android host: the GL shaders did not build; nothing is drawn on the GPU (frame() still draws pixels)");
        return false;
    }
    redraw_ = true;
    return true;
}

bool AndroidHost::drawFrame(double elapsedSeconds) {
    tick(elapsedSeconds);
    if (!started_ || !makeGpuSurface()) return false;
    Director& director = engine().director();
    // Nothing moved and nothing was touched: the last frame stays up.
    if (!redraw_ && keepsPixels_ && !director.frameNeeded(&damage_.recorded())) {
        director.countSkippedFrame();
        gl_->uploadAhead();   // pictures the screen will show go up while nothing moves
        return false;
    }
    if (redraw_) damage_.reset();
    redraw_ = false;
    // The frame's calls are recorded, then drawn only where the back buffer lacks them (scissored).
    DrawList& calls = damage_.record(width_, height_);
    director.renderFrameOn(calls);
    const int age = keepsPixels_ ? 1 : std::max(eglBackBufferAge(), 0);
    const std::vector<PixelRect> changed = damage_.toDraw(age);
    if (!keepsPixels_) eglSetDamage(changed, height_);   // after the age was asked, as partial updates want
    if (changed.empty()) {
        director.countSkippedFrame();
        gl_->uploadAhead();
        return false;
    }
    gl_->beginFrame(width_, height_);
    gl_->uploadAhead();
    for (const PixelRect& r : changed) calls.replay(*gl_, r);
    gl_->endFrame();
    return true;
}

bool AndroidHost::frame(uint32_t* argb, size_t count) {
    size_t need = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    if (!argb || count < need) {
        logf("android host: frame needs %zu pixels, was given room for %zu", need, count);
        return false;
    }
    Director& director = engine().director();
    director.renderFrame();
    const Canvas& screen = director.renderer().screen();
    if (screen.width() != width_ || screen.height() != height_) {
        logf("android host: frame came out %dx%d, expected %dx%d", screen.width(), screen.height(), width_, height_);
        return false;
    }
    // Premultiplied colour over an opaque black back is the colour itself, so alpha just becomes 255.
    const uint8_t* px = screen.pixels();
    for (size_t i = 0; i < need; ++i, px += 4)
        argb[i] = 0xFF000000u | (uint32_t{px[0]} << 16) | (uint32_t{px[1]} << 8) | uint32_t{px[2]};
    return true;
}

bool AndroidHost::hasEnded() const { return ended_ || engine().director().hasEnded(); }

bool AndroidHost::isOutsideLink(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "market" || scheme == "http" || scheme == "https";
}

void AndroidHost::openURL(const std::string& url) {
    // Other schemes (file:, intent:, javascript:) could reach into the phone rather than out to a page.
    if (!isOutsideLink(url)) {
        log("android host: link refused (only market, http and https leave the game): " + url);
        return;
    }
    if (!linkOpener_) {
        log("android host: no link opener; link not opened: " + url);
        return;
    }
    linkOpener_(url);
}

void AndroidHost::endApplication() { ended_ = true; }

}  // namespace mg
