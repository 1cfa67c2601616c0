// The parental gate: its sum, its lockout across gates, and the layer that shows and answers it.
#include "framework/parental_gate.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/action/steps.h"
#include "engine/app/director.h"
#include "engine/app/engine_context.h"
#include "engine/scene/hit_test.h"
#include "engine/scene/sprite.h"
#include "engine/services/log.h"
#include "engine/services/trace.h"

namespace mg {
namespace {

// The middle of the 960 × 640 area that addScreenShade covers; the gate's parts are placed
// relative to it.
constexpr float kCentreX = 480, kCentreY = 320;
constexpr float kFigureWidth = 44;  // figures overlap their pictures' margins a little
constexpr int kPriority = -100;     // before every screen's listeners, fixed or by the scene graph

// Wrong answers in a row and the game time the lock ends, shared by every gate of one game.
struct GateLockout : ContextPart {
    // Only a right answer, the start of a lock or a reset clears this count. Closing the gate or
    // pressing Back leaves it as it is, so a run of wrong answers carries over from one gate to
    // the next.
    int wrongInARow = 0;
    // In the director's time, not wall-clock time; 0 means that no lock has been set.
    double until = 0;
    void resetForBoot() override { *this = GateLockout{}; }
};
GateLockout& lockout() { return engine().part<GateLockout>(); }

// Gives an index from 0 to count - 1, so count must be at least 1.
int pick(Random& random, int count) { return random.uniformInt(0, count - 1); }

const char* resultName(ParentalGateLayer::Result r) {
    switch (r) {
    case ParentalGateLayer::Result::Passed: return "passed";
    case ParentalGateLayer::Result::Refused: return "refused";
    case ParentalGateLayer::Result::Closed: return "closed";
    }
    return "?";
}

// A missing picture is logged and replaced by an empty sprite, so callers can use the result
// without a check and the node can still be found by name.
std::shared_ptr<Sprite> picture(Node* parent, const std::string& name, const char* nodeName, float x, float y) {
    auto s = Sprite::create(name);
    if (!s) {
        log("parental gate: missing picture '" + name + "'");
        s = Sprite::create();
    }
    s->setName(nodeName);
    s->setPosition(x, y);
    parent->addChild(s);
    return s;
}

}  // namespace

int GateSum::rightIndex() const {
    for (int i = 0; i < 3; ++i)
        if (answers[static_cast<size_t>(i)] == right()) return i;
    return -1;
}

// The total runs from 11 to 18, and the bounds on a keep both figures between 2 and 9, since each
// is drawn with a single digit picture. A total of 11 allows a from 2 to 9; a total of 18 leaves
// only 9 + 9.
GateSum drawGateSum(Random& random) {
    GateSum s;
    int total = 11 + pick(random, 8);
    int lo = std::max(2, total - 9), hi = std::min(9, total - 2);
    s.a = lo + pick(random, hi - lo + 1);
    s.b = total - s.a;
    // Wrong answers lie within 3 of the total and have two digits. Even at the ends four remain:
    // 10, 12, 13 and 14 for a total of 11, and 15, 16, 17 and 19 for 18, so both draws below have
    // something to pick.
    std::vector<int> near;
    for (int v = total - 3; v <= total + 3; ++v)
        if (v != total && v >= 10 && v <= 19) near.push_back(v);
    int first = near[static_cast<size_t>(pick(random, static_cast<int>(near.size())))];
    // Taking the first pick out keeps the three answers distinct.
    near.erase(std::find(near.begin(), near.end(), first));
    int second = near[static_cast<size_t>(pick(random, static_cast<int>(near.size())))];
    s.answers = {total, first, second};
    // Shuffles from the end, with an entry allowed to stay where it is, so the right answer can
    // land on any button.
    for (int i = 2; i > 0; --i) std::swap(s.answers[static_cast<size_t>(i)], s.answers[static_cast<size_t>(pick(random, i + 1))]);
    return s;
}

// Once the clock has passed the end of the lock the difference is negative and becomes 0, which
// build takes as open.
double ParentalGateLayer::lockSecondsLeft() {
    double left = lockout().until - engine().director().time();
    // A clock started again (a new director) never stretches the lock beyond its length.
    return std::clamp(left, 0.0, kLockSeconds);
}

void ParentalGateLayer::resetLockout() { lockout().resetForBoot(); }

// The gate joins the screen before it is built, and the screen then owns it. A null result means
// that done will not be called, so the caller must handle that case itself.
std::shared_ptr<ParentalGateLayer> ParentalGateLayer::showOver(Node* screen, Done done) {
    if (!screen) return nullptr;
    auto gate = std::make_shared<ParentalGateLayer>();
    screen->addChild(gate);
    if (!gate->build(std::move(done))) {
        gate->removeFromParent();
        return nullptr;
    }
    return gate;
}

// Covers a gate destroyed without finish, for example along with its screen: the listeners capture
// this object and must not outlive it. After finish both pointers are already empty.
ParentalGateLayer::~ParentalGateLayer() {
    if (touch_) engine().events().removeEventListener(touch_.get());
    if (keys_) engine().events().removeEventListener(keys_.get());
}

std::shared_ptr<Sprite> addScreenShade(Node* parent) {
    auto shade = picture(parent, "gate/shade.png", "shade", kCentreX, kCentreY);
    Size ss = shade->getContentSize();
    if (ss.width > 0 && ss.height > 0) shade->setScale(960.0f / ss.width * 1.1f, 640.0f / ss.height * 1.1f);
    return shade;
}

// All child nodes must exist before the last step, because showLock and showSum use their pointers
// unchecked.
bool ParentalGateLayer::build(Done done) {
    if (!Layer::init()) return false;
    setName("gate");
    setGlobalZOrder(30);
    done_ = std::move(done);

    addScreenShade(this);
    picture(this, "gate/panel.png", "panel", kCentreX, kCentreY);
    picture(this, "gate/forGrownUps.png", "caption", kCentreX, kCentreY + 130);
    close_ = picture(this, "gate/close.png", "close", kCentreX + 262, kCentreY + 156).get();
    auto row = Node::create();
    row->setName("sum");
    row->setPosition(kCentreX, kCentreY + 48);
    addChild(row);
    sumRow_ = row.get();
    for (int i = 0; i < 3; ++i) {
        std::string name = "answer" + std::to_string(i);
        // The buttons' centres stand at x = 310, 480 and 650.
        answers_[static_cast<size_t>(i)] =
            picture(this, "gate/answer.png", name.c_str(), kCentreX + static_cast<float>(i - 1) * 170, kCentreY - 84).get();
    }
    auto wait = picture(this, "gate/tryAgain.png", "wait", kCentreX, kCentreY - 30);
    waitText_ = wait.get();
    // The loop walks the addresses of the two members, so one body both chooses the name and fills
    // the member.
    for (Node** mark : {&rightMark_, &wrongMark_}) {
        auto m = Node::create();
        m->setName(mark == &rightMark_ ? "right" : "wrong");
        m->setAnchorPoint({0.5f, 0.5f});
        m->setVisible(false);
        addChild(m);
        *mark = m.get();
    }

    touch_ = EventListenerTouchOneByOne::create();
    touch_->setSwallowTouches(true);
    touch_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    engine().events().addEventListenerWithFixedPriority(touch_, kPriority);
    keys_ = EventListenerKeyboard::create();
    // The press is stopped as well, though only the release acts, so that screens beneath do not
    // see half of a Back key stroke.
    keys_->onKeyPressed = [](KeyCode code, Event* e) {
        if (code == KeyCode::Back) e->stopPropagation();
    };
    keys_->onKeyReleased = [this](KeyCode code, Event* e) {
        if (code != KeyCode::Back) return;
        e->stopPropagation();
        // Back refuses without counting as a wrong answer.
        finish(Result::Refused);
    };
    engine().events().addEventListenerWithFixedPriority(keys_, kPriority);

    // A gate opened during a lock serves only the time that is left; closing and reopening it does
    // not start the lock afresh or end it.
    double left = lockSecondsLeft();
    if (left > 0) showLock(left);
    else showSum(drawGateSum(engine().director().random()));
    engine().trace().emit("gate", {{"state", std::string(locked_ ? "locked" : "open")}});
    return true;
}

std::shared_ptr<Node> ParentalGateLayer::figures(int number) const {
    auto row = Node::create();
    std::string text = std::to_string(number);
    // Centres the row on its origin: the two digits of 14 stand at -22 and 22.
    float x = -kFigureWidth * static_cast<float>(text.size() - 1) / 2;
    for (char c : text) {
        picture(row.get(), std::string("gate/digit") + c + ".png", "figure", x, 0);
        x += kFigureWidth;
    }
    return row;
}

// Runs at build and again when a lock ends, so it clears the old figures first and makes the
// answers count again.
void ParentalGateLayer::showSum(const GateSum& sum) {
    sum_ = sum;
    locked_ = false;
    waitText_->setVisible(false);
    sumRow_->removeAllChildren();
    // "a + b =", centred on the row
    std::vector<std::string> parts = {"gate/digit" + std::to_string(sum.a) + ".png", "gate/plus.png",
                                      "gate/digit" + std::to_string(sum.b) + ".png", "gate/equals.png"};
    // Four parts give x = -93, -31, 31 and 93.
    float step = 62, x = -step * static_cast<float>(parts.size() - 1) / 2;
    for (const auto& p : parts) {
        picture(sumRow_, p, "figure", x, 0);
        x += step;
    }
    sumRow_->setVisible(true);
    int wrongShown = 0;
    for (size_t i = 0; i < answers_.size(); ++i) {
        Node* button = answers_[i];
        button->removeAllChildren();
        Size bs = button->getContentSize();
        auto number = figures(sum.answers[i]);
        number->setPosition(bs.width / 2, bs.height / 2 + 5);
        button->addChild(number);
        button->setVisible(true);
        // The right mark goes to the right answer and the wrong mark to the first wrong one; the
        // second wrong answer gets none. With answers 14, 12, 15 and a total of 12, the marks sit
        // on buttons 1 and 0.
        Node* mark = sum.answers[i] == sum.right() ? rightMark_ : (wrongShown++ == 0 ? wrongMark_ : nullptr);
        if (mark) {
            mark->setContentSize(bs);
            mark->setPosition(button->getPosition());
        }
    }
}

void ParentalGateLayer::showLock(double seconds) {
    locked_ = true;
    sumRow_->setVisible(false);
    for (Node* a : answers_) a->setVisible(false);
    waitText_->setVisible(true);
    // With no answers to point at, the marks shrink to nothing until showSum sizes them again.
    rightMark_->setContentSize({0, 0});
    wrongMark_->setContentSize({0, 0});
    // The sum comes back when the lock ends, if the grown-up is still here.
    after(this, seconds, [this] {
        if (finished_) return;
        showSum(drawGateSum(engine().director().random()));
        engine().trace().emit("gate", {{"state", std::string("open")}});
    });
}

// Every accepted answer ends this gate, right or wrong, so a lock set here is first seen by the
// next gate.
void ParentalGateLayer::answer(int i) {
    if (finished_ || locked_ || i < 0 || i > 2) return;
    GateLockout& l = lockout();
    if (sum_.answers[static_cast<size_t>(i)] == sum_.right()) {
        l.wrongInARow = 0;
        finish(Result::Passed);
        return;
    }
    if (++l.wrongInARow >= kWrongToLock) {
        // Starting again from zero means that a full new run of wrong answers is needed for
        // another lock.
        l.wrongInARow = 0;
        l.until = engine().director().time() + kLockSeconds;
        log("parental gate: three wrong answers; shut for 30 s");
    }
    finish(Result::Refused);
}

// The close button is tested first and works during a lock too. After finish or answer the gate
// may be gone, so the code returns at once without touching a member.
bool ParentalGateLayer::onTouchBegan(Touch* touch) {
    if (finished_) return false;
    Vec2 p = convertToNodeSpace(touch->getLocation());
    if (boxContains(close_, p)) {
        finish(Result::Closed);
        return true;
    }
    if (!locked_)
        for (int i = 0; i < 3; ++i)
            if (boxContains(answers_[static_cast<size_t>(i)], p)) {
                answer(i);
                return true;
            }
    // Everything else is swallowed: nothing under the gate takes a touch while it is up.
    return true;
}

// The flag is set first, so a second call does nothing and done runs at most once.
void ParentalGateLayer::finish(Result result) {
    if (finished_) return;
    finished_ = true;
    // The listeners go at once, so the touch or key that closed the gate reaches nothing else.
    if (touch_) engine().events().removeEventListener(touch_.get());
    if (keys_) engine().events().removeEventListener(keys_.get());
    touch_.reset();
    keys_.reset();
    engine().trace().emit("gate", {{"result", std::string(resultName(result))}});
    auto keepAlive = shared_from_this();  // the parent held the last reference
    // The callback is moved to a local and called last, when the gate has left the screen, so it
    // can change the scene or open another gate.
    Done done = std::move(done_);
    removeFromParent();
    if (done) done(result);
}

}  // namespace mg
