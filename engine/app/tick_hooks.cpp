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
// Never destroyed: services held by static objects unregister during exit, in any order.
std::vector<Hook>& hooks() {
    static auto* list = new std::vector<Hook>;
    return *list;
}
std::vector<Hook>& waits() {
    static auto* list = new std::vector<Hook>;
    return *list;
}

void add(std::vector<Hook>& list, const void* owner, std::function<void()> fn) {
    for (auto& h : list)
        if (h.owner == owner) {
            h.poll = std::move(fn);
            return;
        }
    list.push_back({owner, std::move(fn)});
}

void remove(std::vector<Hook>& list, const void* owner) {
    for (auto& h : list)
        if (h.owner == owner) h.poll = nullptr;
}

void runAll(std::vector<Hook>& list) {
    // Hooks may add or remove hooks while running: walk by index, compact afterwards.
    for (size_t i = 0; i < list.size(); ++i) {
        auto fn = list[i].poll;
        if (fn) fn();
    }
    std::erase_if(list, [](const Hook& h) { return !h.poll; });
}
}  // namespace

void addTickHook(const void* owner, std::function<void()> poll) { add(hooks(), owner, std::move(poll)); }
void removeTickHook(const void* owner) { remove(hooks(), owner); }
void runTickHooks() { runAll(hooks()); }

void addOutsideWork(const void* owner, std::function<void()> wait) { add(waits(), owner, std::move(wait)); }
void removeOutsideWork(const void* owner) { remove(waits(), owner); }
void waitForOutsideWork() { runAll(waits()); }

}  // namespace mg
