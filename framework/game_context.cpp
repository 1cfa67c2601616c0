// The framework's services, owned by the engine context.
#include "framework/game_context.h"

#include "framework/album.h"
#include "framework/grownup_settings.h"
#include "framework/message_bridge.h"
#include "framework/scene_registry.h"

namespace mg {

// Creates the four services once; a new game empties three of them in place, so references taken
// through the accessors outlive resetForBoot.
GameContext::GameContext()
    : replies_(std::make_unique<ReplyRegistry>()),
      scenes_(std::make_unique<SceneRegistry>()),
      settings_(std::make_unique<GrownupSettings>()),
      album_(std::make_unique<Album>()) {}

// Defaulted here because unique_ptr needs the complete service types to delete them.
GameContext::~GameContext() = default;

void GameContext::resetForBoot() {
    replies_->clear();
    settings_->reset();
    album_->reset();
}

void GameContext::shutDown() { album_->waitIdle(); }

}  // namespace mg
