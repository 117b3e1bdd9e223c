#include "render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "render/Batch2D.h"
#include "render/Font.h"
#include "render/Mesh.h"
#include "render/Shaders.h"
#include "render/UiPass.h"

namespace vantorum {

namespace {

constexpr int kAsteroidShapes = 4;
constexpr int kStarCount = 2200;
constexpr float kBackground[3] = {0.006f, 0.008f, 0.02f};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

struct SpriteInstance {
    Vec3 centre;
    float size;
    float r, g, b, a;
    float kind;  // 0 halo, 1 particle, 2 glow, 3 atmosphere
};

// How a model name is drawn.
enum class Look { Planet, Sun, Station, Ring, Hull, Rock, Glow, Halo, Light, Sky, Unknown };

Look lookOf(const std::string& mesh) {
    if (mesh == "planet") return Look::Planet;
    if (mesh == "sun") return Look::Sun;
    if (mesh == "station") return Look::Station;
    if (mesh == "ring") return Look::Ring;
    if (mesh == "asteroid") return Look::Rock;
    if (mesh == "glow") return Look::Glow;
    if (mesh == "glowplane") return Look::Halo;
    if (mesh == "light") return Look::Light;
    if (mesh == "starfield") return Look::Sky;
    if (mesh == "shuttle" || mesh == "mothership" || mesh == "collector" || mesh == "pirate" ||
        mesh == "cannon" || mesh == "dock" || mesh == "module" || mesh == "antenna")
        return Look::Hull;
    return Look::Unknown;
}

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

}  // namespace

struct Renderer::Impl {
    bool ready = false;
    Font font;
    Batch2D batch;

    GLuint meshProgram = 0, spriteProgram = 0, starProgram = 0, skyProgram = 0, uiProgram = 0;
    std::map<std::string, GpuMesh> meshes;
    GpuMesh asteroids[kAsteroidShapes];
    GLuint starVao = 0, starVbo = 0;
    GLsizei starCount = 0;
    GpuMesh skySphere;
    GLuint spriteVao = 0, spriteCornerVbo = 0, spriteInstanceVbo = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    std::size_t uiIndexQuads = 0;
    GLuint atlasTexture = 0;
    int drawCalls = 0;
    int overlayW = 0, overlayH = 0;

    // Uniform locations of the mesh program.
    struct {
        GLint model, viewProj, color, glow, light, lightColor, camPos, style, time, seed, emit;
    } mu{};

    std::vector<SpriteInstance> sprites;

    bool initGl();
    void upload(const std::string& name, const MeshData& data);
    GpuMesh uploadMesh(const MeshData& data);
    void destroyGl();
    void drawMesh(const GpuMesh& m);
    void flush2D(int fbW, int fbH);
    void drawSky(const glm::mat4& proj, const glm::mat4& view, float time, Vec3 tint, int fbH);
};

GpuMesh Renderer::Impl::uploadMesh(const MeshData& data) {
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, paint)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, emit)));
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(data.indices.size());
    return m;
}

void Renderer::Impl::upload(const std::string& name, const MeshData& data) {
    meshes[name] = uploadMesh(data);
}

bool Renderer::Impl::initGl() {
    meshProgram = buildProgram(shaders::kMeshVertex, shaders::kMeshFragment, "model");
    spriteProgram = buildProgram(shaders::kSpriteVertex, shaders::kSpriteFragment, "sprite");
    starProgram = buildProgram(shaders::kStarVertex, shaders::kStarFragment, "star");
    skyProgram = buildProgram(shaders::kSkyVertex, shaders::kSkyFragment, "sky");
    uiProgram = buildProgram(shaders::kUiVertex, shaders::kUiFragment, "interface");
    if (!meshProgram || !spriteProgram || !starProgram || !skyProgram || !uiProgram) return false;

    mu.model = glGetUniformLocation(meshProgram, "uModel");
    mu.viewProj = glGetUniformLocation(meshProgram, "uViewProj");
    mu.color = glGetUniformLocation(meshProgram, "uColor");
    mu.glow = glGetUniformLocation(meshProgram, "uGlow");
    mu.light = glGetUniformLocation(meshProgram, "uLight");
    mu.lightColor = glGetUniformLocation(meshProgram, "uLightColor");
    mu.camPos = glGetUniformLocation(meshProgram, "uCamPos");
    mu.style = glGetUniformLocation(meshProgram, "uStyle");
    mu.time = glGetUniformLocation(meshProgram, "uTime");
    mu.seed = glGetUniformLocation(meshProgram, "uSeed");
    mu.emit = glGetUniformLocation(meshProgram, "uEmitColor");

    upload("planet", mesh::uvSphere(48, 28));
    upload("sphere", mesh::uvSphere(20, 12));
    upload("station", mesh::stationHub());
    upload("ring", mesh::stationRing());
    upload("shuttle", mesh::shuttle());
    upload("mothership", mesh::mothership());
    upload("collector", mesh::collector());
    upload("pirate", mesh::pirate());
    upload("cannon", mesh::cannon());
    upload("dock", mesh::dock());
    upload("module", mesh::module());
    upload("antenna", mesh::antenna());
    for (int i = 0; i < kAsteroidShapes; ++i)
        asteroids[i] = uploadMesh(mesh::asteroid(static_cast<std::uint32_t>(101 + i * 37)));

    // Sky stars.
    auto stars = mesh::starfield(kStarCount, 7);
    glGenVertexArrays(1, &starVao);
    glGenBuffers(1, &starVbo);
    glBindVertexArray(starVao);
    glBindBuffer(GL_ARRAY_BUFFER, starVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stars.size() * sizeof(StarVertex)),
                 stars.data(), GL_STATIC_DRAW);
    const auto starStride = static_cast<GLsizei>(sizeof(StarVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, starStride,
                          reinterpret_cast<const void*>(offsetof(StarVertex, direction)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, starStride,
                          reinterpret_cast<const void*>(offsetof(StarVertex, size)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, starStride,
                          reinterpret_cast<const void*>(offsetof(StarVertex, brightness)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, starStride,
                          reinterpret_cast<const void*>(offsetof(StarVertex, warmth)));
    starCount = static_cast<GLsizei>(stars.size());

    skySphere = uploadMesh(mesh::uvSphere(40, 20));

    // Sprites: a unit quad's corners, and one instance per sprite.
    glGenVertexArrays(1, &spriteVao);
    glGenBuffers(1, &spriteCornerVbo);
    glGenBuffers(1, &spriteInstanceVbo);
    glBindVertexArray(spriteVao);
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, spriteCornerVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, spriteInstanceVbo);
    const auto spriteStride = static_cast<GLsizei>(sizeof(SpriteInstance));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, spriteStride,
                          reinterpret_cast<const void*>(offsetof(SpriteInstance, centre)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, spriteStride,
                          reinterpret_cast<const void*>(offsetof(SpriteInstance, size)));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, spriteStride,
                          reinterpret_cast<const void*>(offsetof(SpriteInstance, r)));
    glVertexAttribDivisor(3, 1);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, spriteStride,
                          reinterpret_cast<const void*>(offsetof(SpriteInstance, kind)));
    glVertexAttribDivisor(4, 1);

    // The 2D batch.
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    const auto uiStride = static_cast<GLsizei>(sizeof(UiVertex));
    auto attr = [&](GLuint index, GLint n, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, n, GL_FLOAT, GL_FALSE, uiStride,
                              reinterpret_cast<const void*>(offset));
    };
    attr(0, 2, offsetof(UiVertex, x));
    attr(1, 2, offsetof(UiVertex, u));
    attr(2, 2, offsetof(UiVertex, lx));
    attr(3, 2, offsetof(UiVertex, hx));
    attr(4, 4, offsetof(UiVertex, radius));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, uiStride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, r)));
    glBindVertexArray(0);

    glGenTextures(1, &atlasTexture);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED,
                 GL_UNSIGNED_BYTE, font.atlas().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    font.clearDirty();

    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        logLine("render: setting up GL failed with error " + std::to_string(err));
        return false;
    }
    return true;
}

void Renderer::Impl::destroyGl() {
    auto freeMesh = [](GpuMesh& m) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        m = GpuMesh{};
    };
    for (auto& [name, m] : meshes) freeMesh(m);
    meshes.clear();
    for (auto& m : asteroids) freeMesh(m);
    freeMesh(skySphere);
    for (GLuint* p : {&meshProgram, &spriteProgram, &starProgram, &skyProgram, &uiProgram}) {
        if (*p) glDeleteProgram(*p);
        *p = 0;
    }
    for (GLuint* v : {&starVao, &spriteVao, &uiVao}) {
        if (*v) glDeleteVertexArrays(1, v);
        *v = 0;
    }
    for (GLuint* b : {&starVbo, &spriteCornerVbo, &spriteInstanceVbo, &uiVbo, &uiIbo}) {
        if (*b) glDeleteBuffers(1, b);
        *b = 0;
    }
    if (atlasTexture) glDeleteTextures(1, &atlasTexture);
    atlasTexture = 0;
    uiIndexQuads = 0;
    ready = false;
}

void Renderer::Impl::drawMesh(const GpuMesh& m) {
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls;
}

void Renderer::Impl::drawSky(const glm::mat4& proj, const glm::mat4& view, float time, Vec3 tint,
                             int fbH) {
    glm::mat4 rot = glm::mat4(glm::mat3(view));
    glm::mat4 vpRot = proj * rot;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // seen from inside
    glUseProgram(skyProgram);
    glUniformMatrix4fv(glGetUniformLocation(skyProgram, "uViewProjRot"), 1, GL_FALSE,
                       glm::value_ptr(vpRot));
    glUniform3f(glGetUniformLocation(skyProgram, "uTint"), tint.x, tint.y, tint.z);
    drawMesh(skySphere);

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glUseProgram(starProgram);
    glUniformMatrix4fv(glGetUniformLocation(starProgram, "uViewProjRot"), 1, GL_FALSE,
                       glm::value_ptr(vpRot));
    glUniform1f(glGetUniformLocation(starProgram, "uPixelScale"),
                std::max(0.8f, static_cast<float>(fbH) / 1920.0f));
    glUniform1f(glGetUniformLocation(starProgram, "uTime"), time);
    glUniform3f(glGetUniformLocation(starProgram, "uTint"), tint.x, tint.y, tint.z);
    glBindVertexArray(starVao);
    glDrawArrays(GL_POINTS, 0, starCount);
    ++drawCalls;
}

void Renderer::Impl::flush2D(int fbW, int fbH) {
    if (batch.vertices().empty()) return;
    if (font.dirty()) {
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        int y0 = font.dirtyFirstRow(), y1 = font.dirtyLastRow();
        if (y1 > y0)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, Font::kAtlasSize, y1 - y0, GL_RED,
                            GL_UNSIGNED_BYTE,
                            font.atlas().data() + static_cast<std::size_t>(y0) * Font::kAtlasSize);
        font.clearDirty();
    }
    auto quads = static_cast<std::size_t>(batch.quadCount());
    glBindVertexArray(uiVao);
    if (quads > uiIndexQuads) {
        std::size_t cap = std::max<std::size_t>(4096, quads * 2);
        std::vector<std::uint32_t> idx;
        idx.reserve(cap * 6);
        for (std::size_t q = 0; q < cap; ++q) {
            auto b = static_cast<std::uint32_t>(q * 4);
            idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
        uiIndexQuads = cap;
    }
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(batch.vertices().size() * sizeof(UiVertex)),
                 batch.vertices().data(), GL_STREAM_DRAW);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram);
    glUniform2f(glGetUniformLocation(uiProgram, "uScreen"), static_cast<float>(fbW),
                static_cast<float>(fbH));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glUniform1i(glGetUniformLocation(uiProgram, "uAtlas"), 0);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
    glBindVertexArray(0);
    batch.clear();
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() {
    shutdown();
}

bool Renderer::init(std::vector<std::uint8_t> regularFont, std::vector<std::uint8_t> boldFont) {
    if (impl_->ready) impl_->destroyGl();
    if (!impl_->font.load(std::move(regularFont), std::move(boldFont))) return false;
    // Glyphs are baked when first shown, so starting up costs only what the first screen needs.
    if (!impl_->initGl()) {
        impl_->destroyGl();
        return false;
    }
    impl_->ready = true;
    return true;
}

bool Renderer::ready() const {
    return impl_->ready;
}

void Renderer::shutdown() {
    if (impl_ && impl_->ready) impl_->destroyGl();
}

int Renderer::lastDrawCalls() const {
    return impl_->drawCalls;
}

float Renderer::textWidth(std::string_view utf8, float sizePx, bool bold) const {
    return impl_->font.measure(utf8, sizePx, bold);
}

void Renderer::clear(int fbWidth, int fbHeight) {
    glViewport(0, 0, fbWidth, fbHeight);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(kBackground[0], kBackground[1], kBackground[2], 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::draw(const Scene& scene, const Platform& platform, int fbWidth, int fbHeight,
                    float time) {
    Impl& r = *impl_;
    r.drawCalls = 0;
    clear(fbWidth, fbHeight);
    if (!r.ready || fbWidth <= 0 || fbHeight <= 0) return;

    const float screenW = platform.screenWidth > 0.0f ? platform.screenWidth : float(fbWidth);
    const float screenH = platform.screenHeight > 0.0f ? platform.screenHeight : float(fbHeight);

    // Camera: the scene's main camera, or a quiet default view for scenes without one.
    glm::mat4 proj, view;
    Vec3 camPos{0.0f, 0.0f, 10.0f};
    if (GameObject* camObj = view::mainCamera(scene)) {
        proj = view::projection(*camObj->get<Camera>(), screenW, screenH);
        view = view::viewMatrix(*camObj);
        camPos = camObj->position();
    } else {
        proj = glm::perspective(glm::radians(60.0f), screenW / screenH, 0.05f, 5000.0f);
        view = glm::lookAt(camPos, Vec3{0.0f}, kWorldUp) *
               glm::rotate(glm::mat4(1.0f), time * 0.01f, kWorldUp);
    }
    const glm::mat4 viewProj = proj * view;

    auto models = scene.findAll<Model>();
    Vec3 skyTint{1.0f, 1.0f, 1.0f};
    struct Sun {
        Vec3 position;
        Color color;
    };
    std::vector<Sun> suns;
    for (const Model* m : models) {
        if (m->gameObject()->pendingDestroy()) continue;
        Look look = lookOf(m->mesh);
        if (look == Look::Sun) suns.push_back({m->gameObject()->position(), m->color});
        if (look == Look::Sky) skyTint = {m->color.r, m->color.g, m->color.b};
    }

    r.drawSky(proj, view, time, skyTint, fbHeight);

    // Opaque models, then translucent ones back to front.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glUseProgram(r.meshProgram);
    glUniformMatrix4fv(r.mu.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(r.mu.camPos, camPos.x, camPos.y, camPos.z);
    glUniform1f(r.mu.time, time);
    glUniform1i(r.mu.style, 0);

    r.sprites.clear();
    struct Deferred {
        const Model* model;
        float depth;
    };
    std::vector<Deferred> translucent;

    // Models wholly outside the view are skipped (halos reach further than their model).
    const float tanX = 1.0f / proj[0][0], tanY = 1.0f / proj[1][1];
    const float slackX = std::sqrt(1.0f + tanX * tanX), slackY = std::sqrt(1.0f + tanY * tanY);
    auto outsideView = [&](Vec3 pos, float radius) {
        glm::vec4 v = view * glm::vec4(pos, 1.0f);
        float depth = -v.z;
        if (depth + radius < 0.0f) return true;
        return std::abs(v.x) > depth * tanX + radius * slackX ||
               std::abs(v.y) > depth * tanY + radius * slackY;
    };

    auto drawModel = [&](const Model& m) {
        const GameObject& o = *m.gameObject();
        Look look = lookOf(m.mesh);
        Vec3 pos = o.position();
        float scale = o.worldScale();
        if (look != Look::Sky && look != Look::Sun && outsideView(pos, scale * 1.2f)) return;
        glm::mat4 world = worldMatrix(o);
        std::uint32_t seed = objectSeed(o);

        // Light from the nearest sun; a far white light when there is none.
        Vec3 lightColor{1.0f, 0.97f, 0.92f};
        glm::vec4 light{0.45f, 0.55f, 0.7f, 0.0f};
        float best = 1e30f;
        for (const Sun& s : suns) {
            float d = glm::length(s.position - pos);
            if (d > 1e-4f && d < best) {
                best = d;
                light = {s.position, 1.0f};
                lightColor = Vec3{0.55f + 0.45f * s.color.r, 0.55f + 0.45f * s.color.g,
                                  0.55f + 0.45f * s.color.b} *
                             1.1f;
            }
        }
        glUniform4f(r.mu.light, light.x, light.y, light.z, light.w);
        glUniform3f(r.mu.lightColor, lightColor.x, lightColor.y, lightColor.z);
        glUniform4f(r.mu.color, m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform1f(r.mu.glow, m.glow);
        glUniform1f(r.mu.seed, static_cast<float>(seed % 997u) * 0.37f);

        Vec3 emit{0.55f, 0.88f, 1.0f};
        if (m.mesh == "pirate") emit = {1.0f, 0.35f, 0.22f};
        if (look == Look::Station || look == Look::Ring) emit = {1.0f, 0.86f, 0.55f};
        glUniform3fv(r.mu.emit, 1, glm::value_ptr(emit));

        auto setModel = [&](const glm::mat4& w) {
            glUniformMatrix4fv(r.mu.model, 1, GL_FALSE, glm::value_ptr(w));
        };
        auto spin = [&](float degPerSecond) {
            return world * glm::mat4_cast(angleAxis(time * degPerSecond, kWorldUp));
        };
        switch (look) {
            case Look::Planet:
                glUniform1i(r.mu.style, 1);
                setModel(world);
                r.drawMesh(r.meshes["planet"]);
                r.sprites.push_back({pos, scale * 1.35f, 0.45f + 0.4f * m.color.r,
                                     0.55f + 0.4f * m.color.g, 0.75f + 0.25f * m.color.b,
                                     0.3f * m.color.a, 3.0f});
                break;
            case Look::Sun:
                glUniform1i(r.mu.style, 2);
                setModel(world);
                r.drawMesh(r.meshes["planet"]);
                {
                    // Far away (the galaxy view) a sun still shows as a glowing star.
                    float depth = -(view * glm::vec4(pos, 1.0f)).z;
                    float minSize = depth > 0.0f ? 0.14f * depth / proj[1][1] : 0.0f;
                    r.sprites.push_back({pos, std::max(scale * 3.4f, minSize), m.color.r, m.color.g,
                                         m.color.b, 0.85f * m.color.a, 0.0f});
                }
                break;
            case Look::Station:
                glUniform1i(r.mu.style, 0);
                setModel(world);
                r.drawMesh(r.meshes["station"]);
                break;
            case Look::Ring:
                glUniform1i(r.mu.style, 0);
                setModel(spin(18.0f));
                r.drawMesh(r.meshes["ring"]);
                break;
            case Look::Hull: {
                glUniform1i(r.mu.style, 0);
                setModel(world);
                r.drawMesh(r.meshes[m.mesh]);
                if (m.mesh == "shuttle" || m.mesh == "mothership" || m.mesh == "collector" ||
                    m.mesh == "pirate") {
                    // Engine glow behind the ship (its back is +Z).
                    Vec3 back = o.transformPoint(Vec3{0.0f, 0.0f, 0.55f});
                    float size = m.mesh == "shuttle" ? 1.1f : 0.6f;
                    r.sprites.push_back({back, scale * size, emit.x, emit.y, emit.z, 0.55f, 2.0f});
                }
                break;
            }
            case Look::Rock: {
                glUniform1i(r.mu.style, 3);
                Vec3 axis = glm::normalize(
                    Vec3{float(seed % 7u) - 3.0f, 2.5f, float((seed / 7u) % 5u) - 2.0f});
                setModel(world * glm::mat4_cast(angleAxis(time * 25.0f, axis)));
                r.drawMesh(r.asteroids[seed % kAsteroidShapes]);
                break;
            }
            case Look::Glow:
                r.sprites.push_back({pos, scale, m.color.r, m.color.g, m.color.b, m.color.a, 2.0f});
                break;
            case Look::Halo:
                r.sprites.push_back({pos, scale, m.color.r, m.color.g, m.color.b, m.color.a, 0.0f});
                break;
            case Look::Light:
                glUniform1i(r.mu.style, 0);
                glUniform1f(r.mu.glow, 1.0f);
                setModel(glm::scale(world, Vec3{0.35f}));
                r.drawMesh(r.meshes["sphere"]);
                r.sprites.push_back(
                    {pos, scale * 2.2f, m.color.r, m.color.g, m.color.b, m.color.a, 2.0f});
                break;
            case Look::Sky:
                break;
            case Look::Unknown:
                glUniform1i(r.mu.style, 0);
                setModel(glm::scale(world, Vec3{0.5f}));
                r.drawMesh(r.meshes["sphere"]);
                break;
        }
    };

    for (const Model* m : models) {
        if (m->gameObject()->pendingDestroy()) continue;
        if (m->color.a < 0.999f && lookOf(m->mesh) != Look::Glow) {
            glm::vec4 v = view * glm::vec4(m->gameObject()->position(), 1.0f);
            translucent.push_back({m, v.z});
            continue;
        }
        drawModel(*m);
    }
    if (!translucent.empty()) {
        std::sort(translucent.begin(), translucent.end(),
                  [](const Deferred& a, const Deferred& b) { return a.depth < b.depth; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Deferred& d : translucent) drawModel(*d.model);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // Particles join the additive sprites.
    for (const ParticleEffect* fx : scene.findAll<ParticleEffect>()) {
        if (fx->gameObject()->pendingDestroy()) continue;
        float s = fx->gameObject()->worldScale();
        for (const auto& p : fx->particles) {
            float life = p.life > 0.0f ? std::clamp(1.0f - p.age / p.life, 0.0f, 1.0f) : 0.0f;
            r.sprites.push_back({p.position, p.size * s * (1.2f + 0.8f * life), fx->color.r,
                                 fx->color.g, fx->color.b, fx->color.a * life, 1.0f});
        }
    }
    if (!r.sprites.empty()) {
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glDepthMask(GL_FALSE);
        glUseProgram(r.spriteProgram);
        glUniformMatrix4fv(glGetUniformLocation(r.spriteProgram, "uView"), 1, GL_FALSE,
                           glm::value_ptr(view));
        glUniformMatrix4fv(glGetUniformLocation(r.spriteProgram, "uProj"), 1, GL_FALSE,
                           glm::value_ptr(proj));
        glBindVertexArray(r.spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, r.spriteInstanceVbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(r.sprites.size() * sizeof(SpriteInstance)),
                     r.sprites.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(r.sprites.size()));
        ++r.drawCalls;
    }
    glDisable(GL_CULL_FACE);

    // The 2D layer: 3D labels, screen markers, then the widgets on top.
    UiPass ui(r.batch, r.font, screenW, screenH, static_cast<float>(fbWidth),
              static_cast<float>(fbHeight));
    ui.labels3D(scene, viewProj);
    ui.markers(platform.guiDraws);
    ui.widgets(scene);
    r.flush2D(fbWidth, fbHeight);
}

void Renderer::beginOverlay(int fbWidth, int fbHeight) {
    impl_->batch.clear();
    impl_->overlayW = fbWidth;
    impl_->overlayH = fbHeight;
}

void Renderer::overlayPanel(Rect r, Color color, float radius) {
    impl_->batch.roundRect(r, color, radius);
}

void Renderer::overlayText(std::string_view utf8, Rect r, Color color, float sizePx,
                           TextAlign align, bool bold) {
    if (!impl_->font.loaded()) return;
    impl_->batch.text(impl_->font, utf8, r, color, sizePx, align, bold);
}

void Renderer::overlaySprite(std::string_view sprite, Rect r, Color color) {
    impl_->batch.sprite(sprite, r, color, std::min(r.w, r.h) * 0.2f);
}

void Renderer::endOverlay() {
    if (!impl_->ready) {
        impl_->batch.clear();
        return;
    }
    glViewport(0, 0, impl_->overlayW, impl_->overlayH);
    impl_->flush2D(impl_->overlayW, impl_->overlayH);
}

}  // namespace vantorum
