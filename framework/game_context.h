// Game context: the framework's services (the reply registry, the scene registry and the grown-ups'
// settings), kept by the
// engine context as one of its parts, so the reset that starts a new game reaches them too.
#pragma once
#include <memory>

#include "engine/app/engine_context.h"

namespace mg {

class GrownupSettings;
class ReplyRegistry;
class SceneRegistry;

class GameContext : public ContextPart {
public:
    GameContext();
    ~GameContext() override;
    // Forgets the replies a previous game waited for; the screens' factories stay (they are the program's).
    void resetForBoot() override;

    ReplyRegistry& replies() { return *replies_; }
    SceneRegistry& scenes() { return *scenes_; }
    GrownupSettings& settings() { return *settings_; }

private:
    std::unique_ptr<ReplyRegistry> replies_;
    std::unique_ptr<SceneRegistry> scenes_;
    std::unique_ptr<GrownupSettings> settings_;
};

// The framework's part of the engine context.
inline GameContext& game() { return engine().part<GameContext>(); }

}  // namespace mg
