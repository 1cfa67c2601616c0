// Scene reader: builds node trees and timelines from scene files ("*.csb", JSON; docs/formats.md).
// Failures (missing, malformed, too large) log one line with the file (and line and column) and give null.
#pragma once
#include <memory>
#include <string>

namespace mg {

class Node;
class Timeline;

class SceneReader {
public:
    // The file's node tree; its root is named after the file without ".csb" unless the file names it.
    static std::shared_ptr<Node> createNode(const std::string& fileName);
    // A new timeline of the file (run it on a node with runAction); null when the file has none.
    static std::shared_ptr<Timeline> createTimeline(const std::string& fileName);
    // Forgets parsed files (tests, and after the data changed on disk).
    static void clearCache();
};

}  // namespace mg
