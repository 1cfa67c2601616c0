// The ten levels of the story, breakfast to bedtime.
#include "framework/level_table.h"

namespace mg {

// Holds the story's levels in one constant vector, built on the first call and shared by all
// callers, so the row pointers the lookups return stay valid while the game runs. levelRow() finds
// a row by its place and levelRowOf() by its class name. Row n must therefore sit at place n - 1:
// a row put in the middle means renumbering those after it.
const std::vector<LevelRow>& levelTable() {
    static const std::vector<LevelRow> rows = {
        {1, "GamePlaySceneBreakFast", "breakfast", "sounds/BreakFaststart.mp3", LevelEnd::Popup,
         {65.83f, 303.33f}, {103.78f, 137.73f}},
        {2, "GamePlaySceneDressUp", "dressUp", "sounds/DressUpstart.mp3", LevelEnd::NextButton,
         {128.75f, 465.97f}, {191.76f, 311.97f}},
        {3, "GamePlaySceneMakeUp", "makeUp", "sounds/MakeUpstart.mp3", LevelEnd::NextButton,
         {101.13f, 630.83f}, {148.63f, 491.37f}},
        {4, "GamePlaySceneTailorShop", "tailorShop", "sounds/tailorShopstart.mp3", LevelEnd::Popup,
         {416.47f, 614.19f}, {464.32f, 520.7f}},
        {5, "GamePlaySceneJewleryMaking", "jewelleryMaking", "sounds/jewallryMakingstart.mp3", LevelEnd::Popup,
         {617.99f, 636.32f}, {679.21f, 543.12f}},
        {6, "GamePlaySceneShoesMaking", "shoesMaking", "sounds/ShoesMakingstart.mp3", LevelEnd::Popup,
         {758.66f, 552.22f}, {857.63f, 453.41f}},
        {7, "GamePlaySceneSpa", "spa", "sounds/maskrubbingstr.mp3", LevelEnd::Popup,
         {548.81f, 476.97f}, {569.53f, 318.84f}},
        {8, "GamePlaySceneNailPolish", "nailPolish", "sounds/nail-art/speaking/start.mp3", LevelEnd::NextButton,
         {779.57f, 408.35f}, {867.98f, 272.27f}},
        {9, "GamePlaySceneResturant", "restaurant", "sounds/Resturantstart.mp3", LevelEnd::Popup,
         {467.51f, 324.26f}, {483.26f, 175.65f}},
        {10, "GamePlaySceneLast", "backHome", "sounds/back-to-home/speaking/start.mp3", LevelEnd::Photo,
         {812.81f, 246.8f}, {852.42f, 111.82f}},
    };
    return rows;
}

unsigned levelCount() { return static_cast<unsigned>(levelTable().size()); }

const LevelRow* levelRow(unsigned number) {
    // Zero must be refused before the subtraction, since an unsigned 0 - 1 wraps to a huge index.
    // With ten rows, 10 gives the last one and 11 gives null.
    if (number < 1 || number > levelCount()) return nullptr;
    return &levelTable()[number - 1];
}

// Compares the whole name, capitals included, so a class name must be spelt just as in its row.
const LevelRow* levelRowOf(const std::string& className) {
    for (const LevelRow& row : levelTable())
        if (className == row.className) return &row;
    return nullptr;
}

}  // namespace mg
