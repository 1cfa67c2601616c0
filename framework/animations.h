// Animations: the second base layer — the scene-wide touch gate, scene switches with a fade and the
// looping effect actions scenes put on their nodes.
#pragma once
#include <memory>

#include "framework/load_banner.h"

namespace mg {

class Animations : public loadBanner {
public:
    // Constructing any screen or popup reopens the touch gate.
    Animations();
    ~Animations() override;

    void enableSceneTouch();
    void disableSceneTouch();
    bool isSceneTouchEnable() const;
    // Replaces the running scene through a 0.5 s fade through black.
    void runScene(std::shared_ptr<Scene> scene);
    void runWithInterScene(std::shared_ptr<Scene> scene);

    void scaleUpDown(Node* node, float t, float a, float b);
    void shakeNode(Node* node, float dx, float dy, float t);
    void shakeNodeEase(Node* node, float dx, float dy, float t);
    void reSetNode(Node* node);
    // The child's box in the space of the parent's own parent.
    Rect getChildRect(Node* parent, Node* child) const;
};

}  // namespace mg
