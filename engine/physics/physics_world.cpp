// Static physics bodies.
#include "engine/physics/physics_world.h"

#include <unordered_map>

#include "engine/scene/node.h"

namespace mg {
namespace {
// The node is held weakly so that the table does not keep it alive; the body is owned here.
struct Attached {
    std::weak_ptr<Node> node;
    std::shared_ptr<PhysicsBody> body;
};
std::unordered_map<const Node*, Attached>& bodies() {
    static std::unordered_map<const Node*, Attached> map;
    return map;
}
}  // namespace

std::shared_ptr<PhysicsBody> PhysicsBody::createEdgeBox(Size size, PhysicsMaterial material, float border,
                                                        Vec2 offset) {
    auto body = std::make_shared<PhysicsBody>();
    body->size_ = size;
    body->material_ = material;
    body->border_ = border;
    body->offset_ = offset;
    return body;
}

void setPhysicsBody(Node* node, std::shared_ptr<PhysicsBody> body) {
    if (!node) return;
    auto& map = bodies();
    // Forget bodies of nodes that are gone, so the table never grows without bound.
    std::erase_if(map, [](const auto& kv) { return kv.second.node.expired(); });
    // weak_from_this needs a node already owned by a shared_ptr; otherwise the pointer is empty,
    // counts as expired and the body is not found again.
    if (body) map[node] = Attached{node->weak_from_this(), std::move(body)};
    else map.erase(node);
}

PhysicsBody* getPhysicsBody(const Node* node) {
    auto& map = bodies();
    auto it = map.find(node);
    // A new node may get the address of a dead one; the expired check keeps it from inheriting the
    // old body.
    if (it == map.end() || it->second.node.expired()) return nullptr;
    return it->second.body.get();
}

}  // namespace mg
