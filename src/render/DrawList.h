#pragma once
// The 3D half of a frame as data: what the scene's shown models and particles look like
// this frame, in the order they are drawn. Built without GL (so it is tested without a
// context) and drawn by the Renderer, which only sets state and issues the calls:
//
//   the sky (tinted by `skyTint`) with the `backdrop` sprites added, the stars, then
//   `opaque` in scene order, then `translucent` back to front with alpha blending, then
//   `sprites` added on top; the 2D layer (UiPass) follows.
//
// The backdrop is the glows and halos that lie behind every model (the galaxy's disc), so
// drawing them before the models looks the same as drawing them after, and the renderer
// may keep sky and backdrop as one picture while neither changes. With translucent models
// in view there is no backdrop, since those blend with what lies behind them.
//
// Models wholly outside the view are left out; halos reach further than their model.

#include <vector>

#include "platform/Math.h"
#include "render/Looks.h"

namespace vantorum {

class Model;
class Scene;

/// Camera matrices of one frame.
struct FrameView {
    glm::mat4 proj{1.0f};
    glm::mat4 view{1.0f};
    glm::mat4 viewProj{1.0f};
    Vec3 camPos{0.0f, 0.0f, 10.0f};
};

/// The scene's main camera on a screen of this size, or a quiet turning view for scenes
/// without one.
FrameView frameView(const Scene& scene, float screenW, float screenH, float time);

/// One mesh drawn with the model shader; every field is a uniform of that draw.
struct MeshDraw {
    MeshId mesh = MeshId::None;
    LookId look = LookId::Unknown;
    glm::mat4 model{1.0f};
    Color color;
    float glow = 0.0f;
    int style = 0;          // the shader's uStyle (see Look::style)
    glm::vec4 light{0.0f};  // the nearest sun's position (w 1), or a far direction (w 0)
    Vec3 lightColor{1.0f};
    Vec3 emit{1.0f};
    float seed = 0.0f;  // per-object variation (clouds)
};

/// One camera-facing additive sprite; the layout is the sprite shader's instance data.
struct SpriteInstance {
    Vec3 centre;
    float size;
    float r, g, b, a;
    float kind;  // 0 halo, 1 particle, 2 glow, 3 atmosphere
};

struct DrawList {
    FrameView view;
    Vec3 skyTint{1.0f, 1.0f, 1.0f};
    std::vector<MeshDraw> opaque;          // scene order
    std::vector<MeshDraw> translucent;     // back to front
    std::vector<SpriteInstance> backdrop;  // in the order they were made
    std::vector<SpriteInstance> sprites;   // everything else that is added on top

    void clear();

    // What the builder needs while it works; kept only for the storage, so that a frame
    // allocates nothing once the scene has settled.
    struct MadeSprite {
        SpriteInstance sprite;
        float depth;    // in front of the camera
        bool backdrop;  // a glow or halo, which may join the backdrop
    };
    std::vector<MadeSprite> made;
    struct SunLight {
        Vec3 position;
        Color color;
    };
    std::vector<SunLight> suns;
    struct Deferred {
        const Model* model;
        LookId look;
        float depth;
    };
    std::vector<Deferred> deferred;  // translucent models before sorting
};

/// Fills `out` (cleared first, its storage kept) with the scene's shown models and
/// particles as seen through `view`. `time` turns rings and tumbles rocks.
void buildDrawList(const Scene& scene, const FrameView& view, float time, DrawList& out);

}  // namespace vantorum
