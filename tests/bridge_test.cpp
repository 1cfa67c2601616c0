// Bridge messages: the JSON codec, and the hand-over of incoming messages to the main thread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jansson.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/app/tick_hooks.h"
#include "engine/services/bridge/bridge.h"
#include "engine/services/log.h"
#include "engine/services/trace.h"

namespace mg {
namespace {

using Params = std::map<std::string, std::string>;

// Cases print as their labels.
template <typename Case>
void printLabel(const Case& c, std::ostream* os) {
    *os << c.label;
}

// ---- encoding ----
// Escapes are jansson's: upper-case hex digits.

struct EncodeCase {
    // The label is also the last part of the generated test name, so it must be unique within its
    // suite and use only letters, digits and underscores.
    const char* label;
    // The message reads as name, a flag for whether parameters are present, then the parameters.
    // The flag is separate from the map because an absent parameter object and an empty one encode
    // differently.
    BridgeMessage message;
    // Compared byte for byte, so the spacing and the order of members count too. A plain C string
    // is enough because a NUL in the message comes out as the six characters of its escape.
    const char* json;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// case type. Without it a failing case would be printed as a dump of the struct's bytes.
void PrintTo(const EncodeCase& c, std::ostream* os) { printLabel(c, os); }

class Encode : public testing::TestWithParam<EncodeCase> {};

TEST_P(Encode, WritesCompactAsciiJson) {
    EXPECT_EQ(encodeBridgeMessage(GetParam().message), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Encode,
    testing::Values(
        EncodeCase{"NoParams", {"showAd", false, {}}, R"({"calling_method_name":"showAd"})"},
        EncodeCase{"Params",
                   {"loadAdMobBanner", true, {{"bundleid", "loadADMob"}}},
                   R"({"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})"},
        EncodeCase{"EmptyParamsStillWritten", {"x", true, {}}, R"({"calling_method_name":"x","calling_method_params":{}})"},
        EncodeCase{"NameAlwaysFirst",
                   {"n", true, {{"a", "1"}, {"calling_method_name", "2"}}},
                   R"({"calling_method_name":"n","calling_method_params":{"a":"1","calling_method_name":"2"}})"},
        EncodeCase{"LatinEscaped", {"caf\u00e9", false, {}}, R"({"calling_method_name":"caf\u00E9"})"},
        EncodeCase{"BmpEscaped",
                   {"m", true, {{"t", "\u2615 \u65e5\u672c"}}},
                   R"({"calling_method_name":"m","calling_method_params":{"t":"\u2615 \u65E5\u672C"}})"},
        EncodeCase{"BeyondBmpAsSurrogatePair", {"\U0001F600", false, {}}, R"({"calling_method_name":"\uD83D\uDE00"})"},
        EncodeCase{"QuotesAndControls", {"a\"b\\c\n\x01", false, {}}, R"({"calling_method_name":"a\"b\\c\n\u0001"})"},
        EncodeCase{"InvalidUtf8Replaced", {"a\xff" "b\xc3", false, {}}, R"({"calling_method_name":"a\uFFFDb\uFFFD"})"},
        EncodeCase{"EmbeddedNulKept", {std::string("a\0b", 3), false, {}}, R"({"calling_method_name":"a\u0000b"})"}),
    [](const auto& info) { return std::string(info.param.label); });

// Covers what a round trip could lose: the difference between no parameters and an empty set, an
// empty name, an empty key with an empty value, and text of two, three and four UTF-8 bytes per
// character.
TEST(EncodeRoundTrip, DecodesToTheSameMessage) {
    setLogToStderr(false);
    for (const BridgeMessage& m : std::vector<BridgeMessage>{
             {"showAd", false, {}},
             {"", true, {}},
             {"Caf\u00e9 \u2615 \u65e5\u672c \U0001F600", true, {{"k\u00e9y", "v\u00e0l\nue"}, {"", ""}}},
         }) {
        std::string json = encodeBridgeMessage(m);
        // The loop variable is unsigned char on purpose. Where plain char is signed, a byte such
        // as 0xC3 would be negative and would pass the comparison with 0x80.
        for (unsigned char c : json) EXPECT_LT(c, 0x80) << json;
        std::string error;
        auto back = decodeBridgeMessage(json, &error);
        // A fatal assertion, because the next line dereferences the result, which holds no message
        // when decoding fails.
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, m) << json;
    }
    // Switches the log back on for the tests that run after this one in the same process.
    setLogToStderr(true);
}

// ---- decoding ----

struct GoodCase {
    const char* label;
    // A std::string rather than a C string, because one case carries raw NUL bytes that would
    // otherwise cut the text short.
    std::string json;
    BridgeMessage expected;
};

void PrintTo(const GoodCase& c, std::ostream* os) { printLabel(c, os); }

class DecodeGood : public testing::TestWithParam<GoodCase> {};

TEST_P(DecodeGood, Decodes) {
    std::string error;
    auto m = decodeBridgeMessage(GetParam().json, &error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(*m, GetParam().expected);
}

// A missing name decodes to an empty one, and unknown members are skipped whatever their type. In
// RawNul the length 30 is 29 bytes of JSON, counting the NUL between b and c, plus the terminator
// after the brace. EscapedBackslashBeforeZeros holds an escaped backslash followed by the plain
// text u0000, so a search for the NUL escape has to notice that the backslash is itself escaped
// and leave the text alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeGood,
    testing::Values(
        GoodCase{"NameOnly", R"({"calling_method_name":"onCloseReturn"})", {"onCloseReturn", false, {}}},
        GoodCase{"BannerReport",
                 R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"100"}})",
                 {"returnFromBanner", true, {{"bundleid", "100"}}}},
        GoodCase{"NoNameIsEmpty", R"({"calling_method_params":{"a":"b"}})", {"", true, {{"a", "b"}}}},
        GoodCase{"EmptyObject", "{}", {"", false, {}}},
        GoodCase{"OtherMembersIgnored", R"({"x":[1,{"y":null}],"calling_method_name":"n"})", {"n", false, {}}},
        GoodCase{"WhitespaceAndLines", "\n {\n  \"calling_method_name\" : \"n\" ,\n  \"calling_method_params\" : { }\n }\n",
                 {"n", true, {}}},
        GoodCase{"RawUtf8", "{\"calling_method_name\":\"Caf\u00e9 \u2615 \U0001F600\"}",
                 {"Caf\u00e9 \u2615 \U0001F600", false, {}}},
        GoodCase{"EscapedSurrogatePair", R"({"calling_method_name":"\ud83d\ude00\u00e9"})", {"\U0001F600\u00e9", false, {}}},
        // U+0000, as the Java side's builder escapes it or raw: U+FFFD in a name, key or value, and
        // nothing between them (a C string's terminator sent along).
        GoodCase{"EscapedNul", R"({"calling_method_name":"n\u0000","calling_method_params":{"k\u0000":"\u0000v"}})",
                 {"n\uFFFD", true, {{"k\uFFFD", "\uFFFDv"}}}},
        GoodCase{"RawNul", std::string("{\"calling_method_name\":\"b\0c\"}\0", 30), {"b\uFFFDc", false, {}}},
        GoodCase{"EscapedBackslashBeforeZeros", R"({"calling_method_name":"\\u0000"})", {"\\u0000", false, {}}}),
    [](const auto& info) { return std::string(info.param.label); });

// Text that is not JSON: the line is jansson's own report, word for word.
struct InvalidCase {
    const char* label;
    std::string text;
};

void PrintTo(const InvalidCase& c, std::ostream* os) { printLabel(c, os); }

class DecodeInvalidJson : public testing::TestWithParam<InvalidCase> {};

// The expected line is built by running jansson on the same text here, so the test does not depend
// on the wording of the installed version. Only the frame around it, "error: on line N: " and the
// newline, is fixed by this test.
TEST_P(DecodeInvalidJson, ReportsJanssonsLine) {
    const std::string& text = GetParam().text;
    json_error_t jerr;
    // JSON_DECODE_ANY lets a bare number, string or null parse. Such texts are therefore valid
    // JSON of the wrong shape and belong to the DecodeBadShape cases, not to these.
    json_t* parsed = json_loadb(text.data(), text.size(), JSON_DECODE_ANY, &jerr);
    // Guards the table itself: a case that parsed would leave no jansson error to compare with.
    ASSERT_EQ(parsed, nullptr) << "case is valid JSON";
    std::string expected = "error: on line " + std::to_string(jerr.line) + ": " + jerr.text + "\n";

    std::string error;
    EXPECT_FALSE(decodeBridgeMessage(text, &error));
    EXPECT_EQ(error, expected);
}

// DeepNesting is 400000 bytes, well under the limit of 1048576, so it is not turned away for its
// size and really reaches the parser.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeInvalidJson,
    testing::Values(InvalidCase{"Empty", ""}, InvalidCase{"OpenBrace", "{"},
                    InvalidCase{"Truncated", R"({"calling_method_name":)"},
                    InvalidCase{"BareWordOnLine3", "{\n\n  \"calling_method_name\": oops}"},
                    InvalidCase{"SingleQuotes", "{'a':'b'}"},
                    InvalidCase{"Trailing", R"({"calling_method_name":"n"} trailing)"},
                    InvalidCase{"InvalidUtf8", "{\"a\":\"\xff\"}"},
                    // A NUL only where a name or value cannot be: the text is still broken.
                    InvalidCase{"NulInsideAnEscape", std::string("{\"a\":\"\\\0\"}", 9)},
                    InvalidCase{"LoneSurrogate", R"({"a":"\ud800"})"},
                    // Nesting far past the parser's depth limit: an error, not a stack overflow.
                    InvalidCase{"DeepNesting", std::string(200000, '[') + std::string(200000, ']')}),
    [](const auto& info) { return std::string(info.param.label); });

// The line number is written out here instead of being taken from jansson. The stray brace follows
// "c" after two newlines, so the count starts at 1 and gives 3.
TEST(DecodeInvalidJson, LineNumberIsWhereTheFaultIs) {
    std::string error;
    EXPECT_FALSE(decodeBridgeMessage("{\n\"a\": \"b\",\n\"c\": }", &error));
    EXPECT_THAT(error, testing::StartsWith("error: on line 3: "));
    EXPECT_THAT(error, testing::EndsWith("\n"));
}

struct BadShapeCase {
    const char* label;
    std::string json;
    // Only the part that varies; the test adds the common prefix and the final newline.
    const char* reason;
};

void PrintTo(const BadShapeCase& c, std::ostream* os) { printLabel(c, os); }

class DecodeBadShape : public testing::TestWithParam<BadShapeCase> {};

TEST_P(DecodeBadShape, ClearLineAndDropped) {
    std::string error;
    EXPECT_FALSE(decodeBridgeMessage(GetParam().json, &error));
    EXPECT_EQ(error, std::string("bridge: message dropped: ") + GetParam().reason + "\n");
}

// Values are not converted: the number 100 is refused where the string "100" is accepted. One bad
// parameter drops the whole message, as in ParamNested, where "a" is good and "b" is not. The
// reason names the offending parameter so that the sender can be traced.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeBadShape,
    testing::Values(
        BadShapeCase{"Number", "42", "not a JSON object"},
        BadShapeCase{"Array", R"(["calling_method_name","x"])", "not a JSON object"},
        BadShapeCase{"String", R"("x")", "not a JSON object"},
        BadShapeCase{"Null", "null", "not a JSON object"},
        BadShapeCase{"NameNumber", R"({"calling_method_name":5})", "\"calling_method_name\" is not a string"},
        BadShapeCase{"NameNull", R"({"calling_method_name":null})", "\"calling_method_name\" is not a string"},
        BadShapeCase{"NameObject", R"({"calling_method_name":{"a":"b"}})", "\"calling_method_name\" is not a string"},
        BadShapeCase{"ParamsArray", R"({"calling_method_name":"n","calling_method_params":["a"]})",
                     "\"calling_method_params\" is not an object"},
        BadShapeCase{"ParamsString", R"({"calling_method_name":"n","calling_method_params":"a=b"})",
                     "\"calling_method_params\" is not an object"},
        BadShapeCase{"ParamNumber", R"({"calling_method_name":"n","calling_method_params":{"bundleid":100}})",
                     "parameter \"bundleid\" is not a string"},
        BadShapeCase{"ParamNested", R"({"calling_method_name":"n","calling_method_params":{"a":"1","b":{"c":"d"}}})",
                     "parameter \"b\" is not a string"},
        BadShapeCase{"ParamNull", R"({"calling_method_name":"n","calling_method_params":{"a":null}})",
                     "parameter \"a\" is not a string"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(DecodeSize, OverOneMebibyteIsDroppedUnparsed) {
    // Builds a valid message of exactly the given size by padding the value of "a". Head and tail
    // take 57 + 3 bytes, so a total of 1048576 gets 1048516 letters. The total must be at least
    // 60, because the subtraction is unsigned and would wrap.
    auto messageOf = [](size_t total) {
        std::string head = R"({"calling_method_name":"n","calling_method_params":{"a":")";
        std::string tail = "\"}}";
        return head + std::string(total - head.size() - tail.size(), 'x') + tail;
    };
    std::string error;
    // The limit is inclusive: a message of exactly the maximum size still decodes, and one byte
    // more does not.
    EXPECT_TRUE(decodeBridgeMessage(messageOf(kMaxBridgeMessageBytes), &error)) << error;
    EXPECT_FALSE(decodeBridgeMessage(messageOf(kMaxBridgeMessageBytes + 1), &error));
    // The number is spelled out, so changing the constant makes this line fail and shows that the
    // accepted size has moved.
    EXPECT_EQ(error, "bridge: message dropped: 1048577 bytes is over the limit of 1048576\n");
    EXPECT_FALSE(decodeBridgeMessage(messageOf(10 * 1000 * 1000), &error));
    EXPECT_THAT(error, testing::HasSubstr("10000000 bytes is over the limit"));
}

TEST(Utf16, ConvertsPairsAndReplacesLoneSurrogates) {
    EXPECT_EQ(utf16ToUtf8(u"Caf\u00e9 \u2615 \U0001F600"), "Caf\u00e9 \u2615 \U0001F600");
    // Written as an array of code units because a string literal may not name a lone surrogate.
    // The high half is followed by b, which must survive: only the unpaired unit is replaced.
    const char16_t lone[] = {u'a', 0xD83D, u'b', 0xDE00, 0};
    EXPECT_EQ(utf16ToUtf8(lone), "a\uFFFDb\uFFFD");
    // Here the high half is the last unit, so the converter must not take the terminating zero for
    // its partner.
    const char16_t trailingHigh[] = {u'a', 0xD83D, 0};
    EXPECT_EQ(utf16ToUtf8(trailingHigh), "a\uFFFD");
}

// In these inputs each rejected byte becomes its own U+FFFD, rather than one for the whole
// sequence: the three bytes of an encoded surrogate give three, and the two left of a cut-off
// character give two.
TEST(Utf8, InvalidSequencesReplaced) {
    EXPECT_EQ(toValidUtf8("ok \u00e9\U0001F600"), "ok \u00e9\U0001F600");
    EXPECT_EQ(toValidUtf8("\xc0\xaf"), "\uFFFD\uFFFD");          // overlong '/'
    EXPECT_EQ(toValidUtf8("\xed\xa0\xbd"), "\uFFFD\uFFFD\uFFFD");  // a surrogate, as modified UTF-8 writes it
    EXPECT_EQ(toValidUtf8("\xf4\x90\x80\x80"), "\uFFFD\uFFFD\uFFFD\uFFFD");  // past U+10FFFF
    EXPECT_EQ(toValidUtf8("a\xe2\x98"), "a\uFFFD\uFFFD");        // cut short
}

// ---- the bridge ----

class RecordingTransport : public BridgeTransport {
public:
    // Keeps each message in the order sent, so a test can compare both the text and the number of
    // deliveries.
    void deliverToJava(const std::string& json) override { sent.push_back(json); }
    std::vector<std::string> sent;
};

// The bridge belongs to the engine and outlives each test, so the fixture attaches its own
// transport and dispatcher and detaches them again afterwards.
class BridgeTest : public testing::Test {
protected:
    void SetUp() override {
        bridge.setTransport(&transport);
        bridge.setDispatcher([this](const BridgeMessage& m) { dispatched.push_back(m); });
        bridge.poll();  // drain whatever an earlier test left
        // Cleared only after the poll, since draining old messages runs the new dispatcher and
        // adds to the trace. Clearing first would leave those entries in the test's counts.
        dispatched.clear();
        trace.clear();
    }
    void TearDown() override {
        // The transport is a member of this fixture and the dispatcher captures this, so both must
        // be taken off the bridge before the fixture is destroyed. The last poll then empties the
        // queue with no handler set.
        bridge.setTransport(nullptr);
        bridge.setDispatcher(nullptr);
        bridge.poll();
    }

    Bridge& bridge = engine().bridge();
    RecordingTransport transport;
    TraceRecorder trace;
    std::vector<BridgeMessage> dispatched;
};

TEST_F(BridgeTest, SendEncodesDeliversAndTraces) {
    Params params{{"bundleid", "loadADMob"}};
    // Parameters go by pointer: null means the message has none, and then the key is missing from
    // both the JSON and the trace.
    bridge.send("loadAdMobBanner", &params);
    bridge.send("showAd", nullptr);
    EXPECT_THAT(transport.sent,
                testing::ElementsAre(
                    R"({"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})",
                    R"({"calling_method_name":"showAd"})"));
    auto sends = trace.find("send");
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(sends[0].toJson(),
              R"({"tick":0,"t":0.0000,"event":"send","name":"loadAdMobBanner","params":{"bundleid":"loadADMob"}})");
    EXPECT_EQ(sends[1].fieldText("name"), "showAd");
    EXPECT_EQ(sends[1].field("params"), nullptr);
}

TEST_F(BridgeTest, WithoutTransportNothingLeavesAndItIsLoggedOnce) {
    setLogToStderr(false);
    bridge.setTransport(nullptr);
    bridge.send("showAd", nullptr);
    bridge.send("hideAd", nullptr);
    EXPECT_TRUE(transport.sent.empty());
    EXPECT_EQ(trace.count("send"), 2u);  // the trace still shows what the game asked for
    // Two messages were sent without a transport, yet the log line appears once.
    EXPECT_EQ(trace.count("log", "text", "bridge: no transport to the Java side; messages are dropped"), 1u);
    bridge.setTransport(&transport);
    bridge.send("showAd", nullptr);
    // Only the message sent after the transport came back arrives; the two earlier ones were not
    // kept for later.
    EXPECT_EQ(transport.sent.size(), 1u);
    setLogToStderr(true);
}

// Four threads queue 50 messages each, 200 in all. Order is promised per sender only, since the
// threads may interleave in any way.
TEST_F(BridgeTest, MessagesFromOtherThreadsWaitForThePollAndKeepTheirOrder) {
    constexpr int kThreads = 4, kEach = 50;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back([t] {
            for (int i = 0; i < kEach; ++i)
                engine().bridge().receiveFromJava(
                    encodeBridgeMessage({"m", true, {{"thread", std::to_string(t)}, {"i", std::to_string(i)}}}));
        });
    for (auto& s : senders) s.join();
    // Nothing has been dispatched although all senders have finished: receiving only queues, and
    // handlers run inside poll on the thread that calls it.
    EXPECT_TRUE(dispatched.empty());
    EXPECT_EQ(bridge.pendingCount(), size_t{kThreads * kEach});

    bridge.poll();
    ASSERT_EQ(dispatched.size(), size_t{kThreads * kEach});
    // next[t] is the index expected from thread t. Each message is compared with it and moves it
    // on by one, so a lost, repeated or swapped message shows up at that point.
    std::vector<int> next(kThreads, 0);
    for (const auto& m : dispatched) {
        int t = std::stoi(m.params.at("thread"));
        EXPECT_EQ(std::stoi(m.params.at("i")), next[t]++) << "out of order for thread " << t;
    }
    bridge.poll();
    EXPECT_EQ(dispatched.size(), size_t{kThreads * kEach}) << "delivered more than once";
    EXPECT_EQ(trace.count("recv"), size_t{kThreads * kEach});
}

TEST_F(BridgeTest, TheTickHookPolls) {
    bridge.receiveFromJava(R"({"calling_method_name":"onCloseReturn"})");
    // poll is not called directly here, so the message can arrive only if the bridge is hooked
    // into the tick.
    runTickHooks();
    ASSERT_EQ(dispatched.size(), 1u);
    EXPECT_EQ(dispatched[0].name, "onCloseReturn");
}

TEST_F(BridgeTest, RecvIsTracedWithItsParams) {
    bridge.receiveFromJava(R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"90ab"}})");
    bridge.receiveFromJava(R"({"calling_method_name":"returnFromAD"})");
    bridge.poll();
    auto recvs = trace.find("recv");
    ASSERT_EQ(recvs.size(), 2u);
    EXPECT_EQ(recvs[0].toJson(),
              R"({"tick":0,"t":0.0000,"event":"recv","name":"returnFromBanner","params":{"bundleid":"90ab"}})");
    EXPECT_EQ(recvs[1].fieldText("name"), "returnFromAD");
    EXPECT_EQ(recvs[1].field("params"), nullptr);
}

TEST_F(BridgeTest, BadMessagesAreReportedOnStderrAndDropped) {
    const std::string broken = "{\"calling_method_name\":\"n\",";
    json_error_t jerr;
    // Gives the expected report for the broken text and makes sure that it really is broken.
    ASSERT_EQ(json_loadb(broken.data(), broken.size(), JSON_DECODE_ANY, &jerr), nullptr);

    // The capture is read after the join and before the poll, which shows that drops are reported
    // on stderr at once by the receiving thread, without waiting for the main thread.
    testing::internal::CaptureStderr();
    std::thread javaThread([&] {
        bridge.receiveFromJava(broken);
        bridge.receiveFromJava(R"(["not","an","object"])");
        // Reports a message that never became text; the reason takes the same prefix as the other
        // drops.
        bridge.rejectFromJava("CPPNativeCallHandler was given null");
        bridge.receiveFromJava(R"({"calling_method_name":"ok"})");
    });
    javaThread.join();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "error: on line " + std::to_string(jerr.line) + ": " + jerr.text + "\n" +
                       "bridge: message dropped: not a JSON object\n"
                       "bridge: message dropped: CPPNativeCallHandler was given null\n");

    // The good message sent after three bad ones still gets through, so a drop does not disturb
    // what follows it.
    bridge.poll();
    ASSERT_EQ(dispatched.size(), 1u);
    EXPECT_EQ(dispatched[0].name, "ok");
    // The drops reach the trace on the main thread, once each.
    EXPECT_EQ(trace.count("log"), 3u);
    EXPECT_EQ(trace.count("log", "text", "bridge: message dropped: not a JSON object"), 1u);
    EXPECT_EQ(trace.count("recv"), 1u);
}

// Unlike broken JSON, a NUL does not cost the message: it is replaced, the message is dispatched,
// and the log names the message concerned.
TEST_F(BridgeTest, AMessageWithANulIsDeliveredWithOneLine) {
    setLogToStderr(false);
    bridge.receiveFromJava(R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"90\u0000"}})");
    bridge.poll();
    ASSERT_EQ(dispatched.size(), 1u);
    EXPECT_EQ(dispatched[0].params.at("bundleid"), "90\uFFFD");
    EXPECT_EQ(trace.count("log", "text", "bridge: U+0000 in message \"returnFromBanner\" was read as U+FFFD"), 1u);
    setLogToStderr(true);
}

// Nobody polls (the game in the background): the queue keeps the newest, and says once what it dropped.
TEST_F(BridgeTest, TheQueueKeepsTheNewestWithinItsBounds) {
    struct Case {
        const char* label;
        size_t messages;
        size_t valueBytes;
        size_t kept;
    };
    const size_t bigValue = 64u << 10;
    // The first case runs into the limit on the number of messages, the second into the limit on
    // bytes. The 6 is one byte each for the name m and the keys i and v, plus three digits of the
    // index. That fits as long as at most 500 messages are kept, since those have indexes from 100
    // to 599. The division rounds down because a message is kept whole or not at all.
    const Case cases[] = {
        {"many small", 200000, 1, kMaxQueuedBridgeMessages},
        {"fewer but large", 600, bigValue, kMaxQueuedBridgeBytes / (bigValue + 6)},  // name, keys, 3-digit index
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        dispatched.clear();
        trace.clear();
        testing::internal::CaptureStderr();
        const std::string value(c.valueBytes, 'v');
        for (size_t i = 0; i < c.messages; ++i)
            bridge.receiveFromJava(encodeBridgeMessage({"m", true, {{"i", std::to_string(i)}, {"v", value}}}));
        // Taken before the poll, so the single line counted below was written while the messages
        // were still coming in.
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(bridge.pendingCount(), c.kept);
        bridge.poll();
        ASSERT_EQ(dispatched.size(), c.kept);
        // The dropped messages are the oldest, with indexes from 0 up. If 100 of 600 were kept,
        // for example, the first delivered would be 500 and the last 599.
        EXPECT_EQ(dispatched.front().params.at("i"), std::to_string(c.messages - c.kept));
        EXPECT_EQ(dispatched.back().params.at("i"), std::to_string(c.messages - 1));
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        const auto logs = trace.find("log");
        ASSERT_EQ(logs.size(), 1u);
        // The total is known only once the flood is over, so the trace gets it with the poll, as
        // one entry for all the drops.
        EXPECT_THAT(logs[0].fieldText("text"),
                    testing::StartsWith("bridge: " + std::to_string(c.messages - c.kept) + " messages from the Java side were dropped"));
        bridge.poll();
        EXPECT_EQ(trace.count("log"), 1u);  // said once
    }
}

// Handlers run during the poll and may call back into the bridge. A send goes out straight away,
// while a received message joins the queue for the next poll, so a handler that keeps causing new
// messages cannot keep one poll running for ever.
TEST_F(BridgeTest, AHandlerMaySendAndReceiveDuringThePoll) {
    bridge.setDispatcher([this](const BridgeMessage& m) {
        dispatched.push_back(m);
        if (m.name == "first") {
            bridge.send("reply", nullptr);
            bridge.receiveFromJava(R"({"calling_method_name":"later"})");
        }
    });
    bridge.receiveFromJava(R"({"calling_method_name":"first"})");
    bridge.receiveFromJava(R"({"calling_method_name":"second"})");
    bridge.poll();
    // Two and not three: "later" was queued while "first" was being handled, yet this poll
    // delivers only what was waiting when it began.
    ASSERT_EQ(dispatched.size(), 2u);
    EXPECT_EQ(dispatched[1].name, "second");
    EXPECT_THAT(transport.sent, testing::ElementsAre(R"({"calling_method_name":"reply"})"));
    bridge.poll();  // what arrived during the poll waits for the next one
    ASSERT_EQ(dispatched.size(), 3u);
    EXPECT_EQ(dispatched[2].name, "later");
}

}  // namespace
}  // namespace mg
