// Key-value store: a hash map in memory, one JSON file on disk replaced atomically by flush().
//
// Why a replaced file and not SQLite: the game keeps ~25 small settings (under 1 KB) and flushes only
// on ticks that changed one. A whole-file rewrite is ~10 us of encoding plus the disk: two fsyncs, the
// file's and its folder's (~0.6 ms on the dev VM's ext4, against ~0.17 ms for a SQLite WAL commit with
// synchronous=FULL). For that we get no journal/WAL side files, a format of ours a person can read
// (detail/store_file.h), and corruption that is simply "the file does not parse", which makes "log,
// move aside, start from defaults" exact; SQLite opens a damaged file and fails later, at any query.
#include "engine/services/store/store.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "engine/io/file_utils.h"
#include "engine/services/log.h"
#include "engine/services/store/detail/store_file.h"
#include "engine/services/trace.h"

namespace mg {

using detail::StoreMap;
using detail::StoreValue;

namespace {
// Below this the whole file is rewritten at every flush (the game's store is under 1 KB).
constexpr size_t kJournalFromBytes = 256u << 10;
}  // namespace

struct KeyValueStore::Impl {
    // Lock order: flushMutex, then mutex. flushMutex keeps one disk write (and open/close) at a
    // time; mutex guards the fields below and is never held across disk work, so writers on the
    // main thread do not wait for an fsync.
    std::mutex flushMutex;
    mutable std::mutex mutex;
    StoreMap values;
    std::string path;                // empty: in-memory only
    std::uint64_t generation = 0;    // bumped by every change
    std::uint64_t savedGeneration = 0;
    bool failing = false;            // the last flush failed (and was logged)
    std::set<std::string> changed;   // keys changed since the last write
    bool rewriteAll = true;          // the next write replaces the whole file, not the journal
    size_t fileBytes = 0;            // the whole file as last read or written
    size_t journalBytes = 0;         // the journal beside it (0: none)
    std::string journalHeader;       // the first line of a journal of that file
    bool warnedSkippedKeys = false;

    // Stores v; true when that changed what is held.
    bool set(const std::string& key, StoreValue v) {
        std::lock_guard lock(mutex);
        auto [it, inserted] = values.try_emplace(key, v);
        if (!inserted) {
            if (it->second == v) return false;
            it->second = std::move(v);
        }
        changed.insert(key);
        ++generation;
        return true;
    }

    template <class F>
    auto read(const std::string& key, F&& convert) const {
        std::lock_guard lock(mutex);
        auto it = values.find(key);
        return convert(it == values.end() ? nullptr : &it->second);
    }
};

KeyValueStore::KeyValueStore() : impl_(std::make_unique<Impl>()) {
    // The trace (used by log) must outlive the store, whose destructor may log: constructing it
    // first makes it destroyed last.
    engine().trace();
}

KeyValueStore::~KeyValueStore() {
    // Last chance for changes the director did not flush (normal exit without going to background).
    flush();
}

bool KeyValueStore::open(const std::string& filePath) {
    close();
    if (filePath.empty()) {
        warn("store: open() without a file path; keeping values in memory only");
        return false;
    }
    std::vector<std::string> lines;  // logged after the locks are released
    bool mustWrite = false;
    {
        std::lock_guard flushLock(impl_->flushMutex);
        std::lock_guard lock(impl_->mutex);
        // A temp file is left only by a write that was killed before its rename; the store under
        // filePath is whole either way. An empty folder of that name goes too (writes step around
        // anything else there).
        removeLeftover(filePath + ".tmp");

        std::string text, why;
        StoreMap loaded;
        size_t skipped = 0;
        detail::ReadStatus status = detail::readWholeFile(filePath, text, why);
        if (status == detail::ReadStatus::missing) {
            mustWrite = true;  // create it now, so an unwritable folder shows at launch
        } else if (status == detail::ReadStatus::failed || !detail::decodeStore(text, loaded, why, &skipped)) {
            loaded.clear();
            const std::string aside = detail::freeAsideName(filePath);
            if (std::rename(filePath.c_str(), aside.c_str()) == 0)
                lines.push_back(format("store: cannot read %s (%s); moved it aside to %s and starting from defaults",
                                       filePath.c_str(), why.c_str(), aside.c_str()));
            else
                lines.push_back(format("store: cannot read %s (%s); could not move it aside (%s), starting from "
                                       "defaults",
                                       filePath.c_str(), why.c_str(), std::strerror(errno)));
            mustWrite = true;
        } else if (skipped > 0) {
            lines.push_back(format("store: %s: skipped %zu values of an unknown type", filePath.c_str(), skipped));
        }
        // Flushes since the last whole write are in the journal; folded into the file at once.
        std::string journal, journalWhy;
        const std::string journalPath = filePath + ".journal";
        if (detail::readWholeFile(journalPath, journal, journalWhy, 64u << 20) == detail::ReadStatus::ok) {
            if (!mustWrite && detail::replayJournal(journal, text, loaded) > 0) mustWrite = true;
            else ::unlink(journalPath.c_str());
        }
        impl_->values = std::move(loaded);
        impl_->path = filePath;
        impl_->savedGeneration = impl_->generation;
        if (mustWrite) ++impl_->generation;
        impl_->failing = false;
        impl_->changed.clear();
        // A whole file just read can take a journal at once; anything else is written whole first.
        impl_->rewriteAll = mustWrite;
        impl_->fileBytes = text.size();
        impl_->journalBytes = 0;
        impl_->journalHeader = !mustWrite && text.size() >= kJournalFromBytes ? detail::journalHeader(text) : "";
    }
    for (const auto& line : lines) warn(line);
    return mustWrite ? flush() : true;
}

void KeyValueStore::close() {
    flush();
    std::lock_guard flushLock(impl_->flushMutex);
    std::lock_guard lock(impl_->mutex);
    impl_->values.clear();
    impl_->path.clear();
    impl_->generation = impl_->savedGeneration = 0;
    impl_->failing = false;
    impl_->changed.clear();
    impl_->rewriteAll = true;
}

bool KeyValueStore::getBool(const std::string& key, bool def) const {
    return impl_->read(key, [&](const StoreValue* v) { return v ? detail::storeValueToBool(*v, def) : def; });
}

int KeyValueStore::getInt(const std::string& key, int def) const {
    return impl_->read(key, [&](const StoreValue* v) { return v ? detail::storeValueToInt(*v, def) : def; });
}

float KeyValueStore::getFloat(const std::string& key, float def) const {
    return impl_->read(key, [&](const StoreValue* v) { return v ? detail::storeValueToFloat(*v, def) : def; });
}

std::string KeyValueStore::getString(const std::string& key, const std::string& def) const {
    return impl_->read(key, [&](const StoreValue* v) { return v ? detail::storeValueToText(*v) : def; });
}

bool KeyValueStore::has(const std::string& key) const {
    return impl_->read(key, [](const StoreValue* v) { return v != nullptr; });
}

std::string KeyValueStore::valueText(const std::string& key) const {
    return impl_->read(key, [](const StoreValue* v) { return v ? detail::storeValueToText(*v) : std::string(); });
}

// The trace is emitted after memory is updated (an observer reading the store sees the new value)
// and outside the store's lock (an observer may read the store).
void KeyValueStore::setBool(const std::string& key, bool v) {
    impl_->set(key, StoreValue(v));
    engine().trace().emit("store", {{"key", key}, {"value", v}});
}

void KeyValueStore::setInt(const std::string& key, int v) {
    impl_->set(key, StoreValue(static_cast<long long>(v)));
    engine().trace().emit("store", {{"key", key}, {"value", static_cast<long long>(v)}});
}

void KeyValueStore::setFloat(const std::string& key, float v) {
    impl_->set(key, StoreValue(v));
    engine().trace().emit("store", {{"key", key}, {"value", static_cast<double>(v)}});
}

void KeyValueStore::setString(const std::string& key, const std::string& v) {
    impl_->set(key, StoreValue(v));
    engine().trace().emit("store", {{"key", key}, {"value", v}});
}

bool KeyValueStore::dirty() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->generation != impl_->savedGeneration;
}

bool KeyValueStore::flush() {
    std::lock_guard flushLock(impl_->flushMutex);
    std::string path, text;
    std::uint64_t generation;
    size_t skippedKeys = 0;
    bool toJournal = false;
    std::set<std::string> written;
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->generation == impl_->savedGeneration) return true;
        if (impl_->path.empty()) {
            impl_->savedGeneration = impl_->generation;
            impl_->changed.clear();
            return true;
        }
        toJournal = !impl_->rewriteAll && impl_->fileBytes >= kJournalFromBytes &&
                    impl_->journalBytes < impl_->fileBytes / 2;
        written = std::move(impl_->changed);
        impl_->changed.clear();
        // Encoding under the lock is a few microseconds for the game's store; it saves copying the map.
        if (toJournal) {
            detail::StoreMap changedValues;
            for (const auto& key : written)
                if (auto it = impl_->values.find(key); it != impl_->values.end()) changedValues.insert(*it);
            text = detail::journalRecord(changedValues);
            if (impl_->journalBytes == 0) text = impl_->journalHeader + text;
        } else {
            text = detail::encodeStore(impl_->values, &skippedKeys);
        }
        generation = impl_->generation;
        path = impl_->path;
    }
    std::string why;
    bool ok;
    const std::string journalPath = path + ".journal";
    if (toJournal) {
        ok = detail::appendDurably(journalPath, text, why);
    } else {
        ok = detail::writeFileDurably(path, text, why);
        // The journal's changes are in the file now; a kill before this leaves a journal of another file.
        if (ok) ::unlink(journalPath.c_str());
    }
    bool wasFailing, warnKeys;
    {
        std::lock_guard lock(impl_->mutex);
        if (ok && toJournal) {
            impl_->journalBytes += text.size();
        } else if (ok) {
            impl_->fileBytes = text.size();
            impl_->journalHeader = text.size() >= kJournalFromBytes ? detail::journalHeader(text) : std::string();
            impl_->journalBytes = 0;
            impl_->rewriteAll = false;
        } else {
            // Written again next time; a journal append that failed half-way is not appended to again.
            impl_->changed.insert(written.begin(), written.end());
            impl_->rewriteAll = true;
        }
        // Writes made during the disk work bumped generation past the snapshot: still dirty.
        if (ok) impl_->savedGeneration = generation;
        wasFailing = impl_->failing;
        impl_->failing = !ok;
        warnKeys = skippedKeys > 0 && !impl_->warnedSkippedKeys;
        if (warnKeys) impl_->warnedSkippedKeys = true;
    }
    if (!ok && !wasFailing)
        warnf("store: cannot save %s (%s); changes stay in memory and the next flush retries", path.c_str(),
             why.c_str());
    if (ok && wasFailing) logf("store: saved %s again", path.c_str());
    if (warnKeys)
        logf("store: %zu keys are not valid UTF-8 text (or hold a NUL) and are not saved to %s", skippedKeys,
             path.c_str());
    return ok;
}

void KeyValueStore::clearAll() {
    std::lock_guard lock(impl_->mutex);
    if (impl_->values.empty()) return;
    impl_->values.clear();
    impl_->rewriteAll = true;  // removals are not journalled
    ++impl_->generation;
}

}  // namespace mg
