// Store file internals: the typed value, the JSON codec of the store file and the durable,
// atomically replaced file write. Used by store.cpp and its tests only.
#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>
#include <variant>

namespace mg::detail {

// One stored value, in the type it was written with (int widened to long long so that a file
// value outside int's range is kept, not clipped, until it is read).
using StoreValue = std::variant<bool, long long, float, std::string>;
using StoreMap = std::unordered_map<std::string, StoreValue>;

// Conversions used by the typed getters (def when the value has no sensible reading as that type).
bool storeValueToBool(const StoreValue& v, bool def);
int storeValueToInt(const StoreValue& v, int def);        // floats round to nearest; clamped to int
float storeValueToFloat(const StoreValue& v, float def);
std::string storeValueToText(const StoreValue& v);        // true/false, 42, 0.5, text

// Shortest text that reads back as the same float ("0.1", "1", "nan", "inf", "-inf").
std::string floatText(float v);

// The file: {"format":"<tag>-store","version":1,"values":{key: value, ...}}, keys sorted; the tag
// is the game's (productInfo().fileTag).
// bool/int/string values are JSON true/false, integers, strings; floats are JSON reals.
// Values JSON cannot carry are tagged objects: {"float":"nan"|"inf"|"-inf"} and, for strings that
// are not valid UTF-8, {"hex":"..."}. Keys that are not valid UTF-8 are left out (counted in skipped).
std::string encodeStore(const StoreMap& values, size_t* skippedKeys = nullptr);
// Parses a whole file. false (and `why`) when it is not a store file at all; values of an unknown
// shape inside a good file are skipped and counted in `skippedValues`.
bool decodeStore(const std::string& text, StoreMap& out, std::string& why, size_t* skippedValues = nullptr);

enum class ReadStatus { ok, missing, failed };
// Reads a whole regular file of at most maxBytes, never blocking on a FIFO or device; `why` says
// what failed.
ReadStatus readWholeFile(const std::string& path, std::string& out, std::string& why,
                         size_t maxBytes = 16u << 20);

// Where an unreadable store file is moved aside without replacing an earlier one: path + ".corrupt",
// else the first free path + ".corrupt.N" (N from 2).
std::string freeAsideName(const std::string& path);

// Crash-safe replace: writes path + ".tmp" (a unique name beside it when that name is taken by
// something that is not a file), fsyncs it, renames it over `path`, fsyncs the folder.
// A kill at any moment leaves either the old or the new file under `path`.
bool writeFileDurably(const std::string& path, const std::string& data, std::string& why);

// The journal beside a large store file (path + ".journal"): a flush of a few changed keys appends
// them there instead of rewriting the whole file. Its first line names the file it belongs to by
// size and checksum ("<tag>-store-journal SIZE HASH"); then one line per flush, each a store file
// of the changed values on one line. A journal of another file (left by a rewrite killed before it
// removed the journal) and a torn last line (a kill during the append: never confirmed) are ignored.
std::string journalHeader(const std::string& fileText);
// One flush's record: the changed values as a one-line store file.
std::string journalRecord(const StoreMap& changed);
// Applies the journal's records to `values` (read from `fileText`); the number applied, or -1 when
// the journal belongs to another file or is not a journal.
long replayJournal(const std::string& journalText, const std::string& fileText, StoreMap& values);
// Appends to `path` (created when missing) and fsyncs it, and its folder when it was created.
bool appendDurably(const std::string& path, const std::string& data, std::string& why);

}  // namespace mg::detail
