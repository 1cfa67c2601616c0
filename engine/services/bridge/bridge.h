// The message bridge to the app's Java side: sends encoded messages out through a transport and
// queues incoming ones for the main thread.
#pragma once
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "engine/app/engine_context.h"
#include "engine/services/bridge/bridge_message.h"

namespace mg {

// Carries encoded messages to the Java side (JNI on a phone, a stand-in on the desktop, a recorder in tests).
class BridgeTransport {
public:
    virtual ~BridgeTransport() = default;
    // `json` is compact, ASCII-only JSON text.
    virtual void deliverToJava(const std::string& json) = 0;
};

// Messages (and error lines) waiting for the next poll, at most, and their bytes; past either the
// oldest are dropped, with one line on stderr at once and one in the log at the next poll.
inline constexpr size_t kMaxQueuedBridgeMessages = 1000;
inline constexpr size_t kMaxQueuedBridgeBytes = size_t{16} << 20;

// The game's bridge (engine().bridge()). receiveFromJava, rejectFromJava and setTransport may be
// called on any thread; everything else belongs to the main thread.
class Bridge {
public:
    // Not owned; null means nothing leaves (logged once per stretch without a transport).
    void setTransport(BridgeTransport* transport);
    BridgeTransport* transport() const { return transport_.load(); }

    // Traces "send" {name, params (when given)}, encodes and delivers.
    void send(const std::string& name, const std::map<std::string, std::string>* params = nullptr);

    // Text from the Java side: decoded at once; a bad message has its error line written to stderr
    // and is dropped, a good one is queued for the next poll.
    void receiveFromJava(const std::string& json);
    // Drops something the Java side sent that is not even text (e.g. a null string), with this reason.
    void rejectFromJava(const std::string& reason);

    // Hands each queued message, in arrival order, to the dispatcher and traces "recv" {name, params};
    // error lines of dropped messages reach the trace as "log" events here. Runs once per tick.
    void poll();

    // Receives every decoded message on the main thread (the framework's reply registry).
    void setDispatcher(std::function<void(const BridgeMessage&)> dispatch);

    // Messages and error lines waiting for the next poll.
    size_t pendingCount() const;

    // Drops the messages and error lines waiting for the next poll (a new game).
    void dropQueued();

    // The engine context makes the one bridge.
    Bridge() = default;
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

private:

    struct Incoming {
        BridgeMessage message;
        std::string errorLine;  // set when the message was dropped
        bool nulReplaced = false;
        size_t bytes = 0;       // what it holds, for the queue's bound
    };

    void attachToFrameLoop();  // main thread only
    void queueError(std::string line);
    void enqueue(Incoming in);  // keeps the queue within its bounds, dropping the oldest

    std::atomic<BridgeTransport*> transport_{nullptr};
    std::atomic<bool> warnedNoTransport_{false};
    bool attached_ = false;
    bool warnedNoDispatcher_ = false;
    std::function<void(const BridgeMessage&)> dispatch_;
    mutable std::mutex mutex_;
    std::deque<Incoming> queue_;
    size_t queuedBytes_ = 0;
    size_t dropped_ = 0;  // since the last poll
};

}  // namespace mg
