// Reading scene-file JSON into node descriptions and a timeline.
#include "engine/io/detail/scene_document.h"

#include <jansson.h>

#include <algorithm>
#include <cmath>

#include "engine/io/detail/json_reader.h"
#include "engine/scene/detail/particle_description.h"
#include "engine/services/log.h"
#include "engine/timeline/detail/timeline_data.h"

namespace mg::detail {

namespace {

// Turns scene JSON into a tree of node descriptions, setting just the members that were present
// and usable so that the others can take defaults later. The parser walks depth first from the
// root; its node count and tooMany flag are shared by the whole recursion, and the one reader
// collects the log messages for the file. Nesting too deep costs only the subtree concerned, while
// too many nodes fails the document. parseSceneDocument drives this: it loads the text, parses the
// root and then the timeline, and reports the tallies before freeing the JSON.
struct Parser {
    JsonReader& r;
    size_t nodes = 0;
    bool tooMany = false;

    template <class T, class V>
    void take(bool ok, std::optional<T>& out, const V& v) {
        if (ok) out = v;
    }

    // Reads n numbers of `key`, each clamped into [lo, hi].
    template <size_t N>
    bool bounded(const json_t* j, const char* key, double (&v)[N], double lo, double hi, const std::string& where,
                 bool oneForAll = false) {
        if (!r.numbers(j, key, N, v, oneForAll)) return false;
        // Looks at the member again to see which form it had. Without this branch a single scale
        // of 20000 would be tallied twice, once per axis, rather than once.
        if (oneForAll && json_is_number(json_object_get(j, key))) {  // one number for all: one value to check
            v[0] = r.bounded(v[0], lo, hi, key, where);
            for (size_t i = 1; i < N; ++i) v[i] = v[0];
            return true;
        }
        for (double& x : v) x = r.bounded(x, lo, hi, key, where);
        return true;
    }

    // `path`: the node's name path from the root ("" for the root), for log lines.
    bool node(const json_t* j, NodeDesc& d, int depth, const std::string& path) {
        // The root has depth 0, so depth 64 is still accepted and 65 is not. Returning before the
        // children are read also bounds the recursion, and the dropped node is not counted.
        if (depth > kMaxNodeDepth) {
            r.note("nodes nested deeper than " + std::to_string(kMaxNodeDepth) + "; the deeper ones are left out");
            return false;
        }
        // The 20000th node passes and the next one sets tooMany, which tells the callers that this
        // false means stop, not skip.
        if (++nodes > kMaxNodesPerFile) {
            tooMany = true;
            return false;
        }
        const std::string where = path.empty() ? "the root" : "'" + path + "'";
        std::string s;
        if (r.string(j, "type", s)) {
            static const std::pair<const char*, NodeKind> kinds[] = {{"node", NodeKind::Node},
                                                                     {"sprite", NodeKind::Sprite},
                                                                     {"button", NodeKind::Button},
                                                                     {"emitter", NodeKind::Emitter},
                                                                     {"bone", NodeKind::Bone}};
            for (auto& [n, k] : kinds)
                if (s == n) d.kind = k;
            // kind stays unset for an unknown name; `s` is still the type read above because the
            // next read has not yet reused it.
            if (!d.kind) r.note("unknown node type '" + s + "'; a plain node is made");
        }
        if (r.string(j, "name", s)) d.name = s;
        int i = 0;
        if (r.integer(j, "tag", i)) d.tag = i;
        if (r.integer(j, "z", i)) d.z = i;
        double v2[2];
        // Reads v2 at the moment of the call, so it must be used right after the successful
        // bounded call that filled it; the next member overwrites the array.
        auto vec = [&] { return Vec2(static_cast<float>(v2[0]), static_cast<float>(v2[1])); };
        if (bounded(j, "position", v2, -kMaxCoordinate, kMaxCoordinate, where)) d.position = vec();
        if (bounded(j, "anchor", v2, -kMaxAnchor, kMaxAnchor, where)) d.anchor = vec();
        if (bounded(j, "scale", v2, -kMaxScale, kMaxScale, where, true)) d.scale = vec();
        if (bounded(j, "size", v2, 0, kMaxExtent, where)) d.size = Size(vec().x, vec().y);
        double f = 0;
        if (r.number(j, "rotation", f)) d.rotation = static_cast<float>(r.bounded(f, -kMaxRotation, kMaxRotation, "rotation", where));
        // Bounding first makes the rounded value fit a byte: 300 gives 255 and 127.5 gives 128.
        if (r.number(j, "opacity", f)) d.opacity = static_cast<uint8_t>(std::lround(r.bounded(f, 0, 255, "opacity", where)));
        double v3[3];
        if (bounded(j, "color", v3, 0, 255, where))
            d.color = Color3B{static_cast<uint8_t>(std::lround(v3[0])), static_cast<uint8_t>(std::lround(v3[1])),
                              static_cast<uint8_t>(std::lround(v3[2]))};
        bool b = false;
        if (r.boolean(j, "visible", b)) d.visible = b;
        if (r.boolean(j, "autoStart", b)) d.autoStart = b;
        if (r.string(j, "blend", s)) {
            if (s == "normal" || s == "additive")
                d.additive = s == "additive";
            else
                r.note("unknown blend '" + s + "'; normal is used");
        }
        if (r.string(j, "picture", s)) d.picture = s;
        if (r.string(j, "pressed", s)) d.pressed = s;
        if (r.string(j, "disabled", s)) d.disabled = s;
        if (r.string(j, "particle", s)) d.particle = s;
        if (r.string(j, "instance", s)) d.instance = s;
        // The particle parser gets the same reader, so messages it logs through it are merged with
        // those of the nodes.
        if (const json_t* e = r.object(j, "emitter")) d.inlineEmitter = parseParticleDescription(e, r);
        // A type that is present but mistyped or unknown was already reported above, and a node
        // with an instance may take its kind from the instanced root, so neither is noted here.
        if (!d.kind && !d.instance && !json_object_get(j, "type")) r.note("a node has no type; a plain node is made");
        if (const json_t* kids = r.array(j, "children")) {
            for (size_t k = 0; k < json_array_size(kids); ++k) {
                const json_t* cj = json_array_get(kids, k);
                if (!json_is_object(cj)) {
                    r.note("a child is not an object; skipped");
                    continue;
                }
                NodeDesc child;
                // An unnamed child is called by its place in the array, and skipped entries still
                // count: the third child of "menu" is "menu/#2" in log lines.
                std::string childName = "#" + std::to_string(k);
                if (const json_t* n = json_object_get(cj, "name"); json_is_string(n)) childName = json_string_value(n);
                if (!node(cj, child, depth + 1, path.empty() ? childName : path + "/" + childName)) {
                    // With tooMany set, each level returns false in turn up to the root. Otherwise
                    // the child was too deep and only it is left out.
                    if (tooMany) return false;
                    continue;
                }
                d.children.push_back(std::move(child));
            }
        }
        return true;
    }
};

}  // namespace

// The result is never null: unreadable text, a top level that is not an object and too many nodes
// all give a document with failed set. A missing root is no failure and leaves root empty.
std::shared_ptr<SceneDocument> parseSceneDocument(const std::string& file, const std::string& text) {
    auto doc = std::make_shared<SceneDocument>();
    doc->file = file;
    json_error_t err;
    json_t* j = json_loadb(text.data(), text.size(), 0, &err);
    if (!j) {
        log(format("%s: bad JSON at line %d, column %d: %s", file.c_str(), err.line, err.column, err.text));
        doc->failed = true;
        return doc;
    }
    if (!json_is_object(j)) {
        log(file + ": not a scene file (the top level is not an object)");
        // json_loadb hands over ownership, so each return after a successful load has to release
        // the tree.
        json_decref(j);
        doc->failed = true;
        return doc;
    }
    JsonReader r(file);
    if (const json_t* root = r.object(j, "root")) {
        Parser p{r};
        NodeDesc d;
        if (p.node(root, d, 0, "")) doc->root = std::move(d);
        if (p.tooMany) {
            log(file + ": more than " + std::to_string(kMaxNodesPerFile) + " nodes; the file is refused");
            doc->root.reset();
            doc->failed = true;
        }
    }
    if (!doc->failed)
        if (const json_t* tl = r.object(j, "timeline")) doc->timeline = parseTimeline(tl, r);
    // Must come after both the nodes and the timeline, which share the reader, and before the
    // reader goes out of scope, or the tallies would be lost.
    r.reportTallies();
    json_decref(j);
    return doc;
}

}  // namespace mg::detail
