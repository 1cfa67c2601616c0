// The child's language: chosen by the host at launch (and later by the grown-ups), heard and seen
// from the next screen on. The engine's file lookup does the rest: a level names "sounds/x.mp3" and
// plays the language's twin from its overlay folder.
#pragma once
#include <string>

namespace mg {

// Asks for a language by code or locale ("de", "pt-BR", "fr_FR.UTF-8"); the next screen built
// speaks it. An unknown one means English (with one log line when it is applied).
void setLanguage(const std::string& codeOrLocale);
// Makes the language asked for the one in use now; screens are built after it (SceneRegistry does
// this before every screen). Returns the code in use, "" for English.
std::string applyLanguage();
// The language in use: its code, "" for English.
std::string currentLanguage();

}  // namespace mg
