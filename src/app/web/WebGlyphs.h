#pragma once
// Glyphs baked beside the game: the page (index.html) runs a second copy of the program in a
// worker while it waits for its GL context, and calls vantorum_bake_glyphs there batch by
// batch; each batch comes back to the page as Font::exportGlyphs() bytes, which the game
// takes into its atlas with takeWebGlyphs(). A glyph that has not come yet is baked by the
// game when first shown, as without the worker.

#include <cstdint>

#include "render/Renderer.h"

namespace vantorum {

/// Puts the batches the page has received into the renderer's atlas. True while the worker
/// may still send more.
bool takeWebGlyphs(Renderer& renderer);

/// Bakes the `index`th glyph of the worker's batches in the renderer itself (if it is not
/// there yet), after taking what the worker has sent; false past the last one.
bool bakeWebGlyph(Renderer& renderer, int index);

}  // namespace vantorum

/// The worker's entry: batch `batch` of the game's common characters (the regular face for
/// even numbers, the bold one for odd), as its byte count (4 bytes, aligned) and then
/// Font::exportGlyphs() bytes; null past the last batch.
extern "C" const std::uint8_t* vantorum_bake_glyphs(int batch);
