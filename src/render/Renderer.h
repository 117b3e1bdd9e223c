#pragma once
// Draws a scene with OpenGL ES 3.0 (WebGL 2): the 3D pass over every shown Model, the
// particles, the 3D labels, the GUI pass's screen markers and then the widgets, in that
// order. Shared by the native and the web front ends; it only reads the scene (apart from
// the look each Model's name resolves to, kept in the model at its first draw).
// What is drawn is worked out without GL, by buildDrawList (DrawList.h) and UiPass; this
// class sets the GL state and issues the calls for those lists.
//
// Every call needs the front end's GL context current on the calling thread.
//
//   Renderer r;
//   if (!r.init(regularTtfBytes, boldTtfBytes)) ...;   // once, after the context exists
//   or, to overlap the work without GL with opening the window:
//   r.prepare(regularTtfBytes, boldTtfBytes);  open the window;  if (!r.init()) ...;
//   (with a context made apart from the window, as the desktop does: r.init(); r.warmUp();
//   on that context's thread, then every draw on the window's)
//   or, where the GL works apart from the caller (a browser):
//   r.begin(regularTtfBytes, boldTtfBytes); the caller's own work; r.finish() or r.draw(...);
//   each frame: runtime.frame(dt); runtime.gui();
//               r.draw(*runtime.scene(), platform, fbWidth, fbHeight, seconds);
//               (optional) r.beginOverlay(...); r.overlayPanel(...); r.endOverlay();
//               swap buffers.
//
// Screen coordinates: widgets and Platform::guiDraws are laid out on a screen of
// Platform::screenWidth x screenHeight (top-left origin); the renderer maps that screen
// onto the framebuffer, so a front end may give the platform either framebuffer pixels or
// window points.
//
// Models: every mesh fits a cube of one unit centred on its object (a sphere's diameter is
// 1), so the object's world scale is its size in world units. Ships point their nose along
// the object's forward (-Z) with their top along +Y. Mesh names: "planet" (lit by the
// nearest "sun", clouds differ per object), "sun" (self-lit with a halo that stays visible
// from afar), "station" (the hub), "ring" (a station's ring with pods, turning about its
// +Y), "module", "antenna", "dock", "shuttle", "mothership", "collector", "pirate",
// "cannon", "asteroid" (tumbling rock, one of four shapes per object), "light" (a small
// lamp with a glow), "glow" and "glowplane" (additive halos facing the camera),
// "starfield" (its colour tints the sky, which is always drawn); any other name is a
// small sphere. Model::glow 0..1 makes a model self-lit; a colour alpha below 1 draws it
// translucent.
//
// Widgets: see UiPass.h and Batch2D.h for what each Image sprite name draws.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Widgets.h"

namespace vantorum {

class Scene;
struct Platform;

class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Reads the fonts, makes the meshes and compiles the sky's shaders; the other programs
    /// are built at their first draw and glyphs at their first use. The font bytes are
    /// TrueType files (DejaVu Sans and DejaVu Sans Bold, or a subset of them); an empty bold
    /// font falls back to the regular one. The renderer keeps its own copy. False (with one
    /// diagnostic line) when the GL context or the font is unusable.
    bool init(std::vector<std::uint8_t> regularFont, std::vector<std::uint8_t> boldFont = {});
    /// What init does without a GL context, started on threads of its own: reading the
    /// fonts, baking the glyphs of the game's texts (Font::commonCharacters) and making the
    /// meshes. Call before the context exists; init() then waits for it.
    void prepare(std::vector<std::uint8_t> regularFont, std::vector<std::uint8_t> boldFont = {});
    /// init after prepare(); false when prepare() was not called or the font is unusable.
    bool init();
    /// With the GL context current before prepare()'s work is done: builds the programs
    /// init() and the first frame need now, while the fonts and glyphs are still being
    /// made, instead of after them. init() then uses them.
    void startPrograms();
    /// init in two halves for a GL that works apart from the caller (a browser's GPU
    /// process): begin asks for every program and waits for nothing, so the caller's own
    /// work (the scene, the first frame's text) overlaps the shaders' compile; finish waits
    /// for the shaders and is false (with one diagnostic line) when they failed, after which
    /// the renderer is not ready. The first draw finishes on its own. Models are made at
    /// their first draw, unless a prepare() made them (its fonts give way to these).
    bool begin(std::vector<std::uint8_t> regularFont, std::vector<std::uint8_t> boldFont = {});
    bool finish();
    bool ready() const;

    /// Draws one frame into the bound framebuffer of fbWidth x fbHeight pixels. `time` is
    /// seconds since start (turning rings, twinkling stars); the scene is not touched.
    void draw(const Scene& scene, const Platform& platform, int fbWidth, int fbHeight, float time);

    /// Draws one of every kind of thing a frame always has into the bound framebuffer (a
    /// 16 x 16 corner), in the states of a first frame, so that a driver which compiles
    /// programs at their first draw (a software rasteriser) has done so: for a context made
    /// before its window, whose first frame then draws at once. What it compiles serves
    /// framebuffers of the same format. The kinds come in the frame's order (sky and stars,
    /// models, sprites, the 2D layer), and `goOn`, when given, is asked before each after
    /// the first: once it says no, the rest compile in the first frame instead, while the
    /// rasteriser's threads draw its earlier layers.
    void warmUp(const std::function<bool()>& goOn = {});

    /// Lays out the 2D layer of `scene` as draw() would, baking the glyphs its text needs,
    /// and draws nothing: for the wait before a first frame. No GL call.
    void prepare(const Scene& scene, const Platform& platform, int fbWidth, int fbHeight,
                 float time);

    /// Clears to the background colour only (an empty frame, for measurements).
    void clear(int fbWidth, int fbHeight);

    // A small immediate 2D layer on top of a drawn frame, for front-end screens that are not
    // part of the scene (the in-game video, a message). Coordinates are framebuffer pixels,
    // top-left origin. Calls between beginOverlay and endOverlay are drawn in order.
    void beginOverlay(int fbWidth, int fbHeight);
    /// A filled rounded rectangle; radius in pixels.
    void overlayPanel(Rect r, Color color, float radius);
    /// Text in the rectangle, lines broken at '\n', centred vertically; size in pixels.
    void overlayText(std::string_view utf8, Rect r, Color color, float sizePx,
                     TextAlign align = TextAlign::Center, bool bold = false);
    /// A picture drawn in code, by the same names as Image sprites and GUI textures.
    void overlaySprite(std::string_view sprite, Rect r, Color color);
    void endOverlay();

    /// Width in pixels of the widest line of `utf8` at `sizePx` (0 before init).
    float textWidth(std::string_view utf8, float sizePx, bool bold = false) const;

    /// GL draw calls issued by the last draw() (for benchmarks).
    int lastDrawCalls() const;

    /// Frees the GL objects while the context still exists (also done by the destructor).
    void shutdown();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vantorum
