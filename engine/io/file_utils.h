// File lookup: resource search paths (appended in order, then the resource root), the language
// overlay tried before them, and the writable folder.
#pragma once
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/app/engine_context.h"

namespace mg {

class FileUtils {
public:
    // Folder that relative search paths and names resolve against.
    void setResourceRoot(const std::string& root);
    const std::string& resourceRoot() const { return root_; }
    // Appends a search path behind the ones already present.
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    void clearSearchPaths() { searchPaths_.clear(); }

    // The folder the game may write to, ending in '/'. A relative path is made absolute against the
    // working folder now: names in it are looked up like any absolute name, never under the root.
    void setWritablePath(const std::string& path);
    const std::string& writablePath() const { return writable_; }

    // Full path of an existing file: an absolute path as is; otherwise, with a language set, the
    // same lookup in its overlay folder first; then each search path + name in order, then root +
    // name. Empty when nothing exists.
    std::string fullPathForFilename(const std::string& name) const;

    // The language whose overlay "lang/<code>/" (under the resource root, and under the dense root
    // for pictures) is looked in first. Takes a code or a locale ("de", "pt-BR", "fr_FR.UTF-8"):
    // the region's folder if there is one, else the language's. English, "C", "POSIX" and empty mean
    // the base data; an unknown language falls back to it with one log line. Returns the code in use
    // ("" for the base data). Names every language translates ("lang/names.txt") that the overlay
    // lacks are logged once each, and the base file is used.
    std::string setLanguage(const std::string& codeOrLocale);
    const std::string& language() const { return language_; }

    // A denser picture set: the same names under another root (same search paths), `density`
    // texels per design point. Empty root (the default) = none.
    void setDensePictures(const std::string& root, float density);
    const std::string& densePictureRoot() const { return denseRoot_; }
    float densePictureDensity() const { return denseDensity_; }
    // Full path of a relative picture name in the dense set; empty when there is none or no set.
    std::string fullPathForDensePicture(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    // Whole file; nullopt when missing, unreadable or larger than maxBytes.
    std::optional<std::string> readFile(const std::string& fullPath, size_t maxBytes = 64u << 20) const;
    // Writes a file atomically (temporary file "<fullPath>.tmp<pid>", then rename).
    bool writeFileAtomically(const std::string& fullPath, const std::string& data) const;
    // Removes what writeFileAtomically left beside `fullPath` in a process killed mid-write: the names
    // "<fullPath>.tmp<pid>" whose process is no longer running and that have not changed for
    // `minAgeSeconds` (this process's own name is reused by its next write). Returns how many went.
    size_t removeStaleTemporaries(const std::string& fullPath, double minAgeSeconds) const;

private:
    void noteUntranslated(const std::string& root, const std::string& found) const;

    std::string root_ = ".";
    std::string writable_ = "./";
    std::string denseRoot_;
    float denseDensity_ = 1;
    std::vector<std::string> searchPaths_;
    std::string language_;                       // "" = the base data only
    std::set<std::string> translated_;           // data paths every language has in its overlay
    mutable std::set<std::string> reportedMissing_;
};

// Removes the temporary file a killed write left at `path` (or an empty folder of that name); true
// when something was removed.
bool removeLeftover(const std::string& path);

// Joins two path parts with exactly one '/'.
std::string joinPath(const std::string& a, const std::string& b);
// `path` against the working folder when it is relative; as is when absolute or the folder is unknown.
std::string absolutePath(const std::string& path);

}  // namespace mg
