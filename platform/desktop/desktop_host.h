// Desktop host: the game in a real SDL2 window — exact-fit drawing, mouse and touch as touches,
// Esc/Backspace as back, minimise as background, 30 fps pacing, real audio and the simulated Java
// side's banner, card and parental gate. SDL2 stays inside the .cpp.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "engine/app/application.h"
#include "engine/input/event_dispatcher.h"
#include "engine/math/geometry.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_list.h"
#include "platform/desktop/overlays.h"
#include "platform/desktop/parental_gate.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace mg {

class GlSurface;
class Texture;

struct DesktopOptions {
    int width = 960, height = 640;  // window size at start, in pixels
    bool fullscreen = false;        // start fullscreen (F11 toggles)
    std::string resources;          // resource root; empty = the data folders the build produced
    std::string writable;           // writable folder; empty = the user's data folder for the game
    std::string albumFolder;        // where saved photos go; empty = the user's pictures folder + "/Marigold Parade"
    bool noAds = false;             // no banner, interstitials close at once
    double screenshotAfter = -1;    // seconds of wall time after start; < 0 = never
    std::string screenshotFile;     // PNG written then (what the window shows, overlays included)
    double quitAfter = -1;          // seconds of wall time after start; < 0 = never
    bool echoInput = false;         // print each touch and key as it reaches the game (window checks)
    // "gl": the GPU through an OpenGL (ES 2) context; "cpu": the canvas; "auto": GL unless the only GL
    // is a software rasteriser (the canvas draws these frames for less)
    std::string renderer = "auto";
    bool verbose = false;           // print the game's debug lines too, not only warnings
    uint64_t seed = 1;              // of the game's random numbers: the same seed, the same choices
};

class DesktopHost : public Platform {
public:
    DesktopHost();
    ~DesktopHost() override;

    // Opens the window, the audio device, folders and the store, then launches the game. False with
    // `error` set when there is no display or a folder is missing.
    bool boot(const DesktopOptions& options, std::unique_ptr<Application> app, std::string* error);
    // Runs the frame loop until the window closes or the game ends; returns the exit code.
    int run();

    // Platform
    void openURL(const std::string& url) override;
    void endApplication() override;

    // Default folders, from the XDG variables.
    static std::string defaultWritableFolder();
    static std::string defaultAlbumFolder();

private:
    void handleEvent(const SDL_Event& e);
    void pointer(TouchPhase phase, int id, Vec2 windowPoint);  // window points
    void key(bool down, bool repeat, int sym);
    void enterBackground();
    void enterForeground();
    void updateFrameSize();
    void present();
    // The GPU path: a GL context on the window, false (logged unless another way is tried next)
    // when none can be had.
    bool openGl(bool retryFollows = false);
    void presentGl();
    // How many frames ago the GL back buffer was presented (0: its contents are unknown).
    int backBufferAge();
    void presentCanvas();
    // Whether any overlay is on show (banner, card, gate).
    bool overlaysUp() const;
    // What the overlays show now, to tell when they must be drawn again.
    std::string overlayState() const;
    // The stand-in's banner, card and the parental gate drawn over a frame.
    void drawOverlays(Canvas& frame, int windowHeight = -1);   // -1: the frame's height
    // Cuts the canvas path's overlay frame down to the rows the overlays need.
    void keepOverlayRowsOnly();
    // The overlays' texture over a GPU frame, where they lie.
    void drawOverlayTexture(DrawSurface& surface) const;
    // A picture of what the window shows now (for --screenshot-after).
    Image windowPicture();
    void pollGate();
    void reapOpeners();
    void openWithSystem(const std::string& url);

    DesktopOptions options_;
    std::unique_ptr<Application> app_;
    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;           // SDL_GLContext when the GPU draws
    std::unique_ptr<GlSurface> gl_;
    Canvas overlay_;                      // the overlays alone, uploaded when they change
    std::shared_ptr<Texture> overlayTexture_;
    std::string overlayState_;            // what the overlays showed when last drawn
    bool overlayShown_ = false;
    bool softwareOnly_ = false;    // the GL found was a software rasteriser and the canvas draws
    bool framePresented_ = false;  // the canvas has put a frame into the window
    FrameDamage damage_;               // this frame's draw calls against the last ones, either renderer
    Backdrop backdrop_;                // the canvas's pixels of the calls that start every frame alike
    SDL_Surface* windowSurface_ = nullptr;   // the window's surface the last frame went to
    int pixelW_ = 0, pixelH_ = 0;  // drawing size in pixels
    Canvas frame_;                 // the game's frame with the overlays on top, down to their last row
    int frameDrawnHeight_ = 0;     // the window height frame_'s overlays were drawn for
    PixelRect overlayBox_;         // the pixels the overlays cover
    ParentalGate gate_;
    GateLettering lettering_;      // loaded when the gate first opens
    bool letteringLoaded_ = false;
    unsigned gateCount_ = 0;
    bool quit_ = false;
    bool background_ = false;
    bool sdlUp_ = false;
    bool screenshotDone_ = false;
    bool backToGame_ = false;           // the back press went to the game, so its release does too
    std::map<long long, int> fingers_;  // SDL finger id -> touch id
    int nextTouchId_ = 2;               // 1 is the mouse
    std::map<int, bool> toGame_;        // touch id -> its press went to the game
    std::vector<pid_t> openers_;        // link openers not yet reaped
};

}  // namespace mg
