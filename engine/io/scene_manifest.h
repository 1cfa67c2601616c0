// Scene manifests: the names a screen's data holds — for each scene file its children (paths of
// names from the root), clips and named rest frames — written by the asset tools beside the scene
// files ("levels/*.json", docs/formats.md), so code and tests bind to one list.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

namespace mg {

class SceneManifest {
public:
    struct File {
        std::set<std::string> children;     // "a", "a/b", …
        std::set<std::string> clips;
        std::map<std::string, int> rest;    // rest-frame name → frame
    };

    // Reads a manifest by data name; a missing or malformed one logs one line and is empty.
    static SceneManifest load(const std::string& name);

    bool empty() const { return files_.empty(); }
    const std::string& name() const { return name_; }
    const std::map<std::string, File>& files() const { return files_; }
    // The file's entry, or null.
    const File* file(const std::string& sceneFile) const;
    // A rest frame by name, searched through every file; nullopt-like -1 when absent.
    int restFrame(const std::string& restName) const;
    // Names of pictures the screen's code builds names of (grid icons and the like).
    const std::vector<std::string>& pictures() const { return pictures_; }

private:
    std::string name_;
    std::map<std::string, File> files_;
    std::vector<std::string> pictures_;
};

}  // namespace mg
