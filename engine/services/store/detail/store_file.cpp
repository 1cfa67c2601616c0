// Store file codec, value conversions and the durable file replace.
#include "engine/services/store/detail/store_file.h"

#include <fcntl.h>
#include <jansson.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/services/product.h"

namespace mg::detail {
namespace {

// Turns a map of typed values into JSON text and back, reads values as other types on request, and
// reads and writes files so that a crash leaves usable data. A full save goes through encodeStore
// and writeFileDurably; a small one through journalRecord and appendDurably. Loading runs the
// other way: readWholeFile, decodeStore, then replayJournal over the decoded map. The journal is
// tied to the exact bytes of its store file, so journalHeader must be given the text as it stands
// on disk, and rewriting that file with other text makes the old journal void.
constexpr long long kVersion = 1;

struct JsonDeleter {
    void operator()(json_t* j) const { json_decref(j); }
};
using JsonPtr = std::unique_ptr<json_t, JsonDeleter>;

std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\n' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\n' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// Only a is folded, and only its ASCII letters, so b must be given in lower case. The result does
// not depend on the locale.
bool equalsNoCase(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

// Whole-string parses: "12abc", "" and text with an embedded NUL are not numbers.
bool parseInteger(const std::string& s, long long& out) {
    // strtoll stops at the first character it cannot use, so the end check compares against the
    // full trimmed size: "12abc" stops after 2 of 5 characters, and an embedded NUL stops it early
    // as well. A number outside the long long range is refused through ERANGE rather than clipped.
    std::string t = trimmed(s);
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (end != t.c_str() + t.size() || errno == ERANGE) return false;
    out = v;
    return true;
}

// strtod also accepts "nan", "inf" and exponents, so the result may be non-finite and callers must
// deal with that. Unlike parseInteger, a value too large for the type is not refused; it arrives
// as infinity.
bool parseReal(const std::string& s, double& out) {
    std::string t = trimmed(s);
    if (t.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size()) return false;
    out = v;
    return true;
}

// -1 unknown, 0 false, 1 true.
int parseBoolWord(const std::string& s) {
    std::string t = trimmed(s);
    if (equalsNoCase(t, "true")) return 1;
    if (equalsNoCase(t, "false")) return 0;
    return -1;
}

int realToInt(double d, int def) {
    if (std::isnan(d)) return def;
    // The limits are tested before rounding because converting an out-of-range double to int is
    // undefined. Inside them lround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    // Infinities end at the limits; only NaN yields def.
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(std::lround(d));
}

// double -> float as IEEE rounding does it, without the undefined behaviour of an out-of-range cast:
// up to half a float step above FLT_MAX still rounds to FLT_MAX (its 9-digit text reads back above it).
float realToFloat(double d) {
    constexpr double overflow = 0x1.ffffffp127;  // midpoint between FLT_MAX and 2^128
    if (std::fabs(d) > static_cast<double>(FLT_MAX)) {
        if (d >= overflow) return INFINITY;
        if (d <= -overflow) return -INFINITY;
        return d > 0 ? FLT_MAX : -FLT_MAX;
    }
    return static_cast<float>(d);
}

std::string toHex(const std::string& s) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    // The unsigned char matters: a plain char may be negative for bytes from 0x80 up, and the
    // shift would then index before the table. Byte 0xff gives 15 and 15, so "ff".
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Reads two digits per byte, in either letter case, and refuses an odd length. On a bad digit out
// already holds the bytes before it, so callers must use it only when this returns true.
bool fromHex(const char* s, size_t n, std::string& out) {
    if (n % 2) return false;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    out.clear();
    out.reserve(n / 2);
    for (size_t i = 0; i < n; i += 2) {
        int hi = nibble(s[i]), lo = nibble(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// Returns a new reference that the caller must hand over or release. Null is possible when the
// JSON library cannot build the value; encodeStore then counts the key as skipped.
json_t* encodeValue(const StoreValue& v) {
    return std::visit(
        [](const auto& x) -> json_t* {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>) {
                return json_boolean(x);
            } else if constexpr (std::is_same_v<T, long long>) {
                return json_integer(x);
            } else if constexpr (std::is_same_v<T, float>) {
                // JSON numbers have no NaN or infinity, so those become a one-member object such
                // as {"float":"-inf"}, which decodeValue recognises.
                if (std::isfinite(x)) return json_real(static_cast<double>(x));
                return json_pack("{s:s}", "float", floatText(x).c_str());
            } else {
                // json_stringn checks the UTF-8 and returns null for invalid bytes, which is what
                // selects the hex form: the single byte 0xff is stored as {"hex":"ff"}. Passing
                // the size keeps embedded NULs.
                if (json_t* s = json_stringn(x.data(), x.size())) return s;
                return json_pack("{s:s}", "hex", toHex(x).c_str());  // not UTF-8: JSON cannot hold it
            }
        },
        v);
}

// The inverse of encodeValue. The JSON type alone picks the stored type, so 1 comes back as an
// integer and 1.0 as a float. Null, arrays and objects of another shape return false, and the
// caller skips that value.
bool decodeValue(json_t* j, StoreValue& out) {
    switch (json_typeof(j)) {
        case JSON_TRUE: out = true; return true;
        case JSON_FALSE: out = false; return true;
        case JSON_INTEGER: out = static_cast<long long>(json_integer_value(j)); return true;
        case JSON_REAL: out = realToFloat(json_real_value(j)); return true;
        case JSON_STRING: out = std::string(json_string_value(j), json_string_length(j)); return true;
        case JSON_OBJECT: {
            // Exactly one member is required, so an object that carries anything beside its tag is
            // treated as unknown rather than half understood.
            if (json_object_size(j) != 1) return false;
            if (json_t* f = json_object_get(j, "float"); f && json_is_string(f)) {
                std::string t = json_string_value(f);
                if (t == "nan") out = NAN;
                else if (t == "inf") out = INFINITY;
                else if (t == "-inf") out = -INFINITY;
                else return false;
                return true;
            }
            if (json_t* h = json_object_get(j, "hex"); h && json_is_string(h)) {
                std::string bytes;
                if (!fromHex(json_string_value(h), json_string_length(h), bytes)) return false;
                out = std::move(bytes);
                return true;
            }
            return false;
        }
        default: return false;
    }
}

std::string errnoText(int e) { return std::strerror(e); }

// The folder part by text alone: "a/b" gives "a", "/b" gives "/", and a bare "b" gives "." so that
// the result can always be opened.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Writes all of data (false with errno set on an error other than an interruption).
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        // write may take only part of the data, so each round continues from the bytes already
        // accepted. An interrupted call has written nothing and is simply repeated.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes a new or renamed name in the folder durable (best effort: some file systems refuse).
void syncFolderOf(const std::string& path) {
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

// Numbers are true when they are not zero, with no rounding, so 0.4 is true here although
// storeValueToInt reads it as 0. Text is tried as a word, then as an integer, then as a real; NaN
// in either form gives def.
bool storeValueToBool(const StoreValue& v, bool def) {
    if (auto b = std::get_if<bool>(&v)) return *b;
    if (auto i = std::get_if<long long>(&v)) return *i != 0;
    if (auto f = std::get_if<float>(&v)) return std::isnan(*f) ? def : *f != 0;
    const std::string& s = std::get<std::string>(v);
    if (int w = parseBoolWord(s); w >= 0) return w == 1;
    long long i;
    if (parseInteger(s, i)) return i != 0;
    double d;
    if (parseReal(s, d) && !std::isnan(d)) return d != 0;
    return def;
}

int storeValueToInt(const StoreValue& v, int def) {
    if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto i = std::get_if<long long>(&v))
        return *i > INT_MAX ? INT_MAX : *i < INT_MIN ? INT_MIN : static_cast<int>(*i);
    if (auto f = std::get_if<float>(&v)) return realToInt(*f, def);
    const std::string& s = std::get<std::string>(v);
    long long i;
    // Integers are tried before reals so that they stay exact, and the recursive call clamps them:
    // "3000000000" gives INT_MAX. Text too long for long long, such as a 1 with twenty zeros,
    // fails here, parses as a real below and is clamped by realToInt.
    if (parseInteger(s, i)) return storeValueToInt(StoreValue(i), def);
    if (int w = parseBoolWord(s); w >= 0) return w;
    double d;
    if (parseReal(s, d)) return realToInt(d, def);
    return def;
}

// A stored NaN or infinity is returned as it is, and so is the text "nan" or "inf"; def is used
// only for text that is neither a word nor a number. Large integers lose precision: 16777217
// becomes 16777216.
float storeValueToFloat(const StoreValue& v, float def) {
    if (auto b = std::get_if<bool>(&v)) return *b ? 1.0f : 0.0f;
    if (auto i = std::get_if<long long>(&v)) return static_cast<float>(*i);
    if (auto f = std::get_if<float>(&v)) return *f;
    const std::string& s = std::get<std::string>(v);
    if (int w = parseBoolWord(s); w >= 0) return static_cast<float>(w);
    double d;
    if (parseReal(s, d)) return realToFloat(d);
    return def;
}

std::string storeValueToText(const StoreValue& v) {
    if (auto b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto i = std::get_if<long long>(&v)) return std::to_string(*i);
    if (auto f = std::get_if<float>(&v)) return floatText(*f);
    return std::get<std::string>(v);
}

std::string floatText(float v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[48];
    // Whole numbers print without a fraction, as the trace prints them ("1", not "1.0").
    if (v == std::floor(v) && std::fabs(v) < 1e15f) {
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
        return buf;
    }
    // Tries ever more digits until the text parses back to the same float. For 0.1f one digit is
    // enough, giving "0.1", where printing the widened double in full would show digits the float
    // never meant.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;  // 9 digits always round-trips a float
    }
    return buf;
}

std::string encodeStore(const StoreMap& values, size_t* skippedKeys) {
    size_t skipped = 0;
    JsonPtr root(json_object());
    // The root takes over this object when it is set below, so vals is a borrowed pointer, valid
    // while root lives and not to be released here.
    json_t* vals = json_object();
    json_object_set_new(root.get(), "format", json_string(productStoreFormat().c_str()));
    json_object_set_new(root.get(), "version", json_integer(kVersion));
    json_object_set_new(root.get(), "values", vals);
    for (const auto& [key, value] : values) {
        // A key with a NUL or invalid UTF-8 cannot be a JSON object key that reads back.
        if (key.find('\0') != std::string::npos || json_object_set_new(vals, key.c_str(), encodeValue(value)) != 0)
            ++skipped;
    }
    if (skippedKeys) *skippedKeys = skipped;
    // 9 significant digits: every float reads back exactly (the values are floats, held as doubles).
    char* text = json_dumps(root.get(), JSON_INDENT(1) | JSON_SORT_KEYS | JSON_REAL_PRECISION(9));
    std::string out = text ? text : "";
    std::free(text);
    out += '\n';
    return out;
}

// Checks the envelope from the outside in (JSON, object, format, version, values) and fills out
// only once all of it holds, so on false out is empty. A good envelope with unreadable values
// still returns true, with those values counted.
bool decodeStore(const std::string& text, StoreMap& out, std::string& why, size_t* skippedValues) {
    out.clear();
    if (skippedValues) *skippedValues = 0;
    if (text.empty()) {
        why = "empty file";
        return false;
    }
    // JSON text never holds a raw NUL byte; the parser would report it as the end of the file.
    if (size_t nul = text.find('\0'); nul != std::string::npos) {
        why = "not JSON (a NUL byte at byte " + std::to_string(nul) + ")";
        return false;
    }
    json_error_t error;
    JsonPtr root(json_loadb(text.data(), text.size(), JSON_ALLOW_NUL, &error));
    if (!root) {
        why = "not JSON (line " + std::to_string(error.line) + ": " + error.text + ")";
        return false;
    }
    if (!json_is_object(root.get())) {
        why = "not a store file (top level is not an object)";
        return false;
    }
    json_t* format = json_object_get(root.get(), "format");
    if (!json_is_string(format) || json_string_value(format) != productStoreFormat()) {
        why = "not a store file (no \"format\": \"" + productStoreFormat() + "\")";
        return false;
    }
    json_t* version = json_object_get(root.get(), "version");
    // A missing member is a null pointer here, which the type test also rejects. With kVersion at
    // 1, 0 is a bad version and 2 is reported as newer, so the two cases can be told apart in the
    // message.
    if (!json_is_integer(version) || json_integer_value(version) < 1) {
        why = "bad version";
        return false;
    }
    if (json_integer_value(version) > kVersion) {
        why = "version " + std::to_string(json_integer_value(version)) + " is newer than this build reads";
        return false;
    }
    json_t* vals = json_object_get(root.get(), "values");
    if (!json_is_object(vals)) {
        why = "no \"values\" object";
        return false;
    }
    size_t skipped = 0;
    const char* key;
    json_t* value;
    json_object_foreach(vals, key, value) {
        StoreValue v;
        if (decodeValue(value, v)) out.insert_or_assign(key, std::move(v));
        else ++skipped;
    }
    if (skippedValues) *skippedValues = skipped;
    return true;
}

ReadStatus readWholeFile(const std::string& path, std::string& out, std::string& why, size_t maxBytes) {
    out.clear();
    // Without blocking: a FIFO or a device in place of the file must not hang the game at launch.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Only a file that does not exist counts as missing, and why is left untouched then. Other
        // errors, such as denied permission, are failures, so a caller does not mistake an
        // existing file for a first run.
        if (errno == ENOENT) return ReadStatus::missing;
        why = "cannot open: " + errnoText(errno);
        return ReadStatus::failed;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        why = "cannot stat: " + errnoText(errno);
        ::close(fd);
        return ReadStatus::failed;
    }
    if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file";
        ::close(fd);
        return ReadStatus::failed;
    }
    // Checked before the reserve below, so the file's claimed size cannot cause a huge allocation.
    // A file of exactly maxBytes is accepted.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        why = "too large (" + std::to_string(st.st_size) + " bytes)";
        ::close(fd);
        return ReadStatus::failed;
    }
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = "read error: " + errnoText(errno);
            ::close(fd);
            return ReadStatus::failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        // The size seen by fstat may be out of date if the file grows while being read, so the
        // limit is enforced again on the bytes that arrive. out may hold partial data after a
        // failure.
        if (out.size() > maxBytes) {
            why = "too large";
            ::close(fd);
            return ReadStatus::failed;
        }
    }
    ::close(fd);
    return ReadStatus::ok;
}

std::string freeAsideName(const std::string& path) {
    // Each unreadable file is kept: ".corrupt", then ".corrupt.2", ".corrupt.3", ...
    std::string name = path + ".corrupt";
    struct stat st;
    // lstat looks at the name itself, so even a dangling symbolic link counts as taken. With
    // ".corrupt" and ".corrupt.2" present, the result ends in ".corrupt.3".
    for (int n = 2; ::lstat(name.c_str(), &st) == 0 && n < 10000; ++n) name = path + ".corrupt." + std::to_string(n);
    return name;
}

namespace {
// The temporary file beside `path`: "<path>.tmp", or a unique name when something that is not a file
// (a folder left behind) holds that name.
int openTemporary(const std::string& path, std::string& tmp) {
    tmp = path + ".tmp";
    // O_TRUNC clears what a killed write left behind. O_NOFOLLOW refuses a symbolic link, and
    // O_NONBLOCK makes a FIFO without a reader fail at once instead of waiting for one.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644);
    struct stat st;
    // A device or a FIFO with a reader does open, so the type is checked on the descriptor. The
    // errors accepted below are a folder, a link and a readerless FIFO; for others a new name
    // would not help, and errno is left for the caller's message.
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
    if (fd >= 0) ::close(fd);
    else if (errno != EISDIR && errno != ELOOP && errno != ENXIO) return -1;
    tmp = path + ".tmpXXXXXX";
    // mkostemp fills in the X characters in place, so tmp tells the caller the real name. It
    // creates the file readable by its owner only; the fchmod gives it the mode the usual name
    // gets.
    fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd >= 0) ::fchmod(fd, 0644);
    return fd;
}
}  // namespace

// Until the rename, path is untouched, so each earlier failure only has to remove the temporary
// file. That file sits in the same folder because rename cannot move between file systems.
bool writeFileDurably(const std::string& path, const std::string& data, std::string& why) {
    std::string tmp;
    int fd = openTemporary(path, tmp);
    if (fd < 0) {
        why = "cannot create " + tmp + ": " + errnoText(errno);
        return false;
    }
    auto fail = [&](const char* what) {
        // The message is built before close and unlink, since either may change errno.
        why = std::string(what) + " " + tmp + ": " + errnoText(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    if (!writeAll(fd, data)) return fail("cannot write");
    // The data must be on disk before the rename makes it the store, or a power cut could leave
    // the new name pointing at an empty file.
    if (::fsync(fd) != 0) return fail("cannot sync");
    // A failed close is not routed through fail, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        why = "cannot close " + tmp + ": " + errnoText(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        why = "cannot rename " + tmp + " to " + path + ": " + errnoText(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable. Some file systems refuse fsync on folders; the rename has
    // happened by then, so that is not a failure of this write.
    syncFolderOf(path);
    return true;
}

// --- the journal -----------------------------------------------------------------------------------

namespace {

// FNV-1a: enough to tell one file's journal from another's, not a guard against malice.
unsigned long long textHash(const std::string& text) {
    unsigned long long h = 1469598103934665603ull;
    // Bytes are taken as unsigned so that text beyond ASCII hashes alike whether plain char is
    // signed or not; the multiplication wraps, as unsigned arithmetic does.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

std::string journalHeader(const std::string& fileText) {
    char sizeAndHash[48];
    // The hash is padded to 16 digits. The longest text is 40 bytes with its terminator (a
    // 20-digit size, 16 digits, two spaces and a newline), so it fits the buffer.
    std::snprintf(sizeAndHash, sizeof sizeAndHash, " %zu %016llx\n", fileText.size(), textHash(fileText));
    return productStoreFormat() + "-journal" + sizeAndHash;
}

std::string journalRecord(const StoreMap& changed) {
    std::string text = encodeStore(changed);
    // JSON strings escape their line breaks, so every raw one is layout.
    for (char& c : text)
        if (c == '\n') c = ' ';
    // encodeStore ends its text with a newline, so back() exists and is the one break to restore.
    // replayJournal relies on there being exactly one per record, at its end.
    text.back() = '\n';
    return text;
}

long replayJournal(const std::string& journalText, const std::string& fileText, StoreMap& values) {
    std::string header = journalHeader(fileText);
    // The whole header must match, newline included; a journal shorter than the header fails too.
    // A header with no records after it is valid and gives 0, not -1.
    if (journalText.compare(0, header.size(), header) != 0) return -1;
    long applied = 0;
    size_t at = header.size();
    for (;;) {
        size_t end = journalText.find('\n', at);
        if (end == std::string::npos) break;  // a torn last line: its flush never returned
        StoreMap record;
        std::string why;
        // The first damaged record ends the replay, and the ones before it stay applied. Skipping
        // it instead could put later changes on top of a state that never existed.
        if (!decodeStore(journalText.substr(at, end - at), record, why)) break;
        // Records apply in file order, so the last one wins: x=1 followed by x=2 leaves 2 and
        // returns 2. A record can add or replace keys but has no way to remove one.
        for (auto& [key, value] : record) values[key] = std::move(value);
        ++applied;
        at = end + 1;
    }
    return applied;
}

bool appendDurably(const std::string& path, const std::string& data, std::string& why) {
    // Asked before the open, because O_CREAT would make the file exist and hide that its folder
    // needs a sync.
    bool existed = ::access(path.c_str(), F_OK) == 0;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot open " + path + ": " + errnoText(errno);
        return false;
    }
    if (!writeAll(fd, data)) {
        why = "cannot write " + path + ": " + errnoText(errno);
        ::close(fd);
        return false;
    }
    // Success is reported only after this sync, so a true result means the record has been handed
    // to the disk and not just to the system's cache.
    if (::fsync(fd) != 0) {
        why = "cannot sync " + path + ": " + errnoText(errno);
        ::close(fd);
        return false;
    }
    ::close(fd);
    if (!existed) syncFolderOf(path);  // the new name must last too
    return true;
}

}  // namespace mg::detail
