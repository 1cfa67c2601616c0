// Parsed scene file: the node descriptions (members as given, so instances can be merged) and the
// timeline.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/geometry.h"

namespace mg {

class Node;
struct TimelineData;
struct ParticleDescription;

namespace detail {

enum class NodeKind { Node, Sprite, Button, Emitter, Bone };

// One node as written; unset members take the defaults of docs/formats.md (or the instanced root's).
struct NodeDesc {
    std::optional<NodeKind> kind;
    std::optional<std::string> name;
    std::optional<int> tag;
    std::optional<Vec2> position, anchor, scale;
    std::optional<Size> size;
    std::optional<float> rotation;
    std::optional<uint8_t> opacity;
    std::optional<Color3B> color;
    std::optional<bool> visible;
    std::optional<int> z;
    std::optional<bool> additive;
    std::optional<std::string> picture, pressed, disabled;
    std::optional<std::string> particle;
    std::shared_ptr<const ParticleDescription> inlineEmitter;
    std::optional<bool> autoStart;
    std::optional<std::string> instance;
    std::vector<NodeDesc> children;
};

struct SceneDocument {
    std::string file;  // the name it was asked by
    std::optional<NodeDesc> root;
    std::shared_ptr<const TimelineData> timeline;
    bool failed = false;          // missing or unreadable: nothing to build
    mutable bool noTimelineLogged = false;
    mutable bool namesChecked = false;  // its built tree was checked for repeated child names
};

// Limits on what one file may hold.
inline constexpr size_t kMaxSceneFileBytes = 8u << 20;
inline constexpr int kMaxNodeDepth = 64;
inline constexpr size_t kMaxNodesPerFile = 20000;

// Parses the text of a scene file named `file`; problems are logged (one line for a fatal one).
std::shared_ptr<SceneDocument> parseSceneDocument(const std::string& file, const std::string& text);
// Builds a fresh node tree of a parsed document (instances are looked up through the reader's cache).
std::shared_ptr<Node> buildNodeTree(const SceneDocument& doc, const std::string& file);

}  // namespace detail
}  // namespace mg
