// Scene files: parsed once per path, then built into fresh node trees and timelines on each request.
#include "engine/io/scene_reader.h"

#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "engine/io/detail/scene_document.h"
#include "engine/io/file_utils.h"
#include "engine/scene/button.h"
#include "engine/scene/detail/particle_description.h"
#include "engine/scene/particle_emitter.h"
#include "engine/services/log.h"
#include "engine/timeline/detail/timeline_data.h"
#include "engine/timeline/timeline.h"

namespace mg {

namespace {

using detail::NodeDesc;
using detail::NodeKind;
using detail::SceneDocument;

// Instances inside instances, and nodes one tree may reach through them.
constexpr int kMaxInstanceDepth = 16;
constexpr size_t kMaxBuiltNodes = 50000;

// Keyed by resolved path. Holding shared pointers lets a caller keep using a document after the
// cache has been cleared.
std::map<std::string, std::shared_ptr<const SceneDocument>>& cache() {
    static std::map<std::string, std::shared_ptr<const SceneDocument>> c;
    return c;
}

// Drops the folder and a trailing ".csb": "ui/menu.csb" gives "menu". A base name that is nothing
// but ".csb" is kept, so the result does not become empty.
std::string stem(const std::string& file) {
    std::string base = file.substr(file.find_last_of('/') == std::string::npos ? 0 : file.find_last_of('/') + 1);
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".csb") == 0) base.resize(base.size() - 4);
    return base;
}

// The parsed document of a data name; a failed one is kept too, so it is logged once.
std::shared_ptr<const SceneDocument> document(const std::string& file) {
    auto& fu = engine().files();
    std::string full = fu.fullPathForFilename(file);
    // The name is resolved before the cache is consulted, so two names for one file share a
    // document, and a changed language or search path leads to another entry. A missing file is
    // kept under "?" plus its name; once it exists, its key differs and it is read.
    const std::string key = full.empty() ? "?" + file : full;
    auto it = cache().find(key);
    if (it != cache().end()) return it->second;

    auto failed = [&](const std::string& why) {
        log(why);
        auto d = std::make_shared<SceneDocument>();
        d->file = file;
        d->failed = true;
        return d;
    };
    std::shared_ptr<SceneDocument> doc;
    std::error_code ec;
    // The size is tested first to give the more exact message. If the size cannot be read, ec is
    // set and readFile decides, under the same limit.
    if (full.empty()) {
        doc = failed("scene file not found: " + file);
    } else if (auto size = std::filesystem::file_size(full, ec); !ec && size > detail::kMaxSceneFileBytes) {
        doc = failed(format("scene file too large (%llu bytes, at most %zu): %s",
                            static_cast<unsigned long long>(size), detail::kMaxSceneFileBytes, file.c_str()));
    } else if (auto text = fu.readFile(full, detail::kMaxSceneFileBytes); !text) {
        doc = failed("scene file unreadable: " + file);
    } else {
        doc = detail::parseSceneDocument(file, *text);
    }
    cache()[key] = doc;
    return doc;
}

// Members given in `over` replace those of `base`; children of `base` come first.
NodeDesc merged(const NodeDesc& base, const NodeDesc& over) {
    NodeDesc d = base;
    // Tests whether a member was given, not its value, so an explicit opacity of 0 or visible =
    // false still replaces the base.
    auto set = [](auto& dst, const auto& src) {
        if (src) dst = src;
    };
    // The writer must give every node a type, so on an instance it says nothing: the instanced root's wins.
    if (!d.kind) d.kind = over.kind;
    set(d.name, over.name);
    set(d.tag, over.tag);
    set(d.position, over.position);
    set(d.anchor, over.anchor);
    set(d.scale, over.scale);
    set(d.size, over.size);
    set(d.rotation, over.rotation);
    set(d.opacity, over.opacity);
    set(d.color, over.color);
    set(d.visible, over.visible);
    set(d.z, over.z);
    set(d.additive, over.additive);
    set(d.picture, over.picture);
    set(d.pressed, over.pressed);
    set(d.disabled, over.disabled);
    set(d.particle, over.particle);
    if (over.inlineEmitter) d.inlineEmitter = over.inlineEmitter;
    set(d.autoStart, over.autoStart);
    d.instance.reset();
    d.children.insert(d.children.end(), over.children.begin(), over.children.end());
    return d;
}

// State of one buildNodeTree call, shared by the whole recursion: the node count and the overflow
// flag cover everything reached through instances, not just one file.
struct Builder {
    std::string file;          // the file asked for, for log lines
    std::vector<std::string> chain;  // instance files being built, outermost first
    size_t built = 0;
    // Once set it stays set: every pending build call returns null and the whole tree is given up.
    bool overflow = false;
    // Children of one parent that share a name: lookups by name find only the first.
    bool checkNames = false;
    size_t repeatedNames = 0;
    std::string firstRepeat;

    // The root description of an instanced file, its name defaulted; null when it cannot be used.
    std::optional<NodeDesc> instanceRoot(const std::string& name) {
        // The chain starts with the file asked for, so a limit of 16 leaves room for 15 instances
        // nested below it; the next one is refused.
        if (static_cast<int>(chain.size()) >= kMaxInstanceDepth) {
            log(file + ": instances nested deeper than " + std::to_string(kMaxInstanceDepth) + " at " + name);
            return std::nullopt;
        }
        // If a.csb instances b.csb and that instances a.csb, the chain is {a, b} when a is asked
        // for again, and it is refused. Names are compared as written; a cycle spelled in
        // differing ways ends at the depth limit above.
        for (auto& c : chain)
            if (c == name) {
                log(file + ": instance cycle through " + name + "; that instance is left out");
                return std::nullopt;
            }
        auto doc = document(name);
        if (doc->failed || !doc->root) {
            if (!doc->failed) log(name + ": no root node to instance (in " + file + ")");
            return std::nullopt;
        }
        // A copy, because the cached document is shared and must not receive the default name.
        NodeDesc d = *doc->root;
        if (!d.name) d.name = stem(name);
        return d;
    }

    // `path`: the node's name path from the tree's root, for log lines.
    std::shared_ptr<Node> build(const NodeDesc& given, const std::string& path) {
        if (overflow) return nullptr;
        if (given.instance) {
            auto base = instanceRoot(*given.instance);
            // Null without overflow means only this instance is left out; the parent goes on with
            // its other children.
            if (!base) return nullptr;
            chain.push_back(*given.instance);
            // The instanced root may itself be an instance of a further file.
            auto node = build(merged(*base, given), path);
            chain.pop_back();
            return node;
        }
        // Counted after the instance branch, so an instance and the root it stands for count as
        // one node. Node 50000 is still built, node 50001 sets overflow.
        if (++built > kMaxBuiltNodes) {
            overflow = true;
            return nullptr;
        }
        const NodeKind kind = given.kind.value_or(NodeKind::Node);
        std::shared_ptr<Node> node;
        Sprite* sprite = nullptr;
        switch (kind) {
            case NodeKind::Node:
            case NodeKind::Bone:
                node = Node::create();
                node->setAnchorPoint({0, 0});
                break;
            case NodeKind::Sprite: {
                auto s = Sprite::create(given.picture.value_or(""));
                sprite = s.get();
                node = s;
                break;
            }
            case NodeKind::Button: {
                const std::string normal = given.picture.value_or("");
                auto b = Button::create(normal, given.pressed.value_or(""), given.disabled.value_or(""));
                sprite = b.get();
                node = b;
                break;
            }
            case NodeKind::Emitter: {
                std::shared_ptr<ParticleEmitter> e;
                // An inline description takes precedence over a named particle file; with neither,
                // the emitter is created bare.
                if (given.inlineEmitter)
                    e = ParticleEmitter::createWithDescription(given.inlineEmitter);
                else if (given.particle)
                    e = ParticleEmitter::create(*given.particle);
                else
                    e = make<ParticleEmitter>();
                if (!given.autoStart.value_or(true)) e->stopSystem();
                node = e;
                node->setAnchorPoint({0.5f, 0.5f});
                break;
            }
        }
        // The given values come after creation, so they replace the defaults set in the switch; a
        // member the file leaves out keeps its default.
        if (given.anchor) node->setAnchorPoint(*given.anchor);
        if (given.size) node->setContentSize(*given.size);
        if (given.name) node->setName(*given.name);
        if (given.tag) node->setTag(*given.tag);
        if (given.position) node->setPosition(*given.position);
        if (given.scale) node->setScale(given.scale->x, given.scale->y);
        if (given.rotation) node->setRotation(*given.rotation);
        if (given.opacity) node->setOpacity(*given.opacity);
        if (given.color) node->setColor(*given.color);
        if (given.visible) node->setVisible(*given.visible);
        if (given.z) node->setLocalZOrder(*given.z);
        // Applies to sprites and buttons only. An explicit false sets Normal, while an absent
        // member leaves the blend mode alone.
        if (sprite && given.additive) sprite->setBlendMode(*given.additive ? BlendMode::Additive : BlendMode::Normal);
        std::set<std::string> names;
        for (const NodeDesc& c : given.children) {
            // Serves the log path only; the check for repeated names below uses the name the built
            // node really has.
            const std::string childName = c.name ? *c.name : c.instance ? stem(*c.instance) : "";
            const std::string childPath = (path.empty() ? "" : path + "/") + childName;
            auto child = build(c, childPath);
            // Overflow must be tested before the null child: both give null, but one abandons the
            // tree and the other skips a single child.
            if (overflow) return nullptr;
            if (!child) continue;
            node->addChild(child, child->getLocalZOrder());
            // The old value of repeatedNames is tested, so the message is made for the first
            // repeat while counting goes on. Three children named "x" give a count of 2, logged as
            // the first repeat "and 1 more like it".
            if (checkNames && !child->getName().empty() && !names.insert(child->getName()).second && !repeatedNames++)
                firstRepeat = "two children of " + (path.empty() ? std::string("the root") : "'" + path + "'") +
                              " are named '" + child->getName() + "'";
        }
        return node;
    }
};

}  // namespace

// A failed document returns null silently, since its reason was logged when it was loaded.
std::shared_ptr<Node> detail::buildNodeTree(const SceneDocument& doc, const std::string& fileName) {
    if (doc.failed) return nullptr;
    if (!doc.root) {
        log(fileName + ": no root node");
        return nullptr;
    }
    // Seeding the chain with the file itself catches a file that instances itself at the first
    // step.
    Builder b{fileName, {fileName}};
    // Names are checked on the first completed build of a parsed document only, so repeated
    // requests do not log the same warning again. A build refused for overflow leaves the flag
    // unset.
    b.checkNames = !doc.namesChecked;
    NodeDesc root = *doc.root;
    if (!root.name) root.name = stem(fileName);
    auto node = b.build(root, "");
    if (b.overflow) {
        log(fileName + ": more than " + std::to_string(kMaxBuiltNodes) + " nodes through instances; refused");
        return nullptr;
    }
    doc.namesChecked = true;
    if (b.repeatedNames)
        log(fileName + ": " + b.firstRepeat + "; lookups by name find the first" +
            (b.repeatedNames > 1 ? format(" (and %zu more like it)", b.repeatedNames - 1) : std::string()));
    // Still null when the root is itself an instance that could not be used.
    return node;
}

std::shared_ptr<Node> SceneReader::createNode(const std::string& fileName) {
    return detail::buildNodeTree(*document(fileName), fileName);
}

std::shared_ptr<Timeline> SceneReader::createTimeline(const std::string& fileName) {
    auto doc = document(fileName);
    if (doc->failed) return nullptr;
    if (!doc->timeline) {
        // The flag lives on the cached document, so a file without a timeline is logged once
        // however often it is asked for.
        if (!doc->noTimelineLogged) {
            doc->noTimelineLogged = true;
            log(fileName + ": no timeline");
        }
        return nullptr;
    }
    return std::make_shared<Timeline>(doc->timeline);
}

// The once-only log flags go with the documents, so after this a file is parsed anew and its
// messages can appear again.
void SceneReader::clearCache() { cache().clear(); }

}  // namespace mg
