#include "render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"

namespace vantorum {

namespace {

// A stable number for an object: its name path, so a planet keeps its clouds between runs.
std::uint32_t objectSeed(const GameObject& o) {
    // FNV-1a, so the native and the web build give every planet the same look.
    std::uint32_t h = 2166136261u;
    for (const GameObject* p = &o; p; p = p->parent()) {
        for (char c : p->name()) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
        h = (h ^ 0x2Fu) * 16777619u;
    }
    return h;
}

glm::mat4 worldMatrix(const GameObject& o) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation());
    float s = o.worldScale();
    return glm::scale(m, Vec3{s, s, s});
}

// Builds the items of one model; the state every model of the frame shares.
class ModelPass {
  public:
    ModelPass(const FrameView& v, float time, DrawList& out) : v_(v), time_(time), out_(out) {
        tanX_ = 1.0f / v.proj[0][0];
        tanY_ = 1.0f / v.proj[1][1];
        slackX_ = std::sqrt(1.0f + tanX_ * tanX_);
        slackY_ = std::sqrt(1.0f + tanY_ * tanY_);
        // A camera's lens may shift the view off its axis (Camera::lensShift).
        shiftX_ = -v.proj[2][0] / v.proj[0][0];
        shiftY_ = -v.proj[2][1] / v.proj[1][1];
    }

    void add(const Model& m, LookId id, std::vector<MeshDraw>& into) const;
    /// The greatest depth any model's mesh reaches, so far.
    float farthestMesh() const { return farthestMesh_; }

  private:
    bool outsideView(Vec3 pos, float radius) const {
        glm::vec4 p = v_.view * glm::vec4(pos, 1.0f);
        float depth = -p.z;
        if (depth + radius < 0.0f) return true;
        return std::abs(p.x + depth * shiftX_) > depth * tanX_ + radius * slackX_ ||
               std::abs(p.y + depth * shiftY_) > depth * tanY_ + radius * slackY_;
    }
    void sprite(Vec3 centre, float size, float r, float g, float b, float a, float kind,
                bool backdrop = false) const {
        out_.made.push_back({{centre, size, r, g, b, a, kind}, depthOf(centre), backdrop});
    }
    float depthOf(Vec3 p) const { return -(v_.view * glm::vec4(p, 1.0f)).z; }
    // Remembers how far back the model reaches (a mesh fits a cube of its scale).
    void mesh(std::vector<MeshDraw>& into, const MeshDraw& d, Vec3 pos, float scale) const {
        into.push_back(d);
        reach(pos, scale);
    }
    void reach(Vec3 pos, float scale) const {
        farthestMesh_ = std::max(farthestMesh_, depthOf(pos) + scale);
    }
    // Less than 2 % of the screen's height across.
    bool fewPixels(Vec3 pos, float scale) const {
        return scale * v_.proj[1][1] < 0.04f * std::max(depthOf(pos), 1e-3f);
    }

    const FrameView& v_;
    float time_;
    DrawList& out_;
    float tanX_, tanY_, slackX_, slackY_, shiftX_, shiftY_;
    mutable float farthestMesh_ = -1e30f;
};

void ModelPass::add(const Model& m, LookId id, std::vector<MeshDraw>& into) const {
    const Look& look = lookOf(id);
    const GameObject& o = *m.gameObject();
    const Vec3 pos = o.position();
    const float scale = o.worldScale();
    if (look.shape != Shape::Sky && look.shape != Shape::Sun && outsideView(pos, scale * 1.2f))
        return;
    const Color& c = m.color;
    switch (look.shape) {
        case Shape::Glow:
            sprite(pos, scale, c.r, c.g, c.b, c.a, 2.0f, true);
            return;
        case Shape::Halo:
            sprite(pos, scale, c.r, c.g, c.b, c.a, 0.0f, true);
            return;
        case Shape::Sky:
            return;
        default:
            break;
    }

    const glm::mat4 world = worldMatrix(o);
    const std::uint32_t seed = objectSeed(o);
    MeshDraw d;
    d.mesh = look.mesh;
    d.look = id;
    d.model = world;
    d.color = c;
    d.glow = m.glow;
    d.style = look.style;
    d.emit = look.emit;
    d.seed = static_cast<float>(seed % 997u) * 0.37f;

    // Light from the nearest sun; a far white light when there is none.
    d.lightColor = {1.0f, 0.97f, 0.92f};
    d.light = {0.45f, 0.55f, 0.7f, 0.0f};
    float best = 1e30f;
    for (const DrawList::SunLight& s : out_.suns) {
        float dist = glm::length(s.position - pos);
        if (dist > 1e-4f && dist < best) {
            best = dist;
            d.light = {s.position, 1.0f};
            d.lightColor = Vec3{0.55f + 0.45f * s.color.r, 0.55f + 0.45f * s.color.g,
                                0.55f + 0.45f * s.color.b} *
                           1.1f;
        }
    }

    switch (look.shape) {
        case Shape::Planet:
            // A planet less than 2 % of the screen's height across (the galaxy view) looks
            // the same as the coarser sphere; its clouds are worked out per vertex, and a
            // software rasteriser shades the vertices of every draw on one thread.
            if (fewPixels(pos, scale)) d.mesh = MeshId::Sphere;
            mesh(into, d, pos, scale);
            sprite(pos, scale * 1.35f, 0.45f + 0.4f * c.r, 0.55f + 0.4f * c.g, 0.75f + 0.25f * c.b,
                   0.3f * c.a, 3.0f);
            break;
        case Shape::Sun: {
            // As a planet's: its boiling surface is worked out per vertex. Out of view only
            // the mesh is left out (its halo may still reach the screen), and it still
            // counts as far as the backdrop's glows are concerned.
            if (fewPixels(pos, scale)) d.mesh = MeshId::Sphere;
            if (outsideView(pos, scale * 1.2f))
                reach(pos, scale);
            else
                mesh(into, d, pos, scale);
            // Far away (the galaxy view) a sun still shows as a glowing star.
            float depth = depthOf(pos);
            float minSize = depth > 0.0f ? 0.14f * depth / v_.proj[1][1] : 0.0f;
            sprite(pos, std::max(scale * 3.4f, minSize), c.r, c.g, c.b, 0.85f * c.a, 0.0f);
            break;
        }
        case Shape::Solid:
            mesh(into, d, pos, scale);
            if (look.engineGlow > 0.0f) {
                // Engine glow behind the ship (its back is +Z).
                Vec3 back = o.transformPoint(Vec3{0.0f, 0.0f, 0.55f});
                sprite(back, scale * look.engineGlow, d.emit.x, d.emit.y, d.emit.z, 0.55f, 2.0f);
            }
            break;
        case Shape::Ring:
            d.model = world * glm::mat4_cast(angleAxis(time_ * 18.0f, kWorldUp));
            mesh(into, d, pos, scale);
            break;
        case Shape::Rock: {
            Vec3 axis =
                glm::normalize(Vec3{float(seed % 7u) - 3.0f, 2.5f, float((seed / 7u) % 5u) - 2.0f});
            d.model = world * glm::mat4_cast(angleAxis(time_ * 25.0f, axis));
            d.mesh = static_cast<MeshId>(static_cast<int>(MeshId::Asteroid0) +
                                         static_cast<int>(seed % kAsteroidShapes));
            mesh(into, d, pos, scale);
            break;
        }
        case Shape::Light:
            d.glow = 1.0f;
            d.model = glm::scale(world, Vec3{0.35f});
            mesh(into, d, pos, scale);
            sprite(pos, scale * 2.2f, c.r, c.g, c.b, c.a, 2.0f);
            break;
        case Shape::Unknown:
            d.model = glm::scale(world, Vec3{0.5f});
            mesh(into, d, pos, scale);
            break;
        case Shape::Glow:
        case Shape::Halo:
        case Shape::Sky:
            break;
    }
}

}  // namespace

FrameView frameView(const Scene& scene, float screenW, float screenH, float time) {
    FrameView v;
    if (GameObject* camObj = view::mainCamera(scene)) {
        v.proj = view::projection(*camObj->get<Camera>(), screenW, screenH);
        v.view = view::viewMatrix(*camObj);
        v.camPos = camObj->position();
    } else {
        v.proj = glm::perspective(glm::radians(60.0f), screenW / screenH, 0.05f, 5000.0f);
        v.view = glm::lookAt(v.camPos, Vec3{0.0f}, kWorldUp) *
                 glm::rotate(glm::mat4(1.0f), time * 0.01f, kWorldUp);
    }
    v.viewProj = v.proj * v.view;
    return v;
}

void DrawList::clear() {
    skyTint = {1.0f, 1.0f, 1.0f};
    opaque.clear();
    translucent.clear();
    backdrop.clear();
    sprites.clear();
    made.clear();
    suns.clear();
    deferred.clear();
}

void buildDrawList(const Scene& scene, const FrameView& view, float time, DrawList& out) {
    out.clear();
    out.view = view;
    ModelPass pass(view, time, out);

    const auto models = scene.findAll<Model>();
    for (const Model* m : models) {
        if (m->gameObject()->pendingDestroy()) continue;
        const LookId id = lookOf(*m);
        if (id == LookId::Sun) out.suns.push_back({m->gameObject()->position(), m->color});
        if (id == LookId::Sky) out.skyTint = {m->color.r, m->color.g, m->color.b};
    }

    // Opaque models in scene order; translucent ones wait to be sorted back to front.
    std::vector<DrawList::Deferred>& translucent = out.deferred;
    for (const Model* m : models) {
        if (m->gameObject()->pendingDestroy()) continue;
        const LookId id = lookOf(*m);
        if (m->color.a < 0.999f && id != LookId::Glow) {
            glm::vec4 p = view.view * glm::vec4(m->gameObject()->position(), 1.0f);
            translucent.push_back({m, id, p.z});
            continue;
        }
        pass.add(*m, id, out.opaque);
    }
    std::stable_sort(
        translucent.begin(), translucent.end(),
        [](const DrawList::Deferred& a, const DrawList::Deferred& b) { return a.depth < b.depth; });
    for (const DrawList::Deferred& d : translucent) pass.add(*d.model, d.look, out.translucent);

    // Glows behind every mesh form the backdrop; the rest, in the order made, go on top.
    const float behind = out.translucent.empty() ? pass.farthestMesh() : 1e30f;
    for (const DrawList::MadeSprite& m : out.made)
        (m.backdrop && m.depth > behind ? out.backdrop : out.sprites).push_back(m.sprite);
    out.made.clear();

    // Particles join the additive sprites.
    for (const ParticleEffect* fx : scene.findAll<ParticleEffect>()) {
        if (fx->gameObject()->pendingDestroy()) continue;
        float s = fx->gameObject()->worldScale();
        for (const auto& p : fx->particles) {
            float life = p.life > 0.0f ? std::clamp(1.0f - p.age / p.life, 0.0f, 1.0f) : 0.0f;
            out.sprites.push_back({p.position, p.size * s * (1.2f + 0.8f * life), fx->color.r,
                                   fx->color.g, fx->color.b, fx->color.a * life, 1.0f});
        }
    }
}

}  // namespace vantorum
