// Per-tick hook registry.
#include "engine/app/tick_hooks.h"

#include <utility>
#include <vector>

namespace mg {
namespace {
struct Hook {
    const void* owner;
    std::function<void()> poll;
};
std::vector<Hook>& hooks() {
    static std::vector<Hook> list;
    return list;
}
}  // namespace

void addTickHook(const void* owner, std::function<void()> poll) {
    for (auto& h : hooks())
        if (h.owner == owner) {
            h.poll = std::move(poll);
            return;
        }
    hooks().push_back({owner, std::move(poll)});
}

void removeTickHook(const void* owner) {
    auto& list = hooks();
    for (auto& h : list)
        if (h.owner == owner) h.poll = nullptr;
}

void runTickHooks() {
    auto& list = hooks();
    // Hooks may add or remove hooks while running: walk by index, compact afterwards.
    for (size_t i = 0; i < list.size(); ++i) {
        auto poll = list[i].poll;
        if (poll) poll();
    }
    std::erase_if(list, [](const Hook& h) { return !h.poll; });
}

}  // namespace mg
