// Engine context: the one owner of the engine's services (director, actions, input, file lookup,
// textures, picture decoding, store, audio, HTTP, bridge, trace). Hosts start it at boot, reset it between
// games and shut it down at the end; game code reaches every service through engine().
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace mg {

class ActionManager;
class AudioEngine;
class Bridge;
class Director;
class EventDispatcher;
class FileUtils;
class HttpClient;
class KeyValueStore;
class PictureDecoder;
class TextureCache;
class Trace;

// The services of a layer above the engine (the framework's, the promotion's): the context owns them,
// so one reset and one shut-down reach them too, without the engine knowing the game.
class ContextPart {
public:
    virtual ~ContextPart() = default;
    // Forgets what a previous game left (its state, not the program's registrations).
    virtual void resetForBoot() {}
    // Lets go of what talks to the outside before the engine's services close.
    virtual void shutDown() {}
};

// What a host hands the engine at boot.
struct EngineStart {
    std::string resourceRoot;    // the game's data folder
    std::string writableFolder;  // settings, photos and downloads ("settings.json" is opened in it)
    uint64_t seed = 1;           // of the director's random source
    int decodeThreads = -1;      // picture decoding workers; -1: as many as the machine suggests
};

class EngineContext {
public:
    EngineContext();
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // resetForBoot, then points file lookup and the store at the host's folders, seeds the random
    // source and sizes the picture decoder.
    void start(const EngineStart& start);
    // Drops everything a previous game left: scenes, scheduled updates and frame requests, actions,
    // listeners, textures, scene files read, the view, queued bridge messages, HTTP requests, sounds,
    // stored values, the search paths and the language; then each part's state. Trace observers and
    // the bridge's transport stay: each belongs to whoever installed it (the host, a test), which
    // takes it away when it goes.
    void resetForBoot();
    // Takes the game down in a safe order: scenes first (their nodes still reach the services while
    // they go), then listeners and the parts, then the store is closed.
    void shutDown();

    Director& director();
    ActionManager& actions();
    EventDispatcher& events();
    FileUtils& files();
    TextureCache& textures();
    PictureDecoder& decoder();
    KeyValueStore& store();
    AudioEngine& audio();
    Bridge& bridge();
    Trace& trace();
    // The game's HTTP client, made on first use.
    HttpClient& http();
    bool hasHttp() const { return http_ != nullptr; }
    // Destroys the client: pending requests are dropped without calling them back. Safe to call from
    // inside one of its callbacks.
    void dropHttp();

    // The part of type T, made on first use.
    template <class T>
    T& part() {
        if (ContextPart* p = findPart(typeid(T))) return static_cast<T&>(*p);
        return static_cast<T&>(addPart(typeid(T), std::make_unique<T>()));
    }

private:
    ContextPart* findPart(std::type_index type) const;
    ContextPart& addPart(std::type_index type, std::unique_ptr<ContextPart> part);

    // Made on first use, so a service made during start-up of the program finds the ones it needs.
    std::unique_ptr<Trace> trace_;
    std::unique_ptr<FileUtils> files_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Bridge> bridge_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> events_;
    std::unique_ptr<Director> director_;
    std::unique_ptr<HttpClient> http_;
    std::vector<std::pair<std::type_index, std::unique_ptr<ContextPart>>> parts_;
};

// The engine's one context.
EngineContext& engine();

}  // namespace mg
