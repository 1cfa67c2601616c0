// The game's side of the message bridge: outgoing messages and the dispatch of replies.
#include "framework/message_bridge.h"

#include <cctype>
#include <climits>

#include "engine/action/action.h"
#include "engine/scene/node.h"
#include "engine/services/bridge/bridge.h"
#include "engine/services/log.h"
#include "engine/services/store/store.h"
#include "framework/game_context.h"
#include "framework/load_banner.h"

namespace mg {
namespace {

// The leading decimal integer of a text, as the C library's atoi reads it (blanks, a sign, digits),
// saturated to the int range so a huge number cannot overflow; no digits give 0.
int leadingInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

void SendMessageWithParams(const std::string& name, const ValueMap* params) { engine().bridge().send(name, params); }

void ReplyRegistry::addSelector(const std::string& group, const std::string& name, ReplyHandler handler,
                                Node* target) {
    // A node not (yet) owned by a shared_ptr gives an empty weak reference: its replies are dropped.
    std::weak_ptr<Node> weak = target ? target->weak_from_this() : std::weak_ptr<Node>();
    entries_.push_back({group, name, std::move(handler), std::move(weak)});
}

void ReplyRegistry::removeSelectorsInGroup(const std::string& group) {
    std::erase_if(entries_, [&](const Entry& e) { return e.group == group; });
}

void ReplyRegistry::clear() { entries_.clear(); }

size_t ReplyRegistry::count(const std::string& name) const {
    size_t n = 0;
    for (const Entry& e : entries_) n += e.name == name;
    return n;
}

void ReplyRegistry::dispatch(const BridgeMessage& message) {
    // A message without a name is ignored.
    if (message.name.empty()) return;
    // The first entry of that name, and only that one.
    const Entry* entry = nullptr;
    for (const Entry& e : entries_)
        if (e.name == message.name) {
            entry = &e;
            break;
        }
    if (!entry) return;

    // A banner-height report, whatever the name: stored, never handed to the handler.
    if (message.hasParams) {
        auto it = message.params.find("bundleid");
        if (it != message.params.end()) {
            KeyValueStore& store = engine().store();
            store.setInt("adData", leadingInteger(it->second));
            store.setBool("scaleY", true);
            computeBannerFit();  // the three log lines; the scale is applied by the next setSceneScale
            SendMessageWithParams("hideAd");
            log("breaked here");
            return;
        }
    }

    // The handler runs in the frame loop, as a one-step sequence on its target, and only while the
    // target lives: the weak reference is checked now and again when the step runs, so a target
    // destroyed in between is never touched.
    std::shared_ptr<Node> target = entry->target.lock();
    if (!target) return;
    ValueMap params = message.hasParams ? message.params : ValueMap{};
    ReplyHandler handler = entry->handler;
    std::weak_ptr<Node> weak = target;
    target->runAction(sequence({call([weak, handler = std::move(handler), params = std::move(params)] {
        if (auto live = weak.lock(); live && handler) handler(live.get(), params);
    })}));
}

void ReplyRegistry::attachToBridge() {
    engine().bridge().setDispatcher([](const BridgeMessage& m) { game().replies().dispatch(m); });
}

}  // namespace mg
