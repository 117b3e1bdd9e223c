#pragma once
// Glyphs baked by the page's worker (web/index.html): a second copy of the game's wasm that
// runs vantorum_bake_glyphs() while the page's thread waits for its GL context. The page
// keeps the batches it is sent; the game adopts them (Font::adoptGlyphs) and bakes whatever
// has not come itself, so the atlas is the same either way.

namespace vantorum {

class Renderer;

/// Hands the batches the page holds to the renderer; true while the worker may send more.
bool takeWebGlyphs(Renderer& renderer);

}  // namespace vantorum
