// The back-home chain as script steps, and the capture into the photo scene.
#include "tests/support/back_home_walk.h"

namespace mg {

const std::vector<WalkStep>& backHomeWalk() {
    static const std::vector<WalkStep> walk = {
        {"opening", "wait 5.1\n", "expect trace sound path=sounds/completion.mp3\n"},
        {"key button", "tap @btn0\n", "wait 1.1\n"},
        {"key", "tap @splash/key0\n", "wait 4.4\nexpect visible @handP\n"},
        // Pressing the wardrobe puts the bags in the finger; moving onto the shelf puts them away.
        {"bags", "drag @bgRect2 @cabinetBag0 12\n", "wait 1.1\nexpect hidden @bag0\n"},
        {"paste", "tap @btn1\n", "wait 2.8\nexpect visible @brush/paste\n"},
        // 245 strokes fade the germs from 255 to 10; the next one finishes.
        {"brush", "rub @brush @brushRect 250\n", "wait 0.6\n"},
        {"glass", "tap @glass\n", "wait 6.6\nexpect visible @button0\n"},
        {"pyjamas", "tap @button0\ntap @cell1\nwait 1.3\ntap @done\n", "wait 0.1\nexpect hidden @grid\n"},
        {"cap", "tap @button1\ntap @up\ntap @cell111\nwait 1.3\ntap @done\n", "wait 0.1\nexpect visible @btn4\n"},
        {"bedroom", "tap @btn4\n", "wait 1.1\nexpect visible @handPMusic\n"},
        {"music box", "tap @bg2/music\n", "wait 3.1\nexpect visible @handPLamp\n"},
        {"lamp", "tap @bg2/lampOff\n", "wait 3.1\n"},
        {"bed", "tap @sleeprect\n", "wait 5.6\nexpect visible @LevelUp\nexpect visible @capture\n"},
    };
    return walk;
}

int captureBedroom(HeadlessHost& host) {
    if (int rc = takePhoto(host, {}, "@capture")) return rc;
    return host.runScript("wait 1\nexpect trace capture ok=true\nexpect scene GamePlaySceneSnapShot\n", "capture");
}

}  // namespace mg
