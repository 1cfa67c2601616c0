// The framework's services, owned by the engine context.
#include "framework/game_context.h"

#include "framework/album.h"
#include "framework/grownup_settings.h"
#include "framework/message_bridge.h"
#include "framework/scene_registry.h"

namespace mg {

GameContext::GameContext()
    : replies_(std::make_unique<ReplyRegistry>()),
      scenes_(std::make_unique<SceneRegistry>()),
      album_(std::make_unique<Album>()),
      settings_(std::make_unique<GrownupSettings>()) {}

GameContext::~GameContext() = default;

void GameContext::resetForBoot() {
    replies_->clear();
    album_->reset();
    settings_->reset();
}

void GameContext::shutDown() { album_->waitIdle(); }

}  // namespace mg
