// File lookup and whole-file reads and writes.
#include "engine/io/file_utils.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fstream>

namespace mg {
namespace {
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

bool removeLeftover(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return true;
    return errno == EISDIR && ::rmdir(path.c_str()) == 0;
}

std::string joinPath(const std::string& a, const std::string& b) {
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
    if (!::getcwd(cwd, sizeof cwd)) return path;
    if (path.empty() || path == ".") return cwd;
    return joinPath(cwd, path.rfind("./", 0) == 0 ? path.substr(2) : path);
}

FileUtils& FileUtils::instance() { return engine().files(); }

void FileUtils::setResourceRoot(const std::string& root) { root_ = root.empty() ? "." : root; }

void FileUtils::addSearchPath(const std::string& path) { searchPaths_.push_back(path); }

void FileUtils::setWritablePath(const std::string& path) {
    writable_ = absolutePath(path.empty() ? "." : path);
    if (writable_.back() != '/') writable_ += '/';
}

namespace {

// `name` under each search path (relative ones under `root`), then under `root`.
std::string lookUp(const std::string& root, const std::vector<std::string>& searchPaths, const std::string& name,
                   bool relativeOnly) {
    for (const auto& sp : searchPaths) {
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
    return lookUp(root_, searchPaths_, name, false);
}

void FileUtils::setDensePictures(const std::string& root, float density) {
    denseRoot_ = root;
    denseDensity_ = density > 0 ? density : 1;
}

std::string FileUtils::fullPathForDensePicture(const std::string& name) const {
    if (denseRoot_.empty() || name.empty() || name.front() == '/') return {};
    return lookUp(denseRoot_, searchPaths_, name, true);
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::optional<std::string> FileUtils::readFile(const std::string& fullPath, size_t maxBytes) const {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0 || static_cast<size_t>(size) > maxBytes) return std::nullopt;
    in.seekg(0);
    std::string data(static_cast<size_t>(size), '\0');
    if (size > 0 && !in.read(data.data(), size)) return std::nullopt;
    return data;
}

bool FileUtils::writeFileAtomically(const std::string& fullPath, const std::string& data) const {
    std::string tmp = fullPath + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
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

constexpr const char* kTemporaryMark = ".tmp";

// The pid in a temporary name "<base>.tmp<pid>"; 0 when `name` is not one.
pid_t temporaryPid(const std::string& name, const std::string& base) {
    const std::string prefix = base + kTemporaryMark;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    long long pid = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
        if (pid > INT_MAX) return 0;
    }
    return static_cast<pid_t>(pid);
}

// Whether a process `pid` runs (one of another user counts too).
bool isRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

size_t FileUtils::removeStaleTemporaries(const std::string& fullPath, double minAgeSeconds) const {
    const size_t slash = fullPath.rfind('/');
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
        if (pid <= 0 || pid == ::getpid() || isRunning(pid)) continue;
        const std::string path = joinPath(folder, name);
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (std::difftime(now, st.st_mtime) < minAgeSeconds) continue;
        if (removeLeftover(path)) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace mg
