// Scene manifests, read with jansson; any shape that is not the documented one is logged and skipped.
#include "engine/io/scene_manifest.h"

#include <jansson.h>

#include "engine/io/file_utils.h"
#include "engine/services/log.h"

namespace mg {

namespace {

// 4 MiB; readFile gives nullopt above this, so an oversized manifest is logged as unreadable.
constexpr size_t kMaxManifestBytes = 4u << 20;

// Collects the strings of a JSON array. A null or non-array value makes jansson's loop run zero
// times, so an absent key needs no test; repeated names collapse in the set.
void strings(const json_t* array, std::set<std::string>& out) {
    size_t i;
    const json_t* v;
    json_array_foreach(array, i, v) if (json_is_string(v)) out.insert(json_string_value(v));
}

}  // namespace

SceneManifest SceneManifest::load(const std::string& name) {
    SceneManifest m;
    m.name_ = name;
    auto& fu = engine().files();
    const std::string full = fu.fullPathForFilename(name);
    if (full.empty()) {
        log("manifest not found: " + name);
        return m;
    }
    auto text = fu.readFile(full, kMaxManifestBytes);
    if (!text) {
        log("manifest unreadable: " + name);
        return m;
    }
    json_error_t err;
    json_t* root = json_loadb(text->data(), text->size(), 0, &err);
    if (!root || !json_is_object(root)) {
        log(format("manifest %s: line %d: %s", name.c_str(), err.line, root ? "not an object" : err.text));
        // json_decref accepts null, so a parse failure and a root of the wrong type can share this
        // exit.
        json_decref(root);
        return m;
    }
    const char* file;
    json_t* entry;
    json_object_foreach(json_object_get(root, "files"), file, entry) {
        if (!json_is_object(entry)) continue;
        // The entry is created even for an empty object, so a file listed without names still
        // counts for empty() and file().
        File& f = m.files_[file];
        strings(json_object_get(entry, "children"), f.children);
        strings(json_object_get(entry, "clips"), f.clips);
        const char* rest;
        json_t* frame;
        // Only JSON integers are kept: 12 is, 12.0 and "12" are not.
        json_object_foreach(json_object_get(entry, "rest"), rest, frame) if (json_is_integer(frame))
            f.rest[rest] = static_cast<int>(json_integer_value(frame));
    }
    size_t i;
    const json_t* v;
    json_array_foreach(json_object_get(root, "pictures"), i, v) if (json_is_string(v))
        m.pictures_.push_back(json_string_value(v));
    // The keys and strings read above are borrowed from this tree, so it is released only after
    // they have been copied into m.
    json_decref(root);
    if (m.files_.empty()) log("manifest " + name + " lists no scene files");
    return m;
}

const SceneManifest::File* SceneManifest::file(const std::string& sceneFile) const {
    auto it = files_.find(sceneFile);
    return it == files_.end() ? nullptr : &it->second;
}

// Files are searched in name order, so when two hold the same rest name, the file that sorts first
// wins.
int SceneManifest::restFrame(const std::string& restName) const {
    for (const auto& [_, f] : files_)
        if (auto it = f.rest.find(restName); it != f.rest.end()) return it->second;
    return -1;
}

}  // namespace mg
