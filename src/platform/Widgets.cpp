#include "platform/Widgets.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace vantorum {

float Canvas::scaleFor(float screenW, float screenH) {
    return std::min(screenW / kReferenceWidth, screenH / kReferenceHeight);
}

Widget Widget::at(float ax, float ay, float dx, float dy, float w, float h) {
    Widget r;
    r.anchorMin = r.anchorMax = Vec2{ax, ay};
    r.offsetMin = Vec2{dx - w / 2.0f, dy - h / 2.0f};
    r.offsetMax = Vec2{dx + w / 2.0f, dy + h / 2.0f};
    return r;
}

Widget Widget::fill(float margin) {
    Widget r;
    r.anchorMin = Vec2{0.0f, 0.0f};
    r.anchorMax = Vec2{1.0f, 1.0f};
    r.offsetMin = Vec2{margin, margin};
    r.offsetMax = Vec2{-margin, -margin};
    return r;
}

Rect Widget::placeIn(Rect p, float scale) const {
    float x0 = p.x + anchorMin.x * p.w + offsetMin.x * scale;
    float y0 = p.y + anchorMin.y * p.h + offsetMin.y * scale;
    float x1 = p.x + anchorMax.x * p.w + offsetMax.x * scale;
    float y1 = p.y + anchorMax.y * p.h + offsetMax.y * scale;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

Rect Widget::screenRect(float screenW, float screenH) const {
    if (gameObject()) return widgets::screenRect(*gameObject(), screenW, screenH);
    return placeIn(Rect{0.0f, 0.0f, screenW, screenH}, Canvas::scaleFor(screenW, screenH));
}

namespace widgets {

Rect screenRect(const GameObject& object, float screenW, float screenH) {
    // Collect the widgets from the object up to the canvas, then place them top down.
    std::vector<const Widget*> chain;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (o->get<Canvas>()) break;
        if (auto* w = o->get<Widget>()) chain.push_back(w);
    }
    float scale = Canvas::scaleFor(screenW, screenH);
    Rect r{0.0f, 0.0f, screenW, screenH};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) r = (*it)->placeIn(r, scale);
    return r;
}

TextLabel* firstLabel(GameObject* object) {
    if (!object) return nullptr;
    auto labels = object->getInChildren<TextLabel>();
    return labels.empty() ? nullptr : labels.front();
}

namespace {
bool interactive(const GameObject& o) {
    return o.get<Button>() || o.get<Toggle>();
}
// The Button or Toggle object that owns the topmost widget under a point, or null.
GameObject* interactiveOwner(GameObject* top) {
    for (GameObject* o = top; o; o = o->parent()) {
        if (interactive(*o)) return o;
        if (o->get<Canvas>()) break;
    }
    return nullptr;
}
}  // namespace

bool isPointOverWidget(const Scene& scene, Vec2 point, float screenW, float screenH) {
    for (auto* w : scene.findAll<Widget>()) {
        if (!w->blocksTaps || w->gameObject()->pendingDestroy()) continue;
        if (screenRect(*w->gameObject(), screenW, screenH).contains(point)) return true;
    }
    return false;
}

GameObject* topInteractiveAt(const Scene& scene, Vec2 point, float screenW, float screenH) {
    GameObject* top = nullptr;
    for (auto* w : scene.findAll<Widget>()) {
        GameObject* o = w->gameObject();
        if (o->pendingDestroy() || !(w->blocksTaps || interactive(*o))) continue;
        if (screenRect(*o, screenW, screenH).contains(point)) top = o;
    }
    return interactiveOwner(top);
}

std::vector<TapCandidate> tapCandidates(const Scene& scene, float screenW, float screenH) {
    std::vector<TapCandidate> out;
    for (auto* w : scene.findAll<Widget>()) {
        GameObject* o = w->gameObject();
        if (o->pendingDestroy() || !(w->blocksTaps || interactive(*o))) continue;
        out.push_back({o, screenRect(*o, screenW, screenH)});
    }
    return out;
}

GameObject* topInteractiveAmong(const std::vector<TapCandidate>& candidates, Vec2 point) {
    GameObject* top = nullptr;
    for (const TapCandidate& c : candidates)
        if (c.rect.contains(point)) top = c.object;
    return interactiveOwner(top);
}

std::vector<Button*> buttonsNamed(const Scene& scene, const std::string& handler) {
    std::vector<Button*> out;
    for (auto* b : scene.findAll<Button>())
        if (b->onClick.name == handler && !b->gameObject()->pendingDestroy()) out.push_back(b);
    return out;
}

}  // namespace widgets
}  // namespace vantorum
