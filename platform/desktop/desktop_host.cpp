// Desktop host: SDL2 window, input, pacing, overlays and the system opener for links.
#include "platform/desktop/desktop_host.h"

#include <SDL.h>
#include <malloc.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/app/director.h"
#include "engine/app/engine_context.h"
#include "engine/app/process_clock.h"
#include "engine/input/event_dispatcher.h"
#include "engine/io/file_utils.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl/egl_back_buffer.h"
#include "engine/render/gl/gl_surface.h"
#include "engine/render/image.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/services/audio/audio_engine.h"
#include "engine/services/audio/sdl_mixer_backend.h"
#include "engine/services/bridge/bridge.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "platform/desktop/overlays.h"
#include "platform/standin/host_session.h"
#include "platform/standin/java_standin.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that the link
// opener inherits the host's environment, such as its display settings.
extern char** environ;

namespace mg {
namespace {

constexpr const char* kTitle = "Marigold Parade";

// stat follows symbolic links, so a link to a folder counts as one. A missing or unreachable path
// simply gives false.
bool isDirectory(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An empty HOME is treated like an unset one. The fallback "." makes the paths built on it
// relative to the working directory instead of starting at the root.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : ".";
}

// XDG_PICTURES_DIR from the environment or from the user's user-dirs.dirs ("$HOME/..." or absolute).
std::string picturesFolder() {
    // Only an absolute path is taken from the environment; a relative one falls through to the
    // config file.
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env == '/') return env;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string dirs = (config && *config == '/' ? std::string(config) : homeFolder() + "/.config") + "/user-dirs.dirs";
    std::ifstream in(dirs);
    std::string line;
    // If the file cannot be opened, the first getline fails and the function goes straight to the
    // ~/Pictures fallback.
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // rfind with position 0 is a prefix test, so commented-out lines starting with # do not
        // match.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        // Cuts at the closing quote. With a home of /home/u, the line
        // XDG_PICTURES_DIR="$HOME/Pics" leaves $HOME/Pics here; dropping the five characters of
        // $HOME leaves /Pics, and the result is /home/u/Pics.
        if (size_t q = value.find('"'); q != std::string::npos) value.resize(q);
        if (value.rfind("$HOME", 0) == 0) return homeFolder() + value.substr(5);
        if (!value.empty() && value[0] == '/') return value;
    }
    return homeFolder() + "/Pictures";
}

// The performance counter has no fixed starting point, so only differences between two results
// mean anything. Changes to the system's clock do not disturb it, which is why the pacing in run
// is built on it.
double wallSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

// A relative XDG_DATA_HOME is ignored, so the save folder does not move with the working
// directory.
std::string DesktopHost::defaultWritableFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base = data && *data == '/' ? std::string(data) : homeFolder() + "/.local/share";
    return base + "/marigold-parade";
}

std::string DesktopHost::defaultAlbumFolder() { return picturesFolder() + "/Marigold Parade"; }

DesktopHost::DesktopHost() = default;

DesktopHost::~DesktopHost() {
    shutDownGame(app_);
    setLogFile("");
    // The mixer must close before SDL goes down.
    engine().audio().setBackend(nullptr);
    reapOpeners();
    overlayTexture_.reset();
    gl_.reset();
    if (glContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
    if (window_) SDL_DestroyWindow(window_);
    if (sdlUp_) SDL_Quit();
}

bool DesktopHost::boot(const DesktopOptions& options, std::unique_ptr<Application> app, std::string* error) {
    options_ = options;
#ifdef __GLIBC__
    // Pictures' texels come and go in blocks of megabytes, many freed on another thread than the
    // decoder's that made them: a fixed threshold keeps each in its own mapping, handed back when it
    // goes, where the allocator's sliding one would keep them in its arenas.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::string looked;
    std::string resources = options.resources.empty() ? defaultResourceFolder(&looked) : options.resources;
    if (resources.empty() || !isDirectory(resources))
        return fail("resource folder not found: " + (resources.empty() ? looked : resources));
    std::string writable = options.writable.empty() ? defaultWritableFolder() : options.writable;
    if (!makeFolders(writable)) return fail("cannot make the writable folder " + writable);
    // Every line goes to the game's log file; the terminal gets the debug lines only when asked, so a
    // player reads warnings, not lines such as "load next scene crash".
    setDebugLinesToStderr(options.verbose);
    const std::string logFile = joinPath(absolutePath(writable), "marigold.log");
    if (!setLogFile(logFile)) warn("cannot write the log file " + logFile);
    std::string album = options.albumFolder.empty() ? defaultAlbumFolder() : options.albumFolder;

    // Touches arrive as fingers and mouse clicks as the mouse: neither is copied into the other,
    // so one press is never seen twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Where nothing names a display, SDL's probe for a Wayland one has libwayland print an error about
    // XDG_RUNTIME_DIR; X11 and the console are the places left to look, and they fail quietly.
    const auto unset = [](const char* name) {
        const char* value = std::getenv(name);
        return !value || !*value;
    };
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("XDG_RUNTIME_DIR") && unset("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(std::string("no display: ") + SDL_GetError());
    sdlUp_ = true;
    // SDL falls back to drivers that draw nowhere; unless asked for by name, that is no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) && !(asked && *asked))
        return fail(std::string("no display: only SDL's ") + driver + " video driver is available");
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (options.renderer == "gl" || options.renderer == "auto") {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // Quads in draw order need no depth or stencil: no buffer for them (a window's worth each).
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        // On X11 the context comes from EGL where it can, whose surfaces tell their back buffer's age
        // or keep their pixels over a swap, so a frame redraws only what changed; GLX otherwise.
        const bool eglChosen = unset("SDL_VIDEO_X11_FORCE_EGL");
        if (eglChosen) SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        for (int attempt = 0; attempt < (eglChosen ? 2 : 1) && !window_; ++attempt) {
            if (attempt == 1) {
                SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
                SDL_GL_UnloadLibrary();
            }
            window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                       options.height, flags | SDL_WINDOW_OPENGL);
            if (window_ && !openGl(attempt + 1 < (eglChosen ? 2 : 1))) {
                SDL_DestroyWindow(window_);
                window_ = nullptr;
            }
            if (!window_ && softwareOnly_) break;   // the canvas draws: no second try
        }
    } else if (options.renderer != "cpu") {
        log("unknown renderer \"" + options.renderer + "\"; drawing with the CPU canvas");
    }
    if (!window_) {
        window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (!window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
        // The canvas's frames go to the window's own pixels, with no GPU in between (SDL would
        // otherwise put a GL texture behind the window's surface).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!SDL_GetWindowSurface(window_)) return fail(std::string("cannot draw into the window: ") + SDL_GetError());
    }

    // Pictures of the next screen decode on workers during the fade (as many as suggested).
    EngineStart start;
    start.resourceRoot = resources;
    start.writableFolder = writable;
    start.seed = options.seed;
    engine().start(start);
    if (auto device = SdlMixerBackend::create()) engine().audio().setBackend(std::move(device));
    else warn("no sound device: the game runs silent");
    Application::setPlatform(this);

    JavaStandIn::Options java;
    java.mode = JavaStandIn::Mode::Simulated;
    java.noAds = options.noAds;
    java.albumFolder = album;
    java.parentalGate = true;
    java.linkOpener = [this](const std::string& url) { openWithSystem(url); };
    JavaStandIn::install(java);

    Director& director = engine().director();
    updateFrameSize();
    director.setView(View::create(kTitle, {static_cast<float>(pixelW_), static_cast<float>(pixelH_)}));
    app_ = std::move(app);
    if (!app_) return fail("no application");
    app_->initSurfaceAttributes();
    app_->applicationDidFinishLaunching();
    return true;
}

bool DesktopHost::openGl(bool retryFollows) {
    SDL_GLContext context = SDL_GL_CreateContext(window_);
    if (!context) {
        if (!retryFollows) log(std::string("no GL context (") + SDL_GetError() + "): drawing with the CPU canvas");
        return false;
    }
    glContext_ = context;
    SDL_GL_MakeCurrent(window_, context);
    // Frames wait for the display's refresh instead of tearing.
    if (SDL_GL_SetSwapInterval(1) != 0) log("no vsync for the GL window");
    // A GL that is only a software rasteriser draws these frames slower than the canvas does: unless
    // GL was asked for, the canvas draws.
    const std::string name = currentGlRenderer();
    if (options_.renderer == "auto" && isSoftwareRasteriser(name)) {
        log("the only GL here is a software rasteriser (" + name + "): drawing with the CPU canvas");
        softwareOnly_ = true;
        SDL_GL_DeleteContext(context);
        glContext_ = nullptr;
        return false;
    }
    // Where the swap can keep the back buffer, it always holds the last frame.
    eglPreserveBackBuffer();
    gl_ = std::make_unique<GlSurface>();
    gl_->setDropPixelsAfterUpload(true);   // frames are drawn on the GPU only
    if (!gl_->ready()) {
        log("the GL shaders did not build: drawing with the CPU canvas");
        gl_.reset();
        SDL_GL_DeleteContext(context);
        glContext_ = nullptr;
        return false;
    }
    return true;
}

void DesktopHost::updateFrameSize() {
    int w = 0, h = 0;
    if (gl_)
        SDL_GL_GetDrawableSize(window_, &w, &h);
    else
        SDL_GetWindowSizeInPixels(window_, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    pixelW_ = std::max(1, w);
    pixelH_ = std::max(1, h);
    if (View* view = engine().director().getView())
        view->setFrameSize({static_cast<float>(pixelW_), static_cast<float>(pixelH_)});
}

void DesktopHost::openURL(const std::string& url) {
    if (JavaStandIn* java = JavaStandIn::current()) java->openLink(url);
}

// Only sets a flag. The loop in run tests it between ticks and events, so the call is fine from
// inside a tick: the current one finishes first.
void DesktopHost::endApplication() { quit_ = true; }

void DesktopHost::openWithSystem(const std::string& url) {
    // Without a colon, find gives npos and the whole string is taken as the scheme. Lowering the
    // case makes "Market:" match as well; the cast to unsigned char is needed because tolower is
    // undefined for negative values.
    std::string scheme = url.substr(0, url.find(':'));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme == "market") {
        // No app store on a desktop: the link is shown for the grown-up to follow by hand.
        std::printf("Store link (no app store here): %s\n", url.c_str());
        std::fflush(stdout);
        return;
    }
    // Straight to the opener with the link as one argument: no shell ever sees it.
    std::string prog = "xdg-open";
    // posix_spawnp takes pointers to non-const char, so the two arguments are copied into writable
    // buffers. The terminating zeros are added by hand because the vectors hold only the text.
    std::vector<char> a0(prog.begin(), prog.end()), a1(url.begin(), url.end());
    a0.push_back('\0');
    a1.push_back('\0');
    char* argv[] = {a0.data(), a1.data(), nullptr};
    pid_t pid = 0;
    // The error comes back as the return value, not in errno, which is why strerror is given rc.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        warn(format("cannot start xdg-open for %s: %s", url.c_str(), std::strerror(rc)));
        return;
    }
    // The host does not wait for the opener. The pid is kept so that reapOpeners can collect the
    // process once it exits and it does not stay behind as a zombie.
    openers_.push_back(pid);
}

void DesktopHost::reapOpeners() {
    // WNOHANG keeps this from blocking. waitpid gives 0 while the child still runs, so that pid
    // stays in the list; the pid itself or -1 means there is nothing more to wait for, and it is
    // dropped.
    std::erase_if(openers_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

void DesktopHost::enterBackground() {
    if (background_) return;
    background_ = true;
    app_->applicationDidEnterBackground();
    engine().store().flush();
}

void DesktopHost::enterForeground() {
    // SHOWN and MAXIMIZED also arrive when the window was never in the background; the application
    // is not told then.
    if (!background_) return;
    background_ = false;
    app_->applicationWillEnterForeground();
}

void DesktopHost::pointer(TouchPhase phase, int id, Vec2 windowPoint) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    Vec2 pixel = windowPoint;
    if (ww > 0 && wh > 0) {
        pixel.x *= static_cast<float>(pixelW_) / static_cast<float>(ww);
        pixel.y *= static_cast<float>(pixelH_) / static_cast<float>(wh);
    }
    JavaStandIn* java = JavaStandIn::current();
    if (phase == TouchPhase::Began) {
        // The gate and the card sit over the game and take the whole press.
        if (gate_.isOpen()) {
            ParentalGate::Result r = gate_.click(pixel, pixelW_, pixelH_);
            if (r != ParentalGate::Result::Waiting && java) java->answerGate(r == ParentalGate::Result::Passed);
            toGame_[id] = false;
            return;
        }
        if (java && java->interstitialShowing()) {
            java->clickInterstitial();
            toGame_[id] = false;
            return;
        }
        toGame_[id] = true;
    } else {
        auto it = toGame_.find(id);
        if (it == toGame_.end()) return;
        bool mine = it->second;
        if (phase != TouchPhase::Moved) toGame_.erase(it);
        if (!mine) return;
    }
    View* view = engine().director().getView();
    Vec2 design = view ? view->deviceToDesign(pixel) : pixel;
    if (options_.echoInput) {
        static constexpr const char* kNames[] = {"began", "moved", "ended", "cancelled"};
        std::printf("touch %s %d %.1f %.1f\n", kNames[static_cast<int>(phase)], id, design.x, design.y);
        std::fflush(stdout);
    }
    engine().events().dispatchTouch(phase, id, design);
}

void DesktopHost::key(bool down, bool repeat, int sym) {
    if (sym == SDLK_F11) {
        if (down && !repeat) {
            bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        return;
    }
    if (sym != SDLK_ESCAPE && sym != SDLK_BACKSPACE && sym != SDLK_AC_BACK) return;
    if (repeat) return;
    JavaStandIn* java = JavaStandIn::current();
    if (down) {
        // Back closes what covers the game first, as it does on a phone.
        backToGame_ = false;
        if (gate_.isOpen()) {
            gate_.back();
            if (java) java->answerGate(false);
            return;
        }
        if (java && java->interstitialShowing()) {
            java->clickInterstitial();
            return;
        }
        backToGame_ = true;
    } else if (!backToGame_) {
        return;
    }
    if (options_.echoInput) {
        std::printf("key back %s\n", down ? "down" : "up");
        std::fflush(stdout);
    }
    engine().events().dispatchKey(KeyCode::Back, down);
}

void DesktopHost::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        engine().director().end();
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            engine().director().end();
            quit_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            enterForeground();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateFrameSize();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // Uncovered: the window's content may be gone, so the next frame is drawn even if nothing moved.
            overlayState_.clear();
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        pointer(e.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended, 1,
                {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
        pointer(TouchPhase::Moved, 1, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        long long finger = static_cast<long long>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) fingers_[finger] = nextTouchId_++;
        auto it = fingers_.find(finger);
        if (it == fingers_.end()) break;
        int id = it->second;
        if (e.type == SDL_FINGERUP) fingers_.erase(it);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        pointer(e.type == SDL_FINGERDOWN     ? TouchPhase::Began
                : e.type == SDL_FINGERMOTION ? TouchPhase::Moved
                                             : TouchPhase::Ended,
                id,
                {e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh)});
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key(e.type == SDL_KEYDOWN, e.key.repeat != 0, e.key.keysym.sym);
        break;
    default:
        break;
    }
}

// Runs once per pass of the main loop and opens the gate when a link is waiting. A gate that is
// already open is left alone, so its question does not change under the player.
void DesktopHost::pollGate() {
    JavaStandIn* java = JavaStandIn::current();
    if (!java || gate_.isOpen() || java->pendingLink().empty()) return;
    // The growing counter makes the value differ between two openings even if the millisecond
    // clock reads the same.
    gate_.open(SDL_GetTicks() + 7919u * ++gateCount_);
}

void DesktopHost::drawOverlays(Canvas& frame, int windowHeight) {
    if (windowHeight < 0) windowHeight = frame.height();
    if (JavaStandIn* java = JavaStandIn::current()) {
        if (java->bannerVisible())
            drawBannerStrip(frame, static_cast<int>(std::lround(java->bannerFraction() * static_cast<float>(windowHeight))));
        if (java->interstitialShowing()) drawInterstitialCard(frame, java->interstitialProgress());
    }
    if (gate_.isOpen() && !letteringLoaded_) {
        lettering_ = GateLettering::load();
        letteringLoaded_ = true;
    }
    drawParentalGate(frame, gate_, lettering_);
}

void DesktopHost::present() {
    if (gl_)
        presentGl();
    else
        presentCanvas();
}

// Tests the same three overlays that overlayState describes. An overlay added to one needs adding
// to the other, or the canvas path will miss its changes or not draw it.
bool DesktopHost::overlaysUp() const {
    const JavaStandIn* java = JavaStandIn::current();
    return gate_.isOpen() || (java && (java->bannerVisible() || java->interstitialShowing()));
}

std::string DesktopHost::overlayState() const {
    std::string state;
    if (JavaStandIn* java = JavaStandIn::current()) {
        if (java->bannerVisible()) state += "banner " + std::to_string(java->bannerFraction());
        if (java->interstitialShowing()) state += " card " + std::to_string(java->interstitialProgress());
    }
    if (gate_.isOpen()) state += " gate " + std::to_string(gate_.first()) + "+" + std::to_string(gate_.second());
    return state + " " + std::to_string(pixelW_) + "x" + std::to_string(pixelH_);
}

namespace {

bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + n, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == 0)) return true;
    return false;
}

// The smallest rectangle holding every pixel of `frame` that is not transparent black (empty when none is).
PixelRect visibleBox(const Canvas& frame) {
    PixelRect box;
    bool any = false;
    for (int y = 0; y < frame.height(); ++y) {
        const uint32_t* row = frame.row(y);
        for (int x = 0; x < frame.width(); ++x) {
            if (!row[x]) continue;
            box = any ? PixelRect{std::min(box.x0, x), box.y0, std::max(box.x1, x + 1), y + 1} : PixelRect{x, y, x + 1, y + 1};
            any = true;
        }
    }
    return box;
}

}  // namespace

void DesktopHost::keepOverlayRowsOnly() {
    // The banner alone is drawn the same on a frame cut off below it (the card and the gate lay
    // themselves out on the whole window): keep only the rows down to its foot.
    JavaStandIn* java = JavaStandIn::current();
    if (gate_.isOpen() || !java || java->interstitialShowing() || !java->bannerVisible()) return;
    const int banner = static_cast<int>(std::lround(java->bannerFraction() * static_cast<float>(frameDrawnHeight_)));
    const int rows = std::clamp(std::max(overlayBox_.y1, banner), 0, frame_.height());
    if (rows >= frame_.height()) return;
    Canvas top(frame_.width(), rows);
    for (int y = 0; y < rows; ++y) std::memcpy(top.row(y), frame_.row(y), static_cast<size_t>(frame_.width()) * 4);
    frame_ = std::move(top);
}

void DesktopHost::drawOverlayTexture(DrawSurface& surface) const {
    if (!overlayTexture_) return;
    DrawParams plain;
    plain.filter = false;
    surface.drawTexture(*overlayTexture_, Rect(0, 0, static_cast<float>(overlayBox_.width()), static_cast<float>(overlayBox_.height())),
                        Affine::translation(static_cast<float>(overlayBox_.x0), static_cast<float>(overlayBox_.y0)), plain);
}

int DesktopHost::backBufferAge() {
    // SDL's context is EGL's or GLX's; each may say how old the back buffer is.
    if (const int age = eglBackBufferAge(); age >= 0) return age;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0 || SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE))
        return 0;
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using Extensions = const char* (*)(void*, int);
    using QueryDrawable = void (*)(void*, unsigned long, int, unsigned int*);
    static const auto currentDisplay = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    static const auto currentDrawable = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    static const auto extensions = reinterpret_cast<Extensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    static const auto query = reinterpret_cast<QueryDrawable>(SDL_GL_GetProcAddress("glXQueryDrawable"));
    if (!currentDisplay || !currentDrawable || !extensions || !query) return 0;
    void* x = currentDisplay();
    const unsigned long drawable = currentDrawable();
    // Asking a server without the extension is an X error that ends the program.
    static const bool glxAge = x && hasExtension(extensions(x, 0), "GLX_EXT_buffer_age");
    if (!x || !drawable || !glxAge) return 0;
    constexpr int kGlxBackBufferAge = 0x20F4;
    unsigned int age = 0;
    query(x, drawable, kGlxBackBufferAge, &age);
    return static_cast<int>(age);
}

void DesktopHost::presentGl() {
    Director& director = engine().director();
    // What the overlays show; they are drawn and uploaded again only when that changes.
    const std::string state = overlayState();
    const bool overlayChanged = state != overlayState_;
    // Nothing moved, nothing was touched and the overlays are as they were: the last frame stays up.
    if (!director.frameNeeded(&damage_.recorded()) && !overlayChanged) {
        director.countSkippedFrame();
        gl_->uploadAhead();   // pictures the screen will show go up while nothing moves
        return;
    }
    if (overlayChanged) {
        overlayState_ = state;
        overlay_.resize(pixelW_, pixelH_);
        drawOverlays(overlay_);
        // Only the pixels the overlays cover go up (a banner is a strip, not a window of pixels).
        overlayBox_ = visibleBox(overlay_);
        overlayShown_ = !overlayBox_.empty();
        overlayTexture_ = nullptr;
        if (overlayShown_) {
            Image covered;
            covered.width = overlayBox_.width();
            covered.height = overlayBox_.height();
            covered.pixels = overlay_.readPixels(overlayBox_.x0, overlayBox_.y0, covered.width, covered.height);
            overlayTexture_ = Texture::create(covered, "overlays");
        }
        overlay_ = Canvas();   // the texture holds what is shown; the canvas is drawn again on a change
    }
    // The frame's calls are recorded, then drawn only where the back buffer differs from them: the
    // changes since the frame it holds, scissored (all of it where its age is unknown).
    DrawList& calls = damage_.record(pixelW_, pixelH_);
    director.renderFrameOn(calls);
    drawOverlayTexture(calls);
    const std::vector<PixelRect> changed = damage_.toDraw(backBufferAge());
    if (changed.empty()) {
        // The same calls as the frame on show: the window keeps it.
        director.countSkippedFrame();
        gl_->uploadAhead();
        return;
    }
    gl_->beginFrame(pixelW_, pixelH_);
    gl_->uploadAhead();
    for (const PixelRect& r : changed) calls.replay(*gl_, r);
    gl_->endFrame();
    SDL_GL_SwapWindow(window_);
    reportFirstFrame();
}

Image DesktopHost::windowPicture() {
    if (!gl_) {
        // What the window shows: the frame over black.
        Canvas shown = engine().director().renderer().screen();
        if (overlaysUp()) drawOverlays(shown);
        Image img = shown.toImage();
        for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
        return img;
    }
    // The back buffer holds only what the last frames changed over an older frame: the whole frame
    // is drawn into it first (the buffer then is newer than its age says, which the next frame's
    // redraw covers anyway).
    gl_->beginFrame(pixelW_, pixelH_);
    engine().director().renderFrameOn(*gl_);
    drawOverlayTexture(*gl_);
    gl_->endFrame();
    Image img;
    img.width = pixelW_;
    img.height = pixelH_;
    img.pixels = gl_->readPixels();
    return img;
}

namespace {

// A rectangle of the frame into the same place of the window's surface. X11's usual 32-bit formats
// take a loop that swaps red and blue; any other format goes through SDL.
void copyToWindow(const Canvas& frame, const PixelRect& r, SDL_Surface* surface) {
    const size_t frameStride = static_cast<size_t>(frame.width()) * 4;
    const uint8_t* from = frame.pixels() + static_cast<size_t>(r.y0) * frameStride + static_cast<size_t>(r.x0) * 4;
    uint8_t* to = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(r.y0) * surface->pitch +
                  static_cast<size_t>(r.x0) * surface->format->BytesPerPixel;
    const Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_ConvertPixels(r.width(), r.height(), SDL_PIXELFORMAT_RGBA32, from, static_cast<int>(frameStride), format, to,
                          surface->pitch);
        return;
    }
    const int w = r.width();
    for (int y = 0; y < r.height(); ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(from + y * frameStride);
        auto* dst = reinterpret_cast<uint32_t*>(to + static_cast<size_t>(y) * surface->pitch);
        auto one = [](uint32_t p) {   // bytes R G B A
            return 0xFF000000u | (p & 0x0000FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
        };
        int x = 0;
#if defined(__SSE2__)
        // The window's pixels are only written: stores that bypass the cache leave it to the frame.
        for (; x < w && (reinterpret_cast<uintptr_t>(dst + x) & 15) != 0; ++x) dst[x] = one(src[x]);
        const __m128i green = _mm_set1_epi32(0x0000FF00), redBlue = _mm_set1_epi32(0x00FF00FF);
        const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        for (; x + 4 <= w; x += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
            const __m128i rb = _mm_and_si128(p, redBlue);
            const __m128i swapped = _mm_and_si128(_mm_or_si128(_mm_slli_epi32(rb, 16), _mm_srli_epi32(rb, 16)), redBlue);
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst + x),
                             _mm_or_si128(_mm_or_si128(_mm_and_si128(p, green), swapped), opaque));
        }
#endif
        for (; x < w; ++x) dst[x] = one(src[x]);
    }
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

}  // namespace

void DesktopHost::presentCanvas() {
    Director& director = engine().director();
    // Nothing moved and the overlays are as they were: the window keeps its last frame.
    std::string state = overlayState();
    const bool overlaysChanged = state != overlayState_;
    if (!director.frameNeeded(&damage_.recorded()) && !overlaysChanged && framePresented_) {
        director.countSkippedFrame();
        return;
    }
    overlayState_ = std::move(state);
    // The frame's calls are recorded, then drawn only where they differ from the last frame's: the
    // screen's canvas still holds that frame.
    DrawList& calls = damage_.record(pixelW_, pixelH_);
    director.renderFrameOn(calls);
    Canvas& screen = director.renderer().screen();
    const PixelRect whole{0, 0, pixelW_, pixelH_};
    const bool fresh = screen.width() != pixelW_ || screen.height() != pixelH_ || !framePresented_;
    if (fresh) screen.resize(pixelW_, pixelH_);
    std::vector<PixelRect> changed = damage_.toDraw(fresh ? 0 : 1);
    // Where the screen's first calls stay put, a redraw starts from their pixels.
    backdrop_.update(damage_.previous(), calls);
    for (const PixelRect& r : changed) backdrop_.replay(calls, screen, r);

    // The window has no back: premultiplied colours are the frame over black, whatever their alpha.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) {
        warn(std::string("cannot draw into the window: ") + SDL_GetError());
        return;
    }
    // A new surface (the window was resized), overlays that changed or just went: the whole window.
    if (surface != windowSurface_ || overlaysChanged) changed = {whole};
    windowSurface_ = surface;
    // Where the overlays lie (they are drawn again when they change, and only there otherwise).
    const bool overlays = overlaysUp();
    if (overlays && (overlaysChanged || frame_.width() != screen.width() || frameDrawnHeight_ != screen.height())) {
        frame_.resize(screen.width(), screen.height());
        drawOverlays(frame_);
        overlayBox_ = visibleBox(frame_);
        frameDrawnHeight_ = screen.height();
        keepOverlayRowsOnly();
        changed = {whole};
    }
    const Canvas& shown = screen;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    // While a resize is on its way the window can be larger than the frame: the rest is black.
    if (surface->w > shown.width() || surface->h > shown.height())
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    std::vector<SDL_Rect> sent;
    for (PixelRect r : changed) {
        r.x1 = std::min(r.x1, std::min(surface->w, shown.width()));
        r.y1 = std::min(r.y1, std::min(surface->h, shown.height()));
        if (r.empty()) continue;
        if (overlays && r.overlaps(overlayBox_)) {
            // The frame with the overlays over it, made for this rectangle (as far down as the
            // overlays' rows go; below them the frame as it is).
            const PixelRect over{r.x0, r.y0, r.x1, std::min(r.y1, frame_.height())};
            for (int y = over.y0; y < over.y1; ++y)
                std::memcpy(frame_.row(y) + r.x0, screen.row(y) + r.x0, static_cast<size_t>(r.width()) * 4);
            frame_.setClip(over.x0, over.y0, over.width(), over.height());
            drawOverlays(frame_, frameDrawnHeight_);
            frame_.resetClip();
            copyToWindow(frame_, over, surface);
            if (over.y1 < r.y1) copyToWindow(screen, {r.x0, over.y1, r.x1, r.y1}, surface);
        } else {
            copyToWindow(screen, r, surface);
        }
        sent.push_back({r.x0, r.y0, r.width(), r.height()});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (surface->w > shown.width() || surface->h > shown.height())
        SDL_UpdateWindowSurface(window_);
    else if (!sent.empty())
        SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size()));
    framePresented_ = true;
    reportFirstFrame();
}

int DesktopHost::run() {
    Director& director = engine().director();
    const double interval = director.getAnimationInterval();
    const double start = wallSeconds();
    double next = start;
    bool wasBackground = false;
    while (!quit_ && !director.hasEnded()) {
        double now = wallSeconds();
        // Sleep in the event wait until the next tick is due (rounded up: a wait of 0 would spin through
        // the last millisecond); while in the background only events matter.
        int waitMs = background_ ? 100 : static_cast<int>(std::ceil(std::max(0.0, (next - now) * 1000.0)));
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, waitMs)) {
            handleEvent(e);
            while (!quit_ && SDL_PollEvent(&e)) handleEvent(e);
        }
        reapOpeners();
        pollGate();
        now = wallSeconds();
        if (wasBackground && !background_) next = now;  // no burst of catch-up ticks after a restore
        wasBackground = background_;
        if (!background_ && now >= next) {
            for (int n = 0; n < 4 && now >= next && !quit_; ++n) {
                director.tick();
                next += interval;
            }
            if (now >= next) next = now + interval;  // too slow: drop the backlog instead of racing
            if (!quit_) present();
            double elapsed = now - start;
            if (!screenshotDone_ && options_.screenshotAfter >= 0 && elapsed >= options_.screenshotAfter) {
                screenshotDone_ = true;
                std::string why;
                if (encodePng(windowPicture(), options_.screenshotFile, 1, &why))
                    std::printf("screenshot: %s\n", options_.screenshotFile.c_str());
                else
                    warn("cannot write the screenshot " + options_.screenshotFile + ": " + why);
                std::fflush(stdout);
            }
        }
        if (options_.quitAfter >= 0 && now - start >= options_.quitAfter) director.end();
    }
    engine().store().flush();
    if (std::getenv("MARIGOLD_FRAME_STATS")) {
        std::fprintf(stderr, "frames: %lld ticks, %lld frames skipped\n", director.ticks(), director.framesSkipped());
        // What the game itself holds of pictures: texels on the CPU, and the GPU's copies kept past their textures.
        std::fprintf(stderr, "memory: %.1f MB of picture texels on the CPU", double(Texture::pixelBytesHeld()) / (1 << 20));
        if (gl_)
            std::fprintf(stderr, ", %zu pictures on the GPU, %.1f MB kept there past their textures", gl_->texturesHeld(),
                         double(gl_->bytesKept()) / (1 << 20));
        std::fprintf(stderr, "\n");
    }
    return 0;
}

}  // namespace mg
