// Back home (level 10) played as script steps for its tests, the story test and the benchmark: from
// the start of its opening to the level-up popup, then the capture that leads to the photo scene.
#pragma once
#include <vector>

#include "platform/headless/headless_host.h"
#include "tests/support/level_walks.h"

namespace mg {

// The steps from the start of the opening to the popup in its capture form, ready for touches.
enum BackHomeStep {
    kBackHomeOpening, kBackHomeKeyButton, kBackHomeKey, kBackHomeBags, kBackHomePaste, kBackHomeBrush,
    kBackHomeGlass, kBackHomePyjamas, kBackHomeCap, kBackHomeBedroom, kBackHomeMusic, kBackHomeLamp,
    kBackHomeBed, kBackHomeSteps
};
const std::vector<WalkStep>& backHomeWalk();
// Taps the popup's capture button, lets the encoder write the picture and waits out the fade to the
// photo scene; non-zero when a script step failed or the photo scene is not running.
int captureBedroom(HeadlessHost& host);

}  // namespace mg
