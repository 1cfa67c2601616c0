// Parental gate: a small sum a grown-up answers before a link leaves the game, laid out in window
// pixels so the desktop host can draw it and hit-test clicks.
#pragma once
#include <array>

#include "engine/math/geometry.h"

namespace mg {

class ParentalGate {
public:
    enum class Result { Waiting, Passed, Failed, Cancelled };

    // Where everything sits in a window of w × h pixels (y down).
    struct Layout {
        Rect panel;
        Rect caption;               // "For grown-ups"
        Rect question;              // "a + b"
        std::array<Rect, 3> choices;
        Rect close;                 // the cross in the panel's corner
    };

    // Starts a new question; the same seed gives the same sum and order of choices.
    void open(unsigned seed);
    void close() { open_ = false; }
    bool isOpen() const { return open_; }

    int first() const { return a_; }
    int second() const { return b_; }
    // The number on each choice button; exactly one equals first() + second().
    const std::array<int, 3>& choices() const { return choices_; }

    static Layout layout(int width, int height);
    // A click at a window pixel: the right sum passes, a wrong one fails, the cross or a click outside
    // the panel cancels; anything else keeps waiting. Any result but Waiting closes the gate.
    Result click(Vec2 pixel, int width, int height);
    // The back key cancels.
    Result back();

private:
    bool open_ = false;
    int a_ = 0, b_ = 0;
    std::array<int, 3> choices_{};
};

}  // namespace mg
