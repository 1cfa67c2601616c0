// The game's entry point for hosts: makes the one application object.
#pragma once
#include <memory>

#include "engine/app/application.h"

namespace mg {
std::unique_ptr<Application> makeGameApplication();
}
