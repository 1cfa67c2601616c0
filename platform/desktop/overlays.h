// What the desktop stand-in shows over the game: the banner strip, the house-ad card and the parental
// gate, drawn with plain shapes into the window's canvas.
#pragma once
#include "engine/render/canvas.h"
#include "platform/desktop/parental_gate.h"

namespace mg {

// A strip `heightPixels` high across the top of the canvas.
void drawBannerStrip(Canvas& canvas, int heightPixels);
// The dimmed screen with the card; `progress` 0..1 of its time used (the bar under the card empties).
void drawInterstitialCard(Canvas& canvas, float progress);
// The gate's panel: the sum, three answers and the cross.
void drawParentalGate(Canvas& canvas, const ParentalGate& gate);

}  // namespace mg
