#include "render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include <glm/gtc/type_ptr.hpp>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "render/Batch2D.h"
#include "render/DrawList.h"
#include "render/Font.h"
#include "render/Mesh.h"
#include "render/ScreenRegions.h"
#include "render/Shaders.h"
#include "render/UiPass.h"

namespace vantorum {

namespace {

constexpr int kStarCount = 2200;
constexpr int kFirstFramePrograms = 5;  // of Impl's started programs: all but the copy
constexpr float kBackground[3] = {0.006f, 0.008f, 0.02f};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    Vec3 lo{0.0f}, hi{0.0f};  // around every vertex
};

template <class Uniforms>
void locateMeshUniforms(GLuint program, Uniforms& u) {
    u.program = program;
    u.model = glGetUniformLocation(program, "uModel");
    u.viewProj = glGetUniformLocation(program, "uViewProj");
    u.color = glGetUniformLocation(program, "uColor");
    u.glow = glGetUniformLocation(program, "uGlow");
    u.light = glGetUniformLocation(program, "uLight");
    u.lightColor = glGetUniformLocation(program, "uLightColor");
    u.camPos = glGetUniformLocation(program, "uCamPos");
    u.style = glGetUniformLocation(program, "uStyle");
    u.time = glGetUniformLocation(program, "uTime");
    u.seed = glGetUniformLocation(program, "uSeed");
    u.emit = glGetUniformLocation(program, "uEmitColor");
}

struct KindProgram {
    GLuint program = 0;
    GLint first = -1, second = -1;  // the two uniforms the draw sets
};

// A program of its own for each kind pays off where every pixel runs every branch (a software
// rasteriser such as llvmpipe). In the browser compiling a program costs more than that: the
// page's first frame took twice as long, and a phone's GPU takes the branches in its stride.
#if defined(__EMSCRIPTEN__)
constexpr bool kProgramPerKind = false;
#else
constexpr bool kProgramPerKind = true;
#endif

// WebGL fills a new texture with zeros itself; the empty atlas need not cross to the GPU
// process (a megabyte) before the first frame.
#if defined(__EMSCRIPTEN__)
constexpr bool kNewTexturesAreZero = true;
#else
constexpr bool kNewTexturesAreZero = false;
#endif

// `every` gives the program for every kind (built once, at its first use), which draws the
// same, only slower: it stands in until the kind's own is built, which takes one of the
// frame's `builds`.
template <class Every>
const KindProgram& kindProgram(KindProgram& p, int& builds, int kind, const char* vertex,
                               const char* fragment, const char* define, const char* first,
                               const char* second, Every&& every) {
    if (p.program != 0) return p;
    if (!kProgramPerKind || builds <= 0) return every();
    --builds;
    const std::string source = withDefine(fragment, define, kind);
    const GLuint program = buildProgram(vertex, source.c_str(), define);
    if (program == 0) return p = every();
    p = {program, glGetUniformLocation(program, first), glGetUniformLocation(program, second)};
    return p;
}

}  // namespace

struct Renderer::Impl {
    bool ready = false;
    Font font;
    // What needs no GL context, made by prepare() on a thread of its own.
    struct Prepared {
        bool fontLoaded = false;
        MeshData meshes[kMeshCount];
        MeshData skySphere;
        std::vector<StarVertex> stars;
    };
    Prepared prepared;
    std::thread preparing;
    bool hasPrepared = false;
    void prepare(std::vector<std::uint8_t> regular, std::vector<std::uint8_t> bold, int threads);
    void waitForPrepared() {
        if (preparing.joinable()) preparing.join();
    }
    Batch2D batch;
    std::vector<UiVertex> split;  // the batch as drawn (splitFlatInsides), storage kept
    KindGrouping grouping;

    GLuint meshProgram = 0, spriteProgram = 0, starProgram = 0, skyProgram = 0, uiProgram = 0,
           copyProgram = 0;
    GLuint copyVao = 0;
    // The depth is cleared only where this frame's models and sprites may draw: each one's
    // pixels (depthReach), their union (depthRects) and its triangles (depthCorners).
    GLuint depthProgram = 0, depthVao = 0, depthVbo = 0;
    bool depthFailed = false;  // the program did not build: the whole depth is cleared
    std::vector<PixelRect> depthReach, depthRects;
    // Models left out: wholly off screen or wholly behind a nearer planet or sun, by their
    // place in list.opaque and then list.translucent; the driver would shade and set up all
    // their vertices for no pixel. Empty where no bounds are worked out (the web), and then
    // every model is drawn.
    std::vector<std::uint8_t> offScreen;
    struct Ball {
        std::size_t draw;  // in list.opaque
        Vec3 centre;       // view space
        float radius;
    };
    std::vector<Ball> balls;
    void leaveOutHidden(const FrameView& v);  // marks in offScreen what a ball hides
    std::vector<float> depthCorners;
    void clearDepth(const FrameView& v, int fbW, int fbH);
    // A program per shape kind, built from one source at the kind's first draw (a software
    // rasteriser runs every branch of a shader for every pixel); 0 = not yet.
    static constexpr int kUiKinds = 11;     // UiKind; other numbers draw as a glow
    static constexpr int kSpriteKinds = 4;  // SpriteInstance::kind; others draw as a glow
    static constexpr int kSpriteFallback = 2;
    KindProgram uiKinds[kUiKinds];
    KindProgram spriteKinds[kSpriteKinds];
    KindProgram uiEvery, spriteEvery;  // uiProgram and spriteProgram, built at their first use
    // Programs of one kind that may still be built this frame. Each costs a compile on a
    // software rasteriser at its first draw, even from the driver's cache (about 5 ms), so
    // the first frame draws with the programs for every kind (three instead of a dozen) and
    // every later frame builds one more, until each kind in view has its own.
    int builds = 0;
    int framesDrawn = 0;
    GpuMesh meshes[kMeshCount];  // by MeshId
    GLuint starVao = 0, starVbo = 0;
    GLsizei starCount = 0;
    // The stars that may show in the view below (starsInView), drawn by their indices: a
    // software rasteriser sets up every point on the main thread, and most are off screen.
    GLuint starIbo = 0;
    std::vector<StarVertex> starData;
    std::vector<std::uint16_t> starsShown;
    glm::mat4 starsView{0.0f};
    int starsW = 0, starsH = 0;
    GpuMesh skySphere;
    GLuint spriteVao = 0, spriteCornerVbo = 0, spriteInstanceVbo = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    std::size_t uiIndexQuads = 0;
    GLuint atlasTexture = 0;
    int drawCalls = 0;
    int overlayW = 0, overlayH = 0;

    // The mesh program and its uniforms: `mu` for the one that draws every style, and one
    // per style (uStyle), built at the style's first draw, which is what draws.
    struct MeshProgram {
        GLuint program = 0;
        GLint model, viewProj, color, glow, light, lightColor, camPos, style, time, seed, emit;
    } mu{};
    static constexpr int kMeshStyles = 4;
    MeshProgram meshStyles[kMeshStyles];
    const MeshProgram& meshProgramFor(int style);
    const MeshProgram& everyStyle();  // built at its first use

    DrawList list;

    // The sky with the backdrop added, kept as a picture while the view, the framebuffer's
    // size and the backdrop stay the same: on a software rasteriser the galaxy's glows
    // cost many times a plain frame. A view is kept once it is seen in two frames running,
    // so a moving camera pays nothing extra; without a backdrop the sky alone is cheaper
    // to draw than to copy.
    struct KeptSky {
        GLuint fbo = 0, texture = 0;
        int w = 0, h = 0;  // of the texture
        glm::mat4 proj{0.0f}, view{0.0f};
        Vec3 tint{-1.0f};
        int fbW = 0, fbH = 0;
        std::vector<SpriteInstance> backdrop;
        bool drawn = false;  // the picture shows the view above
    } kept;

    // The programs' compile and link are started by startPrograms and waited for by finishGl
    // (at the first draw at the latest), so the GL works on them meanwhile.
    static constexpr int kStartPrograms = 6;
    StartedProgram started[kStartPrograms];
    int startedCount = 0;
    bool pending = false;

    void startPrograms(int count);
    bool startGl();
    bool finishGl();
    const GpuMesh& meshFor(MeshId id);
    bool buildNextMesh();
    void upload(MeshId id, const MeshData& data);
    GpuMesh uploadMesh(const MeshData& data);
    void destroyGl();
    void drawMesh(const GpuMesh& m);
    void drawModels(const std::vector<MeshDraw>& items, const FrameView& v, float time);
    void drawSprites(const FrameView& v, const std::vector<SpriteInstance>& sprites);
    void flush2D(int fbW, int fbH);
    const KindProgram& uiProgramFor(int kind);
    const KindProgram& spriteProgramFor(int kind);
    void drawSkySphere(const FrameView& v, Vec3 tint);
    void drawStars(const FrameView& v, float time, Vec3 tint, int fbW, int fbH);
    void drawBackground(const FrameView& v, float time, int fbW, int fbH);
    /// The GL part of a frame: every layer of `list` and `batch`.
    /// With `flushes`, each layer is handed to the rasteriser's threads as soon as it is
    /// issued.
    void drawLayers(const FrameView& v, float time, int fbW, int fbH, bool flushes = false);
    bool keepSky(int fbW, int fbH);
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
    if (!data.vertices.empty()) {
        m.lo = m.hi = data.vertices.front().position;
        for (const MeshVertex& v : data.vertices) {
            m.lo = glm::min(m.lo, v.position);
            m.hi = glm::max(m.hi, v.position);
        }
    }
    return m;
}

void Renderer::Impl::upload(MeshId id, const MeshData& data) {
    meshes[static_cast<int>(id)] = uploadMesh(data);
}

namespace {

MeshData makeMesh(MeshId id) {
    switch (id) {
        case MeshId::Planet:
            return mesh::uvSphere(48, 28);
        case MeshId::Sphere:
            return mesh::uvSphere(20, 12);
        case MeshId::Station:
            return mesh::stationHub();
        case MeshId::Ring:
            return mesh::stationRing();
        case MeshId::Shuttle:
            return mesh::shuttle();
        case MeshId::Mothership:
            return mesh::mothership();
        case MeshId::Collector:
            return mesh::collector();
        case MeshId::Pirate:
            return mesh::pirate();
        case MeshId::Cannon:
            return mesh::cannon();
        case MeshId::Dock:
            return mesh::dock();
        case MeshId::Module:
            return mesh::module();
        case MeshId::Antenna:
            return mesh::antenna();
        default: {
            const int shape = static_cast<int>(id) - static_cast<int>(MeshId::Asteroid0);
            return mesh::asteroid(static_cast<std::uint32_t>(101 + shape * 37));
        }
    }
}

}  // namespace

// Models not made by prepare() are made when first drawn, or one a frame after the first.
const GpuMesh& Renderer::Impl::meshFor(MeshId id) {
    GpuMesh& m = meshes[static_cast<int>(id)];
    if (m.vao != 0 || id == MeshId::None || id == MeshId::Count) return m;
    upload(id, makeMesh(id));
    return m;
}

bool Renderer::Impl::buildNextMesh() {
    for (int i = static_cast<int>(MeshId::None) + 1; i < kMeshCount; ++i) {
        if (meshes[i].vao != 0) continue;
        meshFor(static_cast<MeshId>(i));
        return true;
    }
    return false;
}

void Renderer::Impl::prepare(std::vector<std::uint8_t> regular, std::vector<std::uint8_t> bold,
                             int threads) {
    Prepared& p = prepared;
    for (int i = static_cast<int>(MeshId::None) + 1; i < kMeshCount; ++i)
        p.meshes[i] = makeMesh(static_cast<MeshId>(i));
    p.skySphere = mesh::skySphere(40, 20);
    p.stars = mesh::starfield(kStarCount, 7);
    p.fontLoaded = font.load(std::move(regular), std::move(bold));
    // Glyphs not baked here are baked at their first use.
    if (p.fontLoaded && threads > 1) {
        const std::vector<char32_t> common = Font::commonCharacters();
        font.bake(common, false, threads);
        font.bake(common, true, threads);
    }
}

void Renderer::Impl::startPrograms(int count) {
    // Every frame draws the sky. The other programs are built at their first use unless asked
    // for now: a software rasteriser compiles each in turn, a browser's GPU process compiles
    // them side by side while the caller goes on.
    const char* const sources[kStartPrograms][3] = {
        {shaders::kStarVertex, shaders::kStarFragment, "star"},
        {shaders::kSkyVertex, shaders::kSkyFragment, "sky"},
        {shaders::kMeshVertex, shaders::kMeshFragment, "model"},
        {shaders::kSpriteVertex, shaders::kSpriteFragment, "sprite"},
        {shaders::kUiVertex, shaders::kUiFragment, "interface"},
        {shaders::kCopyVertex, shaders::kCopyFragment, "copy"}};
    startedCount = count;
    for (int i = 0; i < startedCount; ++i)
        started[i] = startProgram(sources[i][0], sources[i][1], sources[i][2]);
    pending = true;
    // A GL apart from the caller starts compiling now, while the rest is made here.
    glFlush();
}

bool Renderer::Impl::startGl() {
    // The models prepare() made go to the GPU now; the others are made when first drawn.
    for (int i = 0; i < kMeshCount; ++i)
        if (!prepared.meshes[i].indices.empty()) upload(static_cast<MeshId>(i), prepared.meshes[i]);

    // Sky stars.
    const std::vector<StarVertex> stars =
        prepared.stars.empty() ? mesh::starfield(kStarCount, 7) : std::move(prepared.stars);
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
#if !defined(__EMSCRIPTEN__)
    glGenBuffers(1, &starIbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, starIbo);  // kept by the vertex array
    starData = stars;
    starsW = starsH = 0;
#endif

    skySphere = uploadMesh(prepared.skySphere.indices.empty() ? mesh::skySphere(40, 20)
                                                              : std::move(prepared.skySphere));
    prepared = Prepared{};  // the GPU has them now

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
                 GL_UNSIGNED_BYTE, kNewTexturesAreZero ? nullptr : font.atlas());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    font.clearDirty();
    // A GL apart from the caller starts on all of it now, not when the caller's task ends.
    glFlush();
    return true;
}

bool Renderer::Impl::finishGl() {
    if (!pending) return true;
    pending = false;
    GLuint* const programs[kStartPrograms] = {&starProgram,   &skyProgram, &meshProgram,
                                              &spriteProgram, &uiProgram,  &copyProgram};
    bool ok = true;
    for (int i = 0; i < startedCount; ++i) {
        // Every one is waited for, so none is left to free.
        *programs[i] = finishProgram(started[i]);
        ok = ok && *programs[i] != 0;
    }
    startedCount = 0;
    if (!ok) return false;
    if (meshProgram) locateMeshUniforms(meshProgram, mu);
    if (spriteProgram)
        spriteEvery = {spriteProgram, glGetUniformLocation(spriteProgram, "uView"),
                       glGetUniformLocation(spriteProgram, "uProj")};
    if (uiProgram)
        uiEvery = {uiProgram, glGetUniformLocation(uiProgram, "uScreen"),
                   glGetUniformLocation(uiProgram, "uAtlas")};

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
    for (auto& m : meshes) freeMesh(m);
    freeMesh(skySphere);
    for (StartedProgram& p : started) {
        for (GLuint s : {p.vertex, p.fragment})
            if (s) glDeleteShader(s);
        if (p.program) glDeleteProgram(p.program);
        p = StartedProgram{};
    }
    startedCount = 0;
    pending = false;
    for (KindProgram& p : uiKinds) {
        if (p.program && p.program != uiProgram) glDeleteProgram(p.program);
        p = KindProgram{};
    }
    for (MeshProgram& p : meshStyles) {
        if (p.program && p.program != meshProgram) glDeleteProgram(p.program);
        p = MeshProgram{};
    }
    for (KindProgram& p : spriteKinds) {
        if (p.program && p.program != spriteProgram) glDeleteProgram(p.program);
        p = KindProgram{};
    }
    for (GLuint* p : {&meshProgram, &spriteProgram, &starProgram, &skyProgram, &uiProgram,
                      &copyProgram, &depthProgram}) {
        if (*p) glDeleteProgram(*p);
        *p = 0;
    }
    if (kept.fbo) glDeleteFramebuffers(1, &kept.fbo);
    if (kept.texture) glDeleteTextures(1, &kept.texture);
    kept = KeptSky{};
    depthFailed = false;
    for (GLuint* v : {&starVao, &spriteVao, &uiVao, &copyVao, &depthVao}) {
        if (*v) glDeleteVertexArrays(1, v);
        *v = 0;
    }
    for (GLuint* b :
         {&starVbo, &starIbo, &spriteCornerVbo, &spriteInstanceVbo, &uiVbo, &uiIbo, &depthVbo}) {
        if (*b) glDeleteBuffers(1, b);
        *b = 0;
    }
    if (atlasTexture) glDeleteTextures(1, &atlasTexture);
    atlasTexture = 0;
    uiIndexQuads = 0;
    uiEvery = spriteEvery = KindProgram{};
    framesDrawn = 0;
    mu = MeshProgram{};
    ready = false;
}

void Renderer::Impl::drawMesh(const GpuMesh& m) {
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls;
}

void Renderer::Impl::drawModels(const std::vector<MeshDraw>& items, const FrameView& v,
                                float time) {
    GLuint current = 0;
    const std::size_t first = &items == &list.translucent ? list.opaque.size() : 0;
    const bool bounded = offScreen.size() == list.opaque.size() + list.translucent.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MeshDraw& d = items[i];
        if (bounded && offScreen[first + i] != 0) continue;
        const GpuMesh& m = meshFor(d.mesh);
        if (m.count == 0) continue;
        const MeshProgram& p = meshProgramFor(d.style);
        if (p.program != current) {
            current = p.program;
            glUseProgram(p.program);
            glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(v.viewProj));
            glUniform3f(p.camPos, v.camPos.x, v.camPos.y, v.camPos.z);
            glUniform1f(p.time, time);
        }
        glUniform4f(p.light, d.light.x, d.light.y, d.light.z, d.light.w);
        glUniform3f(p.lightColor, d.lightColor.x, d.lightColor.y, d.lightColor.z);
        glUniform4f(p.color, d.color.r, d.color.g, d.color.b, d.color.a);
        glUniform1f(p.glow, d.glow);
        glUniform1f(p.seed, d.seed);
        glUniform3f(p.emit, d.emit.x, d.emit.y, d.emit.z);
        glUniform1i(p.style, d.style);
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(d.model));
        drawMesh(m);
    }
}

const Renderer::Impl::MeshProgram& Renderer::Impl::everyStyle() {
    if (mu.program == 0) {
        meshProgram = buildProgram(shaders::kMeshVertex, shaders::kMeshFragment, "model");
        locateMeshUniforms(meshProgram, mu);
    }
    return mu;
}

const Renderer::Impl::MeshProgram& Renderer::Impl::meshProgramFor(int style) {
    if (style < 0 || style >= kMeshStyles || !kProgramPerKind) return everyStyle();
    MeshProgram& p = meshStyles[style];
    if (p.program == 0) {
        if (builds <= 0) return everyStyle();
        --builds;
        const std::string vertex = withDefine(shaders::kMeshVertex, "MESH_STYLE", style);
        const std::string fragment = withDefine(shaders::kMeshFragment, "MESH_STYLE", style);
        GLuint program = buildProgram(vertex.c_str(), fragment.c_str(), "model style");
        if (program == 0) return p = everyStyle();  // draws the same, only slower
        locateMeshUniforms(program, p);
    }
    return p;
}

void Renderer::Impl::drawSprites(const FrameView& v, const std::vector<SpriteInstance>& sprites) {
    if (sprites.empty()) return;
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteInstanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites.size() * sizeof(SpriteInstance)),
                 sprites.data(), GL_STREAM_DRAW);
    // One call per run of one kind, in the list's order; the instance data of a run starts
    // at its first sprite (GLES 3.0 has no base instance).
    const auto stride = static_cast<GLsizei>(sizeof(SpriteInstance));
    auto kindOf = [](const SpriteInstance& s) { return static_cast<int>(s.kind + 0.5f); };
    std::size_t first = 0;
    while (first < sprites.size()) {
        const int kind = kindOf(sprites[first]);
        std::size_t end = first + 1;
        while (end < sprites.size() && kindOf(sprites[end]) == kind) ++end;
        const KindProgram& p = spriteProgramFor(kind);
        glUseProgram(p.program);
        glUniformMatrix4fv(p.first, 1, GL_FALSE, glm::value_ptr(v.view));
        glUniformMatrix4fv(p.second, 1, GL_FALSE, glm::value_ptr(v.proj));
        const std::size_t base = first * sizeof(SpriteInstance);
        auto at = [&](std::size_t field) { return reinterpret_cast<const void*>(base + field); };
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(SpriteInstance, centre)));
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteInstance, size)));
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteInstance, r)));
        glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(SpriteInstance, kind)));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(end - first));
        ++drawCalls;
        first = end;
    }
}

void Renderer::Impl::drawSkySphere(const FrameView& v, Vec3 tint) {
    glm::mat4 vpRot = v.proj * glm::mat4(glm::mat3(v.view));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // seen from inside
    glUseProgram(skyProgram);
    glUniformMatrix4fv(glGetUniformLocation(skyProgram, "uViewProjRot"), 1, GL_FALSE,
                       glm::value_ptr(vpRot));
    glUniform3f(glGetUniformLocation(skyProgram, "uTint"), tint.x, tint.y, tint.z);
    drawMesh(skySphere);
}

void Renderer::Impl::drawStars(const FrameView& v, float time, Vec3 tint, int fbW, int fbH) {
    glm::mat4 vpRot = v.proj * glm::mat4(glm::mat3(v.view));
    const float pixelScale = std::max(0.8f, static_cast<float>(fbH) / 1920.0f);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glUseProgram(starProgram);
    glUniformMatrix4fv(glGetUniformLocation(starProgram, "uViewProjRot"), 1, GL_FALSE,
                       glm::value_ptr(vpRot));
    glUniform1f(glGetUniformLocation(starProgram, "uPixelScale"), pixelScale);
    glUniform1f(glGetUniformLocation(starProgram, "uTime"), time);
    glUniform3f(glGetUniformLocation(starProgram, "uTint"), tint.x, tint.y, tint.z);
    glBindVertexArray(starVao);
#if defined(__EMSCRIPTEN__)
    (void)fbW;
    glDrawArrays(GL_POINTS, 0, starCount);
#else
    if (vpRot != starsView || fbW != starsW || fbH != starsH) {
        starsView = vpRot;
        starsW = fbW;
        starsH = fbH;
        starsInView(starData, vpRot, pixelScale, fbW, fbH, starsShown);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(starsShown.size() * sizeof(std::uint16_t)),
                     starsShown.data(), GL_DYNAMIC_DRAW);
    }
    if (starsShown.empty()) return;
    glDrawElements(GL_POINTS, static_cast<GLsizei>(starsShown.size()), GL_UNSIGNED_SHORT, nullptr);
#endif
    ++drawCalls;
}

bool Renderer::Impl::keepSky(int fbW, int fbH) {
    if (kept.texture && kept.w == fbW && kept.h == fbH) return true;
    if (!copyProgram)
        copyProgram = buildProgram(shaders::kCopyVertex, shaders::kCopyFragment, "copy");
    if (!copyProgram) {
        kept.w = kept.h = -1;  // drawn every frame instead; the build has said why
        return false;
    }
    if (!copyVao) glGenVertexArrays(1, &copyVao);
    if (kept.fbo) glDeleteFramebuffers(1, &kept.fbo);
    if (kept.texture) glDeleteTextures(1, &kept.texture);
    kept.fbo = kept.texture = 0;
    glGenTextures(1, &kept.texture);
    glBindTexture(GL_TEXTURE_2D, kept.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, fbW, fbH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &kept.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, kept.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, kept.texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    kept.w = fbW;
    kept.h = fbH;
    if (!complete) {
        // Drawn directly every frame instead; said once.
        logLine("render: no framebuffer for the kept sky; drawing it every frame");
        kept.w = kept.h = -1;
    }
    return complete;
}

void Renderer::Impl::drawBackground(const FrameView& v, float time, int fbW, int fbH) {
    const Vec3 tint = list.skyTint;
    const bool same = kept.fbW == fbW && kept.fbH == fbH && kept.proj == v.proj &&
                      kept.view == v.view && kept.tint == tint &&
                      kept.backdrop.size() == list.backdrop.size() &&
                      std::equal(kept.backdrop.begin(), kept.backdrop.end(), list.backdrop.begin(),
                                 [](const SpriteInstance& a, const SpriteInstance& b) {
                                     return std::memcmp(&a, &b, sizeof a) == 0;
                                 });
    if (!same) {
        kept.fbW = fbW;
        kept.fbH = fbH;
        kept.proj = v.proj;
        kept.view = v.view;
        kept.tint = tint;
        kept.backdrop = list.backdrop;
        kept.drawn = false;
    } else if (!kept.drawn && kept.w >= 0 && !list.backdrop.empty()) {
        GLint target = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        if (keepSky(fbW, fbH)) {
            glBindFramebuffer(GL_FRAMEBUFFER, kept.fbo);
            drawSkySphere(v, tint);
            drawSprites(v, list.backdrop);
            kept.drawn = true;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    }
    if (kept.drawn) {
        // Triangles rather than a blit: llvmpipe shades them on all its threads, and the blit
        // measured slower there.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(copyProgram);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, kept.texture);
        glUniform1i(glGetUniformLocation(copyProgram, "uPicture"), 0);
        glBindVertexArray(copyVao);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++drawCalls;
    } else {
        drawSkySphere(v, tint);
        drawSprites(v, list.backdrop);
    }
    drawStars(v, time, tint, fbW, fbH);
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
                            font.atlas() + static_cast<std::size_t>(y0) * Font::kAtlasSize);
        font.clearDirty();
    }
    splitFlatInsides(batch.vertices(), split);
    // Every call costs the driver's work on the main thread; runs of one kind are longer so.
    grouping.apply(split);
    const std::vector<UiVertex>& vs = split;
    auto quads = vs.size() / 4;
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
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vs.size() * sizeof(UiVertex)), vs.data(),
                 GL_STREAM_DRAW);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    // One call per run of quads of one kind, in the batch's order.
    std::size_t first = 0;
    while (first < quads) {
        const int kind = static_cast<int>(vs[first * 4].kind + 0.5f);
        std::size_t end = first + 1;
        while (end < quads && static_cast<int>(vs[end * 4].kind + 0.5f) == kind) ++end;
        const KindProgram& p = uiProgramFor(kind);
        glUseProgram(p.program);
        glUniform2f(p.first, static_cast<float>(fbW), static_cast<float>(fbH));
        glUniform1i(p.second, 0);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * 6 * sizeof(std::uint32_t)));
        ++drawCalls;
        first = end;
    }
    glBindVertexArray(0);
    batch.clear();
}

const KindProgram& Renderer::Impl::uiProgramFor(int kind) {
    if (kind < 0 || kind >= kUiKinds) kind = static_cast<int>(UiKind::Glow);
    return kindProgram(uiKinds[kind], builds, kind, shaders::kUiVertex, shaders::kUiFragment,
                       "UI_KIND", "uScreen", "uAtlas", [this]() -> const KindProgram& {
                           if (!uiProgram) {
                               uiProgram = buildProgram(shaders::kUiVertex, shaders::kUiFragment,
                                                        "interface");
                               uiEvery = {uiProgram, glGetUniformLocation(uiProgram, "uScreen"),
                                          glGetUniformLocation(uiProgram, "uAtlas")};
                           }
                           return uiEvery;
                       });
}

const KindProgram& Renderer::Impl::spriteProgramFor(int kind) {
    if (kind < 0 || kind >= kSpriteKinds) kind = kSpriteFallback;
    return kindProgram(
        spriteKinds[kind], builds, kind, shaders::kSpriteVertex, shaders::kSpriteFragment,
        "SPRITE_KIND", "uView", "uProj", [this]() -> const KindProgram& {
            if (!spriteProgram) {
                spriteProgram =
                    buildProgram(shaders::kSpriteVertex, shaders::kSpriteFragment, "sprite");
                spriteEvery = {spriteProgram, glGetUniformLocation(spriteProgram, "uView"),
                               glGetUniformLocation(spriteProgram, "uProj")};
            }
            return spriteEvery;
        });
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() {
    impl_->waitForPrepared();
    shutdown();
}

void Renderer::prepare(std::vector<std::uint8_t> regularFont, std::vector<std::uint8_t> boldFont) {
    Impl& r = *impl_;
    r.waitForPrepared();
    r.hasPrepared = true;
#if defined(__EMSCRIPTEN__)
    r.prepare(std::move(regularFont), std::move(boldFont), 1);
#else
    // Half the machine's threads at most, for a few dozen milliseconds.
    const int threads =
        static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 2u, 4u));
    r.preparing = std::thread(
        [&r, threads, regular = std::move(regularFont), bold = std::move(boldFont)]() mutable {
            r.prepare(std::move(regular), std::move(bold), threads);
        });
#endif
}

void Renderer::startPrograms() {
    Impl& r = *impl_;
    if (r.ready) r.destroyGl();
    // The kept sky's copy is not drawn before a view with a backdrop has been seen twice.
    if (!r.pending) r.startPrograms(kFirstFramePrograms);
}

bool Renderer::init() {
    Impl& r = *impl_;
    if (r.ready) r.destroyGl();
    r.waitForPrepared();
    const bool prepared = r.hasPrepared && r.prepared.fontLoaded;
    r.hasPrepared = false;
    if (!prepared) {
        r.prepared = Impl::Prepared{};
        if (r.pending) r.destroyGl();  // programs started early
        return false;                  // the font has said why
    }
    if (!r.pending) r.startPrograms(2);
    if (!r.startGl() || !r.finishGl()) {
        r.destroyGl();
        return false;
    }
    r.ready = true;
    return true;
}

bool Renderer::init(std::vector<std::uint8_t> regularFont, std::vector<std::uint8_t> boldFont) {
    Impl& r = *impl_;
    r.waitForPrepared();
    r.hasPrepared = true;
    // Glyphs are baked when first shown, so starting up costs only what the first screen needs.
    r.prepare(std::move(regularFont), std::move(boldFont), 1);
    return init();
}

bool Renderer::begin(std::vector<std::uint8_t> regularFont, std::vector<std::uint8_t> boldFont) {
    Impl& r = *impl_;
    if (r.ready) r.destroyGl();
    // What prepare() made is used, apart from the fonts, which are these.
    r.waitForPrepared();
    r.hasPrepared = false;
    r.startPrograms(Impl::kStartPrograms);
    if (!r.font.load(std::move(regularFont), std::move(boldFont))) {
        r.prepared = Impl::Prepared{};
        r.destroyGl();
        return false;
    }
    // Glyphs are baked when first shown, so starting up costs only what the first screen needs.
    if (!r.startGl()) {
        r.destroyGl();
        return false;
    }
    r.ready = true;
    return true;
}

bool Renderer::finish() {
    if (!impl_->ready) return false;
    if (impl_->finishGl()) return true;
    impl_->destroyGl();
    return false;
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
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::draw(const Scene& scene, const Platform& platform, int fbWidth, int fbHeight,
                    float time) {
    Impl& r = *impl_;
    r.drawCalls = 0;
    if (!r.ready || fbWidth <= 0 || fbHeight <= 0) {
        clear(fbWidth, fbHeight);
        return;
    }
    const float screenW = platform.screenWidth > 0.0f ? platform.screenWidth : float(fbWidth);
    const float screenH = platform.screenHeight > 0.0f ? platform.screenHeight : float(fbHeight);

    // What is drawn is worked out before the first GL call: in the first frame the text's
    // glyphs are baked while the shaders still compile.
    const FrameView v = frameView(scene, screenW, screenH, time);
    buildDrawList(scene, v, time, r.list);
    // The 2D layer: 3D labels, screen markers, then the widgets on top.
    UiPass ui(r.batch, r.font, screenW, screenH, static_cast<float>(fbWidth),
              static_cast<float>(fbHeight));
    ui.labels3D(scene, v.viewProj);
    ui.markers(platform.guiDraws);
    ui.widgets(scene);

    if (r.pending && !finish()) {
        r.batch.clear();
        return;
    }
    // The first frame builds nothing it can do without; every later one builds one program
    // of a kind and one model the first frame did not need, before they are seen.
    r.builds = r.framesDrawn == 0 ? 0 : 1;
    if (r.framesDrawn > 0) r.buildNextMesh();
    ++r.framesDrawn;
    // A program not warmed up compiles at its first draw, on this thread (a software
    // rasteriser): the first frame's layers drawn so far are rasterised meanwhile.
    r.drawLayers(v, time, fbWidth, fbHeight, r.framesDrawn == 1);
}

void Renderer::Impl::leaveOutHidden(const FrameView& v) {
    // Opaque planets and suns in view hide what lies wholly behind them (a planet of the
    // same system behind the one the camera is at). A sphere's mesh lies inside the ball
    // through its vertices and holds a ball a little smaller, inside its faces.
    auto ballOf = [&](const MeshDraw& d, float part) {
        const GpuMesh& m = meshFor(d.mesh);
        const Vec3 half = (m.hi - m.lo) * 0.5f;
        const float scale = std::max({glm::length(Vec3(d.model[0])), glm::length(Vec3(d.model[1])),
                                      glm::length(Vec3(d.model[2]))});
        const float least = std::min({glm::length(Vec3(d.model[0])), glm::length(Vec3(d.model[1])),
                                      glm::length(Vec3(d.model[2]))});
        const Vec3 centre = Vec3(v.view * d.model * glm::vec4((m.lo + m.hi) * 0.5f, 1.0f));
        const bool sphere = d.mesh == MeshId::Planet || d.mesh == MeshId::Sphere;
        // Held inside: a little less than the faces' distance from the centre, for the fine
        // sphere (48 x 28) and the coarse one (20 x 12).
        const float radius = part < 0.0f ? (sphere ? half.x : glm::length(half)) * scale
                                         : part * std::min({half.x, half.y, half.z}) * least;
        return Ball{0, centre, radius};
    };
    balls.clear();
    for (std::size_t i = 0; i < list.opaque.size(); ++i) {
        const MeshDraw& d = list.opaque[i];
        if (offScreen[i] != 0 || (d.mesh != MeshId::Planet && d.mesh != MeshId::Sphere)) continue;
        Ball b = ballOf(d, d.mesh == MeshId::Planet ? 0.985f : 0.945f);
        b.draw = i;
        balls.push_back(b);
    }
    if (balls.empty()) return;
    std::size_t at = 0;
    for (const std::vector<MeshDraw>* models : {&list.opaque, &list.translucent})
        for (const MeshDraw& d : *models) {
            const std::size_t self = at++;
            if (offScreen[self] != 0) continue;
            const Ball around = ballOf(d, -1.0f);
            for (const Ball& b : balls)
                if (b.draw != self &&
                    hiddenBehindBall(b.centre, b.radius, around.centre, around.radius)) {
                    offScreen[self] = 1;
                    break;
                }
        }
}

void Renderer::Impl::clearDepth(const FrameView& v, int fbW, int fbH) {
#if defined(__EMSCRIPTEN__)
    // A phone's GPU clears a whole depth buffer for nothing; the page leaves the bounds' code
    // and the depth program out of its download.
    (void)v;
    (void)fbW;
    (void)fbH;
    glStencilMask(0xFF);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
#else
    depthReach.clear();
    offScreen.clear();
    for (const std::vector<MeshDraw>* models : {&list.opaque, &list.translucent})
        for (const MeshDraw& d : *models) {
            const GpuMesh& m = meshFor(d.mesh);
            const PixelRect reach = m.count > 0
                                        ? screenBounds(v.viewProj * d.model, m.lo, m.hi, fbW, fbH)
                                        : PixelRect{};
            offScreen.push_back(reach.empty() ? 1 : 0);
            if (m.count > 0) depthReach.push_back(reach);
        }
    leaveOutHidden(v);
    // Sprites are tested against the models' depth: a square in view space (the sprite
    // shader's corners).
    for (const SpriteInstance& sp : list.sprites) {
        const Vec3 c = Vec3(v.view * glm::vec4(sp.centre, 1.0f));
        const Vec3 half{sp.size * 0.5f, sp.size * 0.5f, 0.0f};
        depthReach.push_back(screenBounds(v.proj, c - half, c + half, fbW, fbH));
    }
    disjointUnion(depthReach, depthRects);
    if (depthRects.empty()) return;
    // Built after the first frame, as a program of a kind (a compile on a software
    // rasteriser); until then the whole depth is cleared.
    if (!depthProgram && !depthFailed && builds > 0) {
        --builds;
        depthProgram = buildProgram(shaders::kDepthVertex, shaders::kDepthFragment, "depth");
        depthFailed = depthProgram == 0;  // the build has said why
        if (depthProgram) {
            glGenVertexArrays(1, &depthVao);
            glGenBuffers(1, &depthVbo);
            glBindVertexArray(depthVao);
            glBindBuffer(GL_ARRAY_BUFFER, depthVbo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
            glBindVertexArray(0);
        }
    }
    // A drawn depth costs several times a cleared one a pixel (on llvmpipe the planet's
    // view, a fifth of the screen, came out even): past a seventh, all of it is cleared.
    double area = 0.0;
    for (const PixelRect& r : depthRects)
        area += static_cast<double>(r.x1 - r.x0) * static_cast<double>(r.y1 - r.y0);
    const bool most = area > static_cast<double>(fbW) * static_cast<double>(fbH) / 7.0;
    if (!depthProgram || most) {
        // The stencil, which nothing uses, is cleared with the depth: depth alone must keep
        // the stencil bits of each word, which llvmpipe does word by word instead of filling.
        glStencilMask(0xFF);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        return;
    }
    depthCorners.clear();
    for (const PixelRect& r : depthRects) {
        const float x0 = static_cast<float>(r.x0), y0 = static_cast<float>(r.y0);
        const float x1 = static_cast<float>(r.x1), y1 = static_cast<float>(r.y1);
        depthCorners.insert(depthCorners.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glUseProgram(depthProgram);
    glUniform2f(glGetUniformLocation(depthProgram, "uScreen"), static_cast<float>(fbW),
                static_cast<float>(fbH));
    glBindVertexArray(depthVao);
    glBindBuffer(GL_ARRAY_BUFFER, depthVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(depthCorners.size() * sizeof(float)),
                 depthCorners.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(depthCorners.size() / 2));
    glBindVertexArray(0);
    ++drawCalls;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
#endif
}

void Renderer::Impl::drawLayers(const FrameView& v, float time, int fbW, int fbH, bool flushes) {
    // The sky covers every pixel, so only the depth is cleared, and only where this
    // frame's models and sprites may draw: on a software rasteriser a full-screen clear
    // costs as much as a layer.
    glViewport(0, 0, fbW, fbH);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    clearDepth(v, fbW, fbH);

    drawBackground(v, time, fbW, fbH);
    if (flushes) glFlush();

    // Opaque models, then translucent ones back to front, then the additive sprites.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    drawModels(list.opaque, v, time);
    if (flushes) glFlush();
    if (!list.translucent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawModels(list.translucent, v, time);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    drawSprites(v, list.sprites);
    if (flushes) glFlush();
    glDisable(GL_CULL_FACE);
    flush2D(fbW, fbH);
}

void Renderer::warmUp(const std::function<bool()>& goOn) {
    Impl& r = *impl_;
    if (!r.ready || (r.pending && !finish())) return;
    // One draw of every kind a frame always has (sky, stars, models, sprites, the 2D layer)
    // in the first frame's state, each with the program it uses (the one for every kind): a
    // software rasteriser compiles a program for each state at its first draw in it.
    // Translucent models and the backdrop come later in a game, and compile then.
    // One kind more each round (the sky and stars are drawn in every one, cheaply once
    // compiled), in the frame's order, so that `goOn` can stop it between compiles.
    r.list.clear();
    r.builds = 0;
    for (int round = 0; round < 4; ++round) {
        if (round > 0 && goOn && !goOn()) break;
        if (round == 1) {
            MeshDraw model;
            model.mesh = MeshId::Sphere;
            model.style = 1;
            r.list.opaque.push_back(model);
        } else if (round == 2) {
            r.list.sprites.push_back(
                SpriteInstance{Vec3{0.0f}, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 2.0f});
        } else if (round == 3) {
            r.batch.shape(Rect{0.0f, 0.0f, 4.0f, 4.0f}, Color{}, UiKind::RoundRect);
        }
        r.drawLayers(FrameView{}, 0.0f, 16, 16);
        glFinish();
    }
    r.list.clear();
    r.kept.fbW = r.kept.fbH = 0;  // nothing of this is kept for the game's frames
}

void Renderer::prepare(const Scene& scene, const Platform& platform, int fbWidth, int fbHeight,
                       float time) {
    Impl& r = *impl_;
    if (!r.ready || fbWidth <= 0 || fbHeight <= 0) return;
    const float screenW = platform.screenWidth > 0.0f ? platform.screenWidth : float(fbWidth);
    const float screenH = platform.screenHeight > 0.0f ? platform.screenHeight : float(fbHeight);
    const FrameView v = frameView(scene, screenW, screenH, time);
    UiPass ui(r.batch, r.font, screenW, screenH, static_cast<float>(fbWidth),
              static_cast<float>(fbHeight));
    ui.labels3D(scene, v.viewProj);
    ui.markers(platform.guiDraws);
    ui.widgets(scene);
    r.batch.clear();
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
