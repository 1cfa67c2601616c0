// Parental gate: question, choices and hit-testing.
#include "platform/desktop/parental_gate.h"

#include <algorithm>

namespace mg {
namespace {

// A tiny generator of our own so the gate does not disturb the game's random numbers.
unsigned nextRandom(unsigned& state) {
    // Advances the state modulo 2^32, then returns bits 16 to 30 of it, so results run from 0 to
    // 32767. The low bits of such a generator repeat after short periods, which would show in the
    // small remainders taken below.
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7fff;
}

}  // namespace

void ParentalGate::open(unsigned seed) {
    unsigned s = seed ^ 0x5bd1e995u;
    // Sums from 11 to 18 of two one-digit numbers: beyond what a small child counts on fingers.
    int answer = 11 + static_cast<int>(nextRandom(s) % 8);
    // Limits the first number so that both stay from 2 to 9. For 15 it is 6 to 9, leaving 9 to 6
    // for the second; for 18 both limits are 9, so the remainder is still taken by 1.
    int lo = std::max(2, answer - 9), hi = std::min(9, answer - 2);
    a_ = lo + static_cast<int>(nextRandom(s) % static_cast<unsigned>(hi - lo + 1));
    b_ = answer - a_;
    // The wrong choices lie 1 to 3 below and above the sum, so the three numbers differ. For 11
    // they come from 8 to 10 and 12 to 14.
    int lower = answer - 1 - static_cast<int>(nextRandom(s) % 3);
    int upper = answer + 1 + static_cast<int>(nextRandom(s) % 3);
    choices_ = {answer, lower, upper};
    for (int i = 2; i > 0; --i) std::swap(choices_[i], choices_[nextRandom(s) % (i + 1)]);
    open_ = true;
}

ParentalGate::Layout ParentalGate::layout(int width, int height) {
    float w = static_cast<float>(width), h = static_cast<float>(height);
    Layout l;
    float pw = w * 0.6f, ph = h * 0.6f;
    l.panel = Rect(w * 0.5f - pw * 0.5f, h * 0.5f - ph * 0.5f, pw, ph);
    l.caption = Rect(l.panel.minX() + pw * 0.2f, l.panel.minY() + ph * 0.06f, pw * 0.6f, ph * 0.1f);
    l.question = Rect(l.panel.minX() + pw * 0.2f, l.panel.minY() + ph * 0.18f, pw * 0.6f, ph * 0.32f);
    // Three buttons of 24% leave 28% of the panel for four equal gaps. A panel 600 wide gets
    // buttons of 144 and gaps of 42.
    float cw = pw * 0.24f, ch = ph * 0.3f, gap = (pw - 3 * cw) / 4;
    for (int i = 0; i < 3; ++i)
        l.choices[i] = Rect(l.panel.minX() + gap + i * (cw + gap), l.panel.minY() + ph * 0.58f, cw, ch);
    float cs = std::min(pw, ph) * 0.12f;
    l.close = Rect(l.panel.maxX() - cs * 1.25f, l.panel.minY() + cs * 0.25f, cs, cs);
    return l;
}

ParentalGate::Result ParentalGate::click(Vec2 pixel, int width, int height) {
    if (!open_) return Result::Waiting;
    Layout l = layout(width, height);
    Result r = Result::Waiting;
    // The cross lies inside the panel, so it needs its own test.
    if (l.close.containsPoint(pixel) || !l.panel.containsPoint(pixel)) {
        r = Result::Cancelled;
    } else {
        for (int i = 0; i < 3; ++i)
            if (l.choices[i].containsPoint(pixel)) r = choices_[i] == a_ + b_ ? Result::Passed : Result::Failed;
    }
    if (r != Result::Waiting) open_ = false;
    return r;
}

ParentalGate::Result ParentalGate::back() {
    if (!open_) return Result::Waiting;
    open_ = false;
    return Result::Cancelled;
}

}  // namespace mg
