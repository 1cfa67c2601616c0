// The game's entry point for hosts: makes the one application object from the options the host
// was started with. The only header of the game a host includes.
#pragma once
#include <memory>
#include <string>

#include "engine/app/application.h"

namespace mg {

struct GameOptions {
    // Base address of the maker's promotion server, e.g. "http://127.0.0.1:8080"; empty = keep the
    // current setting (offline unless set).
    std::string promotionServer;
    // The picture set: "1x", "2x", or "auto" — 2x when the design space is drawn 1.5 times as large or
    // more on either axis. The 2x set is the folder `densePictures`, or "<resource root>-2x" beside the
    // data folders when that is empty.
    std::string art = "auto";
    std::string densePictures;
};

std::unique_ptr<Application> makeGameApplication(const GameOptions& options = {});

}  // namespace mg
