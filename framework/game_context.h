// Game context: the framework's services (the reply registry, the scene registry, the grown-ups'
// settings, the album), kept by the engine context as one of its parts, so the reset that starts a
// new game reaches them too.
#pragma once
#include <memory>

#include "engine/app/engine_context.h"

namespace mg {

class Album;
class GrownupSettings;
class ReplyRegistry;
class SceneRegistry;

class GameContext : public ContextPart {
public:
    GameContext();
    ~GameContext() override;
    // Forgets the replies a previous game waited for; the screens' factories stay (they are the program's).
    // The album closes too: the next use opens it under the new writable folder.
    void resetForBoot() override;
    // Lets the album's copy in flight reach its file.
    void shutDown() override;

    ReplyRegistry& replies() { return *replies_; }
    SceneRegistry& scenes() { return *scenes_; }
    GrownupSettings& settings() { return *settings_; }
    Album& album() { return *album_; }

private:
    std::unique_ptr<ReplyRegistry> replies_;
    std::unique_ptr<SceneRegistry> scenes_;
    std::unique_ptr<GrownupSettings> settings_;
    std::unique_ptr<Album> album_;
};

// The framework's part of the engine context.
inline GameContext& game() { return engine().part<GameContext>(); }

}  // namespace mg
