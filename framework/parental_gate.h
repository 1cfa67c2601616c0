// ParentalGateLayer: the game's own gate before a grown-up action — a small sum with three two-digit
// answers, laid over any screen. A wrong answer closes it; three wrong in a row keep it shut for 30 s.
#pragma once
#include <array>
#include <functional>
#include <memory>

#include "engine/app/random.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace mg {

// The sum the gate asks: a + b, one of the three answers right, every answer from 10 to 19.
struct GateSum {
    int a = 0, b = 0;
    std::array<int, 3> answers{};
    int right() const { return a + b; }
    int rightIndex() const;
};

// Draws a sum: a and b from 2 to 9 adding up to 11..18, two wrong answers within 3 of the right one.
GateSum drawGateSum(Random& random);

// The gate's dimming shade, named "shade", over the whole screen (a little past its edges), added to
// `parent` at the design centre. Panels that sit over a screen as the gate does lay it first.
std::shared_ptr<Sprite> addScreenShade(Node* parent);

class ParentalGateLayer : public Layer {
public:
    enum class Result { Passed, Refused, Closed };
    using Done = std::function<void(Result)>;

    static constexpr double kLockSeconds = 30.0;
    static constexpr int kWrongToLock = 3;

    // Lays the gate over `screen` (front-most, global z 30) with a new sum; `done` hears the result
    // once, after the gate has gone (not when the screen itself goes first). Null when `screen` is null.
    static std::shared_ptr<ParentalGateLayer> showOver(Node* screen, Done done);
    ~ParentalGateLayer() override;

    const GateSum& sum() const { return sum_; }
    bool isLocked() const { return locked_; }
    // Game seconds the gate stays shut (0 when open to answers). Kept across gates.
    static double lockSecondsLeft();
    // Forgets wrong answers and the lock (a new game does too).
    static void resetLockout();

    // What a tap on answer `i` does (the touch handler calls it too).
    void answer(int i);
    void finish(Result result);

private:
    bool build(Done done);
    void showSum(const GateSum& sum);
    void showLock(double seconds);
    // The figures of a number side by side, centred on the returned node.
    std::shared_ptr<Node> figures(int number) const;
    bool onTouchBegan(Touch* touch);

    GateSum sum_;
    Done done_;
    bool locked_ = false;
    bool finished_ = false;
    Node* sumRow_ = nullptr;
    Node* waitText_ = nullptr;
    Node* close_ = nullptr;
    std::array<Node*, 3> answers_{};
    Node* rightMark_ = nullptr;   // "right" / "wrong": where a script taps to pass or fail the gate
    Node* wrongMark_ = nullptr;
    std::shared_ptr<EventListenerTouchOneByOne> touch_;
    std::shared_ptr<EventListenerKeyboard> keys_;
};

}  // namespace mg
