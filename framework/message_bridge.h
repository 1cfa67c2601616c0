// Message bridge of the game: sending named messages to the app's Java side, and the reply registry
// that routes the Java side's answers to handlers on live nodes.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/bridge/bridge_message.h"
#include "framework/game_context.h"

namespace mg {

class Node;

// A dictionary of text values, as messages carry them.
using ValueMap = std::map<std::string, std::string>;
// A reply handler: runs on its target with the message's parameters.
using ReplyHandler = std::function<void(Node* target, const ValueMap& params)>;

// Sends `name` with the parameters (null: the message has none) through the bridge transport.
// Names and parameters: the catalogue in framework/java_messages.h.
void SendMessageWithParams(const std::string& name, const ValueMap* params = nullptr);

// The game's list of expected replies (game().replies()), in registration order.
class ReplyRegistry {
public:
    // `target` is held weakly: a reply for a destroyed target is dropped.
    void addSelector(const std::string& group, const std::string& name, ReplyHandler handler, Node* target);
    void removeSelectorsInGroup(const std::string& group);
    void clear();
    size_t size() const { return entries_.size(); }
    // Entries carrying this message name (tests and checks).
    size_t count(const std::string& name) const;
    // The dispatch of one incoming message (installed as the bridge's dispatcher at launch, so it runs
    // on the main thread at the start of a tick): the four steps of the reply dispatch.
    void dispatch(const BridgeMessage& message);
    // Connects the engine bridge's incoming messages to dispatch().
    void attachToBridge();

private:
    struct Entry {
        std::string group, name;
        ReplyHandler handler;
        std::weak_ptr<Node> target;
    };
    std::vector<Entry> entries_;
};

}  // namespace mg
