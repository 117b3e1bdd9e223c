#pragma once
// The common glyphs baked ahead, in the page's idle time before the first screen: while the
// saved game is still being read (main.cpp), one at a time. A glyph not baked then is baked
// when first shown.

#include "render/Renderer.h"

namespace vantorum {

/// Bakes the `index`th of the common characters (see the order in WebGlyphs.cpp) if it is not
/// in the atlas yet; false past the last one.
bool bakeWebGlyph(Renderer& renderer, int index);

}  // namespace vantorum
