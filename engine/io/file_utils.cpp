// File lookup and whole-file reads and writes.
#include "engine/io/file_utils.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/services/log.h"

namespace mg {
namespace {
// Finds data files by name and reads or writes them whole. A lookup tries the overlay folder of
// the current language first, then the plain data, each through the search paths in order and then
// the root itself; pictures at a higher density have a root of their own with the same layout.
// setLanguage checks its folder and loads its list of translated names from the resource root, so
// the root has to be set before it. Writes go to a temporary file named after the process and are
// renamed into place, and removeStaleTemporaries clears those left by processes that have ended.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "pt_BR.UTF-8@euro" -> "pt-br"; letters, digits and '-' only, so a code never leaves "lang/".
std::string normalisedLanguage(const std::string& codeOrLocale) {
    const size_t end = codeOrLocale.find_first_of(".@");
    // Only a code that starts with '.' or '@' ends up here; a wholly empty one passes through as
    // empty, which setLanguage takes as English. "?" stands for an unusable code and is never
    // tried as a folder.
    if (end == 0) return "?";
    std::string code = codeOrLocale.substr(0, end);
    for (char& c : code) c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char c : code)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return "?";
    return code;
}
}  // namespace

bool removeLeftover(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return true;
    // Linux reports unlink on a folder as EISDIR. rmdir takes only an empty folder, so one with
    // contents stays and the result is false.
    return errno == EISDIR && ::rmdir(path.c_str()) == 0;
}

std::string joinPath(const std::string& a, const std::string& b) {
    // The empty cases go first because back and front need a character. Otherwise exactly one
    // slash joins the parts: "a/" and "/b" give "a/b".
    if (a.empty()) return b;
    if (b.empty()) return a;
    bool aSlash = a.back() == '/', bSlash = b.front() == '/';
    if (aSlash && bSlash) return a + b.substr(1);
    if (aSlash || bSlash) return a + b;
    return a + "/" + b;
}

std::string absolutePath(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    char cwd[4096];
    // If the working folder cannot be read, the path comes back unchanged and still relative.
    if (!::getcwd(cwd, sizeof cwd)) return path;
    if (path.empty() || path == ".") return cwd;
    return joinPath(cwd, path.rfind("./", 0) == 0 ? path.substr(2) : path);
}

void FileUtils::setResourceRoot(const std::string& root) { root_ = root.empty() ? "." : root; }

// The path must not be empty, since lookUp reads its first character. Paths added earlier win.
void FileUtils::addSearchPath(const std::string& path) { searchPaths_.push_back(path); }

void FileUtils::setWritablePath(const std::string& path) {
    // Made absolute now, so a later change of working folder does not move it; the closing slash
    // lets a file name be appended directly.
    writable_ = absolutePath(path.empty() ? "." : path);
    if (writable_.back() != '/') writable_ += '/';
}

namespace {

// `name` under each search path (relative ones under `root`), then under `root`.
std::string lookUp(const std::string& root, const std::vector<std::string>& searchPaths, const std::string& name,
                   bool relativeOnly) {
    for (const auto& sp : searchPaths) {
        // An absolute search path lies outside the overlay, so a hit there would pass an
        // untranslated file off as a translated one.
        if (sp.front() == '/' && relativeOnly) continue;
        std::string base = sp.front() == '/' ? sp : joinPath(root, sp);
        std::string candidate = joinPath(base, name);
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = joinPath(root, name);
    return isRegularFile(candidate) ? candidate : std::string{};
}

}  // namespace

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (name.front() == '/') return isRegularFile(name) ? name : std::string{};
    if (language_.empty()) return lookUp(root_, searchPaths_, name, false);
    // With root "data", language "pt-br", search path "ui" and name "a.png", the order is
    // data/lang/pt-br/ui/a.png, data/lang/pt-br/a.png, data/ui/a.png, data/a.png.
    std::string found = lookUp(joinPath(root_, "lang/" + language_), searchPaths_, name, true);
    if (!found.empty()) return found;
    found = lookUp(root_, searchPaths_, name, false);
    noteUntranslated(root_, found);
    return found;
}

void FileUtils::noteUntranslated(const std::string& root, const std::string& found) const {
    // A line or picture every language translates, missing from this one's overlay: said once.
    const std::string prefix = root.empty() || root.back() == '/' ? root : root + "/";
    // Files found through an absolute search path outside the root have no name relative to it, so
    // they cannot be matched against the list.
    if (found.empty() || found.compare(0, prefix.size(), prefix) != 0) return;
    const std::string data = found.substr(prefix.size());
    // The list is tested first, so a file that is not meant to be translated is neither logged nor
    // remembered.
    if (translated_.count(data) && reportedMissing_.insert(data).second)
        log("language " + language_ + " has no " + data + "; using the English one");
}

std::string FileUtils::setLanguage(const std::string& codeOrLocale) {
    const std::string code = normalisedLanguage(codeOrLocale);
    std::string chosen;
    const bool english = code.empty() || code == "c" || code == "posix" || code == "en" || code.rfind("en-", 0) == 0;
    if (!english) {
        const std::string primary = code.substr(0, code.find('-'));
        // The full code goes before its primary part: "pt-br" is tried, then "pt".
        for (const std::string& candidate : {code, primary})
            if (!candidate.empty() && candidate != "?" && isFolder(joinPath(root_, "lang/" + candidate))) {
                chosen = candidate;
                break;
            }
        // The code as normalised: what came from outside is never logged raw.
        if (chosen.empty()) log("no language \"" + code + "\" in the data; using English");
    }
    // Returning early when nothing changes keeps reportedMissing_, so the same files are not
    // reported again.
    if (chosen == language_) return language_;
    language_ = chosen;
    translated_.clear();
    reportedMissing_.clear();
    if (!language_.empty()) {
        // If the list is absent or over 1 MiB, translated_ stays empty: lookups still work, but
        // missing translations go unreported.
        if (auto names = readFile(joinPath(root_, "lang/names.txt"), 1u << 20)) {
            std::istringstream lines(*names);
            for (std::string line; std::getline(lines, line);)
                if (!line.empty()) translated_.insert(line);
        }
    }
    return language_;
}

void FileUtils::setDensePictures(const std::string& root, float density) {
    denseRoot_ = root;
    // Zero, negative and NaN densities all fail the comparison and become 1.
    denseDensity_ = density > 0 ? density : 1;
}

std::string FileUtils::fullPathForDensePicture(const std::string& name) const {
    if (denseRoot_.empty() || name.empty() || name.front() == '/') return {};
    if (!language_.empty()) {
        std::string found = lookUp(joinPath(denseRoot_, "lang/" + language_), searchPaths_, name, true);
        if (!found.empty()) return found;
        // The language's words at 1x rather than English ones at 2x.
        if (!lookUp(joinPath(root_, "lang/" + language_), searchPaths_, name, true).empty()) return {};
        found = lookUp(denseRoot_, searchPaths_, name, true);
        noteUntranslated(denseRoot_, found);
        return found;
    }
    return lookUp(denseRoot_, searchPaths_, name, true);
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::optional<std::string> FileUtils::readFile(const std::string& fullPath, size_t maxBytes) const {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // tellg gives -1 on failure. Both checks come before the buffer is allocated, so maxBytes also
    // limits memory.
    if (size < 0 || static_cast<size_t>(size) > maxBytes) return std::nullopt;
    in.seekg(0);
    std::string data(static_cast<size_t>(size), '\0');
    // An empty file is a success with an empty string; a short read returns nothing.
    if (size > 0 && !in.read(data.data(), size)) return std::nullopt;
    return data;
}

bool FileUtils::writeFileAtomically(const std::string& fullPath, const std::string& data) const {
    // The temporary sits in the target's folder so that the rename stays on one file system and
    // replaces the target in one step. The pid keeps processes apart and lets
    // removeStaleTemporaries tell whose file it is.
    std::string tmp = fullPath + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // `ok` stands on the right so that every step runs even after a failure, above all fclose.
    // Flush and fsync come before the rename, so the final name does not point at data that has
    // yet to reach the disk.
    ok = (std::fflush(f) == 0) && ok;
    ok = (::fsync(fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), fullPath.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

namespace {

// Must match the suffix that writeFileAtomically puts between the target name and the pid.
constexpr const char* kTemporaryMark = ".tmp";

// The pid in a temporary name "<base>.tmp<pid>"; 0 when `name` is not one.
pid_t temporaryPid(const std::string& name, const std::string& base) {
    const std::string prefix = base + kTemporaryMark;
    // For base "save", "save.tmp412" gives 412, while "save.tmp" and "save.tmp4x" give 0.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    long long pid = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
        // Checked at each digit, so a long run of digits cannot overflow the sum.
        if (pid > INT_MAX) return 0;
    }
    return static_cast<pid_t>(pid);
}

// Whether a process `pid` runs (one of another user counts too).
bool isRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

size_t FileUtils::removeStaleTemporaries(const std::string& fullPath, double minAgeSeconds) const {
    const size_t slash = fullPath.rfind('/');
    // "save" gives ".", "/save" gives "/" and "/a/save" gives "/a".
    const std::string folder = slash == std::string::npos ? "." : fullPath.substr(0, slash == 0 ? 1 : slash);
    const std::string base = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
    if (base.empty()) return 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    const std::time_t now = std::time(nullptr);
    size_t removed = 0;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const pid_t pid = temporaryPid(name, base);
        // This process may still be writing its own temporary, and so may any other that runs. A
        // pid of 0 must not reach kill, which would take it as the whole process group.
        if (pid <= 0 || pid == ::getpid() || isRunning(pid)) continue;
        const std::string path = joinPath(folder, name);
        struct stat st;
        // lstat does not follow links, so a symbolic link with a matching name is left alone.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // A modification time in the future gives a negative age, so such a file is kept for any
        // minimum of 0 or more.
        if (std::difftime(now, st.st_mtime) < minAgeSeconds) continue;
        if (removeLeftover(path)) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace mg
