// What the screen draws in its next frames: the scene on screen, the one a switch fades to, and trees
// made ahead to be shown soon (a popup), walked as a frame walks them. The GPU sends only these
// pictures ahead of their first frame; the rest go up the first time they are drawn.
#pragma once
#include <memory>
#include <unordered_set>

namespace mg {

class Node;
class Texture;

// Counts `root` (not yet on the stage) among what is shown soon, until it is gone or has a parent
// (then its scene's walk finds it).
void showSoon(const std::shared_ptr<Node>& root);
// The pictures a frame drawn now would draw, and those the trees made ahead would.
std::unordered_set<const Texture*> picturesDrawnSoon();
// Changes each time a tree is counted among what is shown soon (a walk's answer may then differ).
unsigned long showSoonChanges();
// How many walks picturesDrawnSoon has made (frame statistics and tests).
unsigned long drawnSoonWalks();

}  // namespace mg
