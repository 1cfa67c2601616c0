// Screen capture in one call: composites the next frame and writes it as a PNG, reporting the result
// on the main thread.
#pragma once
#include <functional>
#include <string>

namespace mg {

class CaptureEncoder;
class Node;

// Called on the main thread once the file is written (ok) or has failed; `path` is the full path.
using CaptureDone = std::function<void(bool ok, const std::string& path)>;

// Captures the screen at the end of this tick to `fileName`: a relative name goes into the writable
// folder. With an `owner`, the callback is dropped when the owner is gone by then.
void captureScreen(CaptureDone done, const std::string& fileName, Node* owner = nullptr);

// The encoder behind captureScreen.
CaptureEncoder& captureEncoder();

}  // namespace mg
