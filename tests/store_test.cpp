// Key-value store: values survive close/reopen, defaults, conversions, in-memory mode, the dirty
// flag and flush, unreadable files, the trace event, and kill -9 during writes (real child processes),
// the grown-ups' settings among the values written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <optional>
#include <random>
#include <thread>

#include "engine/services/log.h"
#include "engine/services/store/detail/store_file.h"
#include "engine/services/product.h"
#include "engine/services/store/store.h"
#include "engine/services/trace.h"
#include "tests/support/kill_soak.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using mg::KeyValueStore;
using mg::detail::StoreValue;

// Writes v with the setter of its type.
void setValue(KeyValueStore& s, const std::string& key, const StoreValue& v) {
    // The held alternative of the variant picks the setter. Integers are kept as long long but
    // setInt takes an int, so an integer case must lie between INT_MIN and INT_MAX or the cast
    // would change it before it is stored. Anything that is not bool, integer or float must be a
    // string, or std::get throws.
    if (auto b = std::get_if<bool>(&v)) s.setBool(key, *b);
    else if (auto i = std::get_if<long long>(&v)) s.setInt(key, static_cast<int>(*i));
    else if (auto f = std::get_if<float>(&v)) s.setFloat(key, *f);
    else s.setString(key, std::get<std::string>(v));
}

// Reads key back with the getter of v's type and checks it is exactly v.
void expectValue(const KeyValueStore& s, const std::string& key, const StoreValue& v) {
    // A failed ASSERT leaves only this helper, not the calling test, so a loop over cases goes on
    // with the next one. The default given to each getter below differs from the expected value,
    // so a getter that falls back to its default cannot pass by luck.
    ASSERT_TRUE(s.has(key)) << key;
    if (auto b = std::get_if<bool>(&v)) {
        EXPECT_EQ(s.getBool(key, !*b), *b);
    } else if (auto i = std::get_if<long long>(&v)) {
        EXPECT_EQ(s.getInt(key, 12345), *i);
    } else if (auto f = std::get_if<float>(&v)) {
        float got = s.getFloat(key, 12345.0f);
        // NaN compares unequal to itself, so EXPECT_EQ would fail even on a correct round trip.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_EQ(got, *f);
            // The comparison above treats -0 and 0 as equal; only the sign bit tells them apart.
            EXPECT_EQ(std::signbit(got), std::signbit(*f));  // -0 stays -0
        }
    } else {
        EXPECT_EQ(s.getString(key, "<default>"), std::get<std::string>(v));
    }
}

// Gives each test its own temporary folder, while the store itself is the one held by mg::engine()
// and so is shared by the tests of this process. SetUp and TearDown both close and empty it, so no
// value or open path leaks from one test to the next.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer and the
        // template must end with them.
        std::string tmpl = (fs::temp_directory_path() / "marigold_store_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // Only the name is set here. The file does not exist until a test opens the store or
        // writes the bytes itself.
        path_ = dir_ + "/store.json";
        // The game's tag, which the files written on players' devices carry.
        mg::setProductInfo({"MarigoldParade", "1.0", "marigold"});
        // Tests look at log lines through a TraceRecorder instead of stderr. TearDown turns the
        // output back on.
        mg::setLogToStderr(false);
        // close comes first because clearAll on an open store also empties its file at the next
        // flush. Once closed, the store is in memory only and clearAll touches nothing on disk.
        store().close();
        store().clearAll();
    }
    void TearDown() override {
        // close flushes, so it has to run while the folder still exists; the folder is removed
        // only after the store has let go of its path.
        store().close();
        store().clearAll();
        mg::setLogToStderr(true);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static KeyValueStore& store() { return mg::engine().store(); }

    std::string dir_, path_;
};

// ---------------------------------------------------------------------------------------------------
// Values of each type survive close and reopen.

struct PersistCase {
    // Shown through SCOPED_TRACE, to tell which row of the table failed.
    const char* name;
    std::string key;
    // The alternative held here decides which setter and getter the case goes through, see
    // setValue and expectValue.
    StoreValue value;
};

// Keys must differ from row to row, because one test writes the whole table into a single store
// and a repeated key would overwrite an earlier case.
std::vector<PersistCase> persistCases() {
    // The LL suffix selects the integer alternative. Strings are spelled std::string because a
    // bare literal is a pointer, which can also convert to bool. The embedded NUL case passes its
    // length, 3 + 1 + 6 = 10, since construction from the pointer alone would stop at the NUL.
    return {
        {"bool true", "touchState", true},
        {"bool false", "soundState", false},
        {"int zero", "HandPointerPosition", 0LL},
        {"int positive", "adData", 90LL},
        {"int negative", "negative", -7LL},
        {"int max", "intMax", static_cast<long long>(INT_MAX)},
        {"int min", "intMin", static_cast<long long>(INT_MIN)},
        {"float half", "half", 0.5f},
        {"float tenth", "tenth", 0.1f},
        {"float negative", "negFloat", -3.25f},
        {"float tiny (subnormal)", "tiny", 1e-40f},
        {"float max", "fmax", FLT_MAX},
        {"float negative zero", "negZero", -0.0f},
        {"float whole", "whole", 3.0f},
        {"float inf", "inf", INFINITY},
        {"float -inf", "negInf", -INFINITY},
        {"float nan", "nan", NAN},
        {"string empty", "empty", std::string()},
        {"string NULL", "rulesMetaResponce", std::string("NULL")},
        {"string unicode", "unicode", std::string("Fabulous! \u2728 \u00fcn\u00efc\u00f6d\u00e9")},
        {"string escapes", "escapes", std::string("q\" b\\ n\n t\t r\r /")},
        {"string embedded NUL", "nul", std::string("nul\0inside", 10)},
        {"string not UTF-8", "bytes", std::string("\xff\xfe\x80 raw")},
        {"string JSON-looking", "jsonish", std::string(R"({"format":"marigold-store","values":{}})")},
        {"string long", "long", std::string(100000, 'x') + "end"},
        {"key with spaces and unicode", "\u043a\u043b\u044e\u0447 key/with spaces", 1LL},
        {"key empty", "", std::string("empty key")},
    };
}

TEST_F(StoreTest, ValuesOfEachTypeSurviveCloseAndReopen) {
    ASSERT_TRUE(store().open(path_));
    for (const auto& c : persistCases()) setValue(store(), c.key, c.value);
    // The text form is saved before closing, so the reopened store is compared with what the live
    // one said and not only with the table.
    std::vector<std::string> textBefore;
    for (const auto& c : persistCases()) textBefore.push_back(store().valueText(c.key));
    store().close();
    // Shows that close dropped the values from memory, so whatever is read after the next open
    // must have come from the file.
    EXPECT_FALSE(store().has("touchState"));

    // Created after the first open and the writes, so the count below covers the reopening alone.
    mg::TraceRecorder recorder;
    ASSERT_TRUE(store().open(path_));
    EXPECT_EQ(recorder.count("log"), 0u) << "a store we wrote must read back cleanly";
    auto cases = persistCases();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        expectValue(store(), cases[i].key, cases[i].value);
        EXPECT_EQ(store().valueText(cases[i].key), textBefore[i]);
    }
}

TEST_F(StoreTest, EachCaseAloneSurvivesReopen) {
    for (const auto& c : persistCases()) {
        SCOPED_TRACE(c.name);
        // Each case starts with no file, so its value is the only one stored and a neighbour
        // cannot hide a problem at the start or end of the list. On the first round there is
        // nothing to remove, which is not an error.
        fs::remove(path_);
        ASSERT_TRUE(store().open(path_));
        setValue(store(), c.key, c.value);
        store().close();
        ASSERT_TRUE(store().open(path_));
        expectValue(store(), c.key, c.value);
        store().close();
    }
}

TEST_F(StoreTest, RewritingAKeyWithAnotherTypeKeepsTheLastOne) {
    ASSERT_TRUE(store().open(path_));
    // The string replaces the integer before anything is flushed, while the bool replaces a string
    // that is already in the file. Both kinds of replacement have to leave one value for the key.
    store().setInt("k", 5);
    store().setString("k", "five");
    store().flush();
    store().setBool("k", true);
    store().close();
    ASSERT_TRUE(store().open(path_));
    EXPECT_EQ(store().valueText("k"), "true");
    EXPECT_TRUE(store().getBool("k"));
}

TEST_F(StoreTest, TheFileIsOurDocumentedJson) {
    ASSERT_TRUE(store().open(path_));
    store().setBool("touchState", true);
    store().setInt("adData", 90);
    store().setFloat("half", 0.5f);
    store().setString("adImagePath", "NULL");
    ASSERT_TRUE(store().flush());
    // Reads the file while the store is still open, so the text comes from the flush and not from
    // close.
    std::string text = mg::test::readFileBytes(path_);
    EXPECT_NE(text.find("\"format\": \"marigold-store\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"touchState\": true"), std::string::npos) << text;
    EXPECT_NE(text.find("\"adData\": 90"), std::string::npos) << text;
    EXPECT_NE(text.find("\"half\": 0.5"), std::string::npos) << text;
    EXPECT_NE(text.find("\"adImagePath\": \"NULL\""), std::string::npos) << text;
    // adData was set second, yet must come first in the file: the order is by key and not by time
    // of writing.
    EXPECT_LT(text.find("\"adData\""), text.find("\"touchState\"")) << "keys are sorted";
}

// ---------------------------------------------------------------------------------------------------
// Defaults and conversions.

TEST_F(StoreTest, AbsentKeysGiveTheDefaults) {
    ASSERT_TRUE(store().open(path_));
    EXPECT_FALSE(store().has("absent"));
    EXPECT_FALSE(store().getBool("absent"));
    EXPECT_TRUE(store().getBool("absent", true));
    EXPECT_EQ(store().getInt("absent"), 0);
    EXPECT_EQ(store().getInt("absent", 7), 7);
    EXPECT_EQ(store().getFloat("absent"), 0.0f);
    EXPECT_EQ(store().getFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(store().getString("absent"), "");
    EXPECT_EQ(store().getString("absent", "NULL"), "NULL");
    EXPECT_EQ(store().valueText("absent"), "");
    EXPECT_FALSE(store().dirty()) << "reading never dirties";
}

// One stored value and what each getter must make of it. An empty optional says that no conversion
// exists, so the caller's default is expected.
struct ConvertCase {
    const char* name;
    StoreValue written;
    std::optional<bool> asBool;    // nullopt: the default comes back
    std::optional<int> asInt;
    std::optional<float> asFloat;  // NaN: a NaN comes back
    // Expected from both valueText and getString. A stored string comes back unchanged, blanks and
    // letter case included.
    std::string asText;
};

TEST_F(StoreTest, ReadingWithAnotherTypeConvertsSensibly) {
    // Numbers are true as a bool when they are not zero, round to the nearest int and clamp at its
    // limits: 2.4 gives 2, -2.6 gives -3, and 3e9 lies above INT_MAX and gives INT_MAX. A string
    // converts only if all of it is a number or a bool word, blanks around it allowed: " 7 " gives
    // 7, but "12abc" gives the default and not 12.
    const ConvertCase cases[] = {
        {"bool true", true, true, 1, 1.0f, "true"},
        {"bool false", false, false, 0, 0.0f, "false"},
        {"int 1", 1LL, true, 1, 1.0f, "1"},
        {"int 0", 0LL, false, 0, 0.0f, "0"},
        {"int -5", -5LL, true, -5, -5.0f, "-5"},
        {"int 90", 90LL, true, 90, 90.0f, "90"},
        {"float 0.5 rounds half away", 0.5f, true, 1, 0.5f, "0.5"},
        {"float 2.4", 2.4f, true, 2, 2.4f, "2.4"},
        {"float -2.6", -2.6f, true, -3, -2.6f, "-2.6"},
        {"float 0", 0.0f, false, 0, 0.0f, "0"},
        {"float whole", 3.0f, true, 3, 3.0f, "3"},
        {"float too big for int", 3e9f, true, INT_MAX, 3e9f, "3000000000"},
        {"float -inf", -INFINITY, true, INT_MIN, -INFINITY, "-inf"},
        {"float nan", NAN, std::nullopt, std::nullopt, NAN, "nan"},
        {"string true", std::string("true"), true, 1, 1.0f, "true"},
        {"string FALSE", std::string("FALSE"), false, 0, 0.0f, "FALSE"},
        {"string 42", std::string("42"), true, 42, 42.0f, "42"},
        {"string padded 7", std::string(" 7 "), true, 7, 7.0f, " 7 "},
        {"string 0", std::string("0"), false, 0, 0.0f, "0"},
        {"string 0.75", std::string("0.75"), true, 1, 0.75f, "0.75"},
        {"string -1e3", std::string("-1e3"), true, -1000, -1000.0f, "-1e3"},
        {"string huge int", std::string("99999999999"), true, INT_MAX, 99999999999.0f, "99999999999"},
        {"string word", std::string("hello"), std::nullopt, std::nullopt, std::nullopt, "hello"},
        {"string NULL", std::string("NULL"), std::nullopt, std::nullopt, std::nullopt, "NULL"},
        {"string empty", std::string(), std::nullopt, std::nullopt, std::nullopt, ""},
        {"string trailing junk", std::string("12abc"), std::nullopt, std::nullopt, std::nullopt, "12abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No file is open in this test, so this resets memory alone before the next case.
        store().clearAll();
        setValue(store(), "k", c.written);
        // Reading with both defaults separates a conversion from a fallback: a converted value
        // ignores the default, while an unconvertible one returns whichever default was passed.
        if (c.asBool) {
            EXPECT_EQ(store().getBool("k", false), *c.asBool);
            EXPECT_EQ(store().getBool("k", true), *c.asBool);
        } else {
            EXPECT_FALSE(store().getBool("k", false));
            EXPECT_TRUE(store().getBool("k", true));
        }
        // -99 is not the expected number of any row, so getting it back can only mean that the
        // default was used.
        EXPECT_EQ(store().getInt("k", -99), c.asInt.value_or(-99));
        float f = store().getFloat("k", -99.0f);
        if (c.asFloat && std::isnan(*c.asFloat)) EXPECT_TRUE(std::isnan(f));
        else EXPECT_EQ(f, c.asFloat.value_or(-99.0f));
        EXPECT_EQ(store().valueText("k"), c.asText);
        EXPECT_EQ(store().getString("k", "<default>"), c.asText);
    }
}

// ---------------------------------------------------------------------------------------------------
// In-memory mode, dirty flag and flush.

TEST_F(StoreTest, WorksInMemoryWithNoFileOpen) {
    mg::TraceRecorder recorder;
    store().setBool("touchState", true);
    store().setInt("adData", 90);
    EXPECT_TRUE(store().getBool("touchState"));
    EXPECT_EQ(store().getInt("adData"), 90);
    EXPECT_TRUE(store().dirty());
    // With no file open a flush still succeeds and clears the dirty flag, so callers need no
    // special case for this mode.
    EXPECT_TRUE(store().flush());
    EXPECT_FALSE(store().dirty());
    // One event for each of the two set calls; the reads and the flush add none.
    EXPECT_EQ(recorder.count("store"), 2u);
    EXPECT_EQ(recorder.count("log"), 0u);
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(StoreTest, OpenCreatesTheFileAndReplacesInMemoryValues) {
    store().setInt("memoryOnly", 1);
    ASSERT_TRUE(store().open(path_));
    EXPECT_TRUE(fs::exists(path_)) << "open creates a missing store at once";
    // open does not merge: what was held in memory gives way to the contents of the file, here a
    // newly created one.
    EXPECT_FALSE(store().has("memoryOnly"));
    EXPECT_FALSE(store().dirty());
}

TEST_F(StoreTest, WritesStayInMemoryUntilFlush) {
    ASSERT_TRUE(store().open(path_));
    // Taken after open, so it holds the new store's first contents and any later difference would
    // come from the write.
    std::string before = mg::test::readFileBytes(path_);
    store().setInt("HandPointerPosition", 3);
    EXPECT_TRUE(store().dirty());
    EXPECT_EQ(store().getInt("HandPointerPosition"), 3) << "reads see the write at once";
    EXPECT_EQ(mg::test::readFileBytes(path_), before) << "a write does no disk work";
    ASSERT_TRUE(store().flush());
    EXPECT_FALSE(store().dirty());
    // Decodes the bytes on disk directly, because asking the store would only show its memory.
    mg::detail::StoreMap onDisk;
    std::string why;
    ASSERT_TRUE(mg::detail::decodeStore(mg::test::readFileBytes(path_), onDisk, why)) << why;
    // StoreValue equality compares the type as well as the number, so the 3 must come back as an
    // integer and not as a float.
    EXPECT_EQ(onDisk.at("HandPointerPosition"), StoreValue(3LL));
}

TEST_F(StoreTest, FlushDoesNothingWhenClean) {
    ASSERT_TRUE(store().open(path_));
    store().setBool("touchState", true);
    ASSERT_TRUE(store().flush());
    // Removing the file makes a write visible: if the next flush wrote anything, the file would be
    // there again.
    fs::remove(path_);
    EXPECT_TRUE(store().flush());
    EXPECT_FALSE(fs::exists(path_)) << "a clean flush must not write";
}

TEST_F(StoreTest, WritingTheHeldValueIsTracedButLeavesNothingToFlush) {
    ASSERT_TRUE(store().open(path_));
    store().setBool("touchState", true);
    ASSERT_TRUE(store().flush());
    mg::TraceRecorder recorder;
    store().setBool("touchState", true);
    // The event reports the call and not a change, so it appears even when the value is the one
    // already held. The dirty flag follows changes only.
    EXPECT_EQ(recorder.count("store", "key", "touchState"), 1u);
    EXPECT_FALSE(store().dirty());
    store().setInt("touchState", 1);  // same number, another type: a change
    EXPECT_TRUE(store().dirty());
}

TEST_F(StoreTest, CloseFlushesAndForgets) {
    ASSERT_TRUE(store().open(path_));
    store().setString("exitImagePath", "/x/y.png");
    store().close();
    EXPECT_FALSE(store().has("exitImagePath"));
    EXPECT_FALSE(store().dirty());
    store().setInt("afterClose", 1);  // in memory only now
    // Succeeds without touching path_, since close let go of it. That is why afterClose is missing
    // after the reopen below.
    EXPECT_TRUE(store().flush());
    ASSERT_TRUE(store().open(path_));
    EXPECT_EQ(store().getString("exitImagePath"), "/x/y.png");
    EXPECT_FALSE(store().has("afterClose"));
}

TEST_F(StoreTest, ClearAllEmptiesTheStoreOnTheNextFlush) {
    ASSERT_TRUE(store().open(path_));
    store().setInt("a", 1);
    // clearAll acts on memory at once. There is no flush call here, so it is close that writes the
    // emptied store.
    store().clearAll();
    EXPECT_FALSE(store().has("a"));
    store().close();
    ASSERT_TRUE(store().open(path_));
    EXPECT_FALSE(store().has("a"));
}

TEST_F(StoreTest, AStaleTempFileFromAKilledWriteIsRemovedAtOpen) {
    ASSERT_TRUE(store().open(path_));
    store().setInt("gen", 1);
    store().close();
    // The real file next to it is complete, so the half-written one must be dropped without
    // affecting the value read and without a log line.
    mg::test::writeFileBytes(path_ + ".tmp", "{\"format\": \"marigold-st");  // half a write
    mg::TraceRecorder recorder;
    ASSERT_TRUE(store().open(path_));
    EXPECT_EQ(store().getInt("gen"), 1);
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
    EXPECT_EQ(recorder.count("log"), 0u);
}

TEST_F(StoreTest, AnUnwritableFolderIsLoggedOnceAndRetried) {
    const std::string sub = dir_ + "/not-yet";
    const std::string path = sub + "/store.json";
    mg::TraceRecorder recorder;
    // The parent folder does not exist, so the file cannot be created. open reports failure but
    // the store keeps the path, which is what lets a later flush succeed.
    EXPECT_FALSE(store().open(path));
    EXPECT_EQ(recorder.count("log"), 1u);
    store().setInt("adData", 90);
    EXPECT_EQ(store().getInt("adData"), 90) << "memory keeps working";
    EXPECT_FALSE(store().flush());
    EXPECT_FALSE(store().flush());
    // The count still includes the line logged by open: the two failed flushes belong to the same
    // run of failures and add nothing.
    EXPECT_EQ(recorder.count("log"), 1u) << "one line per run of failures, not one per tick";
    // A failed flush must leave the flag set, or the next one would find nothing to do and the
    // value would never reach the disk.
    EXPECT_TRUE(store().dirty());
    // With the folder in place the same flush now works, without opening the store again.
    fs::create_directory(sub);
    EXPECT_TRUE(store().flush());
    EXPECT_FALSE(store().dirty());
    store().close();
    ASSERT_TRUE(store().open(path));
    EXPECT_EQ(store().getInt("adData"), 90);
}

TEST_F(StoreTest, WritesFromAnotherThreadDuringFlushesAreNotLost) {
    ASSERT_TRUE(store().open(path_));
    std::atomic<bool> done{false};
    // Writes race with the flushes below. A value set while a flush is under way must leave the
    // store dirty, otherwise the last one, 20000, could stay out of the file.
    std::thread writer([&] {
        for (int i = 1; i <= 20000; ++i) store().setInt("adData", i);
        done = true;
    });
    // Counts the flushes made while the writer was still going; zero would mean that the two never
    // overlapped.
    int flushes = 0;
    while (!done) {
        store().flush();
        ++flushes;
    }
    writer.join();
    // Picks up whatever the writer set after the last flush of the loop had taken its values.
    ASSERT_TRUE(store().flush());
    store().close();
    ASSERT_TRUE(store().open(path_));
    EXPECT_EQ(store().getInt("adData"), 20000);
    EXPECT_GT(flushes, 0);
}

// ---------------------------------------------------------------------------------------------------
// Unreadable or garbage store files.

struct CorruptCase {
    // Also becomes the name of the test, after the generator at the end of the list replaces the
    // characters that are not allowed.
    const char* name;
    // A std::string and not a char pointer, so that the content can hold NUL bytes.
    std::string content;
    const char* why;  // a piece of the logged reason
};

// StoreTest is already a gtest Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class StoreCorruptTest : public StoreTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(StoreCorruptTest, StartsFromDefaultsLogsOneLineAndKeepsTheFileAside) {
    const CorruptCase& c = GetParam();
    mg::test::writeFileBytes(path_, c.content);
    mg::TraceRecorder recorder;
    EXPECT_TRUE(store().open(path_)) << "the game keeps running";
    auto logs = recorder.find("log");
    // Must be an ASSERT, because the next line indexes the first entry.
    ASSERT_EQ(logs.size(), 1u);
    std::string line = logs[0].fieldText("text");
    EXPECT_NE(line.find(path_), std::string::npos) << line;
    EXPECT_NE(line.find(c.why), std::string::npos) << line;
    EXPECT_NE(line.find(".corrupt"), std::string::npos) << line;
    EXPECT_EQ(mg::test::readFileBytes(path_ + ".corrupt"), c.content) << "the unreadable file is kept as it was";

    EXPECT_FALSE(store().has("touchState"));
    EXPECT_TRUE(store().getBool("touchState", true));
    EXPECT_EQ(store().getInt("HandPointerPosition"), 0);

    // A fresh store replaced it and works from now on.
    store().setInt("HandPointerPosition", 4);
    store().close();
    // Drops the line logged for the bad file, so the count below speaks for the second open alone.
    recorder.clear();
    ASSERT_TRUE(store().open(path_));
    EXPECT_EQ(recorder.count("log"), 0u);
    EXPECT_EQ(store().getInt("HandPointerPosition"), 4);
}

std::string truncatedStore() {
    mg::detail::StoreMap m{{"touchState", true}, {"adData", 90LL}, {"text", std::string(200, 'a')}};
    std::string full = mg::detail::encodeStore(m);
    // Half of a valid encoding still has its opening braces but has lost the closing ones, so the
    // parser reaches the end of the text too early.
    return full.substr(0, full.size() / 2);
}

// Contents with NUL bytes pass their length, or they would be cut at the first NUL. In the "NUL
// inside" case the brace is byte 0 and the quoted word takes bytes 1 to 8, so the NUL is byte 9,
// the offset expected in the log.
INSTANTIATE_TEST_SUITE_P(
    Files, StoreCorruptTest,
    ::testing::Values(CorruptCase{"empty", "", "empty"},
                      CorruptCase{"binary garbage", std::string("\x00\xff\x13garbage\x00", 11), "not JSON"},
                      CorruptCase{"NUL at the start", std::string("\0{}", 3), "a NUL byte at byte 0"},
                      CorruptCase{"NUL inside", std::string("{\"format\"\0: 1}", 14), "a NUL byte at byte 9"},
                      CorruptCase{"truncated store", truncatedStore(), "not JSON"},
                      CorruptCase{"top level array", "[1, 2, 3]", "not an object"},
                      CorruptCase{"other format", R"({"format": "other", "version": 1, "values": {}})", "format"},
                      CorruptCase{"no values", R"({"format": "marigold-store", "version": 1})", "values"},
                      CorruptCase{"newer version", R"({"format": "marigold-store", "version": 9, "values": {}})",
                                  "newer"}),
    [](const auto& info) {
        // gtest allows only letters, digits and underscores in these names, so "NUL inside"
        // becomes "NUL_inside". Two case names must not become equal this way. The cast matters
        // because isalnum is undefined for negative char values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(StoreTest, AFolderInPlaceOfTheFileIsMovedAside) {
    fs::create_directory(path_);
    mg::TraceRecorder recorder;
    EXPECT_TRUE(store().open(path_));
    ASSERT_EQ(recorder.count("log"), 1u);
    EXPECT_NE(recorder.find("log")[0].fieldText("text").find("folder"), std::string::npos);
    // The folder is renamed and not deleted, and a new regular file takes its place.
    EXPECT_TRUE(fs::is_directory(path_ + ".corrupt"));
    EXPECT_TRUE(fs::is_regular_file(path_));
}

TEST_F(StoreTest, AFifoInPlaceOfTheFileIsMovedAsideWithoutBlocking) {
    ASSERT_EQ(::mkfifo(path_.c_str(), 0644), 0);
    mg::TraceRecorder recorder;
    // Opening a FIFO for reading normally waits until some process opens it for writing. Running
    // the open on another thread lets the test notice such a wait instead of hanging with it.
    auto opened = std::async(std::launch::async, [this] { return store().open(path_); });
    // The future of std::async waits for its task when destroyed, so leaving the test while the
    // open is still blocked would hang here. The blocked open has to be released before FAIL
    // returns.
    if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);  // lets the blocked open go on
        opened.wait();
        if (writer >= 0) ::close(writer);
        FAIL() << "opening the store blocked on a FIFO";
    }
    EXPECT_TRUE(opened.get());
    ASSERT_EQ(recorder.count("log"), 1u);
    EXPECT_NE(recorder.find("log")[0].fieldText("text").find("not a regular file"), std::string::npos);
    // The FIFO itself was moved, so its type is still fifo under the new name.
    EXPECT_EQ(fs::status(path_ + ".corrupt").type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_regular_file(path_));
}

TEST_F(StoreTest, EachUnreadableFileIsKeptUnderItsOwnName) {
    // Each round overwrites the fresh store that the previous open left behind. The first file set
    // aside gets the plain suffix and later ones are numbered from 2, so none replaces an earlier
    // one.
    for (const char* garbage : {"first", "second", "third"}) {
        mg::test::writeFileBytes(path_, garbage);
        ASSERT_TRUE(store().open(path_));
        store().close();
    }
    EXPECT_EQ(mg::test::readFileBytes(path_ + ".corrupt"), "first");
    EXPECT_EQ(mg::test::readFileBytes(path_ + ".corrupt.2"), "second");
    EXPECT_EQ(mg::test::readFileBytes(path_ + ".corrupt.3"), "third");
}

TEST_F(StoreTest, AFolderLeftWhereTheTempFileGoesDoesNotStopSaves) {
    fs::create_directories(path_ + ".tmp");  // empty: removed at open
    ASSERT_TRUE(store().open(path_));
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
    store().close();
    fs::create_directories(path_ + ".tmp/inside");  // not empty: saves step around it
    ASSERT_TRUE(store().open(path_));
    store().setInt("HandPointerPosition", 6);
    EXPECT_TRUE(store().flush());
    store().close();
    ASSERT_TRUE(store().open(path_));
    EXPECT_EQ(store().getInt("HandPointerPosition"), 6);
    // Any entry that starts with this name but is longer would be a leftover of a save that had to
    // use another temporary name.
    const std::string tmpName = fs::path(path_).filename().string() + ".tmp";
    for (const auto& entry : fs::directory_iterator(fs::path(path_).parent_path())) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 tests only the start of the name. "store.json" passes because it
        // does not begin with the temporary name, the folder "store.json.tmp" passes as an exact
        // match, and a longer "store.json.tmp…" fails.
        EXPECT_TRUE(name.rfind(tmpName, 0) != 0 || name == tmpName) << "a temporary file was left: " << name;
    }
}

TEST_F(StoreTest, ValuesOfAnUnknownShapeAreSkippedTheRestKept) {
    mg::test::writeFileBytes(path_, R"({"format": "marigold-store", "version": 1,
                    "values": {"adData": 90, "list": [1, 2], "obj": {"x": 1}, "touchState": true}})");
    mg::TraceRecorder recorder;
    ASSERT_TRUE(store().open(path_));
    ASSERT_EQ(recorder.count("log"), 1u);
    // The list and the object are the two values skipped; the number and the bool beside them are
    // kept.
    EXPECT_NE(recorder.find("log")[0].fieldText("text").find("skipped 2"), std::string::npos);
    EXPECT_EQ(store().getInt("adData"), 90);
    EXPECT_TRUE(store().getBool("touchState"));
    EXPECT_FALSE(store().has("list"));
    // The file as a whole was readable, so it is not set aside.
    EXPECT_FALSE(fs::exists(path_ + ".corrupt"));
}

// Works on the encoder and decoder alone, with no store or folder, hence a plain TEST. One bad key
// is not valid UTF-8 and the other holds a NUL, its length of 4 given so that the NUL is kept.
// Leaving them out keeps the rest of the output decodable.
TEST(StoreCodec, KeysJsonCannotHoldAreLeftOutAndCounted) {
    mg::detail::StoreMap m{{"good", 1LL}, {std::string("bad\xff"), 2LL}, {std::string("n\0ul", 4), 3LL}};
    size_t skipped = 0;
    std::string text = mg::detail::encodeStore(m, &skipped);
    EXPECT_EQ(skipped, 2u);
    mg::detail::StoreMap back;
    std::string why;
    ASSERT_TRUE(mg::detail::decodeStore(text, back, why)) << why;
    EXPECT_EQ(back.size(), 1u);
    EXPECT_EQ(back.at("good"), StoreValue(1LL));
}

// ---------------------------------------------------------------------------------------------------
// The trace event.

TEST_F(StoreTest, EveryWriteEmitsAStoreEventWithTheValueAsItsJsonType) {
    mg::TraceRecorder recorder;
    store().setBool("touchState", false);
    store().setInt("HandPointerPosition", 4);
    store().setFloat("half", 0.5f);
    store().setString("adImagePath", "NULL");
    auto events = recorder.find("store");
    ASSERT_EQ(events.size(), 4u);

    EXPECT_EQ(events[0].fieldText("key"), "touchState");
    // Checks the type inside the event and not just its text: a bool sent as the string "false"
    // would have the same text.
    ASSERT_TRUE(std::holds_alternative<bool>(*events[0].field("value")));
    EXPECT_FALSE(std::get<bool>(*events[0].field("value")));

    EXPECT_EQ(events[1].fieldText("key"), "HandPointerPosition");
    ASSERT_TRUE(std::holds_alternative<long long>(*events[1].field("value")));
    EXPECT_EQ(std::get<long long>(*events[1].field("value")), 4);

    EXPECT_EQ(events[2].fieldText("key"), "half");
    // The event carries a float as a double. 0.5 is exact in both, so the comparison below needs
    // no tolerance.
    ASSERT_TRUE(std::holds_alternative<double>(*events[2].field("value")));
    EXPECT_EQ(std::get<double>(*events[2].field("value")), 0.5);

    EXPECT_EQ(events[3].fieldText("key"), "adImagePath");
    ASSERT_TRUE(std::holds_alternative<std::string>(*events[3].field("value")));
    EXPECT_EQ(std::get<std::string>(*events[3].field("value")), "NULL");

    // The trace's text of a value and valueText agree, so scripts can compare either.
    for (const auto& e : events) EXPECT_EQ(e.fieldText("value"), store().valueText(e.fieldText("key")));
    // The number must stand without quotes in the JSON, as a string would have them.
    EXPECT_EQ(events[1].toJson().find("\"value\":4") != std::string::npos, true) << events[1].toJson();
}

// ---------------------------------------------------------------------------------------------------
// kill -9 while a child process writes and flushes in a loop.

// Every value of generation g is derived from g, so a store mixing two generations (or a broken one)
// does not read back as any single generation.
std::string textFor(int g) {
    // For g = 7 the piece is "g7;", 3 bytes, and 16384 copies reach exactly 48 * 1024 = 49152
    // bytes. Longer pieces may run slightly past that.
    std::string piece = "g" + std::to_string(g) + ";", out;
    while (out.size() < 48 * 1024) out += piece;  // big enough that a write takes a while
    return out;
}

// The grown-ups' settings as the game writes them, each derived from the generation.
const char* const kVolumeNames[] = {"off", "low", "medium", "high"};
// The day runs from 10 to 29, so it has two digits and exists in January: g = 25 gives 10 + 5 =
// 15.
std::string playDateFor(int g) { return "2027-01-" + std::to_string(10 + g % 20); }

// g must not be negative, since its remainder indexes kVolumeNames. For g = 7: odd is true, half
// is 3.5, key0 is 7, the music volume is "high" (7 % 4 = 3), the effects volume is "off" (8 % 4 =
// 0) and the play time is 15 * 2 = 30. consistentGeneration repeats these formulas, so a change
// here must be made there or in grownupsConsistent too.
void writeGeneration(KeyValueStore& s, int g) {
    s.setInt("gen", g);
    s.setBool("odd", g % 2 == 1);
    s.setFloat("half", static_cast<float>(g) * 0.5f);
    s.setString("text", textFor(g));
    s.setString("genText", std::to_string(g));
    // Cycles through key0 to key6. The other six keep numbers from earlier generations, so only
    // the one for g % 7 can be checked later.
    s.setInt("key" + std::to_string(g % 7), g);  // the set of keys changes too
    s.setString("GrownupsMusicVolume", kVolumeNames[g % 4]);
    s.setString("GrownupsEffectsVolume", kVolumeNames[(g + 1) % 4]);
    s.setString("GrownupsLanguage", g % 2 ? "de" : "");
    s.setInt("GrownupsPlayTime", 15 * (g % 5));
    s.setBool("GrownupsTouchHelper", g % 3 == 0);
    s.setBool("GrownupsCalm", g % 2 == 0);
    s.setString("GrownupsPlayDate", playDateFor(g));
    s.setInt("GrownupsPlaySeconds", g);
}

bool grownupsConsistent(const KeyValueStore& s, int g) {
    // Each default is chosen to fail the comparison, so a missing key counts as a mismatch. The
    // language needs "?" because the empty string is its proper value for even generations, and
    // the bools pass the opposite of what is expected.
    return s.getString("GrownupsMusicVolume") == kVolumeNames[g % 4] &&
           s.getString("GrownupsEffectsVolume") == kVolumeNames[(g + 1) % 4] &&
           s.getString("GrownupsLanguage", "?") == (g % 2 ? "de" : "") &&
           s.getInt("GrownupsPlayTime", -1) == 15 * (g % 5) &&
           s.getBool("GrownupsTouchHelper", g % 3 != 0) == (g % 3 == 0) &&
           s.getBool("GrownupsCalm", g % 2 != 0) == (g % 2 == 0) && s.getString("GrownupsPlayDate") == playDateFor(g) &&
           s.getInt("GrownupsPlaySeconds", -1) == g;
}

// The generation the store holds consistently, or -1.
int consistentGeneration(const KeyValueStore& s) {
    // gen is the claim and everything else must agree with it. A missing gen gives -1, which also
    // stops the formulas below from running on a negative number.
    int g = s.getInt("gen", -1);
    if (g < 0) return -1;
    // The defaults cannot match here either: the bool passes the opposite value, and -1 is neither
    // a valid half nor a valid generation.
    bool ok = s.getBool("odd", g % 2 == 0) == (g % 2 == 1) &&
              s.getFloat("half", -1) == static_cast<float>(g) * 0.5f && s.getString("text") == textFor(g) &&
              s.getString("genText") == std::to_string(g) && s.getInt("key" + std::to_string(g % 7), -1) == g &&
              grownupsConsistent(s, g);
    return ok ? g : -1;
}

// The large form carries a ballast key that makes the file big enough for the journal.
const std::string kBallast(1u << 20, 'b');

// Runs in the forked child until it is killed. It leaves through _exit and never returns, so the
// child does not run the parent's test teardown or write out output buffers copied by the fork.
// The codes 2, 3 and 4 tell a failed open, flush or acknowledgement apart in the parent's message.
[[noreturn]] void childWriteLoop(const std::string& path, int ackFd) {
    KeyValueStore& s = mg::engine().store();
    if (!s.open(path)) ::_exit(2);
    // Continues from the generation on disk, so numbers keep rising from one child to the next and
    // the parent can check that the store never goes back.
    int g = s.getInt("gen", 0);
    for (;;) {
        writeGeneration(s, ++g);
        if (!s.flush()) ::_exit(3);
        // Acknowledge the flushed generation: from here on the store must hold at least g.
        if (::write(ackFd, &g, sizeof g) != static_cast<ssize_t>(sizeof g)) ::_exit(4);
    }
}

using mg::test::killRuns;
using mg::test::killSeed;

// The parameter selects the form: true adds the ballast, so the flushes can go through the
// journal.
class StoreKillTest : public StoreTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StoreKillTest, KillNineDuringWritesLeavesTheOldOrTheNewStore) {
    const bool large = GetParam();
    ASSERT_TRUE(store().open(path_));
    if (large) store().setString("ballast", kBallast);
    // Generation 0 is the consistent starting point, so the first child begins with 1.
    writeGeneration(store(), 0);
    store().close();  // nothing open or recorded in this process while children fork

    const int runs = killRuns();
    // The kill moments replay from the seed (the child's own pace still varies from run to run).
    const unsigned seed = killSeed();
    std::printf("[ store ] %s store: seed %u (MARIGOLD_STORE_SEED=%u replays these kill moments)\n",
                large ? "large" : "small", seed, seed);
    SCOPED_TRACE("MARIGOLD_STORE_SEED=" + std::to_string(seed));
    RecordProperty("seed", std::to_string(seed));
    std::mt19937 random(seed);
    // previous is the highest generation read back so far. The others are totals for the report;
    // corrupt and lost are counted apart from the EXPECT checks that fail the test.
    int previous = 0, killedMidWrite = 0, maxGen = 0, corrupt = 0, lost = 0;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Carries the acknowledgements from child to parent. Each side closes the end it does not
        // use, and the parent must close the write end, or its read loop below would never see the
        // end of the data.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            childWriteLoop(path_, fds[1]);
        }
        ::close(fds[1]);

        // Wait for the first acknowledged flush, then kill at a random moment.
        pollfd pfd{fds[0], POLLIN, 0};
        // At least one acknowledgement has to be waiting before the kill, so that there is a last
        // confirmed generation to compare with. A child that shows nothing within 10 seconds fails
        // the run.
        ASSERT_EQ(::poll(&pfd, 1, 10000), 1) << "child never flushed";
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 6000)(random));
        ::kill(pid, SIGKILL);
        int status = 0;
        // After this the child is gone, so nothing else writes to the store or the pipe while the
        // parent examines them.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A child that left through _exit was not stopped by the signal, which means that its
        // open, flush or write failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited by itself with " << WEXITSTATUS(status);

        std::string acks;
        char buf[4096];
        // Bytes already in the pipe outlive the child, so reading until the end collects each
        // acknowledgement sent before the kill.
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) acks.append(buf, static_cast<size_t>(n));
        ::close(fds[0]);
        ASSERT_GE(acks.size(), sizeof(int));
        int lastAcked;
        // Takes the last whole int: with 12 bytes and a 4-byte int, (3 - 1) * 4 = 8, so bytes 8 to
        // 11. memcpy is used because the buffer need not be aligned for an int.
        std::memcpy(&lastAcked, acks.data() + (acks.size() / sizeof(int) - 1) * sizeof(int), sizeof(int));

        // Has to be looked at before the store is opened, since open removes a leftover temporary
        // file.
        if (fs::exists(path_ + ".tmp")) ++killedMidWrite;

        mg::TraceRecorder recorder;
        ASSERT_TRUE(store().open(path_));
        EXPECT_EQ(recorder.count("log"), 0u) << "the store must never be broken";
        int g = consistentGeneration(store());
        // A store that matches no single generation, or has lost its ballast, counts as corrupt.
        // One that is consistent but older than the last acknowledgement counts as a lost write.
        if (g < 0 || (large && store().getString("ballast") != kBallast)) ++corrupt;
        else if (g < lastAcked) ++lost;
        EXPECT_GE(g, lastAcked) << "a flushed generation was lost";
        // The child can die after a flush has landed but before it is acknowledged. If 41 was the
        // last number received, both 41 and 42 are correct.
        EXPECT_LE(g, lastAcked + 1) << "only the flush in progress may also have landed";
        EXPECT_GE(g, previous);
        if (large) {
            // Compared inside EXPECT_TRUE so that a failure does not print two strings of a
            // megabyte each.
            EXPECT_TRUE(store().getString("ballast") == kBallast);
        }
        previous = std::max(previous, g);
        maxGen = std::max(maxGen, g);
        // Must be closed before the next fork, so that the next child does not inherit an open
        // store.
        store().close();
        if (HasFailure()) break;
    }
    RecordProperty("killedMidWrite", killedMidWrite);
    RecordProperty("generations", maxGen);
    std::printf("[ store ] %s store: %d kills, %d corrupt, %d lost a confirmed write, %d left a half-written "
                "temp file, %d generations flushed\n",
                large ? "large" : "small", runs, corrupt, lost, killedMidWrite, maxGen);
    // Most of a child's time is spent inside flush (the small store rewrites it whole every time), so
    // the kills must have hit writes in progress.
    if (!large) {
        // Not asked of the large form, whose flushes can append to the journal and then leave no
        // temporary file behind.
        EXPECT_GT(killedMidWrite, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, StoreKillTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Large") : std::string("Small"); });

// ---------------------------------------------------------------------------------------------------
// The journal of a large store.

class StoreJournalTest : public StoreTest {
protected:
    // The ballast is flushed here so that the main file is already large when a test makes its
    // small changes. A failed ASSERT returns from this helper only, and the test would go on.
    void openLarge() {
        ASSERT_TRUE(store().open(path_));
        store().setString("ballast", kBallast);
        ASSERT_TRUE(store().flush());
    }
};

TEST_F(StoreJournalTest, SmallFlushesOfALargeStoreAppendAndSurviveAReopen) {
    openLarge();
    auto fileTime = fs::last_write_time(path_);
    for (int i = 0; i < 50; ++i) {
        store().setInt("counter", i);
        ASSERT_TRUE(store().flush());
    }
    EXPECT_EQ(fs::last_write_time(path_), fileTime) << "a small change must not rewrite the large file";
    ASSERT_TRUE(fs::exists(path_ + ".journal"));
    // Fifty records in under 10000 bytes: each append holds the changed key and not the whole
    // store with its ballast.
    EXPECT_LT(fs::file_size(path_ + ".journal"), 50u * 200);

    // What the process held when it stopped is what the next open reads (without close's own flush).
    std::string file = mg::test::readFileBytes(path_), journal = mg::test::readFileBytes(path_ + ".journal");
    store().close();
    mg::test::writeFileBytes(path_, file);
    mg::test::writeFileBytes(path_ + ".journal", journal);
    ASSERT_TRUE(store().open(path_));
    // 49 is the last value of the loop. The main file was not rewritten after the ballast, so this
    // number can only have come from the journal.
    EXPECT_EQ(store().getInt("counter", -1), 49);
    EXPECT_TRUE(store().getString("ballast") == kBallast);
    EXPECT_FALSE(fs::exists(path_ + ".journal")) << "open folds the journal into the file";
    // The second reopening finds no journal, so it proves that the folded values really are in the
    // main file.
    store().close();
    ASSERT_TRUE(store().open(path_));
    EXPECT_EQ(store().getInt("counter", -1), 49);
}

TEST_F(StoreJournalTest, ATornLastRecordOrAJournalOfAnotherFileIsIgnored) {
    openLarge();
    // Two separate flushes give the journal two records for the same key, so losing the second
    // leaves a visible 1 instead of 2.
    store().setInt("a", 1);
    ASSERT_TRUE(store().flush());
    store().setInt("a", 2);
    ASSERT_TRUE(store().flush());
    std::string file = mg::test::readFileBytes(path_), journal = mg::test::readFileBytes(path_ + ".journal");
    store().close();

    struct Case {
        const char* name;
        std::string journal;
        int expected;
    };
    // Same length as the real file but with another last byte. A header made from it does not
    // belong to the file on disk.
    std::string otherFile = file;
    otherFile.back() = ' ';
    // Cutting 5 bytes damages only the last record, so the first still counts and a is 1. In the
    // third case the records are intact behind a header for other contents, so none may be applied
    // and a is absent, giving the default -1.
    for (const Case& c : {Case{"whole", journal, 2},
                          Case{"torn last record", journal.substr(0, journal.size() - 5), 1},
                          Case{"of another file", mg::detail::journalHeader(otherFile) +
                                                      journal.substr(journal.find('\n') + 1), -1}}) {
        SCOPED_TRACE(c.name);
        // Both files are put back each round, because the previous open folded the journal into
        // the main file.
        mg::test::writeFileBytes(path_, file);
        mg::test::writeFileBytes(path_ + ".journal", c.journal);
        mg::TraceRecorder recorder;
        ASSERT_TRUE(store().open(path_));
        EXPECT_EQ(recorder.count("log"), 0u);
        EXPECT_EQ(store().getInt("a", -1), c.expected);
        EXPECT_TRUE(store().getString("ballast") == kBallast);
        store().close();
    }
}

TEST_F(StoreJournalTest, TheJournalIsFoldedIntoTheFileWhenItGrowsToHalfItsSize) {
    openLarge();
    const std::string piece(64u << 10, 'p');
    // Twelve records of 64 KiB make 768 KiB, well above half of a main file of about 1 MiB, so the
    // journal has to be folded at least once on the way.
    for (int i = 0; i < 12; ++i) {
        store().setString("piece", piece + std::to_string(i));
        ASSERT_TRUE(store().flush());
    }
    // The extra 70 KiB leaves room for one more record of 64 KiB and its overhead past the half
    // mark. The journal may be missing at this moment if the last flush folded it, which counts as
    // size 0.
    EXPECT_LT(fs::exists(path_ + ".journal") ? fs::file_size(path_ + ".journal") : 0u, fs::file_size(path_) / 2 + (70u << 10));
    store().close();
    ASSERT_TRUE(store().open(path_));
    // The last round wrote the suffix 11. It must be read back whether it ended up in the journal
    // or in the main file.
    EXPECT_TRUE(store().getString("piece") == piece + "11");
}

}  // namespace
