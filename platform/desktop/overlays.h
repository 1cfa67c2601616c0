// What the desktop stand-in shows over the game: the banner strip, the house-ad card and the parental
// gate, drawn with plain shapes into the window's canvas; the gate's text comes in the game's typeface
// from pictures in the data folders.
#pragma once
#include <memory>

#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "platform/desktop/parental_gate.h"

namespace mg {

// A strip `heightPixels` high across the top of the canvas.
void drawBannerStrip(Canvas& canvas, int heightPixels);
// The dimmed screen with the card; `progress` 0..1 of its time used (the bar under the card empties).
void drawInterstitialCard(Canvas& canvas, float progress);
// The gate's text in the game's typeface: "0123456789+" in equal cells of one strip, white with an
// ink outline, and the "For grown-ups" line.
struct GateLettering {
    std::shared_ptr<Texture> glyphs;
    std::shared_ptr<Texture> caption;
    // From "gate/glyphs.png" and "gate/forGrownUps.png"; a missing picture is logged once and left empty.
    static GateLettering load();
};

// The gate's panel: "For grown-ups", the sum, three answers and the cross. Without the glyph strip the
// figures are drawn as plain bars, so the gate still works.
void drawParentalGate(Canvas& canvas, const ParentalGate& gate, const GateLettering& lettering = {});

}  // namespace mg
