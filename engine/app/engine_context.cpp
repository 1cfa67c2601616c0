// The engine's one owner of its services: made on first use, reset between games, taken down in order.
#include "engine/app/engine_context.h"

#include <typeinfo>

#include "engine/action/action_manager.h"
#include "engine/app/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/io/file_utils.h"
#include "engine/io/scene_reader.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/texture_cache.h"
#include "engine/services/http/http_client.h"
#include "engine/services/audio/audio_engine.h"
#include "engine/services/bridge/bridge.h"
#include "engine/services/store/store.h"
#include "engine/services/trace.h"

namespace mg {
namespace {

// The member keeps pointing at the service while it is destroyed: nodes going with the director's
// scenes still reach the director, as they reach every other service.
template <class T>
void destroy(std::unique_ptr<T>& service) {
    delete service.get();
    (void)service.release();
}

template <class T>
T& made(std::unique_ptr<T>& service) {
    if (!service) service = std::make_unique<T>();
    return *service;
}

}  // namespace

EngineContext& engine() {
    static EngineContext context;
    return context;
}

EngineContext::EngineContext() = default;

EngineContext::~EngineContext() {
    // The game's parts first, then scenes before what their nodes use, the trace last.
    while (!parts_.empty()) parts_.pop_back();
    destroy(http_);
    destroy(director_);
    destroy(events_);
    destroy(actions_);
    destroy(textures_);
    destroy(audio_);
    destroy(bridge_);
    destroy(store_);
    destroy(files_);
    destroy(trace_);
}

Director& EngineContext::director() { return made(director_); }
ActionManager& EngineContext::actions() { return made(actions_); }
EventDispatcher& EngineContext::events() { return made(events_); }
FileUtils& EngineContext::files() { return made(files_); }
TextureCache& EngineContext::textures() { return made(textures_); }
KeyValueStore& EngineContext::store() { return made(store_); }
AudioEngine& EngineContext::audio() { return made(audio_); }
Bridge& EngineContext::bridge() { return made(bridge_); }
Trace& EngineContext::trace() { return made(trace_); }
HttpClient& EngineContext::http() { return made(http_); }

void EngineContext::dropHttp() { http_.reset(); }

PictureDecoder& EngineContext::decoder() {
    // Never destroyed: textures going at exit may still cancel their jobs.
    static PictureDecoder* decoder = new PictureDecoder;
    return *decoder;
}

void EngineContext::start(const EngineStart& start) {
    resetForBoot();
    FileUtils& lookup = files();
    lookup.setResourceRoot(start.resourceRoot);
    lookup.setWritablePath(start.writableFolder);
    store().open(joinPath(lookup.writablePath(), "settings.json"));
    director().random().seed(start.seed);
    decoder().setThreads(start.decodeThreads < 0 ? PictureDecoder::suggestedThreads() : start.decodeThreads);
}

void EngineContext::resetForBoot() {
    // Scenes first: their nodes let go of their actions, listeners and textures as they leave.
    director().resetForBoot();
    events().removeAllEventListeners();
    events().setEnabled(true);
    actions().removeAll();
    textures().removeAll();
    // Scene files are read again: the next game may have other data.
    SceneReader::clearCache();
    FileUtils& lookup = files();
    lookup.clearSearchPaths();
    lookup.setDensePictures("", 1);
    lookup.setLanguage({});  // the game chooses its language when it launches
    store().close();
    audio().reset();
    bridge().dropQueued();
    dropHttp();
    for (auto& p : parts_) p.second->resetForBoot();
}

void EngineContext::shutDown() {
    director().reset();
    events().removeAllEventListeners();
    for (auto& p : parts_) p.second->shutDown();
    store().close();
}

ContextPart* EngineContext::findPart(std::type_index type) const {
    for (const auto& p : parts_)
        if (p.first == type) return p.second.get();
    return nullptr;
}

ContextPart& EngineContext::addPart(std::type_index type, std::unique_ptr<ContextPart> part) {
    parts_.emplace_back(type, std::move(part));
    return *parts_.back().second;
}

}  // namespace mg
