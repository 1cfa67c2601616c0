// Headless host: boots the game with a virtual clock and no window, replays scripts of touches, keys
// and waits, writes screenshots and prints the trace. Used by marigold-headless, tests and benchmarks.
#pragma once
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/input/event_dispatcher.h"
#include "engine/math/geometry.h"
#include "engine/services/trace.h"

namespace mg {

class Node;

struct HeadlessOptions {
    int width = 960, height = 640;   // window size in device pixels
    std::string resources;           // resource root; empty = the data folders the build produced
    std::string writable;            // writable folder; empty = a fresh temporary folder
    std::string outDir = ".";        // where `shot` writes pictures
    unsigned seed = 1;               // of the game's random numbers (the director's source)
    bool audioRecording = true;      // recording audio backend (the host never opens a device)
    bool simulatedJava = false;      // the simulated Java side (banner, card, album) instead of the silent one
    bool noAds = false;              // simulated Java side without ads
    std::string promotionServer;     // the maker's promotion server; empty = offline unless set
    std::string art = "auto";        // picture set: "1x", "2x" or "auto" (by window size)
    std::string language;            // the child's language ("de", "pt-BR"); empty = English
    int decodeThreads = -1;          // picture decoding threads; 0 = on the main thread, -1 = as suits the machine
    double playTimeMinutes = -1;     // play time for this run (fractions allowed); negative = the stored setting
    bool verbose = false;            // the game's debug lines on standard error too, not only its warnings
    bool touchHelper = false;        // taps and holds in place of drags and rubs (turned on at boot when set)
};

// Result of one script line.
enum class ScriptStatus { Ok, ExpectFailed, ScriptError };

class HeadlessHost : public Platform {
public:
    HeadlessHost();
    ~HeadlessHost() override;

    // Prepares folders, the store and services, then launches the game. False with `error` set when a
    // folder is missing or cannot be made.
    bool boot(const HeadlessOptions& options, std::string* error);
    // Boots with a given application object instead of the game's (engine tests, demos).
    bool boot(const HeadlessOptions& options, std::unique_ptr<Application> app, std::string* error);
    // Switches the booted game to `screen` at once and runs one tick: a class name ("MainMenu"), a
    // level number ("1"-"10") or "LevelUp". False with `error` set when there is no such screen.
    bool startOn(const std::string& screen, std::string* error);

    // Runs a whole script; returns the exit code (0 ok, 1 an expectation failed, 2 a script error).
    int runScript(const std::string& text, const std::string& scriptName = "script");
    // Writes everything the host is made to do from now on — script lines, and touches and waits
    // given directly — to `out` as a script that plays the same (null stops it).
    void recordScript(std::string* out);
    // One line (without newline); `lineNo` is used in messages.
    ScriptStatus runLine(const std::string& line, int lineNo, std::string* message);

    // --- driving the game directly ---------------------------------------------
    void advance(double seconds);
    void advanceTicks(long long ticks);
    // Runs `fn` after every tick from now on (null stops it): a watcher of each frame.
    void setAfterTick(std::function<void()> fn) { afterTick_ = std::move(fn); }
    void touch(TouchPhase phase, Vec2 designPoint);
    void tap(Vec2 designPoint);
    void drag(Vec2 from, Vec2 to, int moves = 10);
    // Presses on `tool`, moves onto `target`, makes `moves` small strokes over it, releases.
    void rub(Vec2 tool, Vec2 target, int moves);
    // The front-most node of the path's first name, then direct children; null when missing.
    Node* findNode(const std::string& path) const;
    // Centre of a node's box on screen, in design points.
    Vec2 nodeCentre(const Node* node) const;
    bool writeShot(const std::string& name, std::string* error);

    // The trace so far.
    const TraceRecorder& trace() const { return recorder_; }
    TraceRecorder& trace() { return recorder_; }
    const std::string& writablePath() const { return writable_; }
    // "marigold.log" in the writable folder: every line the game logged since boot.
    const std::string& logPath() const { return logPath_; }
    bool ended() const { return ended_; }

    // Where the trace goes as JSON lines (null: nowhere).
    void setTraceOutput(FILE* out);

    // Platform
    void openURL(const std::string& url) override;
    void endApplication() override;

    struct ScriptLine;  // a line being run (headless_host.cpp)

private:
    class Printer;
    // Script commands by name; "expect" looks its second word up in expectations().
    using ScriptTable = std::map<std::string, ScriptStatus (*)(ScriptLine&)>;
    static const ScriptTable& scriptCommands();
    static const ScriptTable& expectations();
    bool matchesFields(const TraceEvent& e, const std::vector<std::string>& fields) const;

    std::unique_ptr<Application> app_;
    TraceRecorder recorder_;
    std::unique_ptr<Printer> printer_;
    HeadlessOptions options_;
    std::string writable_;
    std::string logPath_;
    bool ownsWritable_ = false;
    size_t cursor_ = 0;
    bool ended_ = false;
    std::string* transcript_ = nullptr;
    std::function<void()> afterTick_;
    int scriptDepth_ = 0;            // scripts being run (only the outermost is recorded)
    long long unrecordedTicks_ = 0;  // ticks run directly, written as one wait before the next line
    void record(const std::string& line);
    int nextTouchId_ = 1;
    int activeTouch_ = 0;
};

}  // namespace mg
