// Key-value store: the game's persistent settings, read and written by string keys. Reads and writes
// go to memory; flush() makes the changes durable with a crash-safe replace of one JSON file.
// Each write emits trace "store" {key, value}.
#pragma once
#include <memory>
#include <string>

#include "engine/app/engine_context.h"

namespace mg {

class KeyValueStore {
public:
    // The game's store is the engine context's (engine().store()). Until open() it holds values in
    // memory only.

    // Closes any open file (flushing it), then loads `filePath` or creates it when missing; the values
    // held in memory before are replaced by the file's. A file that cannot be read or is not a store
    // file is logged in one line (the file and why), moved aside to filePath + ".corrupt" and the store
    // starts empty; that still returns true. false only when the file cannot be written at all (folder
    // missing or read-only): logged, the store keeps working in memory and each flush tries again.
    bool open(const std::string& filePath);
    // Flushes, then forgets every value and the file (back to in-memory only).
    void close();

    // Typed reads from memory; `def` when the key is absent or its value has no reading as that type.
    // A value written as another type converts: int/float -> bool is != 0, bool -> 0/1, float -> int
    // rounds to nearest (clamped to int), numbers -> string is their text, "true"/"false"/"42"/"0.5"
    // strings read as bool and numbers.
    bool getBool(const std::string& key, bool def = false) const;
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    bool has(const std::string& key) const;

    // Writes to memory at once (no disk work) and emits trace "store" {key, value}, the value as its
    // JSON type (bool / long long / double / string). Marks the store dirty when the value or its
    // type changes; writing the value already held is traced but leaves nothing to flush.
    void setBool(const std::string& key, bool v);
    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);

    // The value as text (true/false, 42, 0.5, text) or "" when absent; scripts compare with it.
    std::string valueText(const std::string& key) const;

    // True when memory holds changes not yet flushed.
    bool dirty() const;
    // When dirty and a file is open: writes the whole store durably (temp file, fsync, rename, fsync
    // folder); a kill at any moment leaves the old or the new store. Does nothing when clean. With no
    // file open it just clears the dirty mark. false when the write failed (logged once per run of
    // failures; the store stays dirty and the next flush tries again). The director calls it at the
    // end of every tick that wrote and when the app goes to the background. Blocks for the disk
    // (two fsyncs: the file and its folder); other threads' reads and writes do not wait for it.
    bool flush();
    // Removes every value (tests); with a file open the next flush writes the empty store.
    void clearAll();

    // Writes may come from the bridge's delivery thread as well as the main thread: every member is
    // safe to call from any thread.
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The engine context makes the one store.
    KeyValueStore();
    ~KeyValueStore();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace mg
