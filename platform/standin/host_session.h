// What every host does around the game: point file lookup and the store at the game's folders
// before launch, and take the game down in a safe order afterwards.
#pragma once
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/application.h"

namespace mg {

// Makes `path` and the folders above it as needed; true when it is a folder afterwards.
bool makeFolders(const std::string& path);

// Resource root (search paths cleared; the game appends its own), writable folder, and the store
// file "settings.json" in it.
void openGameFolders(const std::string& resourceRoot, const std::string& writableFolder);

// The user's language as the environment gives it: LC_ALL, else LC_MESSAGES, else LANG (the first
// that is set and not empty), such as "de_DE.UTF-8"; empty when none is.
std::string languageFromEnvironment(const std::function<const char*(const char*)>& get = std::getenv);

// Drops the scenes and listeners, then the application, then closes the store, the host's
// platform services and the Java side.
void shutDownGame(std::unique_ptr<Application>& app);

}  // namespace mg
