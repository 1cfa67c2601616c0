// Screen capture in one call: composites the next frame and writes it as a PNG, reporting the result
// on the main thread.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace mg {

class CaptureEncoder;
class Node;
class Scene;

// Called on the main thread once the file is written (ok) or has failed; `path` is the full path.
using CaptureDone = std::function<void(bool ok, const std::string& path)>;

// Captures the screen at the end of this tick to `fileName`: a relative name goes into the writable
// folder. With an `owner`, the callback is dropped when the owner is gone by then.
void captureScreen(CaptureDone done, const std::string& fileName, Node* owner = nullptr);

// Readies the running scene for the one frame a capture draws, and returns what puts it back once
// that frame is drawn (the game's own fitting of its screens, which a photo must not show).
using CaptureFrameHook = std::function<std::function<void()>(Scene& scene)>;
// The one hook; setting it again replaces it, an empty one removes it.
void setCaptureFrameHook(CaptureFrameHook hook);

// Removes the temporary files that captures to `fileName` (resolved as above) left when a game was
// killed while writing one; a running game's are never touched. For the start of the game. Returns
// how many went.
size_t removeStaleCaptureFiles(const std::string& fileName);

// The encoder behind captureScreen.
CaptureEncoder& captureEncoder();

}  // namespace mg
