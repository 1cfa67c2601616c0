// The bridge: outgoing delivery, and the hand-over of incoming messages to the main thread.
#include "engine/services/bridge/bridge.h"

#include <cstdio>
#include <utility>

#include "engine/app/tick_hooks.h"
#include "engine/services/log.h"
#include "engine/services/trace.h"

namespace mg {
namespace {

// Carries named messages between the game and the Java side. Outgoing ones are traced, encoded and
// handed straight to the transport. Incoming ones are decoded on the calling thread and put in a
// bounded queue under a mutex; poll, run by a tick hook, takes the whole queue and traces and
// dispatches it on the main thread. Errors travel through the same queue as text lines, because
// the trace may be touched only from the main thread. The hook is added by the first send or
// setDispatcher call, so nothing queued is handed over before that.
std::vector<std::pair<std::string, TraceValue>> messageFields(const std::string& name,
                                                              const std::map<std::string, std::string>* params) {
    std::vector<std::pair<std::string, TraceValue>> fields{{"name", name}};
    if (params) fields.emplace_back("params", TraceObject(params->begin(), params->end()));
    return fields;
}

std::string withoutNewline(std::string line) {
    while (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

}  // namespace

void Bridge::setTransport(BridgeTransport* transport) {
    transport_.store(transport);
    if (transport) warnedNoTransport_.store(false);
}

void Bridge::attachToFrameLoop() {
    // The tick-hook list is main-thread only, so this is never done from receiveFromJava.
    if (attached_) return;
    // Set once and never reset, so repeated sends add a single hook and poll runs once per tick.
    attached_ = true;
    addTickHook(this, [this] { poll(); });
}

void Bridge::setDispatcher(std::function<void(const BridgeMessage&)> dispatch) {
    dispatch_ = std::move(dispatch);
    warnedNoDispatcher_ = false;
    attachToFrameLoop();
}

void Bridge::send(const std::string& name, const std::map<std::string, std::string>* params) {
    attachToFrameLoop();
    engine().trace().emit("send", messageFields(name, params));
    // The flag keeps a null params pointer distinct from an empty map, which would otherwise look
    // the same in the message.
    BridgeMessage message{name, params != nullptr, params ? *params : std::map<std::string, std::string>{}};
    std::string json = encodeBridgeMessage(message);
    // Loaded once into a local, because another thread may change the transport between the null
    // check and the call.
    BridgeTransport* transport = transport_.load();
    if (!transport) {
        if (!warnedNoTransport_.exchange(true)) log("bridge: no transport to the Java side; messages are dropped");
        return;
    }
    transport->deliverToJava(json);
}

void Bridge::queueError(std::string line) {
    // Straight to stderr (one write, so lines of two threads do not mix); the trace is
    // main-thread only, so the line reaches it at the next poll.
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    Incoming in;
    in.bytes = line.size();
    in.errorLine = std::move(line);
    enqueue(std::move(in));
}

void Bridge::enqueue(Incoming in) {
    std::lock_guard lock(mutex_);
    queuedBytes_ += in.bytes;
    queue_.push_back(std::move(in));
    // The size test spares the newest entry even when it alone exceeds the byte limit: with 10 MB
    // waiting, a 20 MB message pushes out the old one and stays.
    while (queue_.size() > kMaxQueuedBridgeMessages || (queuedBytes_ > kMaxQueuedBridgeBytes && queue_.size() > 1)) {
        // Only the first drop since the last poll prints here; the rest are just counted, and poll
        // reports the total.
        if (dropped_++ == 0) {
            std::fputs(format("bridge: more than %zu messages (or %zu MB) from the Java side wait for the game; the "
                              "oldest are dropped\n",
                              kMaxQueuedBridgeMessages, kMaxQueuedBridgeBytes >> 20)
                           .c_str(),
                       stderr);
            std::fflush(stderr);
        }
        queuedBytes_ -= queue_.front().bytes;
        queue_.pop_front();
    }
}

void Bridge::receiveFromJava(const std::string& json) {
    std::string errorLine;
    bool nulReplaced = false;
    // Decoding happens before the mutex is taken, so a long message does not hold up other
    // threads.
    std::optional<BridgeMessage> message = decodeBridgeMessage(json, &errorLine, &nulReplaced);
    if (!message) {
        queueError(std::move(errorLine));
        return;
    }
    Incoming in;
    // The size must be added up before the message is moved from, as the move may leave its
    // strings empty.
    in.bytes = message->name.size();
    for (const auto& [key, value] : message->params) in.bytes += key.size() + value.size();
    in.message = std::move(*message);
    in.nulReplaced = nulReplaced;
    enqueue(std::move(in));
}

void Bridge::rejectFromJava(const std::string& reason) { queueError(format("bridge: message dropped: %s\n", reason.c_str())); }

void Bridge::dropQueued() {
    std::lock_guard lock(mutex_);
    // Clears only the shared queue. If a handler calls this during poll, the batch already taken
    // is still delivered.
    queue_.clear();
    queuedBytes_ = 0;
    dropped_ = 0;
}

size_t Bridge::pendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void Bridge::poll() {
    std::deque<Incoming> batch;
    size_t dropped = 0;
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short and lets handlers run without it; a handler that queued a
        // message under the held mutex would deadlock. What arrives meanwhile waits for the next
        // poll.
        batch.swap(queue_);
        queuedBytes_ = 0;
        // Taken under the same lock as the batch, so each drop is reported by exactly one poll
        // unless dropQueued clears the count first.
        std::swap(dropped, dropped_);
    }
    if (dropped)
        engine().trace().emit("log", {{"text", format("bridge: %zu messages from the Java side were dropped, the oldest "
                                                       "first, while more than %zu (or %zu MB) waited",
                                                       dropped, kMaxQueuedBridgeMessages, kMaxQueuedBridgeBytes >> 20)}});
    // Handlers may send or receive again; they work on the shared queue, not on this batch.
    for (Incoming& in : batch) {
        if (!in.errorLine.empty()) {
            engine().trace().emit("log", {{"text", withoutNewline(std::move(in.errorLine))}});
            continue;
        }
        const BridgeMessage& m = in.message;
        if (in.nulReplaced)
            log("bridge: U+0000 in message \"" + m.name + "\" was read as U+FFFD");
        engine().trace().emit("recv", messageFields(m.name, m.hasParams ? &m.params : nullptr));
        if (dispatch_) {
            dispatch_(m);
        } else if (!warnedNoDispatcher_) {
            warnedNoDispatcher_ = true;
            log("bridge: no dispatcher; messages from the Java side are dropped");
        }
    }
}

}  // namespace mg
