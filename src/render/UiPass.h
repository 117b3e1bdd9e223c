#pragma once
// Fills the 2D batch from the scene: 3D labels projected to the screen, the GUI pass's
// screen markers and the widgets under every canvas, in scene order. Pure CPU, reads only.

#include <vector>

#include "platform/Math.h"
#include "platform/Services.h"
#include "render/Batch2D.h"
#include "render/Font.h"

namespace vantorum {

class GameObject;
class Scene;

class UiPass {
  public:
    /// `screenW` x `screenH` is the platform's screen (widget and marker coordinates);
    /// `fbW` x `fbH` the framebuffer the batch is drawn into.
    UiPass(Batch2D& batch, const Font& font, float screenW, float screenH, float fbW, float fbH);

    /// Every shown TextLabel3D: `viewProj` maps the world to clip space.
    void labels3D(const Scene& scene, const glm::mat4& viewProj);
    /// The textures drawn on the GUI pass (screen markers).
    void markers(const std::vector<GuiDraw>& draws);
    /// Every shown widget under a canvas: images, toggles and text labels, buttons held
    /// down drawn darker.
    void widgets(const Scene& scene);

    /// Framebuffer pixels per reference pixel of the widget layout.
    float uiScale() const { return uiScale_; }

  private:
    void walk(const GameObject& object, Rect parent, bool inCanvas, float dim);
    Rect toFramebuffer(Rect r) const { return {r.x * sx_, r.y * sy_, r.w * sx_, r.h * sy_}; }

    Batch2D& batch_;
    const Font& font_;
    float screenW_, screenH_, fbW_, fbH_;
    float sx_, sy_;
    float layoutScale_;       // screen pixels per reference pixel
    bool landscape_ = false;  // the canvas being drawn uses its widgets' wide placements
    float uiScale_;           // framebuffer pixels per reference pixel
};

}  // namespace vantorum
