// The make-up walk: the page is kept across categories, so each pick pages only when it must.
#include "tests/support/makeup_walk.h"

namespace mg {

namespace {

// Builds two tables on first call and returns references to them: the steps that make up both
// girls, and the skin pictures those steps leave behind. Changing a pick in the walk means
// changing its entry in the looks too. The looks read kFace, so they must not be asked for before
// this file's globals are constructed.
const std::string kFace = "MainBone/BodyBone/FaceBone/";

// A pick waits out the 0.7 s flight and the 2 s before the voice line.
WalkStep pick(const std::string& name, const std::string& act) { return {name, act, "wait 3\n"}; }

}  // namespace

const std::vector<WalkStep>& makeUpWalk() {
    // Cell numbers join category, page and place: cell612 is category 6, page 1, place 2. The
    // lipstick pages forward, the lenses stay on that page and the cheeks page back, so reordering
    // picks means moving the page taps.
    static const std::vector<WalkStep> walk = {
        {"opening", "wait 3.05\n", "expect visible @btn4\nexpect hidden @btn0\n"},
        pick("second girl's eye shadow", "tap @btn4\ntap @cell400\n"),
        pick("second girl's lipstick", "tap @btn5\ntap @girdbtn1\ntap @cell511\n"),
        pick("second girl's lenses", "tap @btn6\ntap @cell612\n"),
        pick("second girl's cheeks", "tap @btn7\ntap @girdbtn2\ntap @cell701\n"),
        {"switch to the first girl", "tap @girlSelectiobtn2\n", "wait 3.05\nexpect visible @btn0\n"},
        pick("first girl's eye shadow", "tap @btn0\ntap @cell2\n"),
        pick("first girl's lipstick", "tap @btn1\ntap @girdbtn1\ntap @cell110\n"),
        pick("first girl's lenses", "tap @btn2\ntap @cell211\n"),
        pick("first girl's cheeks", "tap @btn3\ntap @girdbtn2\ntap @cell302\n"),
    };
    return walk;
}

const std::vector<MakeUpLook>& makeUpLooks() {
    // The picture number is 3 x page + place + 1, so cell612 gives 6. Lipstick fills three layers,
    // hence six entries from four picks.
    static const std::vector<MakeUpLook> looks = {
        {"MakeUpGirl2/" + kFace + "item0", "MakeUP/Appleditem5/1.png"},
        {"MakeUpGirl2/" + kFace + "lipBone/lip1", "MakeUP/Appleditem6/5.png"},
        {"MakeUpGirl2/" + kFace + "lipBone/lip2", "MakeUP/Appleditem6/lip5/1.png"},
        {"MakeUpGirl2/" + kFace + "lipBone/lip3", "MakeUP/Appleditem6/lip5/2.png"},
        {"MakeUpGirl2/" + kFace + "lenBone/len", "MakeUP/Appleditem7/6.png"},
        {"MakeUpGirl2/" + kFace + "item1", "MakeUP/Appleditem8/2.png"},
        {"MakeUpGirl1/" + kFace + "item0", "MakeUP/Appleditem1/3.png"},
        {"MakeUpGirl1/" + kFace + "lipBone/lip1", "MakeUP/Appleditem2/4.png"},
        {"MakeUpGirl1/" + kFace + "lipBone/lip2", "MakeUP/Appleditem2/lip4/1.png"},
        {"MakeUpGirl1/" + kFace + "lipBone/lip3", "MakeUP/Appleditem2/lip4/2.png"},
        {"MakeUpGirl1/" + kFace + "lenBone/len", "MakeUP/Appleditem3/5.png"},
        {"MakeUpGirl1/" + kFace + "item1", "MakeUP/Appleditem4/3.png"},
    };
    return looks;
}

}  // namespace mg
