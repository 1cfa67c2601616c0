// What every host does around the game: find the game's folders before launch, and take the game
// down in a safe order afterwards.
#pragma once
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/application.h"

namespace mg {

// Makes `path` and the folders above it as needed; true when it is a folder afterwards.
bool makeFolders(const std::string& path);

// The folder of the running program's own file, ending in '/'; empty when it cannot be read.
std::string programFolder();

// The game's data when none is named: the installed game's ("../share/marigold-parade/data" from the
// program's folder), else the build tree's ("data" beside the program). Empty when neither is there;
// `looked` then says where it looked.
std::string defaultResourceFolder(std::string* looked = nullptr);

// NAME in the installed game's folder ("../share/marigold-parade/NAME" from the program's folder);
// empty when it is not there.
std::string installedGameFile(const std::string& name);

// The user's language as the environment gives it: LC_ALL, else LC_MESSAGES, else LANG (the first
// that is set and not empty), such as "de_DE.UTF-8"; empty when none is.
std::string languageFromEnvironment(const std::function<const char*(const char*)>& get = std::getenv);

// Shuts the engine down (scenes and listeners first, the store closed), then drops the application,
// the host's platform services and the Java side.
void shutDownGame(std::unique_ptr<Application>& app);

}  // namespace mg
